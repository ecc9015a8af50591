// The bounce geometry and the shot's text forms, without a field.
#include "game/physics/Bounce.h"
#include "net/NetworkSink.h"
#include "game/physics/ShotState.h"

#include "app/Records.h"

#include <QtTest>
#include <cmath>
#include <limits>

// Each data-driven slot pairs with a _data slot that QtTest runs first to build named rows; the
// slot then runs once per row and reads the columns with QFETCH. No field or ball is built here:
// the static Bounce, ShotHistory and NetworkSink helpers are called directly.
class TestBounce : public QObject
{
    Q_OBJECT
private slots:
    void wallReflection_data();
    void wallReflection();
    void laserBoxSide_data();
    void laserBoxSide();
    void hillSlopes_data();
    void hillSlopes();
    void kickerSides_data();
    void kickerSides();
    void positionsAtTheLimits();
    void historyText();
    void commandLines();
};

// Only the two end points are set; wallReflection reads nothing else from the cboard.
static cboard wall(int x1, int y1, int x2, int y2)
{
    cboard w;
    w.StartX = x1;
    w.StartY = y1;
    w.EndX = x2;
    w.EndY = y2;
    return w;
}

void TestBounce::wallReflection_data()
{
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    QTest::addColumn<int>("x2");
    QTest::addColumn<int>("y2");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("expected");
    // The two orientations of a vertical wall give slightly different angles.
    QTest::newRow("vertical drawn down") << 100 << 0 << 100 << 50 << 0.0 << 3.1415927;
    QTest::newRow("vertical drawn up") << 100 << 50 << 100 << 0 << 0.0 << 3.1384073;
    // Angle 1.57 off a horizontal wall: 2·1.57 − 1.57 − 3.14 = −1.57, wrapped once to 4.71.
    QTest::newRow("horizontal, straight down") << 0 << 100 << 50 << 100 << 1.57 << 4.71;
    QTest::newRow("horizontal, angle 1") << 50 << 100 << 0 << 100 << 1.0 << 5.28;
    QTest::newRow("45 degrees, moving right") << 0 << 0 << 10 << 10 << 0.0 << 2 * (std::atan(1.0) + 1.57) - 3.14;
    // The y span from INT_MIN to INT_MAX is 4294967295, and the expected value uses it as a
    // double, so the row only passes if that difference is formed without int overflow.
    QTest::newRow("nearly upright, end to end of the range")
        << 0 << std::numeric_limits<int>::min() << 1 << std::numeric_limits<int>::max() << 0.0
        << 2 * (std::atan(4294967295.0) + 1.57) - 3.14;
}

void TestBounce::wallReflection()
{
    QFETCH(int, x1);
    QFETCH(int, y1);
    QFETCH(int, x2);
    QFETCH(int, y2);
    QFETCH(double, angle);
    QFETCH(double, expected);
    const cboard w = wall(x1, y1, x2, y2);
    // Every row's wall has distinct ends, so none may count as degenerate.
    QVERIFY(!Bounce::isDegenerateWall(w));
    const double result = Bounce::reflect(angle, Bounce::wallNormal(w));
    // The 1e-6 tolerance covers the rounding in the expected constants; on failure the message
    // prints the result to nine places.
    QVERIFY2(std::abs(result - expected) < 1e-6, qPrintable(QString::number(result, 'f', 9)));
}

