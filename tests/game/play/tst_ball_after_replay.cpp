// Where the ball rests after a shot, a TV replay and a movie export, on the
// game window through its own handlers: every way a shot can end, then the
// replay and the export, then a gentle putt that must cost its one stroke
// and move the ball; and random holes with water by the walls and the field's
// edges, putted at random with replays and exports in between, where a ball
// at rest never touches water or lies outside the field.
#include "PuttTestKit.h"

#include "game/play/cPictureButton.h"
#include "media/MovieWriter.h"
#include "support/RunTreeMovie.h"

#include <QDir>
#include <QPainter>
#include <QTimer>
#include <QtTest>
#include <random>

using namespace PuttTestKit;

namespace {

constexpr int StillWater = 5; // the soft hazards' still water
constexpr int AnimatedWater = 2;
constexpr int PondSize = 60;   // still water as these tests draw it
constexpr int AnimatedSize = 100;

struct Placed
{
    int shape;
    QPoint at;
};

QString point(QPoint p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); }

QString holeText(QPoint cup, QPoint tee, const QList<QLine> &walls, const QList<Placed> &sands,
                 const QList<Placed> &misc)
{
    QString boards, sandText, miscText;
    for (const QLine &wall : walls)
        boards += QStringLiteral("<Board><Start>%1</Start><End>%2</End></Board>").arg(point(wall.p1()), point(wall.p2()));
    for (const Placed &sand : sands)
        sandText += QStringLiteral("<Sand><Shape>%1</Shape><Position>%2</Position></Sand>").arg(sand.shape).arg(point(sand.at));
    for (const Placed &item : misc)
        miscText += QStringLiteral("<Misc><Shape>%1</Shape><Position>%2</Position></Misc>").arg(item.shape).arg(point(item.at));
    return QStringLiteral("<Hole><Par>3</Par><HoleXY>%1</HoleXY><Tee>%2</Tee><Boards>%3</Boards><Rocks></Rocks>"
                          "<Sands>%4</Sands><Hills></Hills><Misc>%5</Misc><Clipart></Clipart>"
                          "<Text><Text><Text></Text></Text></Text></Hole>")
        .arg(point(cup), point(tee), boards, sandText, miscText);
}

// A course of the given holes; the rest repeat the last one.
QString courseText(QStringList holes)
{
    while (holes.size() < 18)
        holes << holes.last();
    return QStringLiteral("<VMKDeze><CourseName>Water Links</CourseName><Holes>") + holes.join(QString())
        + QStringLiteral("</Holes><BestScore><Name>Unknown</Name><Score>1800</Score><Date>2/11/1973</Date>"
                         "</BestScore><Version>2</Version></VMKDeze>");
}

QList<QLine> frameWalls()
{
    return {QLine(4, 4, 495, 4), QLine(495, 4, 495, 395), QLine(495, 395, 4, 395), QLine(4, 395, 4, 4)};
}

// Hole 1: an open field with a pond between the tee and the cup. Hole 2: a
// closed frame of walls without water.
QString fixedCourse()
{
    return courseText({holeText({30, 30}, {235, 300}, {}, {{StillWater, {210, 180}}}, {}),
                       holeText({420, 70}, {40, 330}, frameWalls(), {}, {})});
}

// Round water on white, as ponds are drawn: a ball can pass a pond's corner
// without touching it. `cells` across and down, one pond in each.
QImage ponds(int size, int cells, QRgb colour)
{
    QImage image(size * cells, size * cells, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(colour));
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c)
            g.drawEllipse(QRect(c * size + 1, r * size + 1, size - 2, size - 2));
    return image;
}

QPoint ballAt(frmGame *w) { return {w->field.sBall->X, w->field.sBall->Y}; }
QPointF realAt() { return {Module1::myBall->RealX, Module1::myBall->RealY}; }

// Whether the ball, put at p, would touch water by the collisions' own test.
bool touchesWater(frmGame *w, QPoint p)
{
    Sprite probe;
    probe.Image = w->field.sBall->Image;
    probe.X = p.x();
    probe.Y = p.y();
    for (size_t i = 0; i < w->field.sSand.size(); ++i)
        if (w->mySand[i]->Shape == StillWater && SpriteSurface::overlaps(*w->field.sSand[i], probe))
            return true;
    for (size_t i = 0; i < w->field.sMisc.size(); ++i)
        if (w->myMisc[i]->Shape == AnimatedWater && SpriteSurface::overlaps(*w->field.sMisc[i], probe))
            return true;
    return false;
}

bool onTheField(QPoint p) { return p.x() >= 0 && p.x() <= 500 && p.y() >= 0 && p.y() <= 400; }

}

