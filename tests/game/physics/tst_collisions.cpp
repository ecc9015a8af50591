// Each family of course object against the ball: hard hazards, soft hazards
// and water, hills, and the animated objects with the lasers.
#include "PhysicsTable.h"

#include <QtTest>

// Each slot builds its own PhysicsTable, places objects and a putted ball, then either fires a
// single collision through touch or runs whole shots with run() or beginShot/step/endShot, and
// afterwards checks the ball, the shot flags, the sounds and the network lines.
class TestCollisions : public QObject
{
    Q_OBJECT
private slots:
    void hardHazards_data();
    void hardHazards();
    void barsHoldTheBall_data();
    void barsHoldTheBall();
    void sameRockTwice();
    void logsAndRocksTurnAtRandom();
    void sand_data();
    void sand();
    void sandSoundOncePerEntry();
    void shotIntoWater();
    void hills_data();
    void hills();
    void spinnerPad();
    void spinnerSoundOnReentry();
    void kicker_data();
    void kicker();
    void gopher();
    void pipes();
    void pipeExitInWater();
    void animatedWater();
    void laserPost();
    void laserBox();
};

// The event for an object, with the ball at (bx, by) after a step from (lx, ly).
static void touch(PhysicsTable &t, const SpritePtr &object, int bx, int by, int lx, int ly)
{
    // The sprite holds the integer corner, while RealX and RealY are set a quarter pixel off, so a
    // test can tell when a handler resets them to an integer position.
    t.ballSprite().X = bx;
    t.ballSprite().Y = by;
    t.ball().RealX = bx + 0.25;
    t.ball().RealY = by + 0.25;
    t.shot().myLastBallx = lx;
    t.shot().myLastBallY = ly;
    // The motion's collision handler is called directly with the object and the ball sprite; the
    // ball itself is not moved.
    t.motion->SpriteSurface1_Collision(object.get(), t.field->sBall.get());
}

void TestCollisions::hardHazards_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("bx"); // ball corner relative to the hazard's corner (200, 200)
    QTest::addColumn<int>("by");
    QTest::addColumn<int>("lx"); // relative position before the step
    QTest::addColumn<int>("ly");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("speed");
    QTest::addColumn<bool>("turbo");
    QTest::addColumn<double>("angleAfter");
    QTest::addColumn<double>("speedAfter");
    QTest::addColumn<QString>("sound"); // empty: the ball passes
    QTest::addColumn<int>("lastrockhit");
    // down is angle 1.0 and up its reverse; off a horizontal face 1.0 leaves at 2·1.57 − 1.0 −
    // 3.14 + 6.28 = 5.28, and up leaves at 2.14.
    const double down = 1.0;
    const double up = down + 3.14;
    // Bricks (60 x 10): the face is the one the ball's box came through.
    QTest::newRow("brick1 from above") << 3 << 20 << -8 << 20 << -11 << down << 2.0 << false << 5.28 << 1.6 << "HitRock" << 0;
    QTest::newRow("brick1 from below, inside its band") << 3 << 20 << 8 << 21 << 11 << up << 2.0 << false << 2.14 << 1.6 << "HitRock" << 0;
    QTest::newRow("brick1 level with its band: an end") << 3 << -8 << 2 << -11 << 1 << 0.0 << 2.0 << false << 3.14 << 1.6 << "HitRock" << 0;
    QTest::newRow("brick1 end, partly level") << 3 << -8 << -6 << -11 << -7 << 0.3 << 2.0 << false << 2.84 << 1.6 << "HitRock" << 0;
    QTest::newRow("brick1 corner from above") << 3 << -6 << -8 << -9 << -11 << down << 2.0 << false << 5.28 << 1.6 << "HitRock" << 0;
    QTest::newRow("brick1 already touched, moving across") << 3 << 5 << 5 << 3 << 3 << 1.2 << 2.0 << false << 5.08 << 1.6 << "HitRock" << 0;
    QTest::newRow("brick1 already touched, moving along") << 3 << 5 << 5 << 3 << 3 << 0.3 << 2.0 << false << 2.84 << 1.6 << "HitRock" << 0;
    QTest::newRow("brick2 from the left") << 4 << -8 << 20 << -11 << 20 << 0.0 << 2.0 << false << 3.14 << 1.6 << "HitRock" << 0;
    QTest::newRow("brick2 from the right, inside its band") << 4 << 8 << 20 << 11 << 21 << 3.64 << 2.0 << false << 5.78 << 1.6 << "HitRock" << 0;
    QTest::newRow("brick2 at its top end") << 4 << 2 << -8 << 1 << -11 << down << 2.0 << false << 5.28 << 1.6 << "HitRock" << 0;
    QTest::newRow("brick2 already touched, moving across") << 4 << 5 << 5 << 3 << 3 << 0.3 << 2.0 << false << 2.84 << 1.6 << "HitRock" << 0;
    // A bounce takes speed 2.0 to 1.6 in every row; at 0.3 the speed falls to −0.1 without turbo,
    // but only to 0.167 with it.
    QTest::newRow("turbo loss") << 3 << 20 << -8 << 20 << -11 << down << 0.3 << true << 5.28 << 0.167 << "HitRock" << 0;
    QTest::newRow("slow ball stops") << 3 << 20 << -8 << 20 << -11 << down << 0.3 << false << 5.28 << -0.1 << "HitRock" << 0;
    // bridge1: lane from +12 to +32 inclusive
    QTest::newRow("bridge1 lane, left bound") << 8 << 12 << 30 << 12 << 27 << down << 2.0 << false << down << 2.0 << "" << 5;
    QTest::newRow("bridge1 lane, right bound") << 8 << 32 << 30 << 32 << 27 << down << 2.0 << false << down << 2.0 << "" << 5;
    QTest::newRow("bridge1 railing side") << 8 << 0 << 30 << -3 << 27 << 0.0 << 2.0 << false << 3.14 << 1.6 << "HitWall" << -1;
    QTest::newRow("bridge1 end, came along the lane") << 8 << 40 << -7 << 20 << -10 << down << 2.0 << false << 2.14 << 1.6 << "HitWall" << -1;
    QTest::newRow("bridge1 end, came from aside") << 8 << 40 << -7 << 40 << -10 << down << 2.0 << false << 5.28 << 1.6 << "HitWall" << -1;
    // bridge2: lane strictly between +12 and +32
    QTest::newRow("bridge2 lane") << 9 << 30 << 20 << 27 << 26 << 0.0 << 2.0 << false << 0.0 << 2.0 << "" << 5;
    QTest::newRow("bridge2 at +12 is a railing") << 9 << 30 << 12 << 27 << 26 << down << 2.0 << false << 5.28 << 1.6 << "HitWall" << -1;
    QTest::newRow("bridge2 at +32 is a railing") << 9 << 30 << 32 << 27 << 26 << down << 2.0 << false << 5.28 << 1.6 << "HitWall" << -1;
}

