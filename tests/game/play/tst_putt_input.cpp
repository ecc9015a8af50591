// The putt's rules without the window: drags to speed, direction and power,
// Shift's cap and random pull, the turbo shot, the duff draw, the bar and
// indicator places, the key watcher's turbo decisions and Esc.
#include "game/play/PuttInput.h"

#include "support/ScriptedRandom.h"

#include <QtTest>
#include <limits>
#include <cmath>

class tst_PuttInput : public QObject
{
    Q_OBJECT

private slots:
    // Ball centre at (100, 100) (its corner at (95, 95)); the pointer is released at (x, y).
    void releaseTable_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("turbo");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("angle");
        QTest::addColumn<bool>("duff");
        QTest::addColumn<QStringList>("draws");

        // Pointer right of the ball: the ball leaves to the left (3.14, not pi).
        QTest::newRow("165 px right") << 265 << 100 << false << false << QList<int>{} << 5.5 << 3.14 << false
                                      << QStringList{};
        QTest::newRow("300 px right, capped") << 400 << 100 << false << false << QList<int>{} << 5.5 << 3.14
                                              << false << QStringList{};
        // Pointer above: the ball leaves downwards (field y grows downwards).
        QTest::newRow("60 px above") << 100 << 40 << false << false << QList<int>{} << 2.0
                                     << (std::atan2(-60.0, 0.0) + 3.14) << false << QStringList{};
        // Pointer left: atan2 gives pi, plus 3.14 is past 6.28 and wraps once.
        QTest::newRow("90 px left wraps") << 10 << 100 << false << false << QList<int>{} << 3.0
                                          << (M_PI + 3.14 - 6.28) << false << QStringList{};
        // Shift without an excess: no pull, nothing drawn.
        QTest::newRow("shift, 120 px") << 220 << 100 << true << false << QList<int>{} << 4.0 << 3.14 << false
                                       << QStringList{};
        // Shift at the 181 cap: excess 16, k = 5; pull 7/500 + 0.014 to side 2; the duff draw runs.
        QTest::newRow("shift 181, pull up, no duff")
            << 400 << 100 << true << false << QList<int>{7, 2, 10} << 181.0 / 30 << (3.14 + 7 / 500.0 + 0.014)
            << false << QStringList{"1..16", "1..2", "1..50"};
        QTest::newRow("shift 181, pull down, duff")
            << 400 << 100 << true << false << QList<int>{16, 1, 11} << 181.0 / 30 << (3.14 - 16 / 500.0 - 0.014)
            << true << QStringList{"1..16", "1..2", "1..50"};
        // Excess 5: k = 1, extra 0.004; no duff test (5 is not 16).
        QTest::newRow("shift 170") << 270 << 100 << true << false << QList<int>{3, 1} << 170.0 / 30
                                   << (3.14 - 3 / 500.0 - 0.004) << false << QStringList{"1..5", "1..2"};
        // An excess under one pixel has no size to draw: only the side is drawn.
        QTest::newRow("shift, excess 0.51") << 265 << 113 << true << false << QList<int>{2}
                                            << std::sqrt(165.0 * 165 + 13 * 13) / 30 << (std::atan2(13.0, 165.0) + 3.14)
                                            << false << QStringList{"1..2"};
        // Exactly 16 px from the centre (no Shift): the duff test.
        QTest::newRow("16 px below, duff") << 100 << 116 << false << false << QList<int>{11} << 16.0 / 30
                                           << (M_PI / 2 + 3.14) << true << QStringList{"1..50"};
        QTest::newRow("16 px left, no duff") << 84 << 100 << false << false << QList<int>{12} << 16.0 / 30
                                             << (M_PI + 3.14 - 6.28) << false << QStringList{"1..50"};
        // Under 3 px: the direction comes from (0, y).
        QTest::newRow("2 px right, aims from x 0")
            << 102 << 100 << false << false << QList<int>{} << 2.0 / 30 << (M_PI + 3.14 - 6.28) << false
            << QStringList{};
        // Turbo: 5.95 whatever the distance.
        QTest::newRow("turbo, 40 px") << 140 << 100 << false << true << QList<int>{} << 5.95 << 3.14 << false
                                      << QStringList{};
        QTest::newRow("turbo with shift 181") << 400 << 100 << true << true << QList<int>{1, 2, 3} << 5.95
                                              << (3.14 + 1 / 500.0 + 0.014) << false
                                              << QStringList{"1..16", "1..2", "1..50"};
    }

    void releaseTable()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, shift);
        QFETCH(bool, turbo);
        QFETCH(QList<int>, answers);
        QFETCH(double, speed);
        QFETCH(double, angle);
        QFETCH(bool, duff);
        QFETCH(QStringList, draws);

        ScriptedRandom random;
        random.answers.assign(answers.begin(), answers.end());
        const PuttInput::Shot shot = PuttInput::release(95, 95, x, y, shift, turbo, random);
        QCOMPARE(random.calls, draws);
        QVERIFY2(std::fabs(shot.speed - speed) < 1e-9, qPrintable(QString::number(shot.speed, 'g', 12)));
        QVERIFY2(std::fabs(shot.angle - angle) < 1e-9, qPrintable(QString::number(shot.angle, 'g', 12)));
        QCOMPARE(shot.duff, duff);
        QCOMPARE(shot.turbo, turbo);
    }

    // The ball leaves along the aim line: straight away from the pointer as
    // seen from the ball's centre, where the line starts, for short and long
    // drags alike. The ball's corner is at (200, 300), its centre (205, 305).
    void directionFollowsTheAimLine_data()
    {
        QTest::addColumn<int>("dx"); // pointer relative to the centre
        QTest::addColumn<int>("dy");
        QTest::newRow("10 px right") << 10 << 0;
        QTest::newRow("10 px below") << 0 << 10;
        QTest::newRow("30 px at 13 degrees") << 29 << 7;
        QTest::newRow("30 px up-left") << -21 << -21;
        QTest::newRow("16 px left") << -16 << 0;
        QTest::newRow("5 px down-right") << 3 << 4;
        QTest::newRow("level 120 px") << -120 << 0;
        QTest::newRow("steep 150 px") << 40 << -144;
    }

    void directionFollowsTheAimLine()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        const int cx = 205, cy = 305;
        ScriptedRandom random;
        random.answers.assign(1, 1);
        const PuttInput::Shot shot = PuttInput::release(200, 300, cx + dx, cy + dy, false, false, random);
        double expected = std::atan2(-double(dy), -double(dx));
        double got = shot.angle;
        const double turn = std::remainder(got - expected, 2 * M_PI);
        // 3.14 for pi: the game's own offset, never more than 0.0016 off.
        QVERIFY2(std::fabs(turn) < 0.002, qPrintable(QStringLiteral("off by %1").arg(turn)));
        QVERIFY(std::fabs(shot.distance - std::hypot(dx, dy)) < 1e-9);
        // The line the player sees starts on the ball's centre and ends on the pointer.
        const PicturePtr line = PuttInput::aimLinePicture(200, 300, cx + dx, cy + dy);
        QCOMPARE(QColor(line->pixel(cx, cy)), QColor(0, 0, 0));
        QCOMPARE(QColor(line->pixel(cx + dx, cy + dy)), QColor(0, 0, 0));
    }

    // A ball anywhere in 32 bits (a tee read from a course puts it there):
    // the putt leaves straight away from the pointer at the capped distance,
    // and the aim line comes in from the ball's side to the pointer.
    void ballAtTheLimits_data()
    {
        constexpr int Max = std::numeric_limits<int>::max(), Min = std::numeric_limits<int>::min();
        QTest::addColumn<QPoint>("ball");
        QTest::addColumn<QPoint>("pointer");
        QTest::newRow("far down-right") << QPoint(Max, Max) << QPoint(250, 200);
        QTest::newRow("far right, level") << QPoint(Max, 195) << QPoint(250, 200);
        QTest::newRow("far up-left") << QPoint(Min, Min) << QPoint(250, 200);
        QTest::newRow("far down-left") << QPoint(Min, Max) << QPoint(100, 300);
    }

    void ballAtTheLimits()
    {
        QFETCH(QPoint, ball);
        QFETCH(QPoint, pointer);
        const double cx = double(ball.x()) + 5, cy = double(ball.y()) + 5;
        ScriptedRandom random;
        random.answers.assign(2, 1);
        const PuttInput::Shot shot = PuttInput::release(ball.x(), ball.y(), pointer.x(), pointer.y(), false, false, random);
        QCOMPARE(shot.distance, PuttInput::DistanceCap);
        const double expected = std::atan2(cy - pointer.y(), cx - pointer.x());
        const double turn = std::remainder(shot.angle - expected, 2 * M_PI);
        QVERIFY2(std::fabs(turn) < 0.002, qPrintable(QStringLiteral("off by %1").arg(turn)));

        const PicturePtr line = PuttInput::aimLinePicture(ball.x(), ball.y(), pointer.x(), pointer.y());
        const double length = std::hypot(cx - pointer.x(), cy - pointer.y());
        const auto at = [&](double t) {
            return QPoint(int(std::lround(pointer.x() + t * (cx - pointer.x()) / length)),
                          int(std::lround(pointer.y() + t * (cy - pointer.y()) / length)));
        };
        const auto ink = [&](QPoint p) { return (line->pixel(p.x(), p.y()) & 0xFFFFFFu) == 0; };
        QVERIFY(ink(pointer));
        QVERIFY(ink(at(50)));
        QVERIFY(ink(at(90)));
        QVERIFY(!ink(at(-50)));
        QVERIFY(!ink(at(-90)));
    }

    void powerReading_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("text");
        QTest::newRow("no drag") << 0 << 0 << false << 0 << "0%";
        QTest::newRow("2 px") << 2 << 0 << false << 0 << "0%";
        QTest::newRow("3 px") << 3 << 0 << false << 1 << "1%";
        QTest::newRow("30 px") << 0 << 30 << false << 10 << "18%";
        QTest::newRow("3-4-5 diagonal, 150 px") << 90 << 120 << false << 50 << "91%";
        QTest::newRow("165 px") << -165 << 0 << false << 55 << "100%";
        QTest::newRow("400 px, capped") << 400 << 0 << false << 55 << "100%";
        QTest::newRow("400 px with Shift") << 400 << 0 << true << 60 << "110%";
        QTest::newRow("170 px with Shift") << 0 << -170 << true << 56 << "102%";
    }

    void powerReading()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(bool, shift);
        QFETCH(int, units);
        QFETCH(QString, text);
        const double distance = PuttInput::dragDistance(195, 195, 200 + dx, 200 + dy, shift);
        QCOMPARE(PuttInput::powerUnits(distance), units);
        QCOMPARE(PuttInput::powerText(units), text);
    }

    void placesOfBarAndIndicator()
    {
        QCOMPARE(PuttInput::powerBarY(360), 380);
        QCOMPARE(PuttInput::powerBarY(361), 5);
        QCOMPARE(PuttInput::turboX(421, 321), 10);
        QCOMPARE(PuttInput::turboX(420, 400), 430);
        QCOMPARE(PuttInput::turboX(480, 320), 430);
        QVERIFY(PuttInput::insideField(500, 400));
        QVERIFY(!PuttInput::insideField(501, 10));
        QVERIFY(!PuttInput::insideField(10, 401));
    }

    // The bar: blue up to 110 px, red beyond (Shift only), nothing at power 0;
    // the fill starts at (3, 3) over the frame.
    void powerBarPicture_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("x");
        QTest::addColumn<QRgb>("colour");
        const QRgb frame = qRgb(60, 60, 60), white = qRgb(255, 255, 255);
        QTest::newRow("frame corner") << 55 << 0 << frame;
        QTest::newRow("55: blue inside") << 55 << 3 + 30 << qRgb(0, 0, 255);
        QTest::newRow("55: dark end column") << 55 << 3 + 109 << qRgb(0, 0, 205);
        QTest::newRow("55: white beyond") << 55 << 3 + 112 << white;
        QTest::newRow("60: red beyond 110 px") << 60 << 3 + 115 << qRgb(255, 0, 0);
        QTest::newRow("60: dark end column") << 60 << 3 + 119 << qRgb(205, 0, 0);
        QTest::newRow("0: no fill") << 0 << 3 + 20 << white;
    }

    void powerBarPicture()
    {
        QFETCH(int, units);
        QFETCH(int, x);
        QFETCH(QRgb, colour);
        const PicturePtr frame = Picture::create(126, 16);
        frame->mutableImage().fill(qRgb(60, 60, 60));
        const PicturePtr bar = PuttInput::powerBarPicture(units, frame);
        QCOMPARE(bar->width(), 126);
        QCOMPARE(bar->height(), 16);
        const int y = x == 0 ? 0 : 3 + 5; // middle row of the fill
        QCOMPARE(QColor(bar->pixel(x, y) | 0xFF000000u), QColor(colour | 0xFF000000u));
    }

    void aimLineFromBallCentre()
    {
        const PicturePtr line = PuttInput::aimLinePicture(100, 100, 300, 105);
        QCOMPARE(line->width(), 500);
        QCOMPARE(line->height(), 400);
        QCOMPARE(line->pixel(105, 105) & 0xFFFFFFu, 0u);
        QCOMPARE(line->pixel(300, 105) & 0xFFFFFFu, 0u);
        QCOMPARE(line->pixel(200, 300) & 0xFFFFFFu, 0xFFFFFFu);
        // Plain drawing: every pixel is either black or white.
        int grey = 0;
        for (int x = 100; x < 310; ++x)
            for (int y = 95; y < 115; ++y) {
                const QRgb p = line->pixel(x, y) & 0xFFFFFFu;
                grey += (p != 0 && p != 0xFFFFFFu);
            }
        QCOMPARE(grey, 0);
    }

    void turboIndicator_data()
    {
        QTest::addColumn<bool>("used");
        QTest::addColumn<bool>("atRest");
        QTest::addColumn<bool>("key");
        QTest::addColumn<bool>("showing");
        QTest::addColumn<int>("decision");
        using T = PuttInput::TurboIndicator;
        QTest::newRow("T pressed") << false << true << true << false << int(T::Show);
        QTest::newRow("T held") << false << true << true << true << int(T::Keep);
        QTest::newRow("T let go") << false << true << false << true << int(T::Hide);
        QTest::newRow("ball rolling") << false << false << true << true << int(T::Hide);
        QTest::newRow("ball rolling, not shown") << false << false << true << false << int(T::Keep);
        QTest::newRow("already used") << true << true << true << false << int(T::Keep);
        QTest::newRow("used while shown") << true << true << true << true << int(T::Hide);
    }

    void turboIndicator()
    {
        QFETCH(bool, used);
        QFETCH(bool, atRest);
        QFETCH(bool, key);
        QFETCH(bool, showing);
        QFETCH(int, decision);
        QCOMPARE(int(PuttInput::watchTurbo(used, atRest, key, showing)), decision);
    }

    void escCancelsOnlyADrag()
    {
        QVERIFY(PuttInput::escCancels(PuttInput::Dragging, true));
        QVERIFY(!PuttInput::escCancels(PuttInput::Dragging, false));
        QVERIFY(!PuttInput::escCancels(PuttInput::Pressed, true));
        QVERIFY(!PuttInput::escCancels(PuttInput::Cancelled, true));
    }
};

QTEST_MAIN(tst_PuttInput)
#include "tst_putt_input.moc"
