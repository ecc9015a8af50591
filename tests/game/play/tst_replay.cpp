// The TV button's replay and the cube between holes, on the game window with
// a fixture course: which path is replayed and how far, what the field, the
// banner and the TV show meanwhile and afterwards, and the hole change with
// and without the cube.
#include "PuttTestKit.h"

#include "game/play/Replay.h"
#include "game/play/cPictureButton.h"
#include "game/play/CubeTransition.h"
#include "views/CubeView.h"

#include <QPainter>
#include <QTimer>
#include <QtTest>

using namespace PuttTestKit;

namespace {

constexpr QRgb TvUp = qRgb(180, 40, 40);
constexpr QRgb TvPressed = qRgb(40, 180, 40);
constexpr QRgb TvDisabled = qRgb(90, 90, 90);
constexpr QRgb TvScreen = qRgb(20, 20, 70); // the screen of the up face
const QPoint ScreenCentre(60, 73);

// Our own TV: three cells on white, the up cell with a dark screen; the mask
// black on the screen rectangle.
void writeTvArt(FieldTestKit::Kit &kit)
{
    QImage strip(360, 120, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter g(&strip);
    const QRgb cells[] = {TvUp, TvPressed, TvDisabled};
    for (int c = 0; c < 3; ++c)
        g.fillRect(c * 120 + 5, 5, 110, 110, QColor(cells[c]));
    g.fillRect(TVReplayScreen::ScreenRect, QColor(TvScreen));
    g.end();
    kit.writePicture(QStringLiteral("tvButton"), strip);

    QImage mask(120, 120, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter m(&mask);
    m.fillRect(TVReplayScreen::ScreenRect, Qt::black);
    m.end();
    kit.writePicture(QStringLiteral("TVScreenMask"), mask);
    Assets::resetForTests();
}

int maxDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    const QImage p = a.convertToFormat(QImage::Format_RGB32), q = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const QRgb u = p.pixel(x, y), v = q.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)),
                              std::abs(qBlue(u) - qBlue(v))});
        }
    return worst;
}

QImage holePicture(frmGame *w)
{
    QImage picture(500, 400, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter g(&picture);
    w->DrawMiniScreen(&g, true);
    return picture;
}

// What the field showed each time it was presented during a replay.
struct Shown
{
    QPoint ball;
    bool doingReplay;
    int bannerX;
    bool tvFace; // the button showed a replay face (pMini)
};

}

class tst_Replay : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FieldTestKit::Kit> kit;
    frmGame *w = nullptr;

