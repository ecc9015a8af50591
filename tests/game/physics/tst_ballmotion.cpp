// The shot loop: friction, the time limit, the recorded path, out of bounds,
// the cup, the stroke limit, what the network hears, and a ball kept inside a
// closed frame of walls whatever lies against them.
#include "PhysicsTable.h"

#include <QtTest>
#include <random>

class TestBallMotion : public QObject
{
    Q_OBJECT
private slots:
    void rollsAndStops_data();
    void rollsAndStops();
    void turboWallLossKeepsRolling();
    void timeLimitStopsWithoutPenalty();
    void pacedShotMatchesSteps();
    void outOfBounds_data();
    void outOfBounds();
    void pathEndsWhereTheBallRests_data();
    void pathEndsWhereTheBallRests();
    void clampOntoWaterGoesBackToTheStart_data();
    void clampOntoWaterGoesBackToTheStart();
    void cup_data();
    void cup();
    void shotIntoTheCup();
    void droppedBallTakesNoFurtherCollision();
    void strokeLimit_data();
    void strokeLimit();
    void playData_data();
    void playData();
    void ballAtRestTakesNoCollision();
    void collisionsDuringTheSwingCount();
    void putBackBeforeTheFirstStep();
    void cornerCostsTheWallLossOnce();
    void zeroLengthWallSendsTheBallBack();
    void wallFrameHoldsTheBall_data();
    void wallFrameHoldsTheBall();
};

void TestBallMotion::rollsAndStops_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("turbo");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // Friction 0.029 a step (0.009 in a turbo shot); the ball moves with the
    // speed left after the step's friction.
    QTest::newRow("too slow to move") << 0.029 << 0.0 << false << 0 << 100 << 100;
    QTest::newRow("speed 1 to the right") << 1.0 << 0.0 << false << 34 << 116 << 100;
    QTest::newRow("speed 1 down") << 1.0 << Bounce::Pi / 2 << false << 34 << 100 << 116;
    QTest::newRow("turbo speed 1 to the right") << 1.0 << 0.0 << true << 111 << 155 << 100;
    QTest::newRow("turbo too slow to move") << 0.009 << 0.0 << true << 0 << 100 << 100;
}

void TestBallMotion::rollsAndStops()
{
    QFETCH(double, speed);
    QFETCH(double, angle);
    QFETCH(bool, turbo);
    QFETCH(int, steps);
    QFETCH(int, x);
    QFETCH(int, y);
    PhysicsTable t;
    t.putt(100, 100, speed, angle, turbo);
    QCOMPARE(t.run(), steps);
    QCOMPARE(t.ballSprite().X, x);
    QCOMPARE(t.ballSprite().Y, y);
    QVERIFY(t.ball().Speed <= 0);
    QCOMPARE(int(t.motion->history.mHistory.size()), 2 * steps);
    QCOMPARE(t.motion->history.mHoleHistory, t.motion->history.mHistory);
    QVERIFY(!t.shot().inshot);
    QVERIFY(t.host.idleRunning);
    QCOMPARE(t.host.stances, 1);
    QCOMPARE(t.host.replayOffers, turbo ? 1 : 0);
    QVERIFY(t.audio.effects.isEmpty());
    QCOMPARE(t.strokes(), 0);
}

void TestBallMotion::turboWallLossKeepsRolling()
{
    PhysicsTable t;
    t.putt(100, 100, 0.2, 0.0, true);
    t.motion->beginShot();
    t.shot().hitboard = true;
    // 0.2 - 0.5 + 0.33 = 0.03, then - 0.029 + 0.02: still rolling.
    QVERIFY(t.motion->step());
    QVERIFY(std::abs(t.ball().Speed - 0.021) < 1e-12);
    QVERIFY(!t.shot().hitboard);
}

void TestBallMotion::timeLimitStopsWithoutPenalty()
{
    PhysicsTable t;
    t.putt(100, 100, 3.0, 0.0);
    t.motion->beginShot();
    QVERIFY(t.motion->step());
    t.clock.advance(15 * 1000000);
    QVERIFY(!t.motion->step());
    QCOMPARE(t.ball().Speed, -1.0);
    t.motion->endShot();
    QCOMPARE(t.strokes(), 0);
    QVERIFY(t.host.messages.isEmpty());
    QCOMPARE(t.ballSprite().X, int(t.ball().RealX));
}

