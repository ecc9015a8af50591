// The two courses that come with the game: well-formed documents of the
// course format, every family of object somewhere between them, and every
// hole playable: from the middle and the four corners of the tee a patient
// player holes out within par + 2 strokes using only putts any player can
// make, and from every resting point the ball reaches some putt gets it on
// (none lies outside the walls, none is a trap). The same verdict is shown
// to catch holes built broken on purpose.
//
// For whoever edits the courses (tools/artgen/CourseStandard.cpp and
// CoursePro.cpp), a few switches:
//   VIRA_COURSE_HOLES=0:3,1:12   check only these holes (course 0 or 1 : hole)
//   VIRA_COURSE_REPORT=1         print what the search did on each hole
//   VIRA_COURSE_STEADY=1         print how many strokes a steady player takes
//   VIRA_COURSE_PICTURES=<dir>   write each hole as the game draws it, and
//                                the search's way round it on top
#include "PuttSearch.h"

#include "hub/App.h"
#include "assets/Assets.h"
#include "net/NetworkSink.h"
#include "support/TestSupport.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <set>

using namespace Greens;

namespace {

struct Course
{
    const char *name;
    QString (*text)();
    int lowestPar;
    int highestPar;
};

const Course Courses[] = {
    {"Quillmere Rira-Vira Course", &Assets::democourse, 2, 4},
    {"Quillmere Rira-Vira Pro", &Assets::democoursepro, 3, 5},
};

QDomElement childAt(const QDomNode &parent, int index) { return parent.childNodes().at(index).toElement(); }

QDomElement holeAt(int hole) { return childAt(childAt(Module1::xmlCourse.documentElement(), 1), hole - 1); }

// The kinds a hole's container holds.
QList<int> kindsIn(const QDomElement &container)
{
    QList<int> kinds;
    for (int i = 0; i < container.childNodes().count(); ++i)
        kinds << childAt(childAt(container, i), 0).text().toInt();
    return kinds;
}

QPoint point(const QDomElement &e)
{
    const QStringList parts = e.text().split(u',');
    return {parts.value(0).toInt(), parts.value(1).toInt()};
}

// The hole text's box: x 300 and up, y 320 and up.
const QRect TextBox(300, 320, 200, 80);

// The field pixels a sprite draws.
std::vector<QPoint> drawnPixels(const Sprite &sprite)
{
    std::vector<QPoint> pixels;
    const QImage image = sprite.Image->image().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Occupancy::drawn(image.pixel(x, y)))
                pixels.push_back({sprite.X + x, sprite.Y + y});
    return pixels;
}

bool drawsIn(const Sprite &sprite, const QRect &area)
{
    for (const QPoint &p : drawnPixels(sprite))
        if (area.contains(p))
            return true;
    return false;
}

bool report() { return qEnvironmentVariableIsSet("VIRA_COURSE_REPORT"); }

bool selected(int course, int hole)
{
    const QString only = qEnvironmentVariable("VIRA_COURSE_HOLES");
    return only.isEmpty() || only.split(u',').contains(QStringLiteral("%1:%2").arg(course).arg(hole));
}

// The starting spots: the middle and the four corners of the tee's square.
std::vector<QPoint> startsOn(const Green &green)
{
    std::vector<QPoint> starts;
    for (const QPoint corner : {QPoint(15, 15), QPoint(0, 0), QPoint(30, 0), QPoint(0, 30), QPoint(30, 30)})
        starts.push_back(green.tee + corner);
    return starts;
}

// What is wrong with a hole, or nothing: a starting spot from which the
// search cannot hole out within par + 2, a resting point outside the walls,
// or one from which no putt holes out or gets the ball nearer the cup.
QString holeProblem(Green &green, PuttSearch &search, QStringList *strokes = nullptr)
{
    const int limit = green.par + 2;
    for (const QPoint start : startsOn(green)) {
        const Plan plan = search.holeOut(start, limit);
        if (!plan.holed)
            return QStringLiteral("no way to hole out from (%1, %2) within %3 strokes").arg(start.x()).arg(start.y()).arg(limit);
        if (strokes)
            *strokes << QString::number(plan.strokes);
    }
    const std::set<std::pair<int, int>> rests = search.restingPoints();
    // A ball lost is told before a ball stuck.
    for (const auto &[x, y] : rests)
        if (!green.inPlay({x, y}))
            return QStringLiteral("ball lost outside the walls at (%1, %2)").arg(x).arg(y);
    for (const auto &[x, y] : rests) {
        if (!search.wayOn({x, y}))
            return QStringLiteral("no putt gets the ball on from (%1, %2)").arg(x).arg(y);
    }
    return {};
}