void TestBounce::laserBoxSide_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("dx"); // ball corner relative to the box's corner
    QTest::addColumn<int>("dy");
    QTest::addColumn<double>("normal");
    QTest::addColumn<double>("leaves");
    // Same rule as for walls: normal −3.14 and angle 0.5 give 2·(−3.14) − 0.5 − 3.14 = −9.92, and
    // one add of 6.28 leaves −3.64, still negative.
    QTest::newRow("left-top, dx not below dy") << 0.5 << -5 << -2 << -3.14 << -3.64;
    QTest::newRow("left-top, dx below dy") << 0.5 << -2 << -5 << 1.57 << 5.78;
    QTest::newRow("right-bottom") << 0.5 << 12 << 12 << 0.0 << 2.64;
    QTest::newRow("second quarter at the corner") << 2.0 << 0 << 0 << 1.57 << 4.28;
    QTest::newRow("negative angle after a hill") << -1.0 << 0 << 15 << 1.57 << 1.0;
    QTest::newRow("right-top, first quarter") << 0.5 << 12 << 0 << -1.57 << -0.5;
    // At offsets (10, 10) the first-quarter angle gets normal 0 while the second-quarter angle at
    // the same spot gets 1.57, so the middle comparison is strict for one quarter and inclusive
    // for the other.
    QTest::newRow("strict bound at the middle, first quarter") << 0.5 << 10 << 10 << 0.0 << 2.64;
    QTest::newRow("inclusive bound at the middle, second quarter") << 2.0 << 10 << 10 << 1.57 << 4.28;
    // The angle 13 is first brought down by 6.28 to 6.72; then −6.72 − 3.14 + 6.28 = −3.58.
    QTest::newRow("angle beyond 6.29 after one wrap") << 13.0 << 0 << 0 << 0.0 << -3.58;
}

void TestBounce::laserBoxSide()
{
    QFETCH(double, angle);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(double, normal);
    QFETCH(double, leaves);
    // The box corner is fixed; the ball corner is the box corner plus the row's offsets.
    const int ox = 200, oy = 100;
    QCOMPARE(Bounce::laserBoxNormal(angle, ox + dx, oy + dy, ox, oy), normal);
    QVERIFY(std::abs(Bounce::reflect(angle, normal) - leaves) < 1e-9);
}

void TestBounce::hillSlopes_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // Each push has length about 0.035: the diagonal 0.0247487373 is 0.035·√2/2, while the east
    // and west pushes also carry a small y part of 0.0000278714.
    QTest::newRow("north") << 1 << 0.0 << -0.035;
    QTest::newRow("south") << 2 << 0.0 << 0.035;
    QTest::newRow("east") << 3 << 0.0349999889 << 0.0000278714;
    QTest::newRow("west") << 4 << -0.0349999889 << 0.0000278714;
    QTest::newRow("north-east") << 5 << 0.0247487373 << -0.0247487373;
    QTest::newRow("south-east") << 6 << 0.0247487373 << 0.0247487373;
    QTest::newRow("south-west") << 7 << -0.0247782818 << 0.0247191576;
    QTest::newRow("north-west") << 8 << -0.0247782818 << -0.0247191576;
    // Kinds outside 1 to 8 are checked at both ends, 0 and 9, and give a zero push.
    QTest::newRow("kind 0 pushes nothing") << 0 << 0.0 << 0.0;
    QTest::newRow("kind 9 pushes nothing") << 9 << 0.0 << 0.0;
}

void TestBounce::hillSlopes()
{
    QFETCH(int, shape);
    QFETCH(double, x);
    QFETCH(double, y);
    const Bounce::Slope slope = Bounce::hillSlope(shape);
    // Both parts must match to 1e-10; the message shows them to twelve significant digits.
    QVERIFY2(std::abs(slope.x - x) < 1e-10 && std::abs(slope.y - y) < 1e-10,
             qPrintable(QStringLiteral("%1, %2").arg(slope.x, 0, 'g', 12).arg(slope.y, 0, 'g', 12)));
}

void TestBounce::kickerSides_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("fires");
    QTest::addColumn<bool>("setX");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("angle");
    // The expected positions put the ball 10 before the kicker's left or top edge, or 40 past its
    // corner on the right or bottom; setX tells whether the position is an x or a y. Bottom-right
    // (30, 30) gives x = 300 + 40 = 340 and angle 0.
    const double pi = Bounce::Pi;
    const int ox = 300, oy = 200;
    QTest::newRow("top-left quarter: left") << 0 << 0 << true << true << double(ox - 10) << pi;
    QTest::newRow("bottom-left quarter: down") << 0 << 30 << true << false << double(oy + 40) << pi / 2;
    QTest::newRow("top-right quarter: up") << 30 << 0 << true << false << double(oy - 10) << pi + pi / 2;
    QTest::newRow("bottom-right quarter: right") << 30 << 30 << true << true << double(ox + 40) << 0.0;
    // The rows show the kick fires for offsets from −4 up to 34 and not at −5 or 35 on either
    // axis.
    QTest::newRow("just inside the rim") << -4 << 34 << true << false << double(oy + 40) << pi / 2;
    QTest::newRow("on the right rim") << 35 << 0 << false << false << 0.0 << 0.0;
    QTest::newRow("on the left rim") << -5 << 0 << false << false << 0.0 << 0.0;
    QTest::newRow("on the bottom rim") << 0 << 35 << false << false << 0.0 << 0.0;
}

