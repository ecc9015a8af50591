// Copy, paste and clear of hole data on an 18-hole course: the copied hole
// is the 19th child of Holes, at most one is held, edits are written back
// before a copy, and a hole that clearing cannot finish is left untouched.
#include "../../course/CourseTestKit.h"

#include "course/CourseDocument.h"
#include "designer/rules/DesignState.h"
#include "designer/rules/DesignEditor.h"
#include "designer/rules/ToolTable.h"
#include "platform/Dialogs.h"

#include <QtTest>

using namespace CourseDocument;
using namespace DesignerTools;

namespace {

// Inherits DesignEditor's constructors and brings setCategory into this struct's public interface,
// so a test can pick a tool as a tool button would.
struct Editor : DesignEditor
{
    using DesignEditor::DesignEditor;
    using DesignEditor::setCategory;
};

// Holds one course document with its editing state and editor; editor is declared after state
// because members are built in declaration order and the editor is constructed from state.
struct Course
{
    // Tests read its requests to see which dialogs were asked for, and queue answers in it to
    // choose a button.
    RecordingDialogs dialogs;
    DesignState state;
    Editor editor {state};

    // Copies the document into the state and then reads hole holeRow, so every test starts on a
    // hole already read; row 0 is hole 1.
    explicit Course(const QDomDocument &doc, int holeRow = 0)
    {
        state.XMLCourseDoc = doc;
        show(holeRow);
    }
    // The hole switch as far as the document goes.
    void show(int row)
    {
        // Rows are zero-based: show(6) opens hole 7.
        state.pmHoleNumberIndex = row;
        state.ExtractHole();
        // -1 leaves nothing for Undo to take, so an edit made before the switch cannot be undone
        // on the new hole.
        state.LastAddType = -1;
        // Back on the walls, which leaves the editor in WallStartPoint mode, as the paste test
        // checks.
        editor.setCategory(Walls);
    }
    // 18 on the fixture course, 19 while a copied hole is held as the last child.
    int holes() const { return childCount(holesElement(state.XMLCourseDoc)); }
    // Reads the hole at index in the version 2 layout; index 18 reaches a held copy.
    HoleContent content(int index) const { return readHole(child(holesElement(state.XMLCourseDoc), index), HoleLayout::Version2); }
    // The whole document as bytes, so one compare shows that no part of it changed.
    QByteArray text() const { return serialize(state.XMLCourseDoc); }
};

QDomDocument lantern() { return CourseTestKit::fixtureCourse(QStringLiteral("lantern-hollow-v2.vmg")); }

} // namespace

class TestHoleClipboard : public QObject
{
    Q_OBJECT

private slots:
    // Copies hole 3 (row 2) and pastes it over hole 7 (row 6) after an edit there.
    void copyThenPasteOnAnotherHole()
    {
        Course c(lantern(), 2);
        const HoleContent hole3 = c.content(2);
        // Without some content the equality checks below would hold for any two empty holes.
        QVERIFY(!hole3.walls.empty() || !hole3.sands.empty() || !hole3.clipart.empty());
        c.editor.copyHole();
        QCOMPARE(c.holes(), 19);
        QVERIFY(c.editor.holdsClipboard());
        QVERIFY(!c.state.isDirty); // a copy alone changes nothing

        c.show(6);
        c.editor.setCategory(Hard);
        c.editor.mouseUp(50, 50); // an edit of hole 7 that the paste replaces
        // 2 marks a hard hazard as the latest addition.
        QCOMPARE(c.state.LastAddType, 2);
        c.editor.pasteHole();
        // Pasting takes the copy out again, so the course is back to 18 holes.
        QCOMPARE(c.holes(), 18);
        QVERIFY(!c.editor.holdsClipboard());
        QCOMPARE(c.content(6), hole3);
        // The source hole is left as it was.
        QCOMPARE(c.content(2), hole3);
        QVERIFY(c.state.isDirty);
        // The pasted hole is already in the document and read back, so no write-back of the edit
        // lists is pending.
        QVERIFY(!c.state.isHoleDirty);
        // The wall list was refilled from the pasted hole.
        QCOMPARE(c.state.myBoards.size(), hole3.walls.size());
        // The editor is left as a hole switch leaves it: Undo cannot reach
        // into the pasted hole.
        QCOMPARE(c.state.LastAddType, -1);
        QCOMPARE(c.editor.category, int(Walls));
        QCOMPARE(c.editor.mode, int(WallStartPoint));
        QVERIFY(c.dialogs.requests.empty());
    }