QString picturesFolder() { return qEnvironmentVariable("VIRA_COURSE_PICTURES"); }

// The hole as the game draws it (the ball on the tee), and again with the
// ball's way along `plan` on top.
void savePictures(PlayingField &field, Green &green, const Plan &plan, const QString &name)
{
    field.setPopupMenu2ListIndex(green.hole() - 1);
    if (field.sOOB)
        field.sOOB->Close(); // the banner of a splash during the search
    const QImage frame = field.SpriteSurface1.compose();
    frame.save(picturesFolder() + u'/' + name + QStringLiteral(".png"));
    QImage way = frame;
    QPainter g(&way);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {Qt::red, Qt::blue, Qt::magenta, Qt::darkCyan, Qt::black, Qt::darkYellow, Qt::white};
    for (size_t k = 0; k < plan.putts.size(); ++k) {
        green.putt(plan.from[k], plan.putts[k]);
        const std::vector<int> &path = green.lastPath();
        g.setPen(QPen(colours[k % 7], 1.5));
        QPointF last(plan.from[k] + QPoint(5, 5));
        for (size_t i = 0; i + 1 < path.size(); i += 2) {
            const QPointF p(path[i] + 5, path[i + 1] + 5);
            g.drawLine(last, p);
            last = p;
        }
    }
    g.end();
    way.save(picturesFolder() + u'/' + name + QStringLiteral("-way.png"));
}

// A course document whose first holes are the given hole elements; the
// other holes repeat the last one.
QString courseOf(const QStringList &holes)
{
    QString text = QStringLiteral("<VMKDeze><CourseName>Broken on purpose</CourseName><Holes>");
    for (int h = 0; h < 18; ++h)
        text += holes.value(h, holes.last());
    return text + QStringLiteral("</Holes><BestScore><Name>Unknown</Name><Score>1800</Score><Date>2/11/1973</Date>"
                                 "</BestScore><Version>2</Version></VMKDeze>");
}

QString walls(std::initializer_list<QLine> lines)
{
    QString out;
    for (const QLine &l : lines)
        out += QStringLiteral("<Board><Start>%1,%2</Start><End>%3,%4</End></Board>").arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2());
    return out;
}

QString holeOf(int par, QPoint cup, QPoint tee, const QString &boards, const QString &sands = {}, const QString &misc = {})
{
    return QStringLiteral("<Hole><Par>%1</Par><HoleXY>%2,%3</HoleXY><Tee>%4,%5</Tee><Boards>%6</Boards><Rocks></Rocks>"
                          "<Sands>%7</Sands><Hills></Hills><Misc>%8</Misc><Clipart></Clipart><Text><Text><Text>x</Text></Text>"
                          "</Text></Hole>")
        .arg(par).arg(cup.x()).arg(cup.y()).arg(tee.x()).arg(tee.y()).arg(boards, sands, misc);
}

QString placed(const char *item, int shape, int x, int y)
{
    return QStringLiteral("<%1><Shape>%2</Shape><Position>%3,%4</Position></%1>").arg(QLatin1String(item)).arg(shape).arg(x).arg(y);
}

}

class TestBuiltinCourses : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolders> folders;
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<SeededRandom> random;
    std::unique_ptr<PlayingField> field;
    QuietHost host;
    std::unique_ptr<BallMotion> motion;
    QElapsedTimer timer;

    bool useCourse(int course)
    {
        QDomDocument document;
        if (!document.setContent(Courses[course].text()))
            return false;
        Module1::xmlCourse = document;
        return true;
    }