void TestBounce::kickerSides()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, fires);
    QFETCH(bool, setX);
    QFETCH(double, position);
    QFETCH(double, angle);
    const Bounce::Kick k = Bounce::kick(300 + dx, 200 + dy, 300, 200);
    QCOMPARE(k.fires, fires);
    // When the kick does not fire, its other fields are not checked.
    if (!fires)
        return;
    QCOMPARE(k.setX, setX);
    QCOMPARE(k.position, position);
    QCOMPARE(k.angle, angle);
}

// Objects and a ball near the 32-bit limits (positions read from a course)
// meet as they would anywhere else.
void TestBounce::positionsAtTheLimits()
{
    constexpr int Max = std::numeric_limits<int>::max();
    // The ball corner is 30 past the kicker on both axes, the bottom-right quarter, as in
    // kickerSides.
    const Bounce::Kick k = Bounce::kick(Max, Max, Max - 30, Max - 30);
    QVERIFY(k.fires);
    QVERIFY(k.setX);
    // Max − 30 + 40 lies past INT_MAX; the position is a double, so it holds Max + 10 without
    // wrapping.
    QCOMPARE(k.position, double(Max) + 10);
    // Offsets (2, 2) from the box corner with angle 0.5 give normal −3.14 near the top of the int
    // range too.
    QCOMPARE(Bounce::laserBoxNormal(0.5, Max - 3, Max - 3, Max - 5, Max - 5), -3.14);
    // The ball came in along a horizontal bar: its end, not its side.
    QCOMPARE(Bounce::barNormal(true, Max - 20, Max - 5, Max - 15, Max - 8, 40, 0.5), 3.14);
}

void TestBounce::historyText()
{
    // Each value is written followed by a comma, so an empty list gives an empty string, not a
    // lone comma.
    QCOMPARE(ShotHistory::text({}), QString());
    QCOMPARE(ShotHistory::text({-2, 40, 13, 41}), QStringLiteral("-2,40,13,41,"));
    QCOMPARE(ShotHistory::parse(QStringLiteral("-2,40,13,41,")), (std::vector<int> {-2, 40, 13, 41}));
    // Only values followed by a comma count, and pairs stay whole.
    QCOMPARE(ShotHistory::parse(QStringLiteral("1,2,3")), (std::vector<int> {1, 2}));
    QCOMPARE(ShotHistory::parse(QStringLiteral("1,2,3,")), (std::vector<int> {1, 2}));
    // A field that is not a number still keeps its place, read as 0, so the pairing of the values
    // that follow is unchanged.
    QCOMPARE(ShotHistory::parse(QStringLiteral("x,9,")), (std::vector<int> {0, 9}));
    QVERIFY(ShotHistory::parse(QString()).empty());
}

void TestBounce::commandLines()
{
    // The separator follows the command and each argument, and QChar(13) ends the line.
    const QString sep(QChar(187));
    QCOMPARE(NetworkSink::commandLine(QStringLiteral("UpdateStrokes")), QStringLiteral("UpdateStrokes") + sep + QChar(13));
    QCOMPARE(NetworkSink::commandLine(QStringLiteral("PlayData"), {QStringLiteral("1,2,")}),
             QStringLiteral("PlayData") + sep + QStringLiteral("1,2,") + sep + QChar(13));
    // An empty argument still gets its separator, so two separators stand together.
    QCOMPARE(NetworkSink::commandLine(QStringLiteral("PlayData"), {QString()}), QStringLiteral("PlayData") + sep + sep + QChar(13));
}

QTEST_GUILESS_MAIN(TestBounce)
#include "tst_bounce.moc"