void TestCollisions::hardHazards()
{
    QFETCH(int, shape);
    QFETCH(int, bx);
    QFETCH(int, by);
    QFETCH(int, lx);
    QFETCH(int, ly);
    QFETCH(double, angle);
    QFETCH(double, speed);
    QFETCH(bool, turbo);
    QFETCH(double, angleAfter);
    QFETCH(double, speedAfter);
    QFETCH(QString, sound);
    QFETCH(int, lastrockhit);
    PhysicsTable t;
    // Each shape gets the size its rows were laid out for: brick1 60 × 10, brick2 10 × 60, bridge1
    // 50 × 100, bridge2 100 × 45 and anything else 50 × 45.
    const QSize size = shape == 3 ? QSize(60, 10) : shape == 4 ? QSize(10, 60) : shape == 8 ? QSize(50, 100) : shape == 9 ? QSize(100, 45) : QSize(50, 45);
    const int i = t.addRock(shape, 200, 200, size.width(), size.height());
    t.putt(100, 100, speed, angle, turbo);
    // Every shot flag is preset so the checks below can see which ones the handler clears and
    // which it keeps.
    t.shot().lastrockhit = 5;
    t.shot().lastWallHit = 3;
    t.shot().hitSand = t.shot().hitCup = t.shot().hitonesand = true;
    t.shot().hitSpinner = 2;
    // lx and ly are made absolute here because the put-back checks below compare the sprite with
    // them.
    lx += 200;
    ly += 200;
    touch(t, t.field->sRocks[size_t(i)], 200 + bx, 200 + by, lx, ly);
    QVERIFY2(std::abs(t.ball().Angle - angleAfter) < 1e-9, qPrintable(QString::number(t.ball().Angle)));
    QVERIFY(std::abs(t.ball().Speed - speedAfter) < 1e-9);
    // Whatever the outcome, a hard-hazard touch clears hitSpinner.
    QCOMPARE(t.shot().hitSpinner, -1);
    QCOMPARE(t.shot().lastrockhit, lastrockhit);
    // A pass plays no sound, leaves the ball where it is and keeps lastWallHit and hitSand as
    // preset.
    if (sound.isEmpty()) {
        QVERIFY(t.audio.effects.isEmpty());
        QCOMPARE(t.ballSprite().X, 200 + bx);
        QCOMPARE(t.shot().lastWallHit, 3);
        QVERIFY(t.shot().hitSand);
        return;
    }
    QCOMPARE(t.sounds(), QStringList {sound});
    // A bounce puts the ball back where it was before the step, resets RealX to that exact integer
    // and clears the wall, sand and cup flags.
    QCOMPARE(t.ballSprite().X, lx);
    QCOMPARE(t.ballSprite().Y, ly);
    QCOMPARE(t.ball().RealX, double(lx));
    QCOMPARE(t.shot().lastWallHit, -1);
    QVERIFY(!t.shot().hitSand && !t.shot().hitCup && !t.shot().hitonesand);
    QVERIFY(!t.shot().hitboard);
}