void TestBallMotion::pacedShotMatchesSteps()
{
    // The paced loop makes exactly the steps of the plain step sequence, and
    // switches the idle animation off for the shot and on again after it.
    PhysicsTable stepped;
    stepped.putt(50, 60, 4.0, 0.3);
    const int steps = stepped.run();
    const std::vector<int> path = stepped.motion->history.mHistory;

    PhysicsTable paced(700);
    paced.putt(50, 60, 4.0, 0.3);
    paced.motion->AnimateBall();
    QCOMPARE(paced.motion->history.mHistory, path);
    QCOMPARE(int(path.size()), 2 * steps);
    QCOMPARE(paced.host.idleSwitches, 2);
    QVERIFY(paced.host.idleRunning);
    QVERIFY(!paced.shot().inshot);
    // 15 ms a step: the shot took at least steps x 15 ms of clock time.
    QVERIFY(paced.clock.current >= int64_t(steps) * 15000);
}

void TestBallMotion::outOfBounds_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("recordedX");
    QTest::addColumn<int>("recordedY");
    QTest::addColumn<int>("restX");
    QTest::addColumn<int>("restY");
    const double pi = Bounce::Pi;
    QTest::newRow("right edge") << 497.5 << 200.5 << 0.0 << 501 << 200 << 490 << 200;
    QTest::newRow("left edge") << 2.5 << 200.5 << pi << -1 << 200 << 0 << 200;
    QTest::newRow("top edge") << 200.5 << 2.5 << pi * 1.5 << 200 << -1 << 200 << 0;
    QTest::newRow("bottom edge") << 200.5 << 397.5 << pi / 2 << 200 << 401 << 200 << 390;
    QTest::newRow("two edges at once, one stroke") << 1.5 << 398.5 << pi * 0.75 << -1 << 401 << 0 << 390;
    QTest::newRow("500 is inside") << 496.5 << 200.5 << 0.0 << 500 << 200 << -1 << -1;
}

void TestBallMotion::outOfBounds()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, angle);
    QFETCH(int, recordedX);
    QFETCH(int, recordedY);
    QFETCH(int, restX);
    QFETCH(int, restY);
    PhysicsTable t;
    Module1::isNetworkGame = true;
    t.putt(int(x), int(y), 4.029, angle);
    t.ball().RealX = x;
    t.ball().RealY = y;
    t.motion->beginShot();
    t.motion->step();
    // The position off the field is recorded before the ball is put back.
    QCOMPARE(t.motion->history.mHistory.at(0), recordedX);
    QCOMPARE(t.motion->history.mHistory.at(1), recordedY);
    QCOMPARE(t.motion->history.mHoleHistory.at(0), recordedX);
    if (restX < 0) {
        QVERIFY(t.ball().Speed > 0);
        QCOMPARE(t.strokes(), 0);
        return;
    }
    QCOMPARE(t.ball().Speed, -1.0);
    QCOMPARE(t.ballSprite().X, restX);
    QCOMPARE(t.ballSprite().Y, restY);
    QCOMPARE(t.strokes(), 1);
    QCOMPARE(t.sounds(), QStringList {QStringLiteral("OutOfBounds")});
    // The banner is the out-of-bounds half of the picture only: not one
    // pixel of the water banner below it.
    const Sprite &banner = *t.field->sOOB;
    QVERIFY(banner.attached());
    QCOMPARE(QPoint(banner.X, banner.Y), QPoint(10, 125));
    QCOMPARE(banner.Priority, 16);
    QCOMPARE(QSize(banner.width(), banner.height()), QSize(500, 47));
    for (int py = 0; py < 47; ++py)
        for (int px = 0; px < 500; ++px)
            QVERIFY(qRgb(qRed(banner.Image->pixel(px, py)), qGreen(banner.Image->pixel(px, py)),
                         qBlue(banner.Image->pixel(px, py))) == cellColour(0));
    // The other machines count the penalty too.
    QCOMPARE(t.network.lines.size(), 1);
    QCOMPARE(readable(t.network.lines.at(0)), QStringLiteral("client:UpdateStrokes|<CR>"));
    QVERIFY(!t.motion->step());
    // The shot's path ends where the ball rests, inside the field.
    t.motion->endShot();
    const std::vector<int> path {recordedX, recordedY, restX, restY};
    QCOMPARE(t.motion->history.mHistory, path);
    QCOMPARE(t.motion->history.mHoleHistory, path);
}

