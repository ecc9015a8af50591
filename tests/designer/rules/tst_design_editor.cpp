// The hole canvas's editing rules on a bare editing state: placing with the
// mouse and the grid, the wall being drawn and every command that must end
// it, choosing and deleting, undo and the delete-last buttons, the built-in
// frames and the wall form's input.
#include "course/CourseDocument.h"
#include "designer/rules/DesignState.h"
#include "designer/rules/BuiltInFrames.h"
#include "designer/rules/DesignEditor.h"
#include "designer/rules/ToolTable.h"
#include "platform/Dialogs.h"

#include <QtTest>
#include <functional>

using namespace DesignerTools;

namespace {

// Brings setCategory and setMode into this struct's public interface, along with DesignEditor's
// constructors.
struct Editor : DesignEditor
{
    using DesignEditor::DesignEditor;
    using DesignEditor::setCategory;
    using DesignEditor::setMode;
};

// A new course with hole 1 read, the editor on the walls.
struct Bench
{
    RecordingDialogs dialogs;
    DesignState state;
    // Declared after state, since members are built in declaration order and the editor is
    // constructed from state.
    Editor editor {state};

    Bench()
    {
        // A fresh course, whose cup starts at x 10, which cupWaitsForThePendingWall relies on.
        state.BuildNewXMLCourse();
        state.pmHoleNumberIndex = 0;
        state.ExtractHole();
        editor.setCategory(Walls);
    }

    // A finished wall from (100, 50) to (300, 50) and a second one whose
    // start at (200, 200) waits for its end.
    void wallAndPendingWall()
    {
        // The first two releases finish one wall; the third only starts the next, leaving
        // DrawState at 1.
        editor.mouseUp(100, 50);
        editor.mouseUp(300, 50);
        editor.mouseUp(200, 200);
    }

    int unfinishedWalls() const
    {
        int n = 0;
        // A null entry counts as unfinished too.
        for (const auto &b : state.myBoards)
            n += (!b || !b->Complete) ? 1 : 0;
        return n;
    }

    QList<QList<int>> walls() const
    {
        QList<QList<int>> out;
        // Each wall as start x, start y, end x, end y, so whole lists can be compared at once.
        for (const auto &b : state.myBoards)
            out << QList<int> {b->StartX, b->StartY, b->EndX, b->EndY};
        return out;
    }

    // Walls that a write-back stores into the document.
    int storedWalls()
    {
        // DoUpdate writes the edit lists back into the document; reading hole 0 back in the
        // version 2 layout then counts what was stored.
        state.DoUpdate();
        return int(CourseDocument::readHole(CourseDocument::hole(state.XMLCourseDoc, 0),
                                            CourseDocument::HoleLayout::Version2)
                       .walls.size());
    }
};

// Maps the family numbers used for LastAddType and deleteType to the state's lists: 1 walls, 2
// hard, 3 soft, 4 hills, 5 animated, 6 clipart; any other number gives nullptr.
DesignState::BoardList *family(DesignState &s, int f)
{
    switch (f) {
    case 1: return &s.myBoards;
    case 2: return &s.myRocks;
    case 3: return &s.mySand;
    case 4: return &s.myHills;
    case 5: return &s.myMisc;
    case 6: return &s.myClipart;
    }
    return nullptr;
}

using Fields = DesignEditor::WallFields;

} // namespace

// Lets std::function<void(Bench &)> be a QTest data column, so each row can carry the command to
// run.
Q_DECLARE_METATYPE(std::function<void(Bench &)>)

class TestDesignEditor : public QObject
{
    Q_OBJECT

private slots:
    // ---- Placing --------------------------------------------------------------

