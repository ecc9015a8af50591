/*
 * Qt Test cases for PlayingField that build holes from course fixtures and check the sprites,
 * pictures, dialogs and timers that result. Each test gets a fresh FieldTestKit::Kit and
 * PlayingField from init(). Most tests call startRound(), which loads the round's pictures and
 * then the small course, and then build(), which picks a hole through setPopupMenu2ListIndex.
 * Outcomes are read back from the field's record lists (myBoards, mySand and the rest), from their
 * sprite twins (sBoards, sSand and the rest), and from the kit's recorded dialogs and audio.
 * Failing builds are checked for which families were rebuilt and which still hold the previous
 * hole's sprites.
 */
#include "game/render/FieldTestKit.h"
#include "game/render/PlayingField.h"
#include "support/TestSupport.h"

#include <QtTest>

using FieldTestKit::ballColour;
using FieldTestKit::kindColour;

namespace {

// The colour every test image is filled with first, so any pixel still equal to it was never
// painted.
const QRgb White = qRgb(255, 255, 255);

// The seven lines of a wall, light to dark.
QRgb band(int k)
{
    // One colour per wall line, index 0 the lightest. DrawBoard's line k is expected in bands[k],
    // and the pen DrawBoard leaves behind is bands[6].
    static const QRgb bands[] = {
        qRgb(224, 207, 139), qRgb(215, 194, 108), qRgb(198, 168, 45), qRgb(186, 149, 0),
        qRgb(149, 119, 0),   qRgb(90, 75, 0),     qRgb(50, 40, 0),
    };
    // Callers pass only 0 to 6, the seven entries.
    return bands[k];
}

// Priorities in list order, so a family's stacking can be compared with one vector literal, e.g.
// {-1, -2, -3} for three rocks.
std::vector<int> priorities(const std::vector<SpritePtr> &sprites)
{
    std::vector<int> out;
    for (const SpritePtr &s : sprites)
        out.push_back(s->Priority);
    return out;
}

// True when every sprite's attached() equals the flag. An empty list gives true, as std::all_of
// does on an empty range.
bool allAttached(const std::vector<SpritePtr> &sprites, bool attached)
{
    return std::all_of(sprites.begin(), sprites.end(), [&](const SpritePtr &s) { return s->attached() == attached; });
}

} // namespace

class TestPlayingField : public QObject
{
    Q_OBJECT

    std::unique_ptr<FieldTestKit::Kit> kit;
    std::unique_ptr<PlayingField> field;

    // QVERIFY returns from this helper on failure, so the test that called it goes on running
    // after the failure is recorded.
    void loadSmallCourse()
    {
        QVERIFY(FieldTestKit::Kit::useCourseText(readFixture(QStringLiteral("field/small.vmg"))));
    }
    // Pictures come before the course. No dialog may have been raised while loading them, because
    // later tests compare the whole dialog list.
    void startRound()
    {
        field->LoadGraphics();
        QVERIFY(kit->dialogs.requests.empty());
        loadSmallCourse();
    }
    // Hole numbers are 1-based and the list index is 0-based, so build(1) selects index 0. Setting
    // the index is what rebuilds the hole.
    void build(int hole)
    {
        field->setPopupMenu2ListIndex(hole - 1);
    }
    // Each dialog becomes "message/icon", e.g. "Error changing hole/1", so a test can compare the
    // whole dialog history as one list.
    QStringList messages() const
    {
        QStringList out;
        for (const DialogRequest &r : kit->dialogs.requests)
            out << QStringLiteral("%1/%2").arg(r.message).arg(r.icon);
        return out;
    }

private slots:
    void init()
    {
        kit = std::make_unique<FieldTestKit::Kit>();
        field = std::make_unique<PlayingField>();
    }
    void cleanup()
    {
        // The field is dropped before the kit, so the field is destroyed while the kit's set-up
        // still exists.
        field.reset();
        kit.reset();
    }

    // ---- Wall pictures ------------------------------------------------------