void TestCollisions::barsHoldTheBall_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("side"); // 0 the near long side, 1 the far one, 2 the near end, 3 the far end
    QTest::addColumn<int>("offset"); // sideways from the middle of that side, pixels
    QTest::addColumn<double>("tilt"); // off the straight approach, radians
    QTest::addColumn<double>("speed");
    QTest::addColumn<bool>("turbo");
    // names is indexed by shape number, so only entries 3, 4, 6 and 7 are read.
    const char *names[] = {"", "", "", "brick1", "brick2", "", "hLog", "vLog"};
    const char *sides[] = {"top/left side", "bottom/right side", "first end", "second end"};
    // Per shape, the two long sides take 2 offsets and the two ends take 3, so 10 starts × 3 tilts
    // × 4 speed settings give 120 rows, 480 in all.
    for (int shape : {3, 4, 6, 7})
        for (int side = 0; side < 4; ++side)
            // At an end, partly level with the band too.
            for (int offset : side < 2 ? QList<int> {0, 17} : QList<int> {-7, 0, 7})
                for (double tilt : {0.0, 0.45, -0.45})
                    for (const auto &[speed, turbo] : {std::pair {0.5, false}, {2.5, false}, {181 / 30.0, false},
                                                       {5.95, true}})
                        QTest::addRow("%s %s %+d tilt %.2f speed %.2f%s", names[shape], sides[side], offset, tilt,
                                      speed, turbo ? " turbo" : "")
                            << shape << side << offset << tilt << speed << turbo;
}

// A ball rolled at a brick or log from every side never ends on the far side
// of it, nor with its centre inside it, whatever face it meets first.
void TestCollisions::barsHoldTheBall()
{
    QFETCH(int, shape);
    QFETCH(int, side);
    QFETCH(int, offset);
    QFETCH(double, tilt);
    QFETCH(double, speed);
    QFETCH(bool, turbo);
    const bool horizontal = shape == 3 || shape == 6;
    const int length = shape <= 4 ? 60 : 80;
    // Laid out for a horizontal bar; a vertical one is the same mirrored
    // about the diagonal (x and y swapped, angle a becoming pi/2 - a).
    const QPoint corner(200, 200);
    QPointF centre;
    double angle = 0;
    const double middle = length / 2.0;
    switch (side) {
    // The ball centre starts 7 pixels off the face, so its 10-pixel box is 2 pixels clear; π/2
    // points down (y growing) toward the top side, −π/2 points up toward the bottom side, and 0 or
    // π runs along the bar toward an end.
    case 0: centre = {middle + offset, -7}; angle = Bounce::Pi / 2; break;
    case 1: centre = {middle + offset, 17}; angle = -Bounce::Pi / 2; break;
    // At an end the centre is level with the bar's middle row, 5, shifted by the offset.
    case 2: centre = {-7, 5.0 + offset}; angle = 0; break;
    default: centre = {length + 7.0, 5.0 + offset}; angle = Bounce::Pi; break;
    }
    angle += tilt;
    if (!horizontal) {
        centre = {centre.y(), centre.x()};
        angle = Bounce::Pi / 2 - angle;
    }
    PhysicsTable t;
    t.addRock(shape, corner.x(), corner.y(), horizontal ? length : 10, horizontal ? 10 : length);
    // The bar's rectangle in field pixels, used only for the checks below.
    const QRectF bar(corner, horizontal ? QSizeF(length, 10) : QSizeF(10, length));
    // A log tilts its face at random: a few shots each.
    const int shots = shape >= 6 ? 4 : 1;
    for (int shotNumber = 0; shotNumber < shots; ++shotNumber) {
        // The shot number is what the failure messages print as the seed.
        const uint32_t seed = uint32_t(shotNumber);
        t.audio.effects.clear();
        // putt takes the ball's corner, so the rounded centre is moved back 5 on each axis.
        t.putt(corner.x() + int(std::lround(centre.x())) - 5, corner.y() + int(std::lround(centre.y())) - 5, speed, angle, turbo);
        t.motion->beginShot();
        // At most 80 steps are taken; step() returning false ends the shot early.
        for (int step = 0; step < 80 && t.motion->step(); ++step) {
            const QPointF now(t.ballSprite().X + 5, t.ballSprite().Y + 5);
            // The bar is shrunk by half a pixel on every side, so a centre lying exactly on an
            // edge does not fail.
            QVERIFY2(!bar.adjusted(0.5, 0.5, -0.5, -0.5).contains(now),
                     qPrintable(QStringLiteral("shot %1 step %2: centre (%3, %4) inside the bar")
                                    .arg(seed).arg(step).arg(now.x()).arg(now.y())));
        }
        t.motion->endShot();
        const QPointF end(t.ballSprite().X + 5 - corner.x(), t.ballSprite().Y + 5 - corner.y());
        // Across the bar for a side, along it for an end.
        const double across = horizontal ? end.y() : end.x();
        const double along = horizontal ? end.x() : end.y();
        bool farSide = false;
        // Far side means past the bar's middle line while still within its length; for an end, it
        // means past the middle along the bar while within the band widened by 5 on either side.
        if (side == 0) farSide = across > 5 && along > 0 && along < length;
        if (side == 1) farSide = across < 5 && along > 0 && along < length;
        if (side == 2) farSide = along > middle && across > -5 && across < 15;
        if (side == 3) farSide = along < middle && across > -5 && across < 15;
        QVERIFY2(!farSide, qPrintable(QStringLiteral("shot %1: ended at (%2, %3) beyond the bar")
                                          .arg(seed).arg(end.x()).arg(end.y())));
        // Only straight approaches must sound HitRock; tilted ones are not checked for the sound.
        if (tilt == 0)
            QVERIFY(t.sounds().contains(QStringLiteral("HitRock")));
    }
}

