// The idle animation of the animated objects: its pace and the cell each
// frame shows.
#include "PhysicsTable.h"

#include <QtTest>

// Checks how AnimateMiscObjects steps the animated misc objects on a PhysicsTable's manual clock.
// Each test places objects with addMisc (shape, position, starting frame), advances the clock by
// whole ticks, then runs AnimateMiscObjects or Timer7_Action. It then reads back MiscObjectTimer,
// the sprite's Image and the following frame index in myMiscPictIndex. A frame's cell is
// recognised by its pixel matching cellColour of the cell's index.
class TestIdleAnimation : public QObject
{
    Q_OBJECT
private slots:
    void paceIsSevenTicks();
    void frames_data();
    void frames();
    void hitGopherRestsTwelveSteps();
    void stillObjectsKeepTheirPictures();
};

// One sixtieth of 1000000 plus one, so that advancing by n * Tick is never short of n ticks: 7 *
// Tick is 116669 rather than 116662.
static constexpr int64_t Tick = 1000000 / 60 + 1;

void TestIdleAnimation::paceIsSevenTicks()
{
    PhysicsTable t;
    const int pad = t.addMisc(1, 100, 100, 2);
    t.motion->MiscObjectTimer = t.clock.ticks();
    const int64_t stamp = t.motion->MiscObjectTimer;
    const PicturePtr before = t.field->sMisc[size_t(pad)]->Image;
    // Six ticks are one short of the pace, so the timer, picture and frame index must all stay as
    // they were.
    t.clock.advance(6 * Tick);
    t.motion->AnimateMiscObjects();
    QCOMPARE(t.motion->MiscObjectTimer, stamp);
    QCOMPARE(t.field->sMisc[size_t(pad)]->Image, before);
    QCOMPARE(t.field->myMiscPictIndex[size_t(pad)], 2);
    // The seventh tick makes one step: the timer moves on by exactly 7 from its stamp, frame 2
    // becomes 3, and the picture shows cell 1.
    t.clock.advance(Tick);
    t.motion->AnimateMiscObjects();
    QCOMPARE(t.motion->MiscObjectTimer, stamp + 7);
    QCOMPARE(t.field->myMiscPictIndex[size_t(pad)], 3);
    QCOMPARE(t.field->sMisc[size_t(pad)]->Image->pixel(20, 20), cellColour(1));

    // A hole without animated objects only takes the time.
    PhysicsTable empty;
    // With no animated objects the timer is simply set to the clock's current ticks.
    empty.clock.advance(8 * Tick);
    empty.motion->AnimateMiscObjects();
    QCOMPARE(empty.motion->MiscObjectTimer, empty.clock.ticks());
}

void TestIdleAnimation::frames_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("cell"); // cell index in the test's sheet, row by row
    QTest::addColumn<int>("next");
    QTest::addColumn<QSize>("size");
    // The last frame of each shape wraps back to 1; for example, spinner frame 6 shows cell 5 and
    // then moves to 1.
    QTest::newRow("spinner 1") << 1 << 1 << 0 << 2 << QSize(40, 40);
    QTest::newRow("spinner 4, second row") << 1 << 4 << 3 << 5 << QSize(40, 40);
    QTest::newRow("spinner 6, last") << 1 << 6 << 5 << 1 << QSize(40, 40);
    QTest::newRow("water 3") << 2 << 3 << 0 << 4 << QSize(100, 100);
    QTest::newRow("water 4") << 2 << 4 << 1 << 5 << QSize(100, 100);
    QTest::newRow("water 12, last") << 2 << 12 << 3 << 1 << QSize(100, 100);
    QTest::newRow("kicker 3") << 3 << 3 << 2 << 4 << QSize(40, 40);
    QTest::newRow("kicker 4, last") << 3 << 4 << 3 << 1 << QSize(40, 40);
    QTest::newRow("gopher 5, fully up") << 4 << 5 << 4 << 6 << QSize(20, 25);
    // Past frame 5 the gopher's cells count back down: frame 7 shows cell 2.
    QTest::newRow("gopher 7, going down") << 4 << 7 << 2 << 8 << QSize(20, 25);
    QTest::newRow("gopher 20, last") << 4 << 20 << 0 << 1 << QSize(20, 25);
    QTest::newRow("laser box 1") << 8 << 1 << 10 << 2 << QSize(20, 20);
    QTest::newRow("laser box 2") << 8 << 2 << 11 << 1 << QSize(20, 20);
}

void TestIdleAnimation::frames()
{
    QFETCH(int, shape);
    QFETCH(int, frame);
    QFETCH(int, cell);
    QFETCH(int, next);
    QFETCH(QSize, size);
    PhysicsTable t;
    // Placed first so that the object under test sits at a later index.
    t.addMisc(5, 10, 10); // a pipe entrance before it changes nothing
    const int i = t.addMisc(shape, 100, 100, frame);
    // Ten ticks pass the seven-tick pace, yet one call advances the index by exactly one.
    t.clock.advance(10 * Tick);
    t.motion->AnimateMiscObjects();
    const Sprite &sprite = *t.field->sMisc[size_t(i)];
    QCOMPARE(QSize(sprite.width(), sprite.height()), size);
    // The size shows the sprite is cut to one cell, and its bottom-right pixel identifies which
    // cell.
    QCOMPARE(sprite.Image->pixel(size.width() - 1, size.height() - 1), cellColour(cell));
    QCOMPARE(sprite.X, 100);
    QCOMPARE(t.field->myMiscPictIndex[size_t(i)], next);
}

void TestIdleAnimation::hitGopherRestsTwelveSteps()
{
    PhysicsTable t;
    const int g = t.addMisc(4, 200, 200, 4);
    t.putt(205, 205, 2.0, 1.0);
    // Hitting the gopher with the ball sets its frame index to 10.
    t.motion->SpriteSurface1_Collision(t.field->sMisc[size_t(g)].get(), t.field->sBall.get());
    QCOMPARE(t.field->myMiscPictIndex[size_t(g)], 10);
    // For twelve seven-tick steps the gopher stays on cell 0; only the thirteenth shows cell 1.
    for (int step = 1; step <= 13; ++step) {
        t.clock.advance(7 * Tick);
        t.motion->AnimateMiscObjects();
        QCOMPARE(t.field->sMisc[size_t(g)]->Image->pixel(10, 10), cellColour(step <= 12 ? 0 : 1));
    }
}

void TestIdleAnimation::stillObjectsKeepTheirPictures()
{
    PhysicsTable t;
    std::vector<PicturePtr> pictures;
    for (int shape : {5, 6, 7, 9}) {
        const int i = t.addMisc(shape, 50 * shape, 50, 0);
        pictures.push_back(t.field->sMisc[size_t(i)]->Image);
    }
    t.clock.advance(20 * Tick);
    t.motion->Timer7_Action();
    // Index i matches pictures[i] because these four are the only misc objects, added in this
    // order.
    for (size_t i = 0; i < pictures.size(); ++i) {
        QCOMPARE(t.field->sMisc[i]->Image, pictures[i]);
        QCOMPARE(t.field->myMiscPictIndex[i], 0);
    }
}

QTEST_MAIN(TestIdleAnimation)
#include "tst_idleanimation.moc"