void TestBallMotion::pathEndsWhereTheBallRests_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<double>("speed");
    QTest::addColumn<bool>("turbo");
    QTest::addColumn<bool>("extraPosition");
    // The ball from (100, 200) to the right, towards an obstacle at x 130.
    QTest::newRow("friction") << "" << 1.0 << false << false;
    QTest::newRow("friction, turbo") << "" << 0.5 << true << false;
    QTest::newRow("put back by a wall, then stopped") << "wall" << 1.2 << false << true;
    QTest::newRow("put back by a rock, then stopped") << "rock" << 0.8 << false << true;
    QTest::newRow("still water") << "water" << 3.0 << false << true;
    QTest::newRow("still water, turbo") << "water" << 5.95 << true << true;
    QTest::newRow("animated water") << "animated water" << 3.0 << false << true;
    QTest::newRow("out of bounds, turbo") << "edge" << 5.95 << true << true;
}

// Whatever put the ball where it rests after the last recorded step, the
// path of the shot ends at that spot, in both lists and in the line the other
// machines replay; a ball stopped by friction keeps its path as it was.
void TestBallMotion::pathEndsWhereTheBallRests()
{
    QFETCH(QString, obstacle);
    QFETCH(double, speed);
    QFETCH(bool, turbo);
    QFETCH(bool, extraPosition);
    PhysicsTable t;
    Module1::isNetworkGame = true;
    int startX = 100;
    if (obstacle == QLatin1String("wall"))
        t.addWall(130, 150, 130, 250);
    else if (obstacle == QLatin1String("rock")) {
        t.addRock(1, 130, 180, 30, 40);
        startX = 112;
    }
    else if (obstacle == QLatin1String("water"))
        t.addSand(5, 130, 180, 40, 40);
    else if (obstacle == QLatin1String("animated water"))
        t.addMisc(2, 130, 150);
    else if (obstacle == QLatin1String("edge"))
        startX = 470;
    t.putt(startX, 200, speed, 0.0, turbo);
    t.motion->beginShot();
    int steps = 0;
    while (t.motion->step())
        ++steps;
    QVERIFY(steps > 0);
    const QPoint lastStep(t.motion->history.mHistory.at(size_t(2 * steps - 2)),
                          t.motion->history.mHistory.at(size_t(2 * steps - 1)));
    t.motion->endShot();

    const QPoint rest(t.ballSprite().X, t.ballSprite().Y);
    const std::vector<int> &path = t.motion->history.mHistory;
    QCOMPARE(int(path.size()), 2 * steps + (extraPosition ? 2 : 0));
    QCOMPARE(QPoint(path[path.size() - 2], path[path.size() - 1]), rest);
    QCOMPARE(lastStep != rest, extraPosition);
    QCOMPARE(t.motion->history.mHoleHistory, path);
    const QString line = readable(t.network.lines.last());
    QVERIFY2(line.endsWith(QStringLiteral(",%1,%2,|<CR>").arg(rest.x()).arg(rest.y())), qPrintable(line));
    QVERIFY(rest.x() >= 0 && rest.x() <= 500);
}

void TestBallMotion::clampOntoWaterGoesBackToTheStart_data()
{
    QTest::addColumn<QString>("water");
    QTest::addColumn<int>("waterX");
    QTest::addColumn<bool>("backToStart");
    // A strip of water four pixels deep along the top edge; the ball comes
    // from below and leaves the field in one turbo step without touching it.
    QTest::newRow("still water on the clamped spot") << "still" << 180 << true;
    QTest::newRow("animated water on the clamped spot") << "animated" << 180 << true;
    QTest::newRow("still water beside the clamped spot") << "still" << 240 << false;
}