    void gridAndBounds_data()
    {
        QTest::addColumn<bool>("snap");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<int>("px");
        QTest::addColumn<int>("py");
        // Snapping rounds down to a multiple of 10: 125,347 becomes 120,340 and 499,399 becomes
        // 490,390.
        QTest::newRow("snap 125,347") << true << 125 << 347 << true << 120 << 340;
        QTest::newRow("snap 499,399") << true << 499 << 399 << true << 490 << 390;
        // 7 snaps to 0, which lies on the edge and is refused just like a free 0.
        QTest::newRow("snap 7,200 lands on the edge") << true << 7 << 200 << false << 0 << 0;
        QTest::newRow("snap -5,200 left of the canvas") << true << -5 << 200 << false << 0 << 0;
        QTest::newRow("snap -15,200") << true << -15 << 200 << false << 0 << 0;
        // Without snapping, x from 1 to 499 and y from 1 to 399 are taken; 0, 500 and 400 are
        // refused.
        QTest::newRow("free 1,1") << false << 1 << 1 << true << 1 << 1;
        QTest::newRow("free 499,399") << false << 499 << 399 << true << 499 << 399;
        QTest::newRow("free 0,200") << false << 0 << 200 << false << 0 << 0;
        QTest::newRow("free 200,0") << false << 200 << 0 << false << 0 << 0;
        QTest::newRow("free 500,200") << false << 500 << 200 << false << 0 << 0;
        QTest::newRow("free 200,400") << false << 200 << 400 << false << 0 << 0;
    }
    void gridAndBounds()
    {
        QFETCH(bool, snap);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, placed);
        Bench h;
        h.editor.snapOn = snap;
        h.editor.setCategory(Hard);
        const int redraws = h.editor.redraws;
        h.editor.mouseUp(x, y);
        // A placed hard hazard goes into myRocks and marks the course dirty; a refused release
        // does neither.
        QCOMPARE(h.state.myRocks.size(), size_t(placed ? 1 : 0));
        QCOMPARE(h.state.isDirty, placed);
        QVERIFY(h.editor.redraws > redraws); // a release always redraws
        if (placed) {
            QFETCH(int, px);
            QFETCH(int, py);
            QCOMPARE(h.state.myRocks[0]->StartX, px);
            QCOMPARE(h.state.myRocks[0]->StartY, py);
            // The hazard takes its shape from RockIndex.
            QCOMPARE(h.state.myRocks[0]->Shape, h.editor.RockIndex);
        }
    }

    // Moving shows and redraws the snapped point; dragging shows the raw coordinates, even off the
    // canvas, and does not redraw.
    void moveSnapsDragDoesNot()
    {
        Bench h;
        h.editor.mouseMove(125, 347);
        QCOMPARE(h.editor.currentXText, QStringLiteral("120"));
        QCOMPARE(h.editor.currentYText, QStringLiteral("340"));
        QCOMPARE(h.editor.lastRedrawPoint, std::optional<QPoint>(QPoint(120, 340)));
        const int redraws = h.editor.redraws;
        h.editor.mouseDrag(-7, 512);
        QCOMPARE(h.editor.currentXText, QStringLiteral("-7"));
        QCOMPARE(h.editor.currentYText, QStringLiteral("512"));
        QCOMPARE(h.editor.redraws, redraws);
        h.editor.snapOn = false;
        h.editor.mouseMove(125, 347);
        QCOMPARE(h.editor.currentXText, QStringLiteral("125"));
    }

    // Each placing category with the family number it fills and a shape to check.
    void placeEachFamily_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("variant");
        QTest::newRow("hard") << int(Hard) << 2 << 7;
        QTest::newRow("soft") << int(Soft) << 3 << 4;
        QTest::newRow("hills") << int(Hills) << 4 << 3;
        QTest::newRow("animated") << int(Anima) << 5 << 8;
        QTest::newRow("clipart") << int(Art) << 6 << 16;
    }
    void placeEachFamily()
    {
        QFETCH(int, category);
        QFETCH(int, family);
        QFETCH(int, variant);
        Bench h;
        // Every shape index gets the variant, so whichever index the category reads, the expected
        // shape is known.
        h.editor.RockIndex = h.editor.sandindex = h.editor.HillIndex = h.editor.MiscIndex = h.editor.clipartindex =
            variant;
        h.editor.setCategory(category);
        h.editor.mouseUp(60, 70);
        h.editor.mouseUp(60, 70); // the same point again adds a second one
        DesignState::BoardList &list = *::family(h.state, family);
        QCOMPARE(list.size(), size_t(2));
        QCOMPARE(list.back()->StartX, 60);
        QCOMPARE(list.back()->StartY, 70);
        QCOMPARE(list.back()->Shape, variant);
        // A single-release object is stored with Complete false.
        QCOMPARE(list.back()->Complete, false);
        // LastAddType records the family number, which Undo reads.
        QCOMPARE(h.state.LastAddType, family);
        QVERIFY(h.state.isDirty && h.state.isHoleDirty);
        QVERIFY(h.state.myBoards.empty());
    }

    // Cup and tee each move one object instead of adding one; moving the cup also leaves Undo
    // nothing, while the hard hazard stays.
    void cupAndTeeMoveAndLeaveNothingToUndo()
    {
        Bench h;
        h.editor.setCategory(Hard);
        h.editor.mouseUp(50, 50);
        QVERIFY(h.editor.canUndo());
        h.editor.setCategory(DesignerTools::Hole);
        h.editor.mouseUp(230, 140);
        QCOMPARE(h.state.myHole.StartX, 230);
        QCOMPARE(h.state.myHole.StartY, 140);
        QVERIFY(h.state.myHole.Complete);
        QVERIFY(!h.editor.canUndo());
        h.editor.setCategory(Tee);
        h.editor.mouseUp(20, 380);
        QCOMPARE(h.state.myTeeBox.StartX, 20);
        QCOMPARE(h.state.myTeeBox.StartY, 380);
        QCOMPARE(h.state.myRocks.size(), size_t(1));
    }

    // A remove mode places nothing, and neither does an add mode with category -1.
    void removeModesAndNoCategoryPlaceNothing()
    {
        Bench h;
        h.editor.setMode(RemoveRock);
        h.editor.mouseUp(100, 100);
        h.editor.category = -1;
        h.editor.setMode(AddRock);
        h.editor.mouseUp(100, 100);
        QVERIFY(h.state.myRocks.empty());
        QVERIFY(!h.state.isDirty);
        QCOMPARE(h.state.LastAddType, -1);
    }

    // ---- The wall being drawn ------------------------------------------------------------

    void wallTakesTwoReleases()
    {
        Bench h;
        // The first release adds an unfinished wall, sets DrawState to 1 and switches to
        // WallEndPoint.
        h.editor.mouseUp(100, 50);
        QCOMPARE(h.state.myBoards.size(), size_t(1));
        QCOMPARE(h.state.myBoards[0]->Complete, false);
        QCOMPARE(h.state.DrawState, 1);
        QCOMPARE(h.editor.mode, int(WallEndPoint));
        QCOMPARE(h.editor.startXText(), QStringLiteral("100"));
        QCOMPARE(h.editor.startYText(), QStringLiteral("50"));
        QCOMPARE(h.editor.cancelWallCaption(), QStringLiteral("Cancel Wall"));
        // A pending wall is not an edit yet: nothing is dirty and LastAddType is untouched.
        QVERIFY(!h.state.isDirty && !h.state.isHoleDirty);
        QCOMPARE(h.state.LastAddType, -1);
        QCOMPARE(h.storedWalls(), 0); // the unfinished wall is never written

        // The second release sets the end and completes the wall.
        h.editor.mouseUp(300, 50);
        QCOMPARE(h.walls(), (QList<QList<int>> {{100, 50, 300, 50}}));
        QVERIFY(h.state.myBoards[0]->Complete);
        QCOMPARE(h.state.DrawState, 0);
        QCOMPARE(h.editor.mode, int(WallStartPoint));
        // The start fields go back to "-" and the button becomes "Delete Last Wall".
        QCOMPARE(h.editor.startXText(), QStringLiteral("-"));
        QCOMPARE(h.editor.cancelWallCaption(), QStringLiteral("Delete Last Wall"));
        QVERIFY(h.state.isDirty && h.state.isHoleDirty);
        QCOMPARE(h.state.LastAddType, 1);

        h.editor.mouseUp(120, 120);
        h.editor.mouseUp(120, 120); // a wall of no length is a wall
        QCOMPARE(h.walls().last(), (QList<int> {120, 120, 120, 120}));
    }

    // A cup release while a wall is pending is ignored, even in HoleMode.
    void cupWaitsForThePendingWall()
    {
        Bench h;
        h.editor.mouseUp(100, 50);
        h.editor.mode = HoleMode; // the mode moved without ending the wall
        h.editor.mouseUp(250, 250);
        // Still the new course's cup at x 10.
        QCOMPARE(h.state.myHole.StartX, 10);
        // Once the wall is cancelled, the cup moves.
        h.editor.cancelWall();
        h.editor.setMode(HoleMode);
        h.editor.mouseUp(250, 250);
        QCOMPARE(h.state.myHole.StartX, 250);
    }

    // Every command that replaces or adds walls, or leaves the walls for a
    // remove mode, ends a pending wall first; the wall dialog's Edit Last
    // Wall finishes it instead.
    void pendingWallEndsFirst_data()
    {
        // walls is the wall count after the command, starting from one finished wall and one
        // pending.
        QTest::addColumn<std::function<void(Bench &)>>("command");
        QTest::addColumn<int>("walls");
        QTest::newRow("hole read") << std::function<void(Bench &)>([](Bench &h) {
            // Rereading the hole drops the pending wall, which was never written back.
            h.state.ExtractHole();
            h.editor.setMode(WallStartPoint); // as the hole switch does
        }) << 1;
        QTest::newRow("second start click") << std::function<void(Bench &)>([](Bench &h) {
            h.editor.setMode(WallStartPoint); // as the wall form leaves it
            h.editor.mouseUp(400, 300);
            h.editor.mouseUp(450, 300);
        }) << 2;
        QTest::newRow("remove mode") << std::function<void(Bench &)>([](Bench &h) { h.editor.setMode(EraseWall); })
                                     << 1;
        // Square adds four walls to the one finished wall: 5.
        QTest::newRow("frame") << std::function<void(Bench &)>([](Bench &h) {
            h.editor.appendFrame(1);
            h.editor.framesDialogClosed(true);
        }) << 5;
        QTest::newRow("add wall") << std::function<void(Bench &)>([](Bench &h) {
            h.editor.addWall(Fields {"1", "2", "3", "4"});
        }) << 2;
        QTest::newRow("delete last wall") << std::function<void(Bench &)>([](Bench &h) { h.editor.deleteLastWall(); })
                                          << 1;
        // Edit Last Wall completes the pending wall, so both walls count.
        QTest::newRow("edit last wall") << std::function<void(Bench &)>([](Bench &h) {
            h.editor.editLastWall(Fields {"1", "2", "3", "4"});
        }) << 2;
        QTest::newRow("undo") << std::function<void(Bench &)>([](Bench &h) { h.editor.undo(); }) << 1;
        QTest::newRow("cancel wall") << std::function<void(Bench &)>([](Bench &h) { h.editor.cancelWall(); }) << 1;
        QTest::newRow("paste") << std::function<void(Bench &)>([](Bench &h) {
            h.editor.copyHole();
            h.editor.pasteHole();
        }) << 1;
        // Clearing leaves no walls at all.
        QTest::newRow("clear") << std::function<void(Bench &)>([](Bench &h) { h.editor.clearHole(); }) << 0;
    }
    void pendingWallEndsFirst()
    {
        QFETCH(std::function<void(Bench &)>, command);
        QFETCH(int, walls);
        Bench h;
        h.wallAndPendingWall();
        QCOMPARE(h.editor.cancelWallCaption(), QStringLiteral("Cancel Wall"));
        command(h);
        QCOMPARE(int(h.state.myBoards.size()), walls);
        // After any command no unfinished wall is left, drawing has ended and the wall controls
        // are back at rest.
        QCOMPARE(h.unfinishedWalls(), 0);
        QCOMPARE(h.state.DrawState, 0);
        QCOMPARE(h.editor.startXText(), QStringLiteral("-"));
        QCOMPARE(h.editor.startYText(), QStringLiteral("-"));
        QCOMPARE(h.editor.cancelWallCaption(), QStringLiteral("Delete Last Wall"));
        QVERIFY(h.editor.mode != WallEndPoint);
        // A write-back stores as many walls as the list holds, so no half-drawn wall was left
        // behind.
        QCOMPARE(h.storedWalls(), int(h.state.myBoards.size()));
        // The next end click never finishes a wall that is not being drawn.
        h.editor.mode = WallEndPoint;
        // Forced into WallEndPoint with DrawState 0, a release must add nothing.
        h.editor.mouseUp(480, 380);
        QCOMPARE(int(h.state.myBoards.size()), walls);
    }

    void editLastWallFinishesThePendingWall()
    {
        Bench h;
        h.wallAndPendingWall();
        // lastWall reports the pending wall as text: its start, and an end of 0 not yet set.
        QCOMPARE(h.editor.lastWall()->startX, QStringLiteral("200"));
        QCOMPARE(h.editor.lastWall()->endX, QStringLiteral("0"));
        QVERIFY(h.editor.editLastWall(Fields {"200", "200", "250", "390"}));
        QCOMPARE(h.walls().last(), (QList<int> {200, 200, 250, 390}));
        QVERIFY(h.state.myBoards.back()->Complete);
        // The completed wall becomes the latest addition.
        QCOMPARE(h.state.LastAddType, 1);
    }

    void cancelWallNeverFails()
    {
        Bench h;
        h.editor.mouseUp(100, 50);
        // Cancelling the only wall, still pending, empties the list yet records a wall as the
        // latest change and marks the course dirty.
        h.editor.cancelWall();
        QVERIFY(h.state.myBoards.empty());
        QCOMPARE(h.state.LastAddType, 1);
        QVERIFY(h.state.isDirty);
        h.editor.undo(); // nothing left to remove
        // Undo with nothing left only resets LastAddType to -1.
        QCOMPARE(h.state.LastAddType, -1);

        // A drawing state with nothing behind it is put right, not trusted.
        h.state.DrawState = 1;
        // A DrawState of 1 with no wall behind it is reset to 0.
        h.editor.cancelWall();
        QCOMPARE(h.state.DrawState, 0);
        h.state.DrawState = 1;
        h.editor.mode = WallEndPoint;
        // An end release in that state adds nothing and resets DrawState.
        h.editor.mouseUp(300, 300);
        QVERIFY(h.state.myBoards.empty());
        QCOMPARE(h.state.DrawState, 0);
    }

    // ---- Choosing and deleting -----------------------------------------------------------

    void deleteKeepsRowsWithTheirObjects()
    {
        // Three vertical walls at x 10, 110 and 210.
        Bench h;
        for (int i = 0; i < 3; ++i) {
            h.editor.mouseUp(10 + 100 * i, 100);
            h.editor.mouseUp(10 + 100 * i, 300);
        }
        h.editor.deleteType = 1;
        // deleteType 1 picks walls: EraseWall mode, one row per wall, the first row chosen, list
        // and button enabled.
        h.editor.deleteTypeChanged();
        QCOMPARE(h.editor.mode, int(EraseWall));
        QCOMPARE(h.editor.deleteRows, QStringList({"Wall 0", "Wall 1", "Wall 2"}));
        QCOMPARE(h.editor.deleteIndex, 0);
        QVERIFY(h.editor.deleteListEnabled && h.editor.deleteButtonEnabled);

        h.editor.deleteIndex = 1;
        // Removing row 1 takes the middle wall; the other rows keep their labels with their walls
        // instead of being renumbered.
        h.editor.deleteChosen();
        QCOMPARE(h.editor.deleteRows, QStringList({"Wall 0", "Wall 2"}));
        QCOMPARE(h.walls(), (QList<QList<int>> {{10, 100, 10, 300}, {210, 100, 210, 300}}));
        // A removal leaves nothing for Undo.
        QCOMPARE(h.state.LastAddType, -1);
        h.editor.deleteChosen(); // the row now chosen is "Wall 2"
        QCOMPARE(h.walls(), (QList<QList<int>> {{10, 100, 10, 300}}));

        // A placing tool puts the group back to rest.
        h.editor.setCategory(Hard);
        // deleteType goes back to 0 and the list and button are disabled.
        QCOMPARE(h.editor.deleteType, 0);
        QVERIFY(!h.editor.deleteListEnabled && !h.editor.deleteButtonEnabled);
        h.editor.deleteType = 1;
        h.editor.deleteTypeChanged();
        // Choosing walls again rebuilds the rows, numbered from 0.
        QCOMPARE(h.editor.deleteRows, QStringList({"Wall 0"}));
    }

    void deleteGuards()
    {
        Bench h;
        h.editor.deleteType = 2; // no hard hazards
        h.editor.deleteTypeChanged();
        QVERIFY(h.editor.deleteRows.isEmpty());
        // The button stays enabled even with no rows; pressing it does nothing.
        QVERIFY(h.editor.deleteButtonEnabled);
        h.editor.deleteChosen();
        QVERIFY(!h.state.isDirty);

        h.editor.setCategory(Hard);
        h.editor.mouseUp(50, 50);
        h.editor.deleteType = 2;
        h.editor.deleteTypeChanged();
        h.editor.deleteIndex = 5; // a row past the end
        // Indexes past the end or below 0 remove nothing.
        h.editor.deleteChosen();
        h.editor.deleteIndex = -1;
        h.editor.deleteChosen();
        QCOMPARE(h.state.myRocks.size(), size_t(1));

        // Row 0 with a category chosen keeps the remove mode.
        h.editor.deleteType = 0;
        h.editor.deleteTypeChanged();
        QCOMPARE(h.editor.mode, int(RemoveRock));
        QVERIFY(!h.editor.deleteListEnabled && !h.editor.deleteButtonEnabled);
        // ... without one, it sets "Wall Start Point".
        h.editor.category = -1;
        h.editor.deleteTypeChanged();
        QCOMPARE(h.editor.mode, int(WallStartPoint));
    }

    // After commands that remove objects while a remove mode is active, the
    // list has a row per object again and no row without one.
    void listFollowsOtherRemovals_data()
    {
        // family, the command, and the rows and objects expected after it, starting from three
        // objects with the last row chosen.
        QTest::addColumn<int>("family");
        QTest::addColumn<std::function<void(Bench &)>>("command");
        QTest::addColumn<int>("rows");
        QTest::newRow("delete last object") << 2 << std::function<void(Bench &)>([](Bench &h) {
            h.editor.deleteLastObject(2);
        }) << 2;
        // With finished walls and none pending, cancelWall acts as Delete Last Wall.
        QTest::newRow("delete last wall") << 1 << std::function<void(Bench &)>([](Bench &h) { h.editor.cancelWall(); })
                                          << 2;
        QTest::newRow("undo") << 2 << std::function<void(Bench &)>([](Bench &h) {
            // Marks hard hazards as the latest addition so that Undo takes the last one.
            h.state.LastAddType = 2;
            h.editor.undo();
        }) << 2;
        // Diamond adds four walls to the three: 7 rows.
        QTest::newRow("frame") << 1 << std::function<void(Bench &)>([](Bench &h) {
            h.editor.appendFrame(6);
            h.editor.framesDialogClosed(true);
        }) << 7;
        QTest::newRow("wall form") << 1 << std::function<void(Bench &)>([](Bench &h) {
            h.editor.deleteLastWall();
        }) << 2;
    }
    void listFollowsOtherRemovals()
    {
        QFETCH(int, family);
        QFETCH(std::function<void(Bench &)>, command);
        QFETCH(int, rows);
        Bench h;
        for (int i = 0; i < 3; ++i) {
            // Objects are pushed by hand; walls are marked Complete so that none counts as
            // pending.
            auto b = std::make_shared<cboard>();
            b->StartX = b->StartY = 20 + i;
            b->EndX = 300;
            b->Complete = family == 1;
            ::family(h.state, family)->push_back(b);
        }
        h.editor.deleteType = family;
        h.editor.deleteTypeChanged();
        h.editor.deleteIndex = 2;
        command(h);
        QCOMPARE(int(h.editor.deleteRows.size()), rows);
        QCOMPARE(int(::family(h.state, family)->size()), rows);
        // The chosen row is kept inside the rebuilt list.
        QVERIFY(h.editor.deleteIndex < rows);
        // One more removal takes exactly one object, so rows and objects still pair up.
        h.editor.deleteChosen();
        QCOMPARE(int(::family(h.state, family)->size()), rows - 1);
    }

    // ---- Undo and the delete-last buttons ----------------------------------------------------

    void undoTakesTheLatestAdditionOnce()
    {
        Bench h;
        h.editor.setCategory(Hills);
        h.editor.mouseUp(50, 50);
        h.editor.mouseUp(150, 50);
        // Flags cleared to show that Undo sets them again.
        h.state.isDirty = h.state.isHoleDirty = false;
        // Undo takes the latest hill, at x 150, and only once: canUndo turns false and a second
        // undo removes nothing.
        h.editor.undo();
        QCOMPARE(h.state.myHills.size(), size_t(1));
        QCOMPARE(h.state.myHills[0]->StartX, 50);
        QVERIFY(h.state.isDirty && h.state.isHoleDirty);
        QVERIFY(!h.editor.canUndo());
        h.editor.undo();
        QCOMPARE(h.state.myHills.size(), size_t(1));
    }

    void undoAfterCancelTakesTheWallBefore()
    {
        Bench h;
        // cancelWall drops the pending wall, but LastAddType stays 1 from the finished wall, so
        // the undo below removes that one.
        h.wallAndPendingWall();
        h.editor.cancelWall();
        QCOMPARE(h.editor.mode, int(WallStartPoint));
        QCOMPARE(h.state.LastAddType, 1);
        h.editor.undo();
        QVERIFY(h.state.myBoards.empty());
    }

    void deleteLastButtonsTakeTheirOwnList()
    {
        Bench h;
        // Two objects in each family from 2 to 6.
        for (int f = 2; f <= 6; ++f)
            for (int i = 0; i < 2; ++i)
                ::family(h.state, f)->push_back(std::make_shared<cboard>());
        // The remove mode on hills does not limit which list each button takes from.
        h.editor.setMode(RemoveHill);
        for (int f = 2; f <= 6; ++f) {
            h.state.LastAddType = f;
            // Each delete-last button removes the last object of its own family and clears
            // LastAddType.
            h.editor.deleteLastObject(f);
            QCOMPARE(::family(h.state, f)->size(), size_t(1));
            QCOMPARE(h.state.LastAddType, -1);
        }
        h.state.isDirty = false;
        h.editor.deleteLastObject(2);
        h.editor.deleteLastObject(2); // empty now: nothing
        QVERIFY(h.state.myRocks.empty());
        // cancelWall with no walls removes nothing and skips the redraw.
        const int redraws = h.editor.redraws;
        h.editor.cancelWall(); // "Delete Last Wall" with no walls
        QCOMPARE(h.editor.redraws, redraws);
    }

    // ---- Built-in frames ---------------------------------------------------------------------

    void frames_data()
    {
        // Each frame's walls, all within x 0 to 492 and y 0 to 392; captions are compared exactly,
        // trailing blank included.
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<QList<int>>>("walls");
        QTest::newRow("Square") << 1 << "Square"
                                << QList<QList<int>> {{0, 0, 492, 0}, {492, 0, 492, 392}, {492, 392, 0, 392},
                                                      {0, 392, 0, 0}};
        QTest::newRow("L") << 2 << "L"
                           << QList<QList<int>> {{0, 0, 0, 392},     {0, 392, 492, 392},   {492, 392, 492, 225},
                                                 {492, 225, 200, 225}, {200, 225, 200, 0}, {200, 0, 0, 0}};
        QTest::newRow("Flipped U") << 3 << "Flipped U"
                                   << QList<QList<int>> {{0, 392, 0, 100},     {0, 100, 100, 0},
                                                         {100, 0, 392, 0},     {392, 0, 492, 100},
                                                         {492, 100, 492, 392}, {492, 392, 0, 392},
                                                         {246, 392, 246, 200}};
        QTest::newRow("Vert Rect") << 4 << "Vert Rect"
                                   << QList<QList<int>> {{150, 0, 350, 0}, {350, 0, 350, 392}, {350, 392, 150, 392},
                                                         {150, 392, 150, 0}};
        QTest::newRow("Horz Rect ") << 5 << "Horz Rect "
                                    << QList<QList<int>> {{0, 100, 492, 100}, {492, 100, 492, 300},
                                                          {492, 300, 0, 300}, {0, 300, 0, 100}};
        QTest::newRow("Diamond") << 6 << "Diamond"
                                 << QList<QList<int>> {{250, 0, 50, 200}, {50, 200, 250, 392}, {250, 392, 450, 200},
                                                       {450, 200, 250, 0}};
    }
    void frames()
    {
        QFETCH(int, frame);
        QFETCH(QString, caption);
        QFETCH(QList<QList<int>>, walls);
        // The caption comes from BuiltInFrames as Latin-1 text.
        QCOMPARE(QString::fromLatin1(BuiltInFrames::frame(frame)->caption), caption);
        Bench h;
        // A wall made first, so the frame has to be appended after it.
        h.editor.mouseUp(30, 30);
        h.editor.mouseUp(60, 60);
        // The frame is chosen, then the dialog is closed with true to apply it.
        h.editor.appendFrame(frame);
        h.editor.framesDialogClosed(true);
        QCOMPARE(h.walls().mid(1), walls);
        QCOMPARE(h.walls().first(), (QList<int> {30, 30, 60, 60}));
        QCOMPARE(h.unfinishedWalls(), 0);
        h.editor.undo(); // the frame's last wall only
        // Undo removes one wall, the frame's last.
        QCOMPARE(h.walls().mid(1), walls.mid(0, walls.size() - 1));
    }

    void framesCancelledChangeNothing()
    {
        Bench h;
        h.wallAndPendingWall();
        h.state.isDirty = h.state.isHoleDirty = false;
        h.state.LastAddType = 3;
        const int redraws = h.editor.redraws;
        // Closing the frames dialog with false leaves the pending wall, the flags, LastAddType and
        // the redraw count as they were.
        h.editor.framesDialogClosed(false);
        QCOMPARE(h.walls().size(), 2); // the wall being drawn goes on
        QCOMPARE(h.unfinishedWalls(), 1);
        QVERIFY(!h.state.isDirty && !h.state.isHoleDirty);
        QCOMPARE(h.state.LastAddType, 3);
        QCOMPARE(h.editor.redraws, redraws);
        // Only numbers 1 to 6 name a frame.
        QVERIFY(!BuiltInFrames::frame(0) && !BuiltInFrames::frame(7));
    }

    // ---- Wall form -------------------------------------------------------------------------------

    void wallFormInput_data()
    {
        // refusal is the single message expected, empty when the fields are accepted, in which
        // case wall is the wall stored.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QList<int>>("wall");
        // Unlike the mouse, the form takes the edges: x 0 to 500 and y 0 to 400.
        QTest::newRow("the field's corners") << QStringList {"0", "400", "500", "0"} << QString()
                                             << QList<int> {0, 400, 500, 0};
        QTest::newRow("start equals end") << QStringList {"40", "40", "40", "40"} << QString()
                                          << QList<int> {40, 40, 40, 40};
        // Blanks around a number, a plus sign and an exponent are accepted; fractions are rounded,
        // so 99.6 becomes 100.
        QTest::newRow("blanks, sign, fraction, exponent") << QStringList {" 12 ", "+7", "99.6", "1e2"} << QString()
                                                          << QList<int> {12, 7, 100, 100};
        // Just past either end, 500.5 or -0.5, is refused.
        QTest::newRow("start x 500.5") << QStringList {"500.5", "1", "1", "1"} << "Invalid Start X" << QList<int>();
        QTest::newRow("start x -0.5") << QStringList {"-0.5", "1", "1", "1"} << "Invalid Start X" << QList<int>();
        // Start Y and End X are both bad, but only the first in the order Start X, Start Y, End X,
        // End Y is reported.
        QTest::newRow("only the first refusal") << QStringList {"10", "401", "-3", "1"} << "Invalid Start Y"
                                                << QList<int>();
        QTest::newRow("blank") << QStringList {"10", "10", "", "1"} << "Invalid End X" << QList<int>();
        QTest::newRow("words") << QStringList {"10", "10", "10", "ten"} << "Invalid End Y" << QList<int>();
        QTest::newRow("trailing text") << QStringList {"10px", "10", "10", "1"} << "Invalid Start X" << QList<int>();
        // nan, inf and the overflowing 1e400 are refused like words.
        QTest::newRow("not a number") << QStringList {"nan", "10", "10", "1"} << "Invalid Start X" << QList<int>();
        QTest::newRow("infinity") << QStringList {"10", "inf", "10", "1"} << "Invalid Start Y" << QList<int>();
        QTest::newRow("huge") << QStringList {"10", "10", "1e400", "1"} << "Invalid End X" << QList<int>();
    }
    void wallFormInput()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, refusal);
        QFETCH(QList<int>, wall);
        const Fields f {fields[0], fields[1], fields[2], fields[3]};
        // Each row runs through both Add Wall and Edit Last Wall, each on a fresh bench holding
        // the wall (20,20)-(30,30).
        for (bool edit : {false, true}) {
            Bench h;
            h.editor.mouseUp(20, 20);
            h.editor.mouseUp(30, 30);
            h.state.isDirty = false;
            h.state.LastAddType = -1;
            const bool accepted = edit ? h.editor.editLastWall(f) : h.editor.addWall(f);
            QCOMPARE(accepted, refusal.isEmpty());
            if (accepted) {
                QCOMPARE(h.walls().last(), wall);
                // Edit replaces that wall; Add puts a second wall after it.
                QCOMPARE(h.walls().size(), edit ? 1 : 2);
                QCOMPARE(h.state.LastAddType, 1);
                QVERIFY(h.state.isDirty);
                QVERIFY(h.dialogs.requests.empty());
            } else {
                // A refusal shows one message with icon 0 and leaves the walls, the dirty flag and
                // LastAddType as they were.
                QCOMPARE(h.dialogs.messages(), QStringList {refusal});
                QCOMPARE(h.dialogs.requests[0].icon, 0);
                QCOMPARE(h.walls(), (QList<QList<int>> {{20, 20, 30, 30}}));
                QVERIFY(!h.state.isDirty);
                QCOMPARE(h.state.LastAddType, -1);
            }
        }
    }

    void wallFormOnNoWalls()
    {
        Bench h;
        // With no walls, lastWall gives nothing and both wall buttons report false.
        QVERIFY(!h.editor.lastWall());
        QVERIFY(!h.editor.deleteLastWall());
        QVERIFY(!h.editor.editLastWall(Fields {"1", "1", "1", "1"}));
        // Even blank fields raise no message: the missing wall is found before the fields are
        // checked.
        QVERIFY(!h.editor.editLastWall(Fields {"", "", "", ""}));
        QVERIFY(h.dialogs.requests.empty());
        QVERIFY(!h.state.isDirty);

        h.editor.addWall(Fields {"5", "6", "7", "8"});
        // lastWall gives the stored wall's coordinates back as text.
        QCOMPARE(h.editor.lastWall()->endY, QStringLiteral("8"));
        QVERIFY(h.editor.deleteLastWall());
        QVERIFY(h.state.myBoards.empty());
        // Deleting the last wall leaves nothing for Undo.
        QCOMPARE(h.state.LastAddType, -1);
    }
};

// QTEST_MAIN supplies main and runs each private slot; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestDesignEditor)
#include "tst_design_editor.moc"