private slots:
    void initTestCase()
    {
        timer.start();
        folders = std::make_unique<TempFolders>(); // the run tree's resources
        clock = std::make_unique<ManualClock>(0);
        random = std::make_unique<SeededRandom>(2024);
        Assets::resetForTests();
        App::Initialize();
        Module1::UseSounds = false;
        Module1::isNetworkGame = false;
        Module1::PlayerCount = 1;
        Module1::CurrentPlayer = 1;
        field = std::make_unique<PlayingField>();
        field->LoadGraphics();
        motion = std::make_unique<BallMotion>(*field, host, NullNetworkSink::instance());
    }

    void cleanupTestCase()
    {
        motion.reset();
        if (field)
            field->CleanUpAfterGame();
        field.reset();
        Module1::xmlCourse = QDomDocument();
        random.reset();
        clock.reset();
        folders.reset();
        if (report())
            qInfo("whole run: %.1f s", timer.elapsed() / 1000.0);
    }

    // Both texts are whole course documents of 18 holes, each with a par in
    // its course's range and a hole text that fits its box; nothing that
    // matters hides under the text box, and decorations stand clear of the
    // walls and objects.
    void coursesAreWellMade_data()
    {
        QTest::addColumn<int>("course");
        QTest::newRow("standard") << 0;
        QTest::newRow("pro") << 1;
    }

    void coursesAreWellMade()
    {
        QFETCH(int, course);
        QVERIFY(useCourse(course));
        const QDomElement root = Module1::xmlCourse.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("VMKDeze"));
        QCOMPARE(childAt(root, 0).text(), QString::fromLatin1(Courses[course].name));
        QCOMPARE(childAt(root, 1).childNodes().count(), 18);
        QCOMPARE(root.lastChildElement().text(), QStringLiteral("2"));

        QFont font;
        const int top = 21 - QFontMetrics(font).ascent();
        for (int hole = 1; hole <= 18; ++hole) {
            const QString where = QStringLiteral("hole %1").arg(hole);
            const QDomElement h = holeAt(hole);
            QCOMPARE(h.childNodes().count(), 10);
            const int par = childAt(h, 0).text().toInt();
            QVERIFY2(par >= Courses[course].lowestPar && par <= Courses[course].highestPar, qPrintable(where));
            const QString text = childAt(childAt(childAt(h, 9), 0), 0).text();
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(where));
            const QRect written = QFontMetrics(font).boundingRect(QRect(10, top, 180, 1000), Qt::TextWordWrap, text);
            QVERIFY2(written.bottom() <= 74, qPrintable(where + QStringLiteral(": the text does not fit its box")));

            Green green(*field, *motion, *clock, hole);
            QVERIFY2(!QRect(green.cup, QSize(14, 14)).intersects(TextBox), qPrintable(where));
            QVERIFY2(!QRect(green.tee, QSize(40, 40)).intersects(TextBox), qPrintable(where));
            QVERIFY2(green.insideWalls(green.cup + QPoint(7, 7)), qPrintable(where + QStringLiteral(": the cup lies outside the walls")));
            for (const QPoint start : startsOn(green))
                QVERIFY2(green.inPlay(start), qPrintable(where + QStringLiteral(": the tee lies outside the walls")));
            std::vector<SpritePtr> solid;
            for (const auto *family : {&field->sBoards, &field->sRocks, &field->sSand, &field->sHills, &field->sMisc})
                solid.insert(solid.end(), family->begin(), family->end());
            for (const SpritePtr &sprite : solid)
                QVERIFY2(!drawsIn(*sprite, TextBox),
                         qPrintable(where + QStringLiteral(": something under the text box at (%1, %2)").arg(sprite->X).arg(sprite->Y)));
            for (const SpritePtr &art : field->sClipart) {
                const QString at = where + QStringLiteral(": decoration at (%1, %2)").arg(art->X).arg(art->Y);
                QVERIFY2(!drawsIn(*art, TextBox), qPrintable(at + QStringLiteral(" under the text box")));
                const std::vector<QPoint> pixels = drawnPixels(*art);
                QVERIFY2(std::all_of(pixels.begin(), pixels.end(), [](QPoint p) { return QRect(0, 0, 500, 400).contains(p); }),
                         qPrintable(at + QStringLiteral(" off the field")));
                for (const SpritePtr &other : solid)
                    QVERIFY2(!SpriteSurface::overlaps(*art, *other), qPrintable(at + QStringLiteral(" overlaps the hole")));
                for (const SpritePtr &other : field->sClipart)
                    QVERIFY2(other == art || !SpriteSurface::overlaps(*art, *other), qPrintable(at + QStringLiteral(" overlaps another")));
                QVERIFY2(std::none_of(pixels.begin(), pixels.end(), [&](QPoint p) { return green.insideWalls(p); }),
                         qPrintable(at + QStringLiteral(" stands on the lawn")));
            }
        }
    }

    // Between them the two courses show every family of object in every
    // kind, and walls that are neither level nor upright.
    void everyKindOfObjectAppears()
    {
        std::map<int, std::set<int>> seen; // family (hole child 4 to 8) -> kinds
        bool angledWall = false;
        for (int course = 0; course < 2; ++course) {
            QVERIFY(useCourse(course));
            for (int hole = 1; hole <= 18; ++hole) {
                const QDomElement h = holeAt(hole);
                for (int family = 4; family <= 8; ++family)
                    for (int kind : kindsIn(childAt(h, family)))
                        seen[family].insert(kind);
                const QDomElement walls = childAt(h, 3);
                for (int i = 0; i < walls.childNodes().count(); ++i) {
                    const QPoint a = point(childAt(childAt(walls, i), 0));
                    const QPoint b = point(childAt(childAt(walls, i), 1));
                    angledWall = angledWall || (a.x() != b.x() && a.y() != b.y());
                }
            }
        }
        const std::map<int, int> kinds {{4, 9}, {5, 5}, {6, 8}, {7, 8}, {8, 16}};
        for (const auto &[family, count] : kinds)
            for (int kind = 1; kind <= count; ++kind)
                QVERIFY2(seen[family].count(kind), qPrintable(QStringLiteral("family %1 lacks kind %2").arg(family).arg(kind)));
        QVERIFY(angledWall);
    }

    void everyHoleCanBeHoled_data()
    {
        QTest::addColumn<int>("course");
        QTest::addColumn<int>("hole");
        for (int c = 0; c < 2; ++c)
            for (int h = 1; h <= 18; ++h)
                QTest::addRow("%s hole %d", c == 0 ? "standard" : "pro", h) << c << h;
    }

    void everyHoleCanBeHoled()
    {
        QFETCH(int, course);
        QFETCH(int, hole);
        if (!selected(course, hole))
            QSKIP("not among VIRA_COURSE_HOLES");
        QVERIFY(useCourse(course));
        QElapsedTimer holeTimer;
        holeTimer.start();
        Green green(*field, *motion, *clock, hole);
        PuttSearch search(green);
        QStringList strokes;
        const QString problem = holeProblem(green, search, &strokes);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        if (report())
            qInfo("%s hole %d par %d: strokes %s; %ld putts, %zu resting points, %lld ms", Courses[course].name, hole,
                  green.par, qPrintable(strokes.join(u' ')), green.putts, search.restingPoints().size(), holeTimer.elapsed());
        if (qEnvironmentVariableIsSet("VIRA_COURSE_STEADY"))
            qInfo("%s hole %d par %d: a steady player takes %.2f strokes", Courses[course].name, hole, green.par,
                  search.steadyPlayer(green.tee + QPoint(15, 15), 8));
        if (!picturesFolder().isEmpty())
            savePictures(*field, green, search.holeOut(green.tee + QPoint(15, 15), green.par + 2),
                         QStringLiteral("%1-%2").arg(course == 0 ? QStringLiteral("standard") : QStringLiteral("pro"))
                             .arg(hole, 2, 10, QLatin1Char('0')));
    }

    // The verdict above on holes built broken on purpose.
    void brokenHolesAreCaught_data()
    {
        QTest::addColumn<QString>("hole");
        QTest::addColumn<QString>("problem");
        const QString box = walls({{20, 20, 480, 20}, {480, 20, 480, 300}, {480, 300, 20, 300}, {20, 300, 20, 20}});
        QTest::newRow("cup walled in")
            << holeOf(3, {333, 133}, {40, 40}, box + walls({{300, 100, 380, 100}, {380, 100, 380, 180}, {380, 180, 300, 180}, {300, 180, 300, 100}}))
            << "no way to hole out";
        // A pipe leads into a walled yard with no way back.
        QTest::newRow("one-way pipe")
            << holeOf(3, {180, 250}, {40, 40}, box + walls({{250, 20, 250, 300}}), {},
                      placed("Misc", 5, 100, 150) + placed("Misc", 6, 350, 80))
            << "no putt gets the ball on";
        // A kicker against the bottom wall fires a ball that rolls along the
        // wall down out of the yard.
        QTest::newRow("kicker against a wall")
            << holeOf(3, {425, 270}, {40, 260}, box, {}, placed("Misc", 3, 250, 262))
            << "ball lost outside the walls";
    }

    void brokenHolesAreCaught()
    {
        QFETCH(QString, hole);
        QFETCH(QString, problem);
        QDomDocument document;
        QVERIFY(document.setContent(courseOf({hole})));
        Module1::xmlCourse = document;
        Green green(*field, *motion, *clock, 1);
        PuttSearch search(green);
        const QString found = holeProblem(green, search);
        QVERIFY2(found.startsWith(problem), qPrintable(found));
    }
};

QTEST_MAIN(TestBuiltinCourses)
#include "tst_builtin_courses.moc"