    void copyClearPasteRestores()
    {
        Course c(lantern(), 2);
        const HoleContent before = c.content(2);
        c.editor.copyHole();
        c.editor.clearHole();
        // Clearing must have changed the hole, or the final compare would prove nothing.
        QVERIFY(c.content(2) != before);
        c.editor.pasteHole();
        QCOMPARE(c.content(2), before);
    }

    void atMostOneCopyAndNoneSaved()
    {
        // Gives the save a directory of its own; home.path maps the save name to the written file.
        CourseTestKit::CoursesHome home;
        Course c(lantern(), 0);
        c.editor.copyHole();
        c.show(1);
        // A second copy replaces the first instead of adding a 20th child.
        c.editor.copyHole();
        QCOMPARE(c.holes(), 19);
        QCOMPARE(readHole(lastChild(holesElement(c.state.XMLCourseDoc)), HoleLayout::Version2), c.content(1));
        // mSave reports success, and the file read back shows that the held copy was not written.
        QVERIFY(c.state.mSave());
        QDomDocument saved;
        QVERIFY(parseFile(home.path(c.state.SaveName), saved));
        QCOMPARE(childCount(holesElement(saved)), 18);
        QVERIFY(!c.editor.holdsClipboard());
    }

    // Places clipart 9 at (200, 120) and copies before any hole switch has written it back.
    void copyTakesEditsNotYetWrittenBack()
    {
        Course c(lantern(), 3);
        c.editor.setCategory(Art);
        c.editor.clipartindex = 9;
        c.editor.mouseUp(200, 120);
        QVERIFY(c.state.isHoleDirty);
        c.editor.copyHole();
        const HoleContent copied = readHole(lastChild(holesElement(c.state.XMLCourseDoc)), HoleLayout::Version2);
        // The copy ends with the new clipart, so copyHole wrote the pending edits back first.
        QCOMPARE(copied.clipart.back(), (Item {9, {200, 120}}));
    }

    void nothingWithoutClipboardOrHole()
    {
        Course c(lantern(), 4);
        const QByteArray before = c.text();
        c.editor.pasteHole(); // also when its shortcut fires with nothing held
        QCOMPARE(c.text(), before);
        QVERIFY(!c.state.isDirty);

        // With row -1, copy and clear leave the document byte for byte and ask nothing.
        c.state.pmHoleNumberIndex = -1;
        c.editor.copyHole();
        c.editor.clearHole();
        QCOMPARE(c.text(), before);
        QVERIFY(c.dialogs.requests.empty());
    }