void TestCollisions::sameRockTwice()
{
    PhysicsTable t;
    // Rock kind 2, 30 × 30.
    const int i = t.addRock(2, 200, 200, 30, 30);
    t.putt(150, 200, 3.0, 0.0);
    // On the first touch the ball comes from 3 pixels to the left, bounces and loses 0.4, so 3.0
    // becomes 2.6.
    touch(t, t.field->sRocks[size_t(i)], 195, 205, 192, 205);
    const double angle = t.ball().Angle;
    t.shot().hitSpinner = 4;
    // The same rock again at once: angle and speed stay and no second sound plays, but hitSpinner
    // is still cleared.
    touch(t, t.field->sRocks[size_t(i)], 195, 205, 192, 205);
    QCOMPARE(t.ball().Angle, angle);
    QVERIFY(std::abs(t.ball().Speed - 2.6) < 1e-12);
    QCOMPARE(t.shot().hitSpinner, -1);
    QCOMPARE(t.sounds(), QStringList {QStringLiteral("HitRock")});
}

void TestCollisions::logsAndRocksTurnAtRandom()
{
    // A log tilts its face by up to 0.3 either way; a rock sends the ball back
    // with up to 0.9 of deviation, without wrapping the angle.
    PhysicsTable t;
    const int log = t.addRock(6, 200, 200, 60, 10);
    const int rock = t.addRock(0, 300, 300, 30, 30);
    // The limits start outside the expected ranges, so the first sample sets them.
    double logLow = 1, logHigh = -1, rockLow = 10, rockHigh = -10;
    for (int n = 0; n < 400; ++n) {
        t.putt(100, 100, 3.0, 1.0);
        touch(t, t.field->sRocks[size_t(log)], 220, 192, 220, 189);
        // Straight off the face, 1.0 leaves at 5.28.
        const double tilt = (5.28 - t.ball().Angle) / 2;
        logLow = std::min(logLow, tilt);
        logHigh = std::max(logHigh, tilt);
        t.putt(100, 100, 3.0, 4.0);
        touch(t, t.field->sRocks[size_t(rock)], 295, 305, 292, 305);
        // Straight back from the rock would be 4.0 + 3.14 = 7.14, left unwrapped, so the turn is
        // measured against that.
        const double turn = t.ball().Angle - (4.0 + 3.14);
        rockLow = std::min(rockLow, turn);
        rockHigh = std::max(rockHigh, turn);
    }
    // In 400 tries both ends of each range must be reached to within 1e-9.
    QVERIFY(std::abs(logLow + 0.3) < 1e-9 && std::abs(logHigh - 0.3) < 1e-9);
    QVERIFY(std::abs(rockLow + 0.9) < 1e-9 && std::abs(rockHigh - 0.9) < 1e-9);
}

void TestCollisions::sand_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("speed");
    QTest::addColumn<bool>("turbo");
    QTest::addColumn<double>("speedAfter");
    // Kinds 1, 4 and 7 all brake 2.0 to 1.9; kind 5 is water and is tested on its own.
    QTest::newRow("sand") << 1 << 2.0 << false << 1.9;
    QTest::newRow("bush like sand") << 4 << 2.0 << false << 1.9;
    QTest::newRow("unknown kind like sand") << 7 << 2.0 << false << 1.9;
    // 0.05 − 0.1 = −0.05 for a plain ball, while turbo leaves 0.025.
    QTest::newRow("slow ball stops") << 2 << 0.05 << false << -0.05;
    QTest::newRow("slow turbo ball rolls on") << 2 << 0.05 << true << 0.025;
}

void TestCollisions::sand()
{
    QFETCH(int, shape);
    QFETCH(double, speed);
    QFETCH(bool, turbo);
    QFETCH(double, speedAfter);
    PhysicsTable t;
    // The two traps overlap at the ball's corner, (215, 215).
    const int a = t.addSand(shape, 200, 200);
    const int b = t.addSand(shape, 210, 210);
    t.putt(215, 215, speed, 0.5, turbo);
    t.shot().lastrockhit = t.shot().lastWallHit = t.shot().hitSpinner = 3;
    // Two sand traps in one step brake once.
    touch(t, t.field->sSand[size_t(a)], 215, 215, 213, 214);
    touch(t, t.field->sSand[size_t(b)], 215, 215, 213, 214);
    // Only one brake: 2.0 becomes 1.9, not 1.8, and Sound1 plays once.
    QVERIFY(std::abs(t.ball().Speed - speedAfter) < 1e-12);
    QCOMPARE(t.ball().Angle, 0.5);
    QCOMPARE(t.ballSprite().X, 215);
    QCOMPARE(t.sounds(), QStringList {QStringLiteral("Sound1")});
    // Sand clears the rock, wall and spinner markers and sends nothing over the network.
    QCOMPARE(t.shot().lastrockhit, -1);
    QCOMPARE(t.shot().lastWallHit, -1);
    QCOMPARE(t.shot().hitSpinner, -1);
    QVERIFY(t.network.lines.isEmpty());
}