// Put back inside the field onto water, no putt could get the ball out
// again: it goes back to where the shot began instead, for the same single
// penalty, and the path ends there.
void TestBallMotion::clampOntoWaterGoesBackToTheStart()
{
    QFETCH(QString, water);
    QFETCH(int, waterX);
    QFETCH(bool, backToStart);
    PhysicsTable t;
    if (water == QLatin1String("still"))
        t.addSand(5, waterX, 0, 60, 4);
    else
        t.addMisc(2, waterX, -96); // only its bottom four rows lie on the field
    t.putt(200, 10, 5.95, Bounce::Pi * 1.5, true);
    t.run();
    QCOMPARE(t.strokes(), 1);
    QCOMPARE(t.sounds(), QStringList {QStringLiteral("OutOfBounds")});
    const QPoint rest(t.ballSprite().X, t.ballSprite().Y);
    QCOMPARE(rest.y(), backToStart ? 10 : 0);
    if (backToStart)
        QCOMPARE(rest.x(), 200);
    const std::vector<int> &path = t.motion->history.mHistory;
    QCOMPARE(QPoint(path[path.size() - 2], path[path.size() - 1]), rest);

    // The next putt from there leaves it, without a penalty.
    t.putt(rest.x(), rest.y(), 1.0, Bounce::Pi / 2);
    t.run();
    QCOMPARE(t.strokes(), 1);
    QVERIFY(t.ballSprite().Y > rest.y() + 10);
}

void TestBallMotion::cup_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<bool>("turbo");
    QTest::addColumn<bool>("drops");
    QTest::addColumn<double>("speedAfter");
    QTest::newRow("4.25 drops") << 4.25 << false << true << 0.0;
    QTest::newRow("speed 0 drops") << 0.0 << false << true << 0.0;
    QTest::newRow("4.26 lips over") << 4.26 << false << false << 1.76;
    QTest::newRow("4.26 turbo lips over") << 4.26 << true << false << 2.51;
}

void TestBallMotion::cup()
{
    QFETCH(double, speed);
    QFETCH(bool, turbo);
    QFETCH(bool, drops);
    QFETCH(double, speedAfter);
    PhysicsTable t;
    t.putt(300, 300, speed, 0.7, turbo);
    t.shot().hitSpinner = 4;
    t.shot().lastrockhit = 2;
    t.motion->SpriteSurface1_Collision(t.field->sBall.get(), t.field->sHole.get());
    QVERIFY(std::abs(t.ball().Speed - speedAfter) < 1e-12);
    QVERIFY(t.shot().hitCup);
    QCOMPARE(t.shot().hitSpinner, -1);
    QCOMPARE(t.ball().Angle, 0.7);
    if (drops) {
        QCOMPARE(t.sounds(), QStringList {QStringLiteral("InCup")});
        QCOMPARE(t.ballSprite().X, t.field->sHole->X + 2);
        QCOMPARE(t.ballSprite().Y, t.field->sHole->Y + 2);
        QCOMPARE(t.motion->history.mHistory, (std::vector<int> {t.field->sHole->X + 2, t.field->sHole->Y + 2}));
        QVERIFY(t.motion->history.mHoleHistory.empty());
        QCOMPARE(t.host.scores, 1);
        QCOMPARE(t.ball().RealX, 300.0);
    } else {
        QCOMPARE(t.sounds(), QStringList {QStringLiteral("OverCup")});
        QCOMPARE(t.shot().lastrockhit, -1);
        QCOMPARE(t.ballSprite().X, 300);
        QCOMPARE(t.host.scores, 0);
        // The cup is ignored until a wall or a hard hazard is touched.
        t.ball().Speed = 1;
        t.motion->SpriteSurface1_Collision(t.field->sBall.get(), t.field->sHole.get());
        QCOMPARE(t.ball().Speed, 1.0);
        QCOMPARE(t.host.scores, 0);
    }
}

void TestBallMotion::shotIntoTheCup()
{
    PhysicsTable t;
    t.putt(400, 363, 3.0, 0.0);
    const int steps = t.run();
    QVERIFY(steps > 0);
    QCOMPARE(t.sounds(), QStringList {QStringLiteral("InCup")});
    QCOMPARE(t.host.scores, 1);
    const auto &path = t.motion->history.mHistory;
    QCOMPARE(path.at(path.size() - 2), 462);
    QCOMPARE(path.at(path.size() - 1), 362);
    QCOMPARE(int(path.size()), 2 * steps + 2);
    QCOMPARE(int(t.motion->history.mHoleHistory.size()), 2 * steps);
    QCOMPARE(t.ballSprite().X, 462);
}