    void wallBand_data()
    {
        // Not a real rectangle: x and y hold the wall's start and width and height hold its end.
        // The vertical row (300, 140, 300, 40) is a wall from (300, 140) up to (300, 40).
        QTest::addColumn<QRect>("wall");      // start x, y and end x, y (as left/top/width/height fields)
        // DrawBoard subtracts this from the wall's coordinates. The flat wall from (100, 50) drawn
        // with origin (100, 50) starts its first line at (0, 0).
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QPoint>("firstLineFrom");
        QTest::addColumn<QPoint>("firstLineTo");
        // Step from one line to the next: (0, 1) stacks lines downwards, (1, 0) stacks them to the
        // right.
        QTest::addColumn<QPoint>("shift");
        QTest::newRow("flat") << QRect(100, 50, 200, 50) << QPoint(100, 50) << QPoint(0, 0) << QPoint(100, 0) << QPoint(0, 1);
        QTest::newRow("vertical") << QRect(300, 140, 300, 40) << QPoint(300, 40) << QPoint(0, 100) << QPoint(0, 0) << QPoint(1, 0);
        // dx 30 against dy 10 still counts as flat enough to stack downwards.
        QTest::newRow("shallow slope") << QRect(10, 20, 40, 30) << QPoint(10, 20) << QPoint(0, 0) << QPoint(30, 10) << QPoint(0, 1);
        // A slope of exactly one (dx 10, dy 10) already stacks to the right.
        QTest::newRow("45 degrees") << QRect(0, 0, 10, 10) << QPoint(0, 0) << QPoint(0, 0) << QPoint(10, 10) << QPoint(1, 0);
    }
    void wallBand()
    {
        QFETCH(QRect, wall);
        QFETCH(QPoint, origin);
        QFETCH(QPoint, firstLineFrom);
        QFETCH(QPoint, firstLineTo);
        QFETCH(QPoint, shift);
        auto record = std::make_shared<cboard>();
        record->StartX = wall.x();
        record->StartY = wall.y();
        record->EndX = wall.width();
        record->EndY = wall.height();
        field->myBoards = {record};
        // ARGB32 filled white, so untouched pixels compare equal to White.
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter g(&image);
            field->DrawBoard(&g, 0, origin.x(), origin.y());
            // The painter keeps the darkest band as its pen after drawing.
            QCOMPARE(g.pen().color().rgb(), band(6));
        }
        for (int k = 0; k < 7; ++k) {
            // Both ends of line k carry band(k). For the flat row with k = 3 that is (0, 3) and
            // (100, 3).
            QCOMPARE(image.pixel(firstLineFrom + k * shift), band(k));
            QCOMPARE(image.pixel(firstLineTo + k * shift), band(k));
        }
        // The position an eighth line would take is still white, so exactly seven lines are drawn.
        QCOMPARE(image.pixel(firstLineFrom + 7 * shift), White);
    }

    void drawBoardIndexRules()
    {
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter g(&image);
        // Index -1 returns quietly. Index 0 throws while myBoards is empty, and a null painter
        // throws once a record exists.
        field->DrawBoard(&g, -1, 0, 0); // nothing, no error
        QVERIFY_THROWS_EXCEPTION(std::exception, field->DrawBoard(&g, 0, 0, 0));
        field->myBoards = {std::make_shared<cboard>()};
        QVERIFY_THROWS_EXCEPTION(std::exception, field->DrawBoard(nullptr, 0, 0, 0));
        g.end();
        // None of the three calls painted anything.
        QCOMPARE(image.pixel(0, 0), White);
    }

    void wallSprites_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QPoint>("lastLinePixel"); // the sixth line, still inside
        QTest::addColumn<QPoint>("cutPixel");      // where a seventh line would lie
        QTest::newRow("reversed flat") << 0 << QRect(100, 50, 106, 6) << QPoint(50, 5) << QPoint(50, 6);
        QTest::newRow("vertical") << 1 << QRect(300, 40, 6, 106) << QPoint(5, 50) << QPoint(6, 50);
        QTest::newRow("zero length") << 2 << QRect(100, 100, 6, 6) << QPoint(5, 0) << QPoint(0, 5);
        QTest::newRow("shallow slope") << 3 << QRect(10, 20, 36, 16) << QPoint(0, 5) << QPoint(6, 0);
    }
    void wallSprites()
    {
        QFETCH(int, index);
        QFETCH(QRect, rect);
        QFETCH(QPoint, lastLinePixel);
        QFETCH(QPoint, cutPixel);
        startRound();
        build(1);
        // Hole 1 of the small course has four walls, and the data rows index them 0 to 3.
        QCOMPARE(field->sBoards.size(), size_t(4));
        const SpritePtr &wall = field->sBoards[size_t(index)];
        // The sprite's field position and size, compared as one rect, e.g. 106 by 6 for the
        // reversed flat wall.
        QCOMPARE(QRect(wall->X, wall->Y, wall->width(), wall->height()), rect);
        QCOMPARE(wall->Group, 2);
        // Walls stack by list order: index 0 gets -1, index 3 gets -4.
        QCOMPARE(wall->Priority, -(index + 1));
        // Walls are opaque; their white corners are not made transparent.
        QCOMPARE(wall->Image->transparent(), 0);
        // The sixth line (band 5) still lies inside the picture, while the cut pixel shows the
        // seventh line is cut away.
        QCOMPARE(wall->Image->pixel(lastLinePixel.x(), lastLinePixel.y()), band(5));
        QCOMPARE(wall->Image->pixel(cutPixel.x(), cutPixel.y()), White);
    }

    // Hole 9 stores walls with coordinates near the int limits. Building it must raise no dialog,
    // and every sprite must stay within 700 by 600 and start no further out than -100.
    void enormousWallsStayBounded()
    {
        startRound();
        build(9);
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join(u',')));
        QCOMPARE(field->sBoards.size(), size_t(4));
        for (const SpritePtr &wall : field->sBoards) {
            QVERIFY(wall->width() <= 700 && wall->height() <= 600);
            QVERIFY(wall->X >= -100 && wall->Y >= -100);
        }
        // The field-wide wall shows across the field, its record keeps the stored ends.
        const SpritePtr &wide = field->sBoards[0];
        // Only the sprite is cut down; the record keeps the stored coordinate as it was read.
        QCOMPARE(field->myBoards[0]->StartX, -2000000000);
        QCOMPARE(wide->Image->pixel(100 - wide->X, 10 - wide->Y), band(0));
        QCOMPARE(wide->Image->pixel(599 - wide->X, 15 - wide->Y), band(5));
        // A wall far outside has nothing to show; one leaving the field keeps its part inside.
        QVERIFY(field->sBoards[2]->width() == 0 || field->sBoards[2]->height() == 0);
        const SpritePtr &leaving = field->sBoards[3];
        // The wall leaving the field is cut to a sprite at (490, 395); its pixel (10, 0) is field
        // point (500, 395), the field's far edge.
        QCOMPARE(QPoint(leaving->X, leaving->Y), QPoint(490, 395));
        QCOMPARE(leaving->Image->pixel(10, 0), band(0));
        // The ball at the field's far corner still meets it.
        field->sBall->X = 500;
        // A ball at (500, 392) lies within the kept part, just above the wall's first line at y
        // 395.
        field->sBall->Y = 392;
        // The cut sprite must still collide, or a ball at the edge would pass through.
        QVERIFY(SpriteSurface::overlaps(*field->sBall, *leaving));
    }

    // ---- Hole set-up ----------------------------------------------------------

    void holeWithEveryFamily()
    {
        // Hole 1 of the small course holds at least one object of every family, so this one build
        // checks all of them.
        startRound();
        build(1);
        QCOMPARE(messages(), QStringList());
        // The status text stays at "Changing Hole" after a successful build.
        QCOMPARE(Module1::GlobalErrorMSG, QStringLiteral("Changing Hole"));
        QCOMPARE(field->StaticText2, QStringLiteral("4"));
        QCOMPARE(QPoint(field->sHole->X, field->sHole->Y), QPoint(420, 60));
        QCOMPARE(field->sHole->Priority, 2);
        QCOMPARE(field->sHole->Group, 2);
        // The cup, tee box and mat come from the hole; the mat sits exactly on the tee box.
        QCOMPARE(QPoint(Module1::myTeeBox->StartX, Module1::myTeeBox->StartY), QPoint(40, 320));
        QVERIFY(Module1::myTeeBox->Complete);
        QCOMPARE(QPoint(field->sMat->X, field->sMat->Y), QPoint(40, 320));
        QCOMPARE(field->sMat->Priority, 9);
        // The mat is marked transparent, and the rock copies (checked below) are not.
        QCOMPARE(field->sMat->Image->transparent(), 1);
        QVERIFY(field->sMat->attached());

        // Hard hazards: kinds clamped into the table, copies not marked transparent.
        QCOMPARE(field->myRocks.size(), size_t(3));
        // Stored kinds outside the picture table end up as 9 or 0 in the record, and the sprite
        // shows the table entry of the clamped kind.
        QCOMPARE(field->myRocks[0]->Shape, 9);
        QCOMPARE(field->myRocks[1]->Shape, 1);
        QCOMPARE(field->myRocks[2]->Shape, 0);
        QCOMPARE(field->sRocks[0]->Image->pixel(0, 0), kindColour(0, 9));
        QCOMPARE(field->sRocks[1]->Image->pixel(0, 0), kindColour(0, 1));
        QCOMPARE(field->sRocks[0]->Image->transparent(), 0);
        // Rock priorities follow list order from -1 downwards.
        QCOMPARE(priorities(field->sRocks), (std::vector<int> {-1, -2, -3}));
        QCOMPARE(QPoint(field->sRocks[2]->X, field->sRocks[2]->Y), QPoint(90, 60));

        // Soft hazards: bushes over the ball, the rest below every other family.
        QCOMPARE(priorities(field->sSand), (std::vector<int> {-101, 12, -103, 12}));
        QCOMPARE(field->mySand[3]->Shape, 4);
        QCOMPARE(field->sSand[2]->Image->transparent(), 1);
        QCOMPARE(field->sSand[2]->Image->pixel(0, 0), kindColour(1, 2));

        // Hills share the table's picture; kind 0 shows entry 0 and keeps kind 0.
        QCOMPARE(field->myHills[0]->Shape, 0);
        // QCOMPARE on shared pointers checks identity, so the hill sprite holds the table's own
        // picture rather than a copy.
        QCOMPARE(field->sHills[0]->Image, Module1::pHills[0]);
        QCOMPARE(field->sHills[1]->Image, Module1::pHills[8]);

        // Animated objects: cells of frame 1, groups by type, start frames by stored kind.
        QCOMPARE(field->myMisc.size(), size_t(6));
        // One start frame per animated object, kept in step with myMisc.
        QCOMPARE(field->myMiscPictIndex.size(), size_t(6));
        // Water shows one 100 by 100 cell of its sheet; its far corner (99, 99) carries the kind
        // colour.
        const SpritePtr &water = field->sMisc[0];
        QCOMPARE(QSize(water->width(), water->height()), QSize(100, 100));
        QCOMPARE(water->Image->pixel(99, 99), kindColour(3, 2));
        QCOMPARE(water->Group, 2);
        // Start frames are drawn at random, so only their range per type can be checked: 1 to 4
        // for water, 1 to 20 for the gopher.
        QVERIFY(field->myMiscPictIndex[0] >= 1 && field->myMiscPictIndex[0] <= 4);
        QCOMPARE(field->sMisc[1]->Group, 1); // out pipe
        QCOMPARE(QSize(field->sMisc[1]->width(), field->sMisc[1]->height()), QSize(25, 25));
        QCOMPARE(QSize(field->sMisc[2]->width(), field->sMisc[2]->height()), QSize(20, 25)); // gopher
        QVERIFY(field->myMiscPictIndex[2] >= 1 && field->myMiscPictIndex[2] <= 20);
        // An object with no picture still gets a sprite, so the sprite list stays the same length
        // as myMisc and keeps its -(index + 1) priority.
        for (int i : {3, 4}) { // kinds 9 and 0: no picture, no group, still placed
            QVERIFY(!field->sMisc[size_t(i)]->Image);
            QCOMPARE(field->sMisc[size_t(i)]->Group, 0);
            QCOMPARE(field->sMisc[size_t(i)]->Priority, -(i + 1));
        }
        QCOMPARE(field->myMisc[3]->Shape, 9);
        QCOMPARE(field->myMisc[5]->Shape, 1); // -2 is stored as a spinner ...
        QVERIFY(!field->sMisc[5]->Image);   // ... but gets no picture at set-up
        QVERIFY(field->myMiscPictIndex[5] >= 1 && field->myMiscPictIndex[5] <= 6);

        // Clipart through p2tx.
        QCOMPARE(field->sClipart[0]->Image->pixel(0, 0), kindColour(4, 16));
        // Clipart goes through p2tx, so its copy is marked transparent.
        QCOMPARE(field->sClipart[0]->Image->transparent(), 1);

        // Hole text box.
        QCOMPARE(field->myText, QStringLiteral("Welcome to the first hole"));
        // A hole with text shows the box at (300, 320), 200 by 80, with priority 7.
        QVERIFY(field->sText->attached());
        QCOMPARE(QPoint(field->sText->X, field->sText->Y), QPoint(300, 320));
        QCOMPARE(field->sText->Priority, 7);
        QCOMPARE(QSize(field->sText->width(), field->sText->height()), QSize(200, 80));

        // Every family built from hole 1 is on the surface.
        for (const auto *family : {&field->sBoards, &field->sRocks, &field->sSand, &field->sHills,
                                   &field->sMisc, &field->sClipart})
            QVERIFY(allAttached(*family, true));
        // Drawn: the bush lies over the ball, the rock under the cup.
        const QImage frame = field->SpriteSurface1.compose();
        // At (181, 201) the composed frame shows the bush colour, so sand priority 12 lies over
        // the ball.
        QCOMPARE(frame.pixel(181, 201), kindColour(1, 4));
    }

    // The same hole built twice replaces walls and mat with new sprites but keeps the ball sprite.
    // UpdatePlayerInfo runs once per successful build.
    void rebuildingTheSameHole()
    {
        startRound();
        int infoCalls = 0;
        field->UpdatePlayerInfo = [&] { ++infoCalls; };
        build(1);
        const std::vector<SpritePtr> oldWalls = field->sBoards;
        const SpritePtr oldMat = field->sMat;
        const SpritePtr ball = field->sBall;
        field->sBall->X = 250;
        build(1);
        QCOMPARE(infoCalls, 2);
        QVERIFY(allAttached(oldWalls, false));
        QVERIFY(!oldMat->attached());
        QVERIFY(field->sBoards[0] != oldWalls[0]);
        QCOMPARE(field->sBall, ball);
        // The ball is placed again inside the tee square: tee x 40 plus 0 to 30 gives 40 to 70.
        QVERIFY(ball->X >= 40 && ball->X <= 70);
    }

    // Hole 2 is a version-1 hole without hills, animated objects, clipart or text. Building it
    // empties those lists and detaches hole 1's sprites.
    void versionOneHoleAndOddPoints()
    {
        startRound();
        build(1);
        const std::vector<SpritePtr> oldHills = field->sHills;
        const SpritePtr oldText = field->sText;
        build(2);
        QCOMPARE(messages(), QStringList());
        QVERIFY(field->sHills.empty() && field->myHills.empty());
        QVERIFY(field->sMisc.empty() && field->myMisc.empty() && field->myMiscPictIndex.empty());
        QVERIFY(field->sClipart.empty() && field->myClipart.empty());
        QVERIFY(allAttached(oldHills, false));
        QVERIFY(!oldText->attached());
        QCOMPARE(field->myText, QString());
        // A position with no comma is read as (250, 250), and one made only of letters as (0, 0),
        // without any dialog.
        QCOMPARE(QPoint(field->sHole->X, field->sHole->Y), QPoint(250, 250)); // no comma
        QCOMPARE(QPoint(field->sMat->X, field->sMat->Y), QPoint(0, 0));         // letters only
        QCOMPARE(QPoint(field->sRocks[0]->X, field->sRocks[0]->Y), QPoint(120, 120));
        QCOMPARE(field->sSand[0]->Image->pixel(0, 0), kindColour(1, 5));
    }

    // The game reads children 6 to 9 of every hole that has them, also in a
    // version-1 document, which the designer would read without them.
    void versionOneDocumentKeepsLaterChildren()
    {
        // This test loads a different course fixture instead of the small course, so it calls
        // LoadGraphics itself rather than startRound().
        field->LoadGraphics();
        QVERIFY(FieldTestKit::Kit::useCourseText(readFixture(QStringLiteral("courses/old-meadow-v1.vmg"))));
        build(2);
        QCOMPARE(messages(), QStringList());
        QCOMPARE(field->myHills.size(), size_t(1));
        QCOMPARE(field->sHills.size(), size_t(1));
        QCOMPARE(field->myText, QStringLiteral("ignored in version 1"));
    }

    void failuresKeepListsInStep_data()
    {
        QTest::addColumn<int>("hole");
        QTest::addColumn<int>("walls");   // -1: the previous hole's remain
        QTest::addColumn<int>("sands");
        QTest::addColumn<int>("hills");
        QTest::addColumn<int>("miscs");
        QTest::addColumn<int>("cliparts");
        // Built after hole 1 (4 walls, 4 sands, 2 hills, 6 animated objects, 1 clipart).
        QTest::newRow("soft hazard of kind 6") << 3 << 0 << 1 << 2 << 6 << 1;
        QTest::newRow("no walls element") << 4 << 4 << 4 << 2 << 6 << 1;
        QTest::newRow("clipart 17") << 6 << 0 << 0 << 0 << 0 << 1;
        QTest::newRow("clipart 0") << 10 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("hill 9") << 7 << 0 << 0 << 0 << 6 << 1;
        QTest::newRow("animated object without position") << 8 << 0 << 0 << 0 << 2 << 1;
    }
    void failuresKeepListsInStep()
    {
        QFETCH(int, hole);
        QFETCH(int, walls);
        QFETCH(int, sands);
        QFETCH(int, hills);
        QFETCH(int, miscs);
        QFETCH(int, cliparts);
        startRound();
        build(1);
        const SpritePtr oldText = field->sText;
        int infoCalls = 0;
        field->UpdatePlayerInfo = [&] { ++infoCalls; };
        int updates = 0;
        // Counts collision callbacks; a failed build must trigger none.
        field->SpriteSurface1.setCollisionHandler([&](Sprite *, Sprite *) { ++updates; });
        build(hole);
        // Exactly one dialog, message "Error changing hole", icon 1.
        QCOMPARE(messages(), QStringList {QStringLiteral("Error changing hole/1")});
        // UpdatePlayerInfo runs only after a build succeeds.
        QCOMPARE(infoCalls, 0);
        QCOMPARE(updates, 0);
        QCOMPARE(field->myBoards.size(), size_t(walls));
        QCOMPARE(field->sBoards.size(), size_t(walls));
        QCOMPARE(field->mySand.size(), size_t(sands));
        QCOMPARE(field->sSand.size(), size_t(sands));
        QCOMPARE(field->myHills.size(), size_t(hills));
        QCOMPARE(field->sHills.size(), size_t(hills));
        QCOMPARE(field->myMisc.size(), size_t(miscs));
        QCOMPARE(field->sMisc.size(), size_t(miscs));
        QCOMPARE(field->myMiscPictIndex.size(), size_t(miscs));
        QCOMPARE(field->myClipart.size(), size_t(cliparts));
        QCOMPARE(field->sClipart.size(), size_t(cliparts));
        // The hole text was never reached: the old box stays.
        QVERIFY(oldText->attached());
    }

    // Hole 4 fails at its missing walls, yet the cup, mat, ball and StaticText2 were already set
    // for hole 4. Rocks, which come later, still hold hole 1's attached sprites.
    void failureLeavesEarlierStepsDone()
    {
        startRound();
        build(1);
        const std::vector<SpritePtr> oldRocks = field->sRocks;
        build(4); // no walls element
        QCOMPARE(QPoint(field->sHole->X, field->sHole->Y), QPoint(333, 111));
        QCOMPARE(QPoint(field->sMat->X, field->sMat->Y), QPoint(60, 70));
        QVERIFY(field->sBall->X >= 60 && field->sBall->X <= 90);
        QCOMPARE(field->StaticText2, QStringLiteral("5"));
        QVERIFY(allAttached(oldRocks, true)); // the previous hole's later families stay
        // A failing family keeps what it built, unattached.
        build(3);
        // Hole 3's sand family stops after one object; that sprite stays in the list but is never
        // attached.
        QCOMPARE(field->sSand.size(), size_t(1));
        QVERIFY(!field->sSand[0]->attached());
    }

    // Index -1 sets the status text but builds nothing, and the mat sprite is unchanged. With an
    // empty course document the index is still stored but nothing is built and no dialog appears.
    void nothingToBuild()
    {
        startRound();
        build(1);
        const SpritePtr mat = field->sMat;
        Module1::GlobalErrorMSG.clear();
        field->setPopupMenu2ListIndex(-1);
        QCOMPARE(Module1::GlobalErrorMSG, QStringLiteral("Changing Hole"));
        QCOMPARE(field->sMat, mat);
        Module1::xmlCourse = QDomDocument();
        field->setPopupMenu2ListIndex(1);
        QCOMPARE(field->sMat, mat);
        QCOMPARE(field->PopupMenu2ListIndex(), 1);
        QVERIFY(messages().isEmpty());
        // The hole menu always offers 18 rows, up to "Hole #18".
        QCOMPARE(PlayingField::PopupMenu2Rows().size(), 18);
        QCOMPARE(PlayingField::PopupMenu2Rows().last(), QStringLiteral("Hole #18"));
    }

    // A text of blanks only is kept as the hole text but gets no box; text with words gets one.
    void holeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("box");
        QTest::newRow("blanks only") << QStringLiteral("   ") << false;
        QTest::newRow("words") << QStringLiteral(" Mind the gap ") << true;
    }
    void holeText()
    {
        QFETCH(QString, text);
        QFETCH(bool, box);
        startRound();
        // The three nested Text elements, with a text node the parser would drop.
        QDomElement hole = Module1::xmlCourse.documentElement().firstChildElement(QStringLiteral("Holes")).firstChildElement();
        // The hole's last child holds three nested elements; the innermost carries the text node.
        QDomElement inner = hole.lastChildElement().firstChildElement().firstChildElement();
        // Replaces the existing node with one holding the raw text, blanks included.
        inner.replaceChild(Module1::xmlCourse.createTextNode(text), inner.firstChild());
        build(1);
        QCOMPARE(field->myText, text);
        QCOMPARE(field->sText->attached(), box);
    }

    void longTextIsWrappedAndCut()
    {
        startRound();
        // Hole 5 has a text long enough to need several lines.
        build(5);
        QVERIFY(field->sText->attached());
        const QImage &box = field->sText->Image->image();
        // Text pixels (near white) appear on several lines and never right of x 190.
        int textRows = 0;
        for (int y = 0; y < 80; ++y) {
            bool any = false;
            for (int x = 0; x < 200; ++x) {
                const QRgb p = box.pixel(x, y);
                // Lettering is near white but not pure white. The check keeps it within a 10-pixel
                // margin, x 10 to 189, of the 200-wide box.
                if (qRed(p) > 120 && p != qRgb(255, 255, 255)) {
                    QVERIFY2(x >= 10 && x < 190, qPrintable(QStringLiteral("text at %1,%2").arg(x).arg(y)));
                    any = true;
                }
            }
            textRows += any ? 1 : 0;
        }
        // More than 30 pixel rows with lettering show the text was wrapped onto several lines.
        QVERIFY(textRows > 30);
    }

    // In test play with FirstTextLoadBug set, the first build clears the flag and shows no text.
    // The next build shows its text normally.
    void testPlaySkipsTheFirstText()
    {
        startRound();
        Module1::playTestHole = true;
        field->FirstTextLoadBug = true;
        build(1);
        QVERIFY(!field->FirstTextLoadBug);
        QVERIFY(!field->sText->attached());
        QCOMPARE(field->myText, QString());
        build(5);
        QVERIFY(field->sText->attached());
        QVERIFY(field->myText.startsWith(QStringLiteral("This hole text")));
    }

    // ---- Ball placement and out of bounds ---------------------------------------

    void placeBallColours_data()
    {
        // Codes 0 to 8 pick their own ball colour; 9 and any negative code fall back to colour 0.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expected");
        for (int code = 0; code <= 8; ++code)
            QTest::addRow("colour %d", code) << code << code;
        QTest::newRow("nine is white") << 9 << 0;
        QTest::newRow("negative is white") << -1 << 0;
    }
    void placeBallColours()
    {
        QFETCH(int, code);
        QFETCH(int, expected);
        startRound();
        // PlaceBall reads the colour of the current player, here player 3.
        Module1::CurrentPlayer = 3;
        Module1::gPlayers[3]->BallColor = code;
        field->PlaceBall();
        QCOMPARE(field->sBall->Image->pixel(5, 5), ballColour(expected));
        QCOMPARE(field->sBall->Image->transparent(), 1);
    }

    // Over 3000 random placements the ball covers a 31 by 31 square from the tee box's start: x
    // 100 to 130, y 200 to 230.
    void placeBallCoversTheTeeArea()
    {
        startRound();
        Module1::myTeeBox->StartX = 100;
        Module1::myTeeBox->StartY = 200;
        QRect seen;
        for (int i = 0; i < 3000; ++i) {
            field->PlaceBall();
            seen |= QRect(field->sBall->X, field->sBall->Y, 1, 1);
        }
        QCOMPARE(seen, QRect(100, 200, 31, 31));
        Module1::myTeeBox->StartX = INT_MAX;
        // A tee box at INT_MAX still gives X equal to INT_MAX, not a wrapped negative value.
        field->PlaceBall();
        QCOMPARE(field->sBall->X, INT_MAX);
    }

    // The field runs from 0 to 500 across and 0 to 400 down, edges included. A ball past the right
    // or bottom edge is set back to 490 or 390, and one past the top or left edge to 0, each axis
    // on its own.
    void outOfBounds_data()
    {
        QTest::addColumn<QPoint>("ball");
        QTest::addColumn<QPoint>("after");
        QTest::addColumn<bool>("out");
        QTest::newRow("far corner inside") << QPoint(500, 400) << QPoint(500, 400) << false;
        QTest::newRow("origin inside") << QPoint(0, 0) << QPoint(0, 0) << false;
        QTest::newRow("right") << QPoint(501, 10) << QPoint(490, 10) << true;
        QTest::newRow("top") << QPoint(10, -1) << QPoint(10, 0) << true;
        QTest::newRow("left") << QPoint(-7, 10) << QPoint(0, 10) << true;
        QTest::newRow("bottom") << QPoint(10, 401) << QPoint(10, 390) << true;
        QTest::newRow("two sides") << QPoint(-3, 405) << QPoint(0, 390) << true;
    }
    void outOfBounds()
    {
        QFETCH(QPoint, ball);
        QFETCH(QPoint, after);
        QFETCH(bool, out);
        startRound();
        // An out-of-bounds ball adds one stroke at hole 4 for player 1, sets the ball's speed to
        // -1, shows the sign, plays one sound at volume 70 and starts a single-shot 3500 ms timer.
        Module1::CurrentHole = 4;
        Module1::myBall->Speed = 3;
        int sent = 0;
        field->onOutOfBoundsStroke = [&] { ++sent; };
        field->sBall->X = ball.x();
        field->sBall->Y = ball.y();
        field->Check4BallOffBoard();
        QCOMPARE(QPoint(field->sBall->X, field->sBall->Y), after);
        QCOMPARE(Module1::gPlayers[1]->GetHoleScore(4), out ? 1 : 0);
        QCOMPARE(sent, out ? 1 : 0);
        QCOMPARE(Module1::myBall->Speed, out ? -1.0 : 3.0);
        QCOMPARE(field->sOOB->attached(), out);
        QCOMPARE(field->Timer1.isActive(), out);
        QCOMPARE(kit->audio.effects.size(), qsizetype(out ? 1 : 0));
        if (!out)
            return;
        QCOMPARE(QPoint(field->sOOB->X, field->sOOB->Y), QPoint(10, 125));
        QCOMPARE(field->sOOB->Priority, 16);
        QCOMPARE(kit->audio.lastEffectVolume, 70);
        QCOMPARE(field->Timer1.interval(), 3500);
        QVERIFY(field->Timer1.isSingleShot());
        // Stopped first, so the timer cannot fire again after Timer1_Action is called by hand,
        // which takes the sign away.
        field->Timer1.stop();
        field->Timer1_Action();
        QVERIFY(!field->sOOB->attached());
    }

    void outOfBoundsSilentWithoutSounds()
    {
        startRound();
        // With sounds off, no effect is played.
        Module1::UseSounds = false;
        field->sBall->X = 600;
        field->Check4BallOffBoard();
        QVERIFY(kit->audio.effects.isEmpty());
    }

    // ---- Round pictures -------------------------------------------------------

    void loadGraphics()
    {
        // The round's pictures are loaded with no dialog, and the status text is left at
        // "LoadGraphics".
        field->LoadGraphics();
        QCOMPARE(messages(), QStringList());
        QCOMPARE(Module1::GlobalErrorMSG, QStringLiteral("LoadGraphics"));
        // One of grass entries 1 to 4 is picked for the backdrop; entry 0 stays empty.
        QVERIFY(field->mGrassIndex >= 1 && field->mGrassIndex <= 4);
        QCOMPARE(field->SpriteSurface1.backdrop(), field->mGrass[size_t(field->mGrassIndex)]);
        QVERIFY(!field->mGrass[0]);

        // Entry 1: the grass with the field's outline; entry 3: half a turn, outline not turned.
        const PicturePtr &first = field->mGrass[1];
        // Grass pictures are 500 by 500 while the field is 500 by 400, so the black outline covers
        // the field and not the rows below y 400.
        QCOMPARE(QSize(first->width(), first->height()), QSize(500, 500));
        QCOMPARE(first->pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(first->pixel(499, 399), qRgb(0, 0, 0));
        QCOMPARE(first->pixel(250, 0), qRgb(0, 0, 0));
        QCOMPARE(first->pixel(10, 20), FieldTestKit::grassPixel(10, 20));
        QCOMPARE(first->pixel(10, 450), FieldTestKit::grassPixel(10, 450)); // below the field: no outline
        const PicturePtr &third = field->mGrass[3];
        // Entry 3 is turned half a turn: its pixel (10, 20) comes from grass (499 - 10, 499 - 20)
        // = (489, 479). Entry 2 is a quarter turn, so (10, 20) comes from (20, 499 - 10).
        QCOMPARE(third->pixel(10, 20), FieldTestKit::grassPixel(489, 479));
        QCOMPARE(third->pixel(499, 200), qRgb(0, 0, 0));
        QCOMPARE(field->mGrass[2]->pixel(10, 20), FieldTestKit::grassPixel(20, 489));

        // Golfer pose (2, 3) is the sheet's cell at (116, 222), masked on its right half.
        const PicturePtr &pose = field->pGolfer[2][3];
        // Poses are 58 by 74 cells, so pose (2, 3) starts at (2 * 58, 3 * 74) = (116, 222). Its
        // pixel (28, 73) is sheet pixel (144, 295), and x 40, on the right half, is masked out.
        QCOMPARE(QSize(pose->width(), pose->height()), QSize(58, 74));
        QCOMPARE(pose->pixel(0, 0), FieldTestKit::golferPixel(116, 222));
        QCOMPARE(pose->pixel(28, 73), FieldTestKit::golferPixel(144, 295));
        QCOMPARE(qAlpha(pose->pixel(40, 10)), 0);

        // Only the cup and the ball are on the field.
        QCOMPARE(field->SpriteSurface1.sprites().size(), size_t(2));
        // The surface holds the cup, then the ball, and nothing else.
        QCOMPARE(field->SpriteSurface1.sprites()[0], field->sHole);
        QCOMPARE(field->SpriteSurface1.sprites()[1], field->sBall);
        QCOMPARE(QPoint(field->sHole->X, field->sHole->Y), QPoint(200, 200));
        QCOMPARE(field->sBall->Group, 1);
        // The ball's priority 10 puts bushes (12) above it and the power bar (20) above both.
        QCOMPARE(field->sBall->Priority, 10);
        QVERIFY(field->sOOB->Image && field->sPBar->Image && field->sTurbo->Image);
        QCOMPARE(field->sPBar->Priority, 20);
        // The sign, power bar and turbo pictures are loaded but not attached.
        QVERIFY(!field->sOOB->attached() && !field->sPBar->attached() && !field->sTurbo->attached());

        // A second round replaces the fixed sprites and leaves no second ball behind.
        const SpritePtr oldBall = field->sBall;
        // A second load detaches the old ball, so the surface still holds just two sprites.
        field->LoadGraphics();
        QVERIFY(!oldBall->attached());
        QCOMPARE(field->SpriteSurface1.sprites().size(), size_t(2));
    }

    void loadGraphicsWithoutGrass()
    {
        // Without the grass file, loading shows one error dialog. The ball and turbo are still
        // made, but there is no backdrop and no golfer pose.
        QFile::remove(kit->resources + u'/' + FieldTestKit::fileOf(QStringLiteral("Grass")));
        field->LoadGraphics();
        QCOMPARE(messages(), QStringList {QStringLiteral("Error loading graphics./1")});
        QVERIFY(field->sBall && field->sBall->attached());
        QVERIFY(field->sTurbo && field->sTurbo->Image);
        QVERIFY(!field->SpriteSurface1.backdrop());
        QVERIFY(!field->pGolfer[0][0]);
    }

    void cubeFrontFaceSeam()
    {
        PicturePtr face;
        // The hook receives a 500 by 400 picture that is black at its centre.
        field->cubeFrontFace = [&](const PicturePtr &picture) { face = picture; };
        field->LoadGraphics();
        QVERIFY(face);
        QCOMPARE(QSize(face->width(), face->height()), QSize(500, 400));
        QCOMPARE(face->pixel(250, 200), qRgb(0, 0, 0));
    }

    void p2txCopies()
    {
        PicturePtr source = FieldTestKit::solid(7, 5, qRgb(1, 2, 3));
        // p2tx returns an independent copy marked transparent: the source keeps its flag and
        // pixels, and a null source throws.
        PicturePtr copy = PlayingField::p2tx(source);
        QCOMPARE(QSize(copy->width(), copy->height()), QSize(7, 5));
        QCOMPARE(copy->transparent(), 1);
        QCOMPARE(source->transparent(), 0);
        copy->setPixel(0, 0, qRgb(9, 9, 9));
        QCOMPARE(source->pixel(0, 0), qRgb(1, 2, 3));
        QVERIFY_THROWS_EXCEPTION(std::exception, PlayingField::p2tx(nullptr));
    }
};

// The Q_OBJECT class lives in this .cpp file, so the generated moc file must be included here.
QTEST_MAIN(TestPlayingField)
#include "tst_playing_field.moc"