void TestCollisions::sandSoundOncePerEntry()
{
    // Rolling across sand brakes 0.1 in every step and sounds once; a wall in
    // between makes the next sand sound again.
    PhysicsTable t;
    // Two sand areas, at x 150 to 210 and 250 to 310, with a gap between: the ball crosses both,
    // yet Sound1 plays once, since no wall touch came between them.
    t.addSand(1, 150, 90, 60, 30);
    t.addSand(1, 250, 90, 60, 30);
    t.putt(100, 100, 4.0, 0.0);
    t.run();
    QCOMPARE(t.sounds(), QStringList {QStringLiteral("Sound1")});

    PhysicsTable u;
    const int s = u.addSand(1, 150, 90, 60, 30);
    const int w = u.addWall(300, 50, 300, 150);
    u.putt(160, 100, 2.0, 0.0);
    // The ball starts inside the sand.
    touch(u, u.field->sSand[size_t(s)], 160, 100, 158, 100);
    // Clearing the flag by hand lets the next touch brake; if it were left set, the second touch
    // would not brake.
    u.shot().hitonesand = false; // next step
    touch(u, u.field->sSand[size_t(s)], 162, 100, 160, 100);
    // Two braked touches: 2.0 − 0.1 − 0.1 = 1.8, still with one sound.
    QVERIFY(std::abs(u.ball().Speed - 1.8) < 1e-12);
    // A wall touch between sand entries lets the next sand entry sound again.
    touch(u, u.field->sBoards[size_t(w)], 292, 100, 290, 100);
    u.shot().hitonesand = false;
    touch(u, u.field->sSand[size_t(s)], 200, 100, 198, 100);
    QCOMPARE(u.sounds(), (QStringList {QStringLiteral("Sound1"), QStringLiteral("HitWall"), QStringLiteral("Sound1")}));
}

void TestCollisions::shotIntoWater()
{
    // Two still-water areas: one penalty, the ball back where it was before
    // the step, the banner, and one line to the other machines.
    PhysicsTable t;
    // With isNetworkGame set, the shot is expected to send its lines through the table's network
    // sink.
    Module1::isNetworkGame = true;
    // The two water areas overlap at y 100 to 120, where the ball rolls along y 100.
    t.addSand(5, 200, 80, 40, 40);
    t.addSand(5, 200, 100, 40, 40);
    t.putt(150, 100, 3.0, 0.0);
    // hitSand is preset to show that still water keeps it.
    t.shot().hitSand = true;
    t.run();
    QCOMPARE(t.strokes(), 1);
    QVERIFY(t.ball().Speed <= -1.0); // -1, less the friction of the step that ended the loop
    // The path ends with the step into the water and then the spot the ball
    // was put back to, where it rests.
    const auto &path = t.motion->history.mHistory;
    // mHistory holds x then y for each spot, so size − 4 is the x of the step into the water,
    // whose right edge (+10) passed the water's left edge at 200.
    QVERIFY(path.at(path.size() - 4) + 10 > 200);
    QCOMPARE(t.ballSprite().X, path.at(path.size() - 2));
    QCOMPARE(t.ballSprite().Y, path.at(path.size() - 1));
    QCOMPARE(t.motion->history.mHoleHistory, path);
    QCOMPARE(t.ball().RealX, double(t.ballSprite().X));
    // The ball's right edge ends before 203, at most 2 pixels past the water's left edge.
    QVERIFY(t.ballSprite().X + 10 < 200 + 3);
    QCOMPARE(t.sounds(), QStringList {QStringLiteral("drip")});
    QCOMPARE(t.playerInfoUpdates, 1);
    QVERIFY(t.shot().hitSand); // still water leaves it alone
    QStringList lines;
    // Only the part before the first '|' is compared: the command name with its prefix.
    for (const QString &line : t.network.lines)
        lines << readable(line).section(QLatin1Char('|'), 0, 0);
    QCOMPARE(lines, (QStringList {QStringLiteral("client:UpdateStrokes"), QStringLiteral("client:PlayData")}));
    // The out-of-bounds banner is attached at (10, 150) with priority 16 and size 500 × 47, shows
    // the water picture, and Timer1 is started with a 3500 ms interval.
    const Sprite &banner = *t.field->sOOB;
    QVERIFY(banner.attached());
    QCOMPARE(banner.X, 10);
    QCOMPARE(banner.Y, 150);
    QCOMPARE(banner.Priority, 16);
    QCOMPARE(banner.width(), 500);
    QCOMPARE(banner.height(), 47);
    QCOMPARE(banner.Image->pixel(250, 20), cellColour(1)); // the water band of the picture
    QVERIFY(t.field->Timer1.isActive());
    QCOMPARE(t.field->Timer1.interval(), 3500);
}

void TestCollisions::hills_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("angleAfter");
    QTest::addColumn<double>("speedAfter");
    const double pi = Bounce::Pi;
    // The expected values fit adding the hill's push to the velocity and reading the angle back
    // with atan2: moving up (3π/2) at 0.02, plus the south push of 0.035 down, leaves 0.015 down
    // at angle π/2.
    QTest::newRow("rolls back down a south hill") << 2 << pi + pi / 2 << 0.02 << pi / 2 << 0.015;
    // 0.035 up against 0.035 down cancels out: speed 0 and atan2(0, 0) = 0.
    QTest::newRow("stopped on a south hill") << 2 << pi + pi / 2 << 0.035 << std::atan2(0.035 - 0.035, 0.0) << 0.0;
    QTest::newRow("east hill") << 3 << 0.0 << 1.0 << 0.0000269 << 1.0349999893;
    // atan2 returns a value within −π..π, so 4.71 comes back as about −1.5731.
    QTest::newRow("north hill: angle within -pi..pi") << 1 << 4.71 << 1.0 << -1.5731045 << 1.0349999035;
    // Kind 0 adds no push, yet the angle is still read back: 6.2 − 2π ≈ −0.0831853.
    QTest::newRow("kind 0 rewrites the angle") << 0 << 6.2 << 1.0 << -0.0831853 << 1.0;
    // At speed 0 nothing changes, and the flag checks below are skipped for this row.
    QTest::newRow("ball at rest is not pushed") << 2 << 1.0 << 0.0 << 1.0 << 0.0;
}