void TestBallMotion::droppedBallTakesNoFurtherCollision()
{
    // The ball dropped onto the cup touches a wall beside it; the update that
    // shows the drop reports the wall, and the ball stays on the cup.
    PhysicsTable t;
    t.addWall(470, 330, 470, 400);
    t.putt(420, 363, 2.0, 0.0);
    t.run();
    QCOMPARE(t.sounds(), QStringList {QStringLiteral("InCup")});
    QCOMPARE(t.ballSprite().X, 462);
    QCOMPARE(t.ballSprite().Y, 362);
    QCOMPARE(t.host.scores, 1);
}

void TestBallMotion::strokeLimit_data()
{
    QTest::addColumn<int>("strokes");
    QTest::addColumn<bool>("limit");
    QTest::newRow("98") << 98 << false;
    QTest::newRow("99") << 99 << true;
    QTest::newRow("120") << 120 << true;
}

void TestBallMotion::strokeLimit()
{
    QFETCH(int, strokes);
    QFETCH(bool, limit);
    PhysicsTable t;
    for (int i = 0; i < strokes; ++i)
        Module1::gPlayers[1]->AddStroke(1);
    t.putt(100, 100, 1.0, 0.0);
    t.run();
    QCOMPARE(t.host.messages, limit ? QStringList {QStringLiteral("Too many strokes!|0")} : QStringList {});
    QCOMPARE(t.ballSprite().X, limit ? -100 : 116);
    QCOMPARE(t.host.scores, limit ? 1 : 0);
}

void TestBallMotion::playData_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("master");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<double>("speed");
    QTest::addColumn<QStringList>("lines");
    const QString two = QStringLiteral("PlayData|101,100,102,100,|<CR>");
    QTest::newRow("one machine") << false << false << true << 1.087 << QStringList {};
    QTest::newRow("joined machine") << true << false << true << 1.087 << QStringList {QStringLiteral("client:") + two};
    QTest::newRow("host") << true << true << true << 1.087
                          << QStringList {QStringLiteral("host1:") + two, QStringLiteral("host2:") + two, QStringLiteral("host3:") + two};
    QTest::newRow("not on turn") << true << false << false << 1.087 << QStringList {};
    QTest::newRow("no step: empty field") << true << false << true << 0.02 << QStringList {QStringLiteral("client:PlayData||<CR>")};
}

void TestBallMotion::playData()
{
    QFETCH(bool, network);
    QFETCH(bool, master);
    QFETCH(bool, enabled);
    QFETCH(double, speed);
    QFETCH(QStringList, lines);
    PhysicsTable t;
    Module1::isNetworkGame = network;
    Module1::isNetworkMaster = master;
    Module1::PlayerCount = 3;
    t.host.enabled = enabled;
    // 1.087 moves 1.058 and then 1.029 before it stops at 0.0
    t.putt(100, 100, speed, 0.0);
    t.ball().Speed = speed;
    t.motion->beginShot();
    int steps = 0;
    while (steps < 2 && t.motion->step())
        ++steps;
    t.ball().Speed = -1;
    t.motion->endShot();
    QStringList got;
    for (const QString &line : t.network.lines)
        got << readable(line);
    QCOMPARE(got, lines);
}

void TestBallMotion::ballAtRestTakesNoCollision()
{
    // Between shots the idle animation updates the field all the time: a ball
    // resting on a kicker, against a wall or in water is left alone.
    PhysicsTable t;
    t.addMisc(3, 100, 100);
    t.addWall(200, 150, 200, 250);
    t.addSand(5, 300, 100);
    for (auto [x, y] : {std::pair {110, 110}, std::pair {196, 200}, std::pair {310, 110}}) {
        t.ballSprite().X = x;
        t.ballSprite().Y = y;
        t.ball().Speed = 0;
        t.ball().Angle = 1.0;
        t.clock.advance(200000);
        t.motion->Timer7_Action();
        QCOMPARE(t.ball().Speed, 0.0);
        QCOMPARE(t.ball().Angle, 1.0);
        QCOMPARE(t.ballSprite().X, x);
        QCOMPARE(t.ballSprite().Y, y);
    }
    QCOMPARE(t.strokes(), 0);
    QVERIFY(t.audio.effects.isEmpty());
}