private slots:
    void initTestCase()
    {
        w = frmGame::instance();
        w->Timer3->stop();
    }

    void init()
    {
        kit = std::make_unique<FieldTestKit::Kit>();
        writePlayArt(*kit);
        writeTvArt(*kit);
        QVERIFY(FieldTestKit::Kit::useCourseText(readFixture(QStringLiteral("play/round.vmg"))));
        Module1::Use3DCubeEffect = false;
    }

    void cleanup()
    {
        w->field.SpriteSurface1.setPresenter({});
        w->CleanUpAfterGame();
        kit.reset();
    }

    // The pictures of one TV frame: the white ball on the hole, the hole
    // scaled into the screen and nothing else, and the TV's face around it.
    void tvPictures()
    {
        Module1::gPlayers[1]->BallColor = 3;
        TVReplayScreen tv;
        tv.board().fill(qRgb(15, 145, 0));
        tv.drawFrame(200, 150);
        QCOMPARE(tv.frame().pixel(205, 155), FieldTestKit::ballColour(0)); // pball, not the golfer's ball
        QCOMPARE(tv.frame().pixel(100, 100), qRgb(15, 145, 0));

        QCOMPARE(qAlpha(tv.screen().pixel(10, 10)), 0);
        QCOMPARE(qAlpha(tv.screen().pixel(ScreenCentre)), 255);
        QCOMPARE(qGreen(tv.screen().pixel(25, 45)), 145);

        const PicturePtr face = tv.face();
        QCOMPARE(face->width(), 120);
        QCOMPARE(face->transparent(), 1);
        QVERIFY(Picture::isPureWhite(face->pixel(1, 1))); // around the TV: left out when drawn
        QCOMPARE(face->pixel(10, 10), TvUp);
        QCOMPARE(face->pixel(25, 45), qRgb(15, 145, 0));
    }

    void replayWalksWholePairs_data()
    {
        QTest::addColumn<bool>("turbo");
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::newRow("whole hole") << false << QList<int>{100, 100, 120, 110, 140, 120}
                                    << QList<QPoint>{{100, 100}, {120, 110}, {140, 120}};
        QTest::newRow("whole hole, lone last number") << false << QList<int>{100, 100, 120, 110, 7}
                                                      << QList<QPoint>{{100, 100}, {120, 110}};
        QTest::newRow("turbo shot") << true << QList<int>{300, 200, 310, 190}
                                    << QList<QPoint>{{300, 200}, {310, 190}};
        QTest::newRow("turbo shot, lone number only") << true << QList<int>{9} << QList<QPoint>{};
        QTest::newRow("empty") << false << QList<int>{} << QList<QPoint>{};
    }
    // Exactly the whole pairs of the offered path are shown, in order, with
    // the banner aside and collisions ignored; after it everything is as
    // before, the ball included: it stands where it stood, to the fraction.
    void replayWalksWholePairs()
    {
        QFETCH(bool, turbo);
        QFETCH(QList<int>, path);
        QFETCH(QList<QPoint>, positions);
        ManualClock clock(1000);
        startRound(w, 1);
        QVERIFY(w->field.sScore && w->field.sBall);
        w->field.sScore->X = 123;
        const QPoint start(w->field.sBall->X, w->field.sBall->Y);
        Module1::myBall->RealX = start.x() + 0.25;
        Module1::myBall->RealY = start.y() + 0.75;

        // The path also passes over the cup: nothing may come of it.
        std::vector<int> list(path.begin(), path.end());
        const int cupX = w->field.sHole->X + 2, cupY = w->field.sHole->Y + 2;
        if (list.size() >= 4) {
            list.insert(list.begin() + 2, {cupX, cupY});
            positions.insert(1, QPoint(cupX, cupY));
        }
        const std::vector<int> other {1, 1, 2, 2, 3, 3};
        w->TurboReplay = turbo;
        w->mHistory = turbo ? list : other;
        w->mHoleHistory = turbo ? other : list;
        w->cTVButton1->setEnabled(true);
        w->cTVButton1->Refresh();
        kit->audio.effects.clear();

        QList<Shown> shown;
        SpriteSurface &surface = w->field.SpriteSurface1;
        surface.setPresentInterval(0);
        surface.setPresenter([&](const QImage &) {
            shown << Shown {QPoint(w->field.sBall->X, w->field.sBall->Y), w->doingReplay, w->field.sScore->X,
                            bool(w->cTVButton1->pMini)};
        });

        w->cTVButton1_Click();

        // One presentation per position, then one at the end.
        QCOMPARE(shown.size(), positions.size() + 1);
        for (int i = 0; i < positions.size(); ++i) {
            QCOMPARE(shown[i].ball, positions[i]);
            QVERIFY(shown[i].doingReplay);
            QCOMPARE(shown[i].bannerX, 600);
            // The whole hole shows in the TV's face from the second frame on;
            // a turbo shot never uses it.
            QCOMPARE(shown[i].tvFace, !turbo && i > 0);
        }
        QCOMPARE(QPoint(w->field.sBall->X, w->field.sBall->Y), start);
        QCOMPARE(QPointF(Module1::myBall->RealX, Module1::myBall->RealY), QPointF(start) + QPointF(0.25, 0.75));
        QCOMPARE(w->field.SpriteSurface1.lastFrame().pixel(start.x() + 5, start.y() + 5),
                 w->field.sBall->Image->pixel(5, 5));

        QVERIFY(!w->doingReplay);
        QCOMPARE(w->field.sScore->X, 123);
        QVERIFY(!w->cTVButton1->pMini);
        QVERIFY(w->cTVButton1->isEnabled());
        QVERIFY(w->Timer5->isActive() && w->Timer5->isSingleShot());
        QCOMPARE(w->mHistory, turbo ? list : other);
        QCOMPARE(w->mHoleHistory, turbo ? other : list);
        QCOMPARE(Module1::gPlayers[1]->GetHoleScore(1), 0);
        QVERIFY(!w->hitCup);
        QVERIFY(!w->cBallButton1->isEnabled());
        QVERIFY(kit->audio.effects.isEmpty());

        // A turbo shot is left on the TV's screen until the timer puts the
        // face back; the whole-hole replay ends on the face.
        const QRgb onScreen = w->cTVButton1->Graphics().pixel(ScreenCentre);
        QCOMPARE(onScreen == TvScreen, !turbo || positions.isEmpty());
        w->Timer5->stop();
        w->Timer5_Action();
        QCOMPARE(w->cTVButton1->Graphics().pixel(ScreenCentre), TvScreen);
    }

    // Without the cube the next hole is simply built; with it the finished
    // hole shows in the 3-D view over the field (and nothing else, not the
    // face of the last turn) while the next one is built, the cube turns to
    // the next hole's picture, and the view leaves the window. The next
    // hole's music is asked for first, so that it plays through the turn.
    void holeChange_data()
    {
        QTest::addColumn<bool>("cube");
        QTest::newRow("cube off") << false; // first: the view has not moved yet
        QTest::newRow("cube on") << true;
    }
    void holeChange()
    {
        QFETCH(bool, cube);
        ManualClock clock(20000); // the one-second turn in about 50 frames
        Module1::Use3DCubeEffect = cube;
        startRound(w, 1);
        CubeView *view = w->View3D1;
        Scene3D &scene = view->scene();
        QCOMPARE(scene.Objects.Count(), 1); // the round's black front face
        QCOMPARE(qGray(scene.render().pixel(250, 200)), 0);

        struct
        {
            bool seen = false;
            QPoint viewAt;
            bool viewShown = false;
            int objects = 0;
            QImage onView;
            QImage finishedHole;
        } building;
        const auto select = w->field.onPopupMenu2ListIndex;
        w->field.onPopupMenu2ListIndex = [&](int index) {
            building = {true, view->pos(), !view->isHidden(), scene.Objects.Count(), scene.frame(), holePicture(w)};
            select(index);
        };
        // The track playing at each frame of the view.
        std::vector<int> tracks;
        const auto repaint = [view] {
            if (view->isVisible())
                view->repaint();
        };
        scene.setUpdateListener([&] {
            tracks.push_back(Module1::LastMusicIndex);
            repaint();
        });
        const auto restore = qScopeGuard([&, repaint] {
            w->field.onPopupMenu2ListIndex = select;
            scene.setUpdateListener(repaint);
        });

        for (int hole = 2; hole <= 3; ++hole) {
            tracks.clear();
            w->cBallButton1->setEnabled(true);
            w->cBallButton1_Click();
            QCOMPARE(Module1::CurrentHole, hole);
            QCOMPARE(w->PopupMenu2ListIndex(), hole - 1);
            QVERIFY(building.seen);
            QVERIFY(!w->cBallButton1->isEnabled());
            if (!cube) {
                QVERIFY(view->isHidden());
                QCOMPARE(view->pos(), QPoint(8, 0));
                QVERIFY(!building.viewShown);
                continue;
            }
            QCOMPARE(building.viewAt, QPoint(0, 0));
            QVERIFY(building.viewShown);
            QCOMPARE(building.objects, 1);
            QVERIFY(maxDifference(building.onView, building.finishedHole) <= 2);

            QCOMPARE(view->pos(), QPoint(770, 0));
            QVERIFY(!view->isHidden());
            QVERIFY(maxDifference(scene.frame(), holePicture(w)) <= 2);

            // Holes 2 and 3 play tracks 2 and 3, from the turn's second
            // frame at the latest (the first yield to the music) to its end.
            QVERIFY(tracks.size() > 10);
            const auto stale = std::find_if(tracks.begin() + 1, tracks.end(), [&](int track) { return track != hole; });
            QVERIFY2(stale == tracks.end(), qPrintable(QStringLiteral("frame %1 of %2 plays track %3")
                                                           .arg(stale - tracks.begin() + 1).arg(tracks.size())
                                                           .arg(stale == tracks.end() ? hole : *stale)));
        }
    }
};

QTEST_MAIN(tst_Replay)
#include "tst_replay.moc"