class tst_BallAfterReplay : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FieldTestKit::Kit> kit;
    std::unique_ptr<FakeKeyboard> keyboard;
    frmGame *w = nullptr;
    QString movies;
    int movieCount = 0;

    int strokes() const { return Module1::gPlayers[1]->GetHoleScore(Module1::CurrentHole); }

    // A putt as the golfer makes it: press on the field by the ball, drag to
    // the ball's centre + drag, release; the swing runs the ball to rest.
    void puttBy(QPoint drag, bool turbo = false, bool shift = false)
    {
        if (turbo) {
            keyboard->keys.insert(Qt::Key_T);
            w->Timer4_Action();
            QVERIFY(w->isShowingTurbo);
        }
        const QPoint centre = ballAt(w) + QPoint(5, 5);
        QVERIFY(w->Event_MouseDown(std::min(centre.x(), 500), std::min(centre.y(), 400)));
        keyboard->shiftDown = shift;
        for (int step = 1; step <= 3; ++step)
            w->Event_MouseDrag(centre.x() + drag.x() * step / 3, centre.y() + drag.y() * step / 3);
        w->Event_MouseUp(centre.x() + drag.x(), centre.y() + drag.y());
        keyboard->shiftDown = false;
        swing(w);
        QVERIFY(!w->inshot);
        keyboard->keys.remove(Qt::Key_T);
        w->Timer4_Action();
    }

    void exportMovie()
    {
        kit->dialogs.fileNames = {movies + QStringLiteral("/replay %1.mov").arg(++movieCount)};
        // The quickest compression at hand: the movie itself is not looked at.
        const QList<MovieEncoder> encoders = MovieWriter::availableEncoders();
        for (int i = 0; i < encoders.size(); ++i)
            if (encoders[i].name == QLatin1String("mpeg4"))
                kit->dialogs.choices = {i};
        w->_mnuSaveMovie_Action();
        QCOMPARE(kit->dialogs.lines, QStringList());
        w->Timer5->stop();
    }