void TestCollisions::hills()
{
    QFETCH(int, shape);
    QFETCH(double, angle);
    QFETCH(double, speed);
    QFETCH(double, angleAfter);
    QFETCH(double, speedAfter);
    PhysicsTable t;
    const int i = t.addHill(shape, 200, 200);
    t.putt(220, 220, speed, angle);
    t.shot().lastrockhit = t.shot().lastWallHit = 1;
    t.shot().hitSand = t.shot().hitonesand = true;
    touch(t, t.field->sHills[size_t(i)], 220, 220, 219, 219);
    QVERIFY2(std::abs(t.ball().Speed - speedAfter) < 1e-9, qPrintable(QString::number(t.ball().Speed, 'g', 12)));
    // The angle is only checked while the ball still moves.
    if (speedAfter > 0)
        QVERIFY2(std::abs(t.ball().Angle - angleAfter) < 1e-6, qPrintable(QString::number(t.ball().Angle, 'g', 12)));
    QCOMPARE(t.ballSprite().X, 220);
    // No row plays a sound.
    QVERIFY(t.audio.effects.isEmpty());
    if (speed > 0) {
        QCOMPARE(t.shot().lastrockhit, -1);
        QVERIFY(!t.shot().hitSand && !t.shot().hitonesand);
    }
}

void TestCollisions::spinnerPad()
{
    // Crossing a pad turns the ball a little in every step; one sound.
    PhysicsTable t;
    // The pad is at (200, 80); the ball rolls through it along y 95.
    t.addMisc(1, 200, 80);
    t.putt(150, 95, 3.0, 0.0);
    t.motion->beginShot();
    int turns = 0;
    double before = t.ball().Angle;
    // The loop stops once the ball corner reaches x 260, past the pad.
    while (t.motion->step() && t.ballSprite().X < 260) {
        const double turn = t.ball().Angle - before;
        if (turn != 0) {
            ++turns;
            // Each turn lies between 0.01 and 0.15, with 1e-12 of slack for rounding.
            QVERIFY(turn >= 0.01 - 1e-12 && turn <= 0.15 + 1e-12);
        }
        before = t.ball().Angle;
    }
    QVERIFY(turns >= 5);
    QCOMPARE(t.sounds(), QStringList {QStringLiteral("spinner")});
}

void TestCollisions::spinnerSoundOnReentry()
{
    PhysicsTable t;
    const int pad = t.addMisc(1, 100, 100);
    const int gopher = t.addMisc(4, 200, 100);
    const int hill = t.addHill(3, 300, 100);
    t.putt(110, 110, 3.0, 0.0);
    // The first pad touch sounds. The hill touch between does not make the pad sound again, so the
    // second pad touch is silent; after the gopher touch, the third pad touch sounds again.
    touch(t, t.field->sMisc[size_t(pad)], 110, 110, 108, 110);
    touch(t, t.field->sHills[size_t(hill)], 305, 105, 303, 105);
    touch(t, t.field->sMisc[size_t(pad)], 110, 110, 108, 110);
    touch(t, t.field->sMisc[size_t(gopher)], 205, 105, 203, 105);
    touch(t, t.field->sMisc[size_t(pad)], 110, 110, 108, 110);
    QCOMPARE(t.sounds(), (QStringList {QStringLiteral("spinner"), QStringLiteral("gophersnd"), QStringLiteral("spinner")}));
    // hitSpinner ends holding the pad's index.
    QCOMPARE(t.shot().hitSpinner, pad);
}

void TestCollisions::kicker_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<double>("speed");
    QTest::addColumn<bool>("kicked");
    QTest::addColumn<double>("realX");
    QTest::addColumn<double>("realY");
    QTest::addColumn<double>("angle");
    const double pi = Bounce::Pi;
    // kicker at (300, 200); RealX/RealY start at the corner + 0.25
    QTest::newRow("top-left: left") << 0 << 0 << 0.5 << true << 290.0 << 200.25 << pi;
    QTest::newRow("bottom-right: right") << 30 << 30 << 6.0 << true << 340.0 << 230.25 << 0.0;
    QTest::newRow("top-right: up") << 30 << 0 << 2.0 << true << 330.25 << 190.0 << pi + pi / 2;
    QTest::newRow("bottom-left: down") << 0 << 30 << 2.0 << true << 300.25 << 240.0 << pi / 2;
    // Even at speed 0 the kick fires and sets speed 5.0.
    QTest::newRow("ball at rest in a shot is kicked") << 10 << 10 << 0.0 << true << 290.0 << 210.25 << pi;
    // On the rim nothing changes: angle 1.0, the speed and the +0.25 positions all stay.
    QTest::newRow("right rim") << 35 << 10 << 2.0 << false << 335.25 << 210.25 << 1.0;
    QTest::newRow("left rim") << -5 << 10 << 2.0 << false << 295.25 << 210.25 << 1.0;
}