void TestBallMotion::collisionsDuringTheSwingCount()
{
    PhysicsTable t;
    t.addMisc(3, 100, 100);
    t.putt(110, 110, 0.5, 1.0);
    t.motion->Timer7_Action(); // an idle update while the golfer swings
    QCOMPARE(t.ball().Speed, 5.0);
    QCOMPARE(t.ball().RealX, 90.0);
    QCOMPARE(t.sounds(), QStringList {QStringLiteral("kicker")});
}

void TestBallMotion::putBackBeforeTheFirstStep()
{
    // The last shot ended somewhere else; this one starts in water during the
    // swing and is put back to where it was putted from.
    PhysicsTable t;
    t.addSand(5, 300, 100);
    t.putt(20, 20, 2.0, 0.0);
    t.run();
    t.putt(310, 110, 2.0, 0.0);
    t.motion->Timer7_Action();
    QCOMPARE(t.ballSprite().X, 310);
    QCOMPARE(t.ballSprite().Y, 110);
    QCOMPARE(t.ball().RealX, 310.0);
    QCOMPARE(t.ball().Speed, -1.0);
    QCOMPARE(t.strokes(), 1);
}

void TestBallMotion::cornerCostsTheWallLossOnce()
{
    PhysicsTable t;
    const int top = t.addWall(100, 100, 300, 100);
    const int right = t.addWall(300, 100, 300, 250);
    t.putt(280, 110, 3.0, 5.5);
    t.motion->beginShot();
    t.shot().myLastBallx = 280;
    t.shot().myLastBallY = 110;
    t.motion->SpriteSurface1_Collision(t.field->sBoards[size_t(top)].get(), t.field->sBall.get());
    t.motion->SpriteSurface1_Collision(t.field->sBoards[size_t(right)].get(), t.field->sBall.get());
    QCOMPARE(t.sounds(), (QStringList {QStringLiteral("HitWall"), QStringLiteral("HitWall")}));
    // Both walls reflected it: it now heads back down and to the left.
    QVERIFY(std::cos(t.ball().Angle) < 0 && std::sin(t.ball().Angle) > 0);
    QCOMPARE(t.shot().lastWallHit, right);
    QVERIFY(t.motion->step());
    QVERIFY(std::abs(t.ball().Speed - (3.0 - 0.5 - 0.029)) < 1e-12);
}

void TestBallMotion::zeroLengthWallSendsTheBallBack()
{
    PhysicsTable t;
    const int w = t.addWall(200, 200, 200, 200);
    t.putt(195, 197, 2.0, 0.4);
    t.motion->SpriteSurface1_Collision(t.field->sBoards[size_t(w)].get(), t.field->sBall.get());
    QVERIFY(std::abs(t.ball().Angle - (0.4 + 3.14)) < 1e-12);
    QVERIFY(t.motion->step());
    QVERIFY(std::isfinite(t.ball().RealX) && std::isfinite(t.ball().RealY));
    QVERIFY(t.ballSprite().X < 195);
}

void TestBallMotion::wallFrameHoldsTheBall_data()
{
    QTest::addColumn<QPolygon>("frame");
    QTest::addColumn<bool>("roomForKickers");
    QTest::addColumn<uint32_t>("seed");
    // An octagon with slanted corners, and a long frame turned on its corner
    // as hole 10 of the standard course lays it out.
    const QPolygon octagon({{140, 60}, {360, 60}, {420, 120}, {420, 280}, {360, 340}, {140, 340}, {80, 280}, {80, 120}});
    const QPolygon glade({{50, 270}, {370, 30}, {430, 110}, {110, 350}});
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        QTest::addRow("octagon, layout %u", seed) << octagon << true << seed;
        QTest::addRow("glade, layout %u", seed) << glade << false << seed;
    }
}