private slots:
    void initTestCase()
    {
        useRunTreeMovieLibrary();
        QVERIFY(MovieWriter::isAvailable());
        w = frmGame::instance();
        w->Timer3->stop();
        w->Timer4->stop();
    }

    void init()
    {
        kit = std::make_unique<FieldTestKit::Kit>();
        writePlayArt(*kit);
        kit->writeWave(QStringLiteral("drip"));
        // Round ponds, still and animated (four frames of one pond).
        kit->writePicture(QStringLiteral("water"), ponds(AnimatedSize, 2, qRgb(30, 90, 200)));
        Assets::resetForTests();
        Module1::pMisc[AnimatedWater] = Picture::fromImage(ponds(AnimatedSize, 2, qRgb(30, 90, 200)));
        Module1::pMisc[AnimatedWater]->setTransparent(1);
        Module1::pSand[StillWater] = Picture::fromImage(ponds(PondSize, 1, qRgb(40, 110, 220)));
        Module1::pSand[StillWater]->setTransparent(1);
        keyboard = std::make_unique<FakeKeyboard>();
        movies = kit->dir.path() + QStringLiteral("/Movies");
        QVERIFY(QDir().mkpath(movies));
        Module1::Use3DCubeEffect = false;
    }

    void cleanup()
    {
        w->Timer5->stop();
        w->CleanUpAfterGame();
        keyboard.reset();
        kit.reset();
    }

    void everyEnding_data()
    {
        QTest::addColumn<int>("hole");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("drag"); // the ball leaves the other way
        QTest::addColumn<bool>("turbo");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QPoint>("gentle"); // the drag of the putt afterwards
        QTest::newRow("at rest") << 1 << QPoint(300, 300) << QPoint(0, 60) << false << "rest" << QPoint(0, -30);
        QTest::newRow("at rest, turbo") << 2 << QPoint(250, 200) << QPoint(60, 0) << true << "rest" << QPoint(0, -30);
        QTest::newRow("in the cup") << 2 << QPoint() << QPoint(-60, 0) << false << "cup" << QPoint();
        QTest::newRow("in water") << 1 << QPoint(235, 300) << QPoint(0, 60) << false << "water" << QPoint(0, -30);
        QTest::newRow("in water, turbo") << 1 << QPoint(235, 300) << QPoint(0, 60) << true << "water" << QPoint(0, -30);
        for (const bool turbo : {false, true}) {
            const char *t = turbo ? ", turbo" : "";
            QTest::addRow("out at the top%s", t) << 1 << QPoint(100, 100) << QPoint(0, 150) << turbo << "out" << QPoint(0, -30);
            QTest::addRow("out at the bottom%s", t) << 1 << QPoint(100, 300) << QPoint(0, -150) << turbo << "out" << QPoint(0, 30);
            QTest::addRow("out at the left%s", t) << 1 << QPoint(100, 300) << QPoint(150, 0) << turbo << "out" << QPoint(-30, 0);
            QTest::addRow("out at the right%s", t) << 1 << QPoint(400, 300) << QPoint(-150, 0) << turbo << "out" << QPoint(30, 0);
        }
    }

    // However the shot ended, the TV replay and then the movie export leave
    // the ball exactly where it rested, and the next gentle putt costs its
    // one stroke and moves the ball.
    void everyEnding()
    {
        QFETCH(int, hole);
        QFETCH(QPoint, start);
        QFETCH(QPoint, drag);
        QFETCH(bool, turbo);
        QFETCH(QString, ending);
        QFETCH(QPoint, gentle);
        ManualClock clock(1000);
        QVERIFY(FieldTestKit::Kit::useCourseText(fixedCourse()));
        startRound(w, 1);
        w->Timer7->stop();
        if (hole != 1) {
            Module1::CurrentHole = hole;
            w->setPopupMenu2ListIndex(hole - 1);
        }
        if (ending == QLatin1String("cup"))
            start = QPoint(w->field.sHole->X - 40, w->field.sHole->Y + 1);
        w->field.sBall->X = start.x();
        w->field.sBall->Y = start.y();

        puttBy(drag, turbo);
        if (QTest::currentTestFailed())
            return;
        const QPoint rest = ballAt(w);
        const QPointF real = realAt();
        QVERIFY(onTheField(rest));
        QVERIFY(!touchesWater(w, rest));
        if (ending == QLatin1String("rest")) {
            QCOMPARE(strokes(), 1);
        } else if (ending == QLatin1String("cup")) {
            QCOMPARE(strokes(), 1);
            QVERIFY(w->cBallButton1->isEnabled());
            QCOMPARE(rest, QPoint(w->field.sHole->X + 2, w->field.sHole->Y + 2));
        } else {
            QCOMPARE(strokes(), 2);
            if (ending == QLatin1String("out"))
                QVERIFY(rest.x() == 0 || rest.y() == 0 || rest.x() == 490 || rest.y() == 390);
            else
                QVERIFY(rest.y() > 180 + PondSize - 10); // just below the pond
        }
        // The TV offers the turbo shot's replay; a good result the hole's.
        QCOMPARE(w->cTVButton1->isEnabled(), turbo || ending == QLatin1String("cup"));

        w->cTVButton1_Click();
        w->Timer5->stop();
        QCOMPARE(ballAt(w), rest);
        QCOMPARE(realAt(), real);

        exportMovie();
        QCOMPARE(ballAt(w), rest);
        QCOMPARE(realAt(), real);

        if (gentle.isNull())
            return;
        // The menu offers the export once the turn is over; run here in the
        // middle of a turn, it leaves the turn button enabled, which the
        // golfer on turn would not have.
        w->cBallButton1->setEnabled(false);
        kit->audio.effects.clear();
        puttBy(gentle);
        QCOMPARE(strokes(), ending == QLatin1String("rest") ? 2 : 3);
        QVERIFY(ballAt(w) != rest);
        QVERIFY(!w->mHistory.empty());
        QVERIFY(!touchesWater(w, ballAt(w)));
        for (const QString &effect : std::as_const(kit->audio.effects))
            QVERIFY2(!effect.contains(QLatin1String("drip")) && !effect.contains(QLatin1String("OutOfBounds")),
                     qPrintable(effect));
    }

    void randomHoles_data()
    {
        QTest::addColumn<uint>("seed");
        for (uint seed = 1; seed <= 20; ++seed)
            QTest::addRow("hole %u", seed) << seed;
    }

    // Random holes with still and animated water against walls and along the
    // field's edges, the tee clear of it, putted in every direction at every
    // power, with Shift and turbo shots, and replays and movie exports in
    // between: a ball at rest never touches water nor lies outside the field,
    // and no putt costs more than its stroke unless the ball met water or
    // left the field on it.
    void randomHoles()
    {
        QFETCH(uint, seed);
        ManualClock clock(1000);
        std::mt19937 gen(seed);
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen); };

        // Walls: pieces of a frame and a few inside it.
        QList<QLine> walls;
        for (const QLine &side : frameWalls())
            if (pick(0, 3) == 0) {
                const double from = pick(0, 40) / 100.0, to = pick(60, 100) / 100.0;
                const QPointF a = QPointF(side.p1()) + (QPointF(side.p2()) - QPointF(side.p1())) * from;
                const QPointF b = QPointF(side.p1()) + (QPointF(side.p2()) - QPointF(side.p1())) * to;
                walls << QLine(a.toPoint(), b.toPoint());
            }
        for (int i = pick(1, 4); i > 0; --i) {
            const QPoint a(pick(60, 440), pick(60, 340));
            walls << QLine(a, a + QPoint(pick(-120, 120), pick(-120, 120)));
        }
        // Water by the walls and the edges.
        QList<QRect> water;
        QList<Placed> sands, misc;
        for (int i = pick(4, 8); i > 0; --i) {
            const bool animated = pick(0, 2) == 0;
            const int size = animated ? AnimatedSize : PondSize;
            QPoint at;
            if (pick(0, 3) > 0) { // along an edge
                const int edge = pick(0, 3);
                const int along = pick(0, (edge < 2 ? 500 : 400) - size);
                const int off = pick(0, 6);
                at = edge == 0 ? QPoint(along, off) : edge == 1 ? QPoint(along, 400 - size - off + 1)
                   : edge == 2 ? QPoint(off, along) : QPoint(500 - size - off + 1, along);
            } else { // against a wall
                const QLine wall = walls[pick(0, int(walls.size()) - 1)];
                const QPointF on = QPointF(wall.p1()) + (QPointF(wall.p2()) - QPointF(wall.p1())) * (pick(0, 100) / 100.0);
                at = on.toPoint() - QPoint(pick(0, size), pick(0, size));
                at = QPoint(std::clamp(at.x(), 0, 500 - size), std::clamp(at.y(), 0, 400 - size));
            }
            water << QRect(at, QSize(size, size));
            (animated ? misc : sands) << Placed {animated ? AnimatedWater : StillWater, at};
        }
        // The tee square (where the ball may be placed, and the ball on it) clear of water.
        QPoint tee;
        do
            tee = QPoint(pick(10, 450), pick(10, 350));
        while (std::any_of(water.begin(), water.end(),
                           [&](const QRect &r) { return r.intersects(QRect(tee, QSize(41, 41))); }));
        const QPoint cup(pick(20, 470), pick(20, 370));
        QVERIFY(FieldTestKit::Kit::useCourseText(courseText({holeText(cup, tee, walls, sands, misc)})));
        startRound(w, 1);
        w->Timer7->stop();

        const auto checkRest = [&](const char *when) {
            const QPoint at = ballAt(w);
            QVERIFY2(onTheField(at) && !touchesWater(w, at),
                     qPrintable(QStringLiteral("%1: the ball rests at (%2, %3)").arg(when).arg(at.x()).arg(at.y())));
        };
        int exports = 0;
        for (int n = 0; n < 30 && !w->cBallButton1->isEnabled(); ++n) {
            // Every putt may be a turbo shot here.
            Module1::gPlayers[1]->UsedTurbo = false;
            const bool turbo = pick(0, 4) == 0;
            const bool shift = pick(0, 3) == 0;
            const double angle = pick(0, 627) / 100.0;
            const int length = pick(10, 200);
            const int before = strokes();
            puttBy(QPoint(int(std::lround(length * std::cos(angle))), int(std::lround(length * std::sin(angle)))),
                   turbo, shift);
            checkRest("after the putt");
            if (QTest::currentTestFailed())
                return;
            if (w->cBallButton1->isEnabled())
                break; // in the cup
            // The putt met water or left the field somewhere on its path.
            bool penalised = false;
            for (size_t i = 0; i + 1 < w->mHistory.size(); i += 2) {
                const QPoint p(w->mHistory[i], w->mHistory[i + 1]);
                penalised = penalised || !onTheField(p) || touchesWater(w, p);
            }
            const int cost = strokes() - before;
            QVERIFY2(cost == 1 || (cost == 2 && penalised),
                     qPrintable(QStringLiteral("putt %1 cost %2 strokes").arg(n).arg(cost)));

            const QPoint rest = ballAt(w);
            const QPointF real = realAt();
            if (pick(0, 2) == 0) {
                w->cTVButton1_Click();
                w->Timer5->stop();
                QCOMPARE(ballAt(w), rest);
                QCOMPARE(realAt(), real);
            }
            if (exports < 1 && pick(0, 3) == 0) {
                ++exports;
                exportMovie();
                QCOMPARE(ballAt(w), rest);
                QCOMPARE(realAt(), real);
                w->cBallButton1->setEnabled(false); // as in everyEnding
            }
            checkRest("after the replays");
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(tst_BallAfterReplay)
#include "tst_ball_after_replay.moc"