void TestCollisions::kicker()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(double, speed);
    QFETCH(bool, kicked);
    QFETCH(double, realX);
    QFETCH(double, realY);
    QFETCH(double, angle);
    PhysicsTable t;
    const int k = t.addMisc(3, 300, 200);
    t.putt(10, 10, speed, 1.0);
    touch(t, t.field->sMisc[size_t(k)], 300 + dx, 200 + dy, 298 + dx, 200 + dy);
    QCOMPARE(t.ball().RealX, realX);
    QCOMPARE(t.ball().RealY, realY);
    QCOMPARE(t.ball().Angle, angle);
    QCOMPARE(t.ball().Speed, kicked ? 5.0 : speed);
    QCOMPARE(t.ballSprite().X, 300 + dx); // the next step moves the sprite
    QCOMPARE(t.sounds(), kicked ? QStringList {QStringLiteral("kicker")} : QStringList {});
    // A kick stores the kicker's index in hitSpinner; otherwise it stays −1.
    QCOMPARE(t.shot().hitSpinner, kicked ? k : -1);
}

void TestCollisions::gopher()
{
    PhysicsTable t;
    // The last argument sets the object's starting picture index, as the pad's 3 checked in
    // laserPost shows.
    const int g = t.addMisc(4, 200, 200, 1);
    double low = 10, high = -10;
    for (int n = 0; n < 800; ++n) {
        t.putt(10, 10, 2.0, 1.0);
        touch(t, t.field->sMisc[size_t(g)], 205, 205, 203, 205);
        low = std::min(low, t.ball().Angle - 1.0);
        high = std::max(high, t.ball().Angle - 1.0);
        // Each touch leaves the gopher's picture at 10, and the index is reset to a value from 1
        // to 20 before the next touch.
        QCOMPARE(t.field->myMiscPictIndex[size_t(g)], 10);
        t.field->myMiscPictIndex[size_t(g)] = 1 + n % 20;
    }
    // Over 800 tries the turn must span exactly 0.01 to 6.28, while the speed and the sprite stay.
    QVERIFY(std::abs(low - 0.01) < 1e-9 && std::abs(high - 6.28) < 1e-9);
    QCOMPARE(t.ball().Speed, 2.0);
    QCOMPARE(t.ballSprite().X, 205);
    QCOMPARE(t.shot().hitSpinner, g);
}

void TestCollisions::pipes()
{
    PhysicsTable t;
    // Pipe entrance, misc kind 5.
    const int in = t.addMisc(5, 100, 100);
    // No exit yet: the ball rolls over the entrance.
    t.putt(110, 110, 2.0, 1.0);
    touch(t, t.field->sMisc[size_t(in)], 110, 110, 108, 110);
    QCOMPARE(t.ballSprite().X, 110);
    QVERIFY(t.audio.effects.isEmpty());

    const int a = t.addMisc(6, 300, 50);
    // Exits are kind 6, and the first one added carries Group 1.
    t.addMisc(6, 400, 300); // the second exit
    QCOMPARE(t.field->sMisc[size_t(a)]->Group, 1);
    // Not yet inside: the corner must be strictly within 1 and 24.
    touch(t, t.field->sMisc[size_t(in)], 101, 110, 99, 110);
    QCOMPARE(t.ballSprite().X, 101);
    int atA = 0, atB = 0;
    for (int n = 0; n < 200; ++n) {
        t.putt(10, 10, 2.5, 1.0);
        // The corner (110, 123) is 10 and 23 in from the entrance corner, inside the strict 1 to
        // 24 range.
        touch(t, t.field->sMisc[size_t(in)], 110, 123, 108, 123);
        const int x = t.ballSprite().X, y = t.ballSprite().Y;
        // The ball lands 7 pixels in from one exit's corner, at (307, 57) or (407, 307), with
        // RealX and RealY made exact.
        QVERIFY((x == 307 && y == 57) || (x == 407 && y == 307));
        (x == 307 ? atA : atB)++;
        QCOMPARE(t.ball().RealX, double(x));
        QCOMPARE(t.ball().RealY, double(y));
        const double turn = std::abs(t.ball().Angle - 1.0);
        QVERIFY(turn >= 0.1 - 1e-12 && turn <= 0.45 + 1e-12);
        QCOMPARE(t.ball().Speed, 2.5);
    }
    // In 200 tries each exit must be picked more than 60 times.
    QVERIFY(atA > 60 && atB > 60);
    // Every transfer plays InCup; the two touches before it gave no sound.
    QCOMPARE(t.sounds().count(QStringLiteral("InCup")), 200);
}