// Rocks, logs, bricks and hills laid against the walls of a closed frame at
// random, a kicker and a pipe well inside it, and the ball putted from the
// middle in every direction at every power: its centre never crosses a wall
// and it always ends inside the frame.
void TestBallMotion::wallFrameHoldsTheBall()
{
    QFETCH(QPolygon, frame);
    QFETCH(bool, roomForKickers);
    QFETCH(uint32_t, seed);
    // 15 ms a step, as the game paces a normal shot: a ball the kicker keeps
    // firing at a wall stops at the time limit after 1000 steps.
    PhysicsTable t(15000, seed);
    QList<QLine> walls;
    for (int i = 0; i < frame.size(); ++i) {
        walls << QLine(frame[i], frame[(i + 1) % frame.size()]);
        t.addWall(walls.last().x1(), walls.last().y1(), walls.last().x2(), walls.last().y2());
    }
    const QPointF middle = QPolygonF(frame).boundingRect().center();

    // Hazards and hills touching a wall: each one's middle lies on a random
    // point of a random wall, or a little inside it.
    std::mt19937 layout(seed);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(layout); };
    struct Kind { int family, shape, width, height; };
    const Kind kinds[] = {{0, 1, 48, 32}, {0, 5, 32, 32}, {0, 3, 60, 10}, {0, 4, 10, 60}, {0, 6, 80, 10},
                          {0, 7, 10, 80}, {0, 6, 80, 10}, {0, 7, 10, 80}, {1, 0, 80, 80}, {1, 0, 80, 80}};
    for (const Kind &kind : kinds) {
        const QLine wall = walls[pick(0, int(walls.size()) - 1)];
        const double along = pick(10, 90) / 100.0;
        QPointF at = QPointF(wall.p1()) + (QPointF(wall.p2()) - QPointF(wall.p1())) * along;
        const QPointF inward = middle - at;
        at += inward / std::hypot(inward.x(), inward.y()) * pick(0, 8);
        const int x = int(at.x()) - kind.width / 2, y = int(at.y()) - kind.height / 2;
        if (kind.family == 0)
            t.addRock(kind.shape, x, y, kind.width, kind.height);
        else
            t.addHill(pick(1, 8), x, y, kind.width, kind.height);
    }
    // Kickers and pipes put the ball down by rule: they stay 40 px clear of the walls.
    if (roomForKickers) {
        t.addMisc(3, 140, 180);
        t.addMisc(5, 330, 110);
        t.addMisc(6, 320, 260);
    }

    const int startX = int(middle.x()) - 5, startY = int(middle.y()) - 5;
    const QPolygonF inside(frame);
    const std::pair<double, bool> powers[] = {{1.0, false}, {3.0, false}, {165 / 30.0, false}, {181 / 30.0, false},
                                              {5.95, true}};
    for (const auto &[speed, turbo] : powers) {
        for (int k = 0; k < 63; ++k) {
            const double angle = k * 0.1;
            t.putt(startX, startY, speed, angle, turbo);
            t.motion->beginShot();
            QPointF before(startX + 5, startY + 5);
            for (int step = 0; t.motion->step(); ++step) {
                const QPointF now(t.ballSprite().X + 5, t.ballSprite().Y + 5);
                for (int w = 0; w < walls.size(); ++w)
                    QVERIFY2(!segmentsCross(before, now, walls[w].p1(), walls[w].p2()),
                             qPrintable(QStringLiteral("speed %1 angle %2 step %3: crossed wall %4 from (%5, %6) to (%7, %8)")
                                            .arg(speed).arg(angle).arg(step).arg(w).arg(before.x()).arg(before.y())
                                            .arg(now.x()).arg(now.y())));
                before = now;
            }
            t.motion->endShot();
            QVERIFY2(inside.containsPoint(before, Qt::OddEvenFill),
                     qPrintable(QStringLiteral("speed %1 angle %2: came to rest at (%3, %4)")
                                    .arg(speed).arg(angle).arg(before.x()).arg(before.y())));
        }
    }
    QVERIFY(t.sounds().contains(QStringLiteral("HitWall")));
}

QTEST_MAIN(TestBallMotion)
#include "tst_ballmotion.moc"