    // Runs clear on a version 2 course and on a version 1 course, whose holes have fewer children.
    void clear_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("version1");
        QTest::newRow("version 2") << "lantern-hollow-v2.vmg" << false;
        QTest::newRow("version 1") << "old-meadow-v1.vmg" << true;
    }
    void clear()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, version1);
        Course c(CourseTestKit::fixtureCourse(fixture), 0);
        // Version 2 only: a soft hazard is placed and left unwritten, so the clear has a pending
        // edit to deal with.
        if (!version1) {
            c.editor.setCategory(Soft);
            c.editor.mouseUp(300, 200); // written back first, then cleared
            QCOMPARE(c.state.LastAddType, 3);
        }
        // Kept to show that a cancelled clear leaves Undo where it was.
        const int lastAdd = c.state.LastAddType;
        // The hole's text, which clearing must keep.
        const QString text = holeText(hole(c.state.XMLCourseDoc, 0));

        // The first confirmation is answered with Cancel; the second clear below has no answer
        // queued and goes ahead.
        c.dialogs.answers = {DialogButton::Cancel};
        const QByteArray before = c.text();
        c.editor.clearHole();
        QCOMPARE(c.text(), before);
        QCOMPARE(c.state.LastAddType, lastAdd);

        c.editor.clearHole();
        // Both clears asked; requests[1] is the confirmation of the clear that went ahead.
        QCOMPARE(c.dialogs.requests.size(), size_t(2));
        const DialogRequest &q = c.dialogs.requests[1];
        QCOMPARE(q.message, QStringLiteral("You are about to clear this hole's data. This cannot be undone."));
        QCOMPARE(q.actionCaption, QStringLiteral("Clear Hole Data"));
        QCOMPARE(q.cancelCaption, QStringLiteral("Keep Hole Data"));
        QVERIFY(q.alternateCaption.isEmpty());

        const QDomElement h = hole(c.state.XMLCourseDoc, 0);
        QCOMPARE(value(child(h, 0)), QStringLiteral("3"));
        // Children 1 and 2 are set to the positions that myHole and myTeeBox take, as checked
        // below.
        QCOMPARE(value(child(h, 1)), QStringLiteral("10,10"));
        QCOMPARE(value(child(h, 2)), QStringLiteral("400,300"));
        // Children 3 to 8 are emptied; the childCount bound stops at 5 on a version 1 hole, which
        // has 6 children.
        for (int i = 3; i < childCount(h) && i <= 8; ++i)
            QCOMPARE(childCount(child(h, i)), 0);
        // Clearing adds no missing children: a version 1 hole keeps 6, a version 2 hole keeps 10.
        QCOMPARE(childCount(h), version1 ? 6 : 10); // nothing created
        QCOMPARE(holeText(h), text);
        QVERIFY(c.state.myBoards.empty() && c.state.mySand.empty() && c.state.myRocks.empty());
        QCOMPARE(c.state.myHole.StartX, 10);
        QCOMPARE(c.state.myTeeBox.StartY, 300);
        QVERIFY(c.state.isHoleDirty && c.state.isDirty);
        // Undo cannot reach past a clear.
        QCOMPARE(c.state.LastAddType, -1);
        // Still two requests, so no error message followed.
        QCOMPARE(c.dialogs.requests.size(), size_t(2)); // no error

        // The next write-back stores the cleared hole, in the current layout.
        c.show(1);
        // Switching away writes the cleared hole back and switching back reads it again; the hole
        // then has 10 children even on a version 1 course.
        c.show(0);
        QVERIFY(c.state.myBoards.empty());
        QCOMPARE(childCount(hole(c.state.XMLCourseDoc, 0)), 10);
    }

    // Two holes that clear cannot finish: one row passes an empty third argument, the other leaves
    // out the Sands container.
    void clearLeavesAHoleItCannotFinish_data()
    {
        QTest::addColumn<QString>("hole");
        QTest::newRow("tee without text") << CourseTestKit::hole("4", "50,50", "",
                                                                 "<Boards><Board><Start>1,1</Start><End>9,9</End></Board></Boards><Rocks/><Sands/>");
        QTest::newRow("no sand container") << CourseTestKit::hole("4", "50,50", "300,300",
                                                                  "<Boards><Board><Start>1,1</Start><End>9,9</End></Board></Boards><Rocks/>");
    }
    void clearLeavesAHoleItCannotFinish()
    {
        QFETCH(QString, hole);
        // An empty version 2 hole comes first so that opening on row 0 succeeds; the broken hole
        // is row 1.
        Course c(CourseTestKit::parsed(CourseTestKit::course({CourseTestKit::emptyHoleV2(), hole})), 0);
        c.state.pmHoleNumberIndex = 1; // the reader refuses it; clear is asked all the same
        const QByteArray before = c.text();
        c.editor.clearHole();
        QCOMPARE(c.text(), before);
        // The failure is shown as "Error in Clear Hole" with icon 1, and nothing is marked dirty.
        QCOMPARE(c.dialogs.messages().last(), QStringLiteral("Error in Clear Hole"));
        QCOMPARE(c.dialogs.requests.back().icon, 1);
        QVERIFY(!c.state.isDirty);
    }
};

// QTEST_MAIN supplies main and runs each private slot; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestHoleClipboard)
#include "tst_hole_clipboard.moc"