void TestCollisions::pipeExitInWater()
{
    // A pipe lets the ball out in a pond: the first step from there meets the
    // water, and the spot it would be put back to is in the water too. No
    // putt could get it out from there: it goes back to where it was putted.
    PhysicsTable t;
    // Entrance at (100, 100); one exit at (300, 100), inside a water area from (290, 90) to (340,
    // 140).
    t.addMisc(5, 100, 100);
    t.addMisc(6, 300, 100);
    t.addSand(5, 290, 90, 50, 50);
    t.putt(60, 110, 3.0, 0.0);
    t.run();
    QCOMPARE(t.sounds(), (QStringList {QStringLiteral("InCup"), QStringLiteral("drip")}));
    QCOMPARE(t.strokes(), 1);
    // Both the sprite and the real position end at the putt spot, (60, 110), and the path's last
    // pair matches it.
    QCOMPARE(QPoint(t.ballSprite().X, t.ballSprite().Y), QPoint(60, 110));
    QCOMPARE(QPointF(t.ball().RealX, t.ball().RealY), QPointF(60, 110));
    const auto &path = t.motion->history.mHistory;
    QCOMPARE(QPoint(path[path.size() - 2], path[path.size() - 1]), QPoint(60, 110));
}

void TestCollisions::animatedWater()
{
    PhysicsTable t;
    t.addMisc(1, 20, 20);
    // Animated water is misc kind 2.
    const int w = t.addMisc(2, 200, 150);
    t.putt(160, 190, 3.0, 0.0);
    t.shot().hitSand = true;
    t.run();
    QCOMPARE(t.strokes(), 1);
    QVERIFY(t.ball().Speed <= -1.0);
    // Unlike still water, the animated kind records its index in hitSpinner and clears hitSand.
    QCOMPARE(t.shot().hitSpinner, w);
    QVERIFY(!t.shot().hitSand);
    QCOMPARE(t.sounds(), QStringList {QStringLiteral("drip")});
    QVERIFY(t.field->sOOB->attached());
    // Put back beside the water, where the path ends.
    const auto &path = t.motion->history.mHistory;
    // The ball is put back with its right edge at or before the water's left edge at 200.
    QVERIFY(t.ballSprite().X + 10 <= 200);
    QCOMPARE(QPoint(path[path.size() - 2], path[path.size() - 1]), QPoint(t.ballSprite().X, t.ballSprite().Y));
}

void TestCollisions::laserPost()
{
    PhysicsTable t;
    // Posts are kind 7 and the box is kind 8.
    const int post = t.addMisc(7, 100, 100);
    const int box = t.addMisc(8, 200, 100, 2);
    const int other = t.addMisc(7, 300, 100);
    const int pad = t.addMisc(1, 400, 100, 3);
    t.putt(105, 105, 2.0, 0.3);
    // Each of the two touches of the same post plays OverCup and leaves the ball's motion and
    // position alone.
    touch(t, t.field->sMisc[size_t(post)], 105, 105, 103, 105);
    touch(t, t.field->sMisc[size_t(post)], 106, 105, 105, 105);
    QCOMPARE(t.sounds(), (QStringList {QStringLiteral("OverCup"), QStringLiteral("OverCup")}));
    QCOMPARE(t.ball().Angle, 0.3);
    QCOMPARE(t.ball().Speed, 2.0);
    QCOMPARE(t.ballSprite().X, 106);
    // The box is switched off (index −1), every post turns grey whether touched or not, and the
    // pad's picture is untouched.
    QCOMPARE(t.field->myMiscPictIndex[size_t(box)], -1);
    QCOMPARE(t.field->sMisc[size_t(box)]->Image->pixel(5, 5), cellColour(12));   // LaserBoxGone
    QCOMPARE(t.field->sMisc[size_t(post)]->Image->pixel(5, 5), cellColour(13));  // LaserPostGrey
    QCOMPARE(t.field->sMisc[size_t(other)]->Image->pixel(5, 5), cellColour(13));
    QCOMPARE(t.field->myMiscPictIndex[size_t(pad)], 3);
    // The idle animation leaves a switched-off box alone.
    t.clock.advance(1000000);
    t.motion->AnimateMiscObjects();
    QCOMPARE(t.field->myMiscPictIndex[size_t(box)], -1);
    QCOMPARE(t.field->sMisc[size_t(box)]->Image->pixel(5, 5), cellColour(12));
}

void TestCollisions::laserBox()
{
    // A switched-off box still bounces; no speed is lost and the ball is put back.
    PhysicsTable t;
    const int box = t.addMisc(8, 200, 100);
    // The box is switched off by hand.
    t.field->myMiscPictIndex[size_t(box)] = -1;
    t.putt(10, 10, 3.0, 0.5);
    // The ball corner is (−5, −2) from the box corner, the left-top case of laserBoxSide: normal
    // −3.14, so angle 0.5 leaves at −3.64.
    touch(t, t.field->sMisc[size_t(box)], 195, 98, 193, 97);
    QVERIFY(std::abs(t.ball().Angle - -3.64) < 1e-9);
    QCOMPARE(t.ball().Speed, 3.0);
    // The ball is put back to the spot before the step, (193, 97), with RealY exact.
    QCOMPARE(t.ballSprite().X, 193);
    QCOMPARE(t.ballSprite().Y, 97);
    QCOMPARE(t.ball().RealY, 97.0);
    QCOMPARE(t.sounds(), QStringList {QStringLiteral("kicker")});
    QVERIFY(!t.shot().hitboard);
    // LastAnimHit records the box's index, and hitboard stays clear.
    QCOMPARE(t.shot().LastAnimHit, box);
}

QTEST_MAIN(TestCollisions)
#include "tst_collisions.moc"
