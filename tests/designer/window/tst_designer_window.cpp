// The designer window: layout, the tool table through real clicks, the
// categories, Shift stepping, the field filters, hole switching, menus and
// leaving.
#include "ui/Menus.h"
#include "app/Module1.h"
#include "ui/WindowRegistry.h"
#include "WindowCatalog.h"
#include "assets/Assets.h"
#include "course/CourseDocument.h"
#include "designer/window/DesignerCanvasSlot.h"
#include "designer/window/DesignerTextField.h"
#include "designer/window/WindowPlacement.h"
#include "designer/window/frmDesign.h"
#include "platform/Dialogs.h"
#include "platform/Services.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

using namespace DesignerTools;

namespace {

// Canvas code that only counts what reaches it.
struct CountingHooks : DesignerCanvasHooks
{
    using DesignerCanvasHooks::DesignerCanvasHooks;
    // Shared by every CountingHooks the canvas factory builds, because the test never holds those
    // objects itself; init empties it before each test.
    static inline QStringList calls;
    // Each override only records which Edit menu action reached the canvas, so a test can tell
    // whether a key went to a field or to the menu.
    bool _mnuCopy_Action() override { calls << QStringLiteral("copy"); return false; }
    bool _mnuPaste_Action() override { calls << QStringLiteral("paste"); return false; }
    bool _mnuUndo_Action() override { calls << QStringLiteral("undo"); return false; }
};

// Collects the indices of the checked tool buttons in ascending order; the list is empty when no
// tool is down, and a correct window gives at most one entry.
QList<int> downTools(const frmDesign &w)
{
    QList<int> down;
    for (int i = 0; i < ToolCount; ++i)
        if (w.bbTool[size_t(i)]->isChecked())
            down << i;
    return down;
}

// Packs the five variant indices in a fixed order (rock, sand, hill, misc, clipart); variantSlot
// and setVariant rely on this same order.
QList<int> variants(const frmDesign &w)
{
    return {w.RockIndex, w.sandindex, w.HillIndex, w.MiscIndex, w.clipartindex};
}

// Maps a family to its position in the variants() list, for example Soft to 1; None gives -1,
// which callers use to skip the variant check.
int variantSlot(Family f)
{
    switch (f) {
    case Family::Hard: return 0;
    case Family::Soft: return 1;
    case Family::Hills: return 2;
    case Family::Anima: return 3;
    case Family::Art: return 4;
    case Family::None: break;
    }
    return -1;
}

// Writes one family's variant straight into the window; None changes nothing.
void setVariant(frmDesign &w, Family f, int v)
{
    switch (f) {
    case Family::Hard: w.RockIndex = v; break;
    case Family::Soft: w.sandindex = v; break;
    case Family::Hills: w.HillIndex = v; break;
    case Family::Anima: w.MiscIndex = v; break;
    case Family::Art: w.clipartindex = v; break;
    case Family::None: break;
    }
}

// Runs the pending deleteLater deletions now, so that a window closed by an action is really
// destroyed before frmDesign::existing() is checked.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Leaves hole `row` only its par, cup and tee: it can no longer be read.
void breakHole(QDomDocument &doc, int row)
{
    // Strips children from the end until three remain; a hole that already has three or fewer is
    // left as it is.
    QDomElement hole = CourseDocument::hole(doc, row);
    while (CourseDocument::childCount(hole) > 3)
        hole.removeChild(hole.lastChild());
}

} // namespace

// Each test gets fresh temporary folders, a recording dialog service and a fake keyboard from
// init; cleanup destroys the window and then these fakes.
class TestDesignerWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolders> m_folders;
    // Records every message shown and hands out the queued answers in order; leaving pushes the
    // answer for the save question here.
    std::unique_ptr<RecordingDialogs> m_dialogs;
    // Its shiftDown flag is what Timer1_Action sees as the Shift key, so tests drive Shift by
    // setting it and calling the timer by hand.
    std::unique_ptr<FakeKeyboard> m_keyboard;
    // Names of the windows the designer asked to open, filled by the recorders installed in
    // initTestCase.
    QStringList m_shown;

    // Puts the window in the state the course manager leaves it in: a new course with hole 1 read,
    // which enables the groups and selects wall drawing.
    frmDesign *openNewCourse()
    {
        frmDesign *w = frmDesign::Show();
        showActive(*w); // the canvases take presses only then
        w->BuildNewXMLCourse();
        w->SaveName.clear();
        w->SelectHole(0);
        return w;
    }

    // Shift is polled, not delivered as a key event: the first tick that sees it down steps once,
    // the second tick while it is still held must step nothing, and the tick that sees it up
    // re-arms the latch for the next press.
    void pressShift(frmDesign &w)
    {
        m_keyboard->shiftDown = true;
        w.Timer1_Action();
        w.Timer1_Action(); // held: no second step
        m_keyboard->shiftDown = false;
        w.Timer1_Action();
    }

    // A real mouse click, so the button's own toggle and press handling run rather than a direct
    // call.
    void clickCategory(frmDesign &w, int c) { QTest::mouseClick(w.BevelButton1[size_t(c)], Qt::LeftButton); }

    // A tool on a hidden page cannot be clicked by a user; if this check fails it is recorded, but
    // it returns only from this helper and the calling test goes on.
    void clickTool(frmDesign &w, int t)
    {
        QToolButton *b = w.bbTool[size_t(t)];
        QVERIFY2(b->isVisible(), qPrintable(QStringLiteral("tool %1 not on the page shown").arg(t)));
        QTest::mouseClick(b, Qt::LeftButton);
    }


private slots:
    // Registers the real windows first and then adds recorders for four names. For these, showing
    // the window only appends its name to m_shown, so no hub, manager, help or about window really
    // opens.
    void initTestCase()
    {
        WindowCatalog::registerAll();
        for (const char *name : {"frmQuillmere", "frmManageCourses", "frmDesignHelp", "frmAbout"}) {
            const QString n = QString::fromLatin1(name);
            WindowRegistry::add(n, [this, n] { m_shown << n; });
        }
    }

    // The Courses folder under the temporary documents folder is where a save writes its .vmg
    // file; leaving counts the files there.
    void init()
    {
        m_folders = std::make_unique<TempFolders>();
        QDir().mkpath(m_folders->folders.documents + QStringLiteral("/Quillmere Rira-Vira/Courses"));
        m_dialogs = std::make_unique<RecordingDialogs>();
        m_keyboard = std::make_unique<FakeKeyboard>();
        m_shown.clear();
        CountingHooks::calls.clear();
        // A static flag that would otherwise carry over from one test to the next.
        Module1::openedGameForm = false;
        setDesignerCanvasFactory(nullptr); // the window alone, with the plain canvas hooks
    }

    // Deleting a null existing() does nothing, so this also holds when a test already destroyed
    // the window; the fakes are released in the reverse order of their creation.
    void cleanup()
    {
        delete frmDesign::existing();
        flushDeletes();
        setDesignerCanvasFactory(nullptr);
        m_keyboard.reset();
        m_dialogs.reset();
        m_folders.reset();
    }

    // Checks the window before any course is built: no hole selected, no mode, default variants,
    // groups and delete button disabled, and the first category down with no tool down.
    void opening()
    {
        frmDesign *w = frmDesign::Show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmere Rira-Vira Contruction Set"));
        QCOMPARE(w->content->size(), QSize(1000, 467));
        QCOMPARE(w->pmHoleNumber->count(), 18);
        QCOMPARE(w->pmHoleNumber->itemText(17), QStringLiteral("Hole #18"));
        QCOMPARE(w->pmHoleNumber->currentIndex(), -1);
        QCOMPARE(w->MainAction(), -1);
        // The defaults in variant order: rock 1, sand 2, hill 1, misc 1, clipart 1.
        QCOMPARE(variants(*w), (QList<int> {1, 2, 1, 1, 1}));
        QCOMPARE(w->LastAddType, -1);
        QVERIFY(!w->GroupBox2->isEnabled());
        QVERIFY(!w->GroupBox4->isEnabled());
        QVERIFY(!w->PushButton1->isEnabled());
        QVERIFY(w->pmAddObjectType->isHidden());
        QVERIFY(w->pmMainAction->isHidden());
        QCOMPARE(w->lblAddType->text(), QStringLiteral("Select Object Type"));
        // The window has no close button; leaving goes through the menus.
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(w->BevelButton1[0]->isChecked());
        QVERIFY(downTools(*w).isEmpty());

        // What the course manager's "Add" does next: hole 1 is read.
        w->BuildNewXMLCourse();
        // Reading hole 1 of a new course gives par 3 and the name "New Course", selects the wall
        // mode and category, and puts tool 2 down without marking anything changed.
        w->SelectHole(0);
        QVERIFY(w->GroupBox2->isEnabled());
        QVERIFY(w->GroupBox4->isEnabled());
        QCOMPARE(w->EditField1->text(), QStringLiteral("3"));
        QCOMPARE(w->EditField2->text(), QStringLiteral("New Course"));
        QCOMPARE(w->MainAction(), int(WallStartPoint));
        QCOMPARE(w->AddObjectType(), int(Walls));
        QCOMPARE(downTools(*w), QList<int> {2});
        QCOMPARE(w->lblAddType->text(), QStringLiteral("Draw Wall"));
        QVERIFY(!w->isDirty);
        QVERIFY(!w->isHoleDirty);

        // Icons: tools 0 to 44 get their own, 45 to 48 keep their pictures.
        for (int t = 0; t <= 44; ++t) {
            // Every tool up to 44 gets a generated icon 20 pixels wide.
            QVERIFY(w->toolIcon(t));
            QCOMPARE(w->toolIcon(t)->width(), 20);
        }
        // Tools 45 to 48 have no generated icon; their buttons show the catalog picture instead,
        // checked here for the first and the last of them.
        QVERIFY(!w->toolIcon(45));
        QCOMPARE(w->toolPicture(45), Assets::PipeIn20());
        QCOMPARE(w->toolPicture(48), Assets::LaserBox());
    }

    // Pictures the catalog cannot supply (none at all here) leave icons and
    // the help icon empty; the window still opens.
    void openingWithoutPictures()
    {
        // The first folders are released before the replacement is built; the replacement is the
        // one that supplies no pictures.
        m_folders.reset();
        m_folders = std::make_unique<TempFolders>(true);
        // Clears the pictures the catalog already loaded, so earlier tests cannot supply them
        // here.
        Assets::resetForTests();
        frmDesign *w = openNewCourse();
        QVERIFY(w->isVisible());
        // Tool 31 still gets an icon object when no picture exists.
        QVERIFY(w->toolIcon(31));
        // Forces a paint with the empty pictures, which must not fail.
        w->grab();
        delete w;
        // Both are reset again so that later tests read the pictures normally.
        m_folders.reset();
        Assets::resetForTests();
    }

    // An index of -1 matches a widget by its object name alone; any other index must also equal
    // the widget's "Index" property, as for the arrays of category and tool buttons.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("course name") << "EditField2" << -1 << QRect(118, 425, 199, 22);
        QTest::newRow("test hole") << "playnow" << -1 << QRect(430, 425, 90, 22);
        QTest::newRow("hole selector") << "pmHoleNumber" << -1 << QRect(630, 12, 110, 22);
        QTest::newRow("canvas") << "Canvas1" << -1 << QRect(20, 14, 500, 400);
        QTest::newRow("par in its group") << "EditField1" << -1 << QRect(579, 86, 38, 22);
        QTest::newRow("hole text in its group") << "EditField3" << -1 << QRect(579, 114, 154, 20);
        QTest::newRow("hidden mode selector") << "pmMainAction" << -1 << QRect(859, 414, 109, 20);
        QTest::newRow("delete button") << "PushButton1" << -1 << QRect(676, 414, 75, 22);
        QTest::newRow("pointer y") << "StaticText11" << -1 << QRect(852, 107, 36, 20);
        QTest::newRow("help icon") << "Canvas2" << -1 << QRect(952, 103, 20, 20);
        QTest::newRow("tool label") << "lblAddType" << -1 << QRect(548, 319, 420, 20);
        QTest::newRow("art category") << "BevelButton1" << 7 << QRect(919, 169, 50, 56);
        QTest::newRow("separator") << "Separator1" << -1 << QRect(548, 230, 420, 4);
        QTest::newRow("pages") << "PagePanel1" << -1 << QRect(549, 235, 420, 74);
        QTest::newRow("wall form") << "PushButton2" << -1 << QRect(826, 246, 130, 22);
        QTest::newRow("wall tool") << "bbTool" << 2 << QRect(557, 243, 130, 25);
        QTest::newRow("art second row") << "bbTool" << 40 << QRect(557, 273, 25, 25);
        QTest::newRow("out pipe") << "bbTool" << 46 << QRect(720, 243, 25, 25);
        QTest::newRow("laser post") << "bbTool" << 47 << QRect(778, 243, 25, 25);
        QTest::newRow("anima delete") << "btnCancelWall1111" << -1 << QRect(813, 277, 143, 22);
        QTest::newRow("frames") << "PushButton3" << -1 << QRect(557, 277, 130, 22);
        QTest::newRow("hole caption") << "StaticText3" << -1 << QRect(541, 14, 86, 20);
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QRect, rect);
        frmDesign *w = frmDesign::Show();
        QWidget *widget = nullptr;
        // When several widgets share the name and no index is given, the last one found is the one
        // kept.
        for (QWidget *candidate : w->content->findChildren<QWidget *>(name)) {
            if (index < 0 || candidate->property("Index").toInt() == index)
                widget = candidate;
        }
        QVERIFY(widget);
        // The rectangle is measured in the content widget's coordinates, not the window's, so the
        // title bar and the menus don't shift it.
        QCOMPARE(WindowPlacement::rectIn(widget, w->content), rect);
    }

    // Every tool, clicked on its page: the only tool down, its label, its
    // mode and its variant; the other families keep theirs.
    void toolTable_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("variant");
        // A family of None means the tool has no variant. Otherwise the variant is the value the
        // click must write into that family's slot; the art values are not in tool order, for
        // example tool 43 gives 16 and tool 44 gives 15.
        struct Row { int tool; const char *label; int mode; Family family; int variant; };
        const Row rows[] = {
            {0, "Place the Teebox", 3, Family::None, 0}, {1, "Place the Hole", 2, Family::None, 0},
            {2, "Draw Wall", 0, Family::None, 0},        {3, "Add Rock", 5, Family::Hard, 1},
            {4, "Add Rock", 5, Family::Hard, 2},         {5, "Add Stump", 5, Family::Hard, 5},
            {6, "Add Log", 5, Family::Hard, 6},          {7, "Add Log", 5, Family::Hard, 7},
            {8, "Add Brick", 5, Family::Hard, 3},        {9, "Add Brick", 5, Family::Hard, 4},
            {10, "Add Sand", 7, Family::Soft, 2},        {11, "Add Sand", 7, Family::Soft, 3},
            {12, "Add Sand", 7, Family::Soft, 1},        {13, "Add Bush", 7, Family::Soft, 4},
            {14, "Add Hill", 9, Family::Hills, 1},       {15, "Add Hill", 9, Family::Hills, 2},
            {16, "Add Hill", 9, Family::Hills, 3},       {17, "Add Hill", 9, Family::Hills, 4},
            {18, "Add Water", 11, Family::Anima, 2},     {19, "Add Clipart", 13, Family::Art, 1},
            {20, "Add Water", 7, Family::Soft, 5},       {21, "Add Bridge", 5, Family::Hard, 8},
            {22, "Add Bridge", 5, Family::Hard, 9},      {23, "Add Hill", 9, Family::Hills, 5},
            {24, "Add Hill", 9, Family::Hills, 6},       {25, "Add Hill", 9, Family::Hills, 7},
            {26, "Add Hill", 9, Family::Hills, 8},       {27, "Add Gopher", 11, Family::Anima, 4},
            {28, "Add Kicker", 11, Family::Anima, 3},    {29, "Add Spinner", 11, Family::Anima, 1},
            {30, "Add Clipart", 13, Family::Art, 2},     {31, "Add Clipart", 13, Family::Art, 3},
            {32, "Add Clipart", 13, Family::Art, 4},     {33, "Add Clipart", 13, Family::Art, 5},
            {34, "Add Clipart", 13, Family::Art, 6},     {35, "Add Clipart", 13, Family::Art, 7},
            {36, "Add Clipart", 13, Family::Art, 8},     {37, "Add Clipart", 13, Family::Art, 9},
            {38, "Add Clipart", 13, Family::Art, 10},    {39, "Add Clipart", 13, Family::Art, 11},
            {40, "Add Clipart", 13, Family::Art, 12},    {41, "Add Clipart", 13, Family::Art, 13},
            {42, "Add Clipart", 13, Family::Art, 14},    {43, "Add Clipart", 13, Family::Art, 16},
            {44, "Add Clipart", 13, Family::Art, 15},    {45, "Add In Pipe", 11, Family::Anima, 5},
            {46, "Add Out Pipe", 11, Family::Anima, 6},  {47, "Add Laser Post", 11, Family::Anima, 7},
            {48, "Add Laser Box", 11, Family::Anima, 8},
        };
        // Rows are named after their tool, so a failure names the tool at once.
        for (const Row &r : rows)
            QTest::addRow("tool %d", r.tool) << r.tool << QString::fromLatin1(r.label) << r.mode << int(r.family)
                                             << r.variant;
    }
    void toolTable()
    {
        QFETCH(int, tool);
        QFETCH(QString, label);
        QFETCH(int, mode);
        QFETCH(int, family);
        QFETCH(int, variant);
        frmDesign *w = openNewCourse();
        // Opens the page the tool sits on, because clickTool refuses buttons that are not visible.
        clickCategory(*w, DesignerTools::tool(tool)->page);
        // Taken after the category click, since a category may already reset its family's variant
        // to its default.
        const QList<int> before = variants(*w);

        for (int click = 0; click < 2; ++click) { // a click on the tool that is down leaves it down
            clickTool(*w, tool);
            QCOMPARE(downTools(*w), QList<int> {tool});
            QCOMPARE(w->lblAddType->text(), label);
            QCOMPARE(w->MainAction(), mode);
            // Only the clicked tool's family may change. For example tool 11 on the Soft page
            // turns {1,2,1,1,1} into {1,3,1,1,1}, while tools 0 to 2 leave the list exactly as
            // before.
            QList<int> expected = before;
            if (variantSlot(Family(family)) >= 0)
                expected[variantSlot(Family(family))] = variant;
            QCOMPARE(variants(*w), expected);
        }
        // Choosing tools edits nothing in the course.
        QVERIFY(!w->isDirty);
    }

    void toolOutsideTheTable()
    {
        frmDesign *w = openNewCourse();
        // With Soft selected the mode is AddSand, which a press outside the table must not change.
        clickCategory(*w, Soft);
        // 49 is one past the last tool and -1 is below the first; each must clear the down tool
        // and reset the label, and the rejected index is the last line the dialogs record.
        for (int index : {49, -1}) {
            w->bbToolPress(index);
            QVERIFY(downTools(*w).isEmpty());
            QCOMPARE(w->lblAddType->text(), QStringLiteral("Select Object Type"));
            QCOMPARE(w->MainAction(), int(AddSand));
            QCOMPARE(m_dialogs->lines.last(), QString::number(index));
        }
        // The defaults still hold, so the Soft category click kept sand at 2 and the bad presses
        // changed no variant.
        QCOMPARE(variants(*w), (QList<int> {1, 2, 1, 1, 1}));
    }

    void categories_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("presetFamily");
        QTest::addColumn<int>("presetVariant");
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("variantAfter");
        // The tool column is the tool the category puts down by default. Rows with family 0 check
        // no variant; Hard, Soft and Hills keep a preset variant and its tool, while Anima and Art
        // go back to water (2) and clipart 1.
        QTest::newRow("walls") << int(Walls) << 0 << 0 << 2 << 0 << 0;
        QTest::newRow("hole") << int(Hole) << 0 << 0 << 1 << 2 << 0;
        QTest::newRow("tee") << int(Tee) << 0 << 0 << 0 << 3 << 0;
        QTest::newRow("hard keeps bridge 8") << int(Hard) << int(Family::Hard) << 8 << 21 << 5 << 8;
        QTest::newRow("soft keeps still water") << int(Soft) << int(Family::Soft) << 5 << 20 << 7 << 5;
        QTest::newRow("hills keeps 7") << int(Hills) << int(Family::Hills) << 7 << 25 << 9 << 7;
        QTest::newRow("anima back to water") << int(Anima) << int(Family::Anima) << 5 << 18 << 11 << 2;
        QTest::newRow("art back to 1") << int(Art) << int(Family::Art) << 9 << 19 << 13 << 1;
    }
    void categories()
    {
        QFETCH(int, category);
        QFETCH(int, presetFamily);
        QFETCH(int, presetVariant);
        QFETCH(int, tool);
        QFETCH(int, mode);
        QFETCH(int, variantAfter);
        frmDesign *w = openNewCourse();
        setVariant(*w, Family(presetFamily), presetVariant);
        // Set only to prove that category clicks leave it alone.
        w->LastAddType = 3;
        for (int click = 0; click < 2; ++click) { // a press on the button that is down leaves it down
            clickCategory(*w, category);
            QCOMPARE(w->PagePanel1->currentIndex(), category);
            QCOMPARE(w->AddObjectType(), category);
            QCOMPARE(w->MainAction(), mode);
            QCOMPARE(downTools(*w), QList<int> {tool});
            // Exactly the clicked category is checked; all the others are up.
            for (int c = 0; c < CategoryCount; ++c)
                QCOMPARE(w->BevelButton1[size_t(c)]->isChecked(), c == category);
            // Only rows with a preset family check the variant after the click.
            if (presetFamily)
                QCOMPARE(variants(*w).at(variantSlot(Family(presetFamily))), variantAfter);
        }
        QCOMPARE(w->LastAddType, 3);
        QVERIFY(!w->isDirty);
        QVERIFY(!w->isHoleDirty);
    }

    // One Shift press per row, after choosing the category and a tool.
    void shiftStepping_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("startTool"); // -1: the category's default
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("downTool");
        QTest::addColumn<QString>("label");
        // Hard, Soft and Hills wrap to 1 after their last variant (9, 5 and 8) and put the
        // matching tool down. Anima and Art step the variant but keep the clicked tool down and
        // its label; Soft's still water keeps its "Add Water" label when it wraps to sand 1.
        QTest::newRow("soft from the default") << int(Soft) << -1 << int(Family::Soft) << 3 << 11 << "Add Sand";
        QTest::newRow("hard 2 to brick 3") << int(Hard) << 4 << int(Family::Hard) << 3 << 8 << "Add Brick";
        QTest::newRow("hard 9 to 1") << int(Hard) << 22 << int(Family::Hard) << 1 << 3 << "Add Rock";
        QTest::newRow("soft 3 to the bush") << int(Soft) << 11 << int(Family::Soft) << 4 << 13 << "Add Sand";
        QTest::newRow("soft water to 1 keeps its label") << int(Soft) << 20 << int(Family::Soft) << 1 << 12 << "Add Water";
        QTest::newRow("hills 8 to 1") << int(Hills) << 26 << int(Family::Hills) << 1 << 14 << "Add Hill";
        QTest::newRow("anima gopher to 1, palette stays") << int(Anima) << 27 << int(Family::Anima) << 1 << 27
                                                          << "Add Gopher";
        QTest::newRow("anima pipe to 1") << int(Anima) << 45 << int(Family::Anima) << 1 << 45 << "Add In Pipe";
        QTest::newRow("art 16 to 1, palette stays") << int(Art) << 43 << int(Family::Art) << 1 << 43 << "Add Clipart";
        QTest::newRow("art 1 to 2") << int(Art) << -1 << int(Family::Art) << 2 << 19 << "Add Clipart";
    }
    void shiftStepping()
    {
        QFETCH(int, category);
        QFETCH(int, startTool);
        QFETCH(int, family);
        QFETCH(int, variant);
        QFETCH(int, downTool);
        QFETCH(QString, label);
        frmDesign *w = openNewCourse();
        clickCategory(*w, category);
        if (startTool >= 0)
            clickTool(*w, startTool);
        // Read after the tool choice, because a Shift step must not change the mode.
        const int mode = w->MainAction();
        pressShift(*w);
        QCOMPARE(variants(*w).at(variantSlot(Family(family))), variant);
        QCOMPARE(downTools(*w), QList<int> {downTool});
        QCOMPARE(w->lblAddType->text(), label);
        QCOMPARE(w->MainAction(), mode);
    }

    void shiftLatch()
    {
        frmDesign *w = openNewCourse();
        // In wall mode a press steps nothing but holds the latch ...
        m_keyboard->shiftDown = true;
        w->Timer1_Action();
        // Switching to Soft while Shift is still held, and five further ticks, still step nothing,
        // so sand stays at its default 2.
        clickCategory(*w, Soft);
        for (int tick = 0; tick < 5; ++tick)
            w->Timer1_Action();
        QCOMPARE(w->sandindex, 2);
        // ... until Shift is seen up; then each new press steps once.
        m_keyboard->shiftDown = false;
        // Once the key is seen up, the two presses step sand 2 to 3 and then to 4.
        w->Timer1_Action();
        pressShift(*w);
        pressShift(*w);
        QCOMPARE(w->sandindex, 4);

        // Hidden (a test play): Shift belongs to the game window.
        w->hide();
        pressShift(*w);
        QCOMPARE(w->sandindex, 4);
        // A key held down through the show must not count as a new press when the designer comes
        // back.
        m_keyboard->shiftDown = true; // still held when the designer comes back
        w->Timer1_Action();
        w->show();
        w->Timer1_Action();
        QCOMPARE(w->sandindex, 4);
        // After the release is seen, the next press steps sand from 4 to 5.
        m_keyboard->shiftDown = false;
        w->Timer1_Action();
        pressShift(*w);
        QCOMPARE(w->sandindex, 5);
    }

    // Text that enters the three fields, typed or pasted.
    void fieldFilters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("dirty");
        const QString sixty(60, u'x');
        QTest::newRow("name typed") << "EditField2" << false << "ab/c|d" << "abcd" << true;
        QTest::newRow("name typed refused only") << "EditField2" << false << "/\\:*?<>|\"&'" << "" << false;
        QTest::newRow("name pasted") << "EditField2" << true << "a/b:c\"d" << "abcd" << true;
        QTest::newRow("name typed to the limit") << "EditField2" << false << sixty << QString(50, u'x') << true;
        QTest::newRow("name pasted to the limit") << "EditField2" << true << sixty << QString(50, u'x') << true;
        QTest::newRow("hole text typed") << "EditField3" << false << "a/b<c" << "a/bc" << true;
        QTest::newRow("hole text refused only") << "EditField3" << false << "<>&'\"" << "" << false;
        QTest::newRow("hole text pasted") << "EditField3" << true << "x<y>&'\"z/" << "xyz/" << true;
        QTest::newRow("hole text has no limit") << "EditField3" << true << sixty << sixty << true;
        QTest::newRow("par takes letters") << "EditField1" << false << "ab" << "ab" << true;
        QTest::newRow("par pasted line break") << "EditField1" << true << "4\n5" << "45" << true;
    }
    void fieldFilters()
    {
        QFETCH(QString, field);
        QFETCH(bool, paste);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QFETCH(bool, dirty);
        frmDesign *w = openNewCourse();
        QVERIFY(showActive(*w));
        auto *edit = w->findChild<DesignerTextField *>(field);
        QVERIFY(edit);
        // Clears the field without counting as an edit, which the next line confirms.
        edit->setTextFromCode(QString());
        QVERIFY(!w->isDirty && !w->isHoleDirty);
        edit->setFocus();
        if (paste) {
            // A paste goes through the system clipboard and Ctrl+V, so the same filter as for
            // typing must apply to it.
            QGuiApplication::clipboard()->setText(input);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(edit, input);
        }
        QCOMPARE(edit->text(), expected);
        QCOMPARE(w->isDirty, dirty);
        QCOMPARE(w->isHoleDirty, dirty);
        // The course name field also writes the filtered text straight into the course document.
        if (field == QLatin1String("EditField2"))
            QCOMPARE(CourseDocument::courseName(w->XMLCourseDoc), expected);
        // With the plain hooks no CountingHooks exists, so any call recorded here would mean the
        // key left the field.
        QVERIFY(CountingHooks::calls.isEmpty());
    }

    void keysThatInsertNothingMarkChanged()
    {
        frmDesign *w = openNewCourse();
        // A key that inserts nothing still marks both the course and the hole as changed.
        QTest::keyClick(w->EditField1, Qt::Key_Left);
        QVERIFY(w->isDirty && w->isHoleDirty);
    }

    // While a field has the focus the editing keys edit its text; elsewhere
    // they reach the Edit menu.
    void editingKeysStayInFields()
    {
        // Canvas hooks that record which Edit menu actions reach the canvas.
        setDesignerCanvasFactory([](frmDesign &d) { return std::make_unique<CountingHooks>(d); });
        frmDesign *w = openNewCourse();
        QVERIFY(showActive(*w));
        w->EditField3->setFocus();
        QTest::keyClicks(w->EditField3, QStringLiteral("abc"));
        // Select all, copy, go to the end and paste doubles the text to "abcabc"; Ctrl+Z then
        // undoes only the paste, and none of these keys reaches the menu.
        QTest::keyClick(w->EditField3, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w->EditField3, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(w->EditField3, Qt::Key_End);
        QTest::keyClick(w->EditField3, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->EditField3->text(), QStringLiteral("abcabc"));
        QTest::keyClick(w->EditField3, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->EditField3->text(), QStringLiteral("abc"));
        QVERIFY(CountingHooks::calls.isEmpty());

        // With the focus on the hole selector, which is not a text field, Ctrl+C goes to the Edit
        // menu's copy exactly once.
        w->pmHoleNumber->setFocus();
        QTest::keyClick(w->pmHoleNumber, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(CountingHooks::calls, QStringList {QStringLiteral("copy")});
    }

    void courseNameWithoutText()
    {
        frmDesign *w = frmDesign::Show();
        w->BuildNewXMLCourse();
        // Removes every child of the name element so that it holds no text node at all.
        QDomElement name = CourseDocument::courseNameElement(w->XMLCourseDoc);
        while (name.hasChildNodes())
            name.removeChild(name.firstChild());
        w->SetCourseNameText(QString());
        w->SelectHole(0);
        // Typing must still create the name text in the document, without the error message.
        QTest::keyClicks(w->EditField2, QStringLiteral("Dunes"));
        QCOMPARE(CourseDocument::courseName(w->XMLCourseDoc), QStringLiteral("Dunes"));
        QVERIFY(!m_dialogs->messages().contains(QStringLiteral("Error in Text Change")));
    }

    // A stored name longer than the entry limit is shown and kept whole.
    void longStoredName()
    {
        // Ten characters over the entry limit of 50.
        const QString stored(60, u'q');
        frmDesign *w = frmDesign::Show();
        w->BuildNewXMLCourse();
        CourseDocument::setValue(CourseDocument::courseNameElement(w->XMLCourseDoc), stored);
        w->SetCourseNameText(stored);
        w->SelectHole(0);
        QCOMPARE(w->EditField2->text(), stored);
        QTest::keyClick(w->EditField2, Qt::Key_End);
        // At the end of an overlong name a typed character is refused, so the text stays 60
        // characters long.
        QTest::keyClick(w->EditField2, Qt::Key_Z);
        QCOMPARE(w->EditField2->text(), stored);
        // Deleting one character is accepted and writes the 59 characters straight into the
        // document.
        QTest::keyClick(w->EditField2, Qt::Key_Backspace);
        QCOMPARE(CourseDocument::courseName(w->XMLCourseDoc), QString(59, u'q'));
        QTest::keyClick(w->EditField2, Qt::Key_Z, Qt::ControlModifier); // undo brings it back whole
        QCOMPARE(w->EditField2->text(), stored);
    }

    // Choosing another hole writes the hole shown back (a wall still pending
    // is dropped first) and reads the chosen one.
    void holeSwitch()
    {
        frmDesign *w = openNewCourse();
        clickCategory(*w, Hard);
        // A hole switch must reset this to -1.
        w->LastAddType = 2;
        auto rock = std::make_shared<cboard>();
        rock->StartX = 120;
        rock->StartY = 340;
        rock->Shape = 3;
        // One rock, one complete wall and one wall with only a start point; DrawState 1, the "50"
        // readout and the "Cancel Wall" caption stand for that pending wall.
        w->myRocks.push_back(rock);
        auto wall = std::make_shared<cboard>();
        wall->StartX = 10;
        wall->StartY = 20;
        wall->EndX = 200;
        wall->EndY = 20;
        wall->Complete = true;
        w->myBoards.push_back(wall);
        auto pending = std::make_shared<cboard>();
        pending->StartX = 50;
        pending->StartY = 60;
        w->myBoards.push_back(pending);
        w->DrawState = 1;
        w->StaticText8->setText(QStringLiteral("50"));
        w->btnCancelWall->setText(QStringLiteral("Cancel Wall"));
        // Replaces the par of 3 with 5 before the switch.
        QTest::keyClick(w->EditField1, Qt::Key_Backspace);
        QTest::keyClicks(w->EditField1, QStringLiteral("5"));
        QTest::keyClicks(w->EditField3, QStringLiteral("Mind the gap"));

        w->pmHoleNumber->setCurrentIndex(1); // the user's choice
        // The second hole of the new course is read: par 3, no text, no objects, the wall drawing
        // readout and caption reset, and the wall mode and category selected.
        QCOMPARE(w->LastListIndex, 1);
        QCOMPARE(w->EditField1->text(), QStringLiteral("3"));
        QCOMPARE(w->EditField3->text(), QString());
        QVERIFY(w->myRocks.empty());
        QVERIFY(w->myBoards.empty());
        QCOMPARE(w->DrawState, 0);
        QCOMPARE(w->StaticText8->text(), QStringLiteral("-"));
        QCOMPARE(w->btnCancelWall->text(), QStringLiteral("Delete Last Wall"));
        QCOMPARE(w->MainAction(), int(WallStartPoint));
        QCOMPARE(w->AddObjectType(), int(Walls));
        QCOMPARE(w->PagePanel1->currentIndex(), int(Walls));
        QVERIFY(w->BevelButton1[Walls]->isChecked());
        QVERIFY(!w->BevelButton1[Hard]->isChecked());
        QCOMPARE(w->LastAddType, -1);
        // The course is changed by the write-back, but the newly read hole is not.
        QVERIFY(w->isDirty);
        QVERIFY(!w->isHoleDirty);

        // What was written back for hole 1: the new par and text, the rock, and only the complete
        // wall, since the pending one was dropped.
        const CourseDocument::HoleContent first = CourseDocument::readHole(
            CourseDocument::hole(w->XMLCourseDoc, 0), CourseDocument::HoleLayout::Version2);
        QCOMPARE(first.par, QStringLiteral("5"));
        QCOMPARE(first.text, QStringLiteral("Mind the gap"));
        QCOMPARE(first.rocks.size(), size_t(1));
        QCOMPARE(first.walls.size(), size_t(1));

        // Reading hole 1 again brings back the same par, text, rock shape and single wall.
        w->SelectHole(0);
        QCOMPARE(w->EditField1->text(), QStringLiteral("5"));
        QCOMPARE(w->EditField3->text(), QStringLiteral("Mind the gap"));
        QCOMPARE(w->myRocks.size(), size_t(1));
        QCOMPARE(w->myRocks.front()->Shape, 3);
        QCOMPARE(w->myBoards.size(), size_t(1));
    }

    // A hole that cannot be read: the canvas, the fields and the selector
    // all stay on the hole shown, and the switch does not run again.
    void holeSwitchToABrokenHole()
    {
        frmDesign *w = openNewCourse();
        // The hole shown is hole 5; breakHole damages hole 2, which is the one the switch then
        // tries to read.
        w->SelectHole(4);
        breakHole(w->XMLCourseDoc, 1);
        auto wall = std::make_shared<cboard>();
        wall->EndX = 200;
        wall->Complete = true;
        w->myBoards.push_back(wall);
        QTest::keyClick(w->EditField1, Qt::Key_Backspace);
        QTest::keyClicks(w->EditField1, QStringLiteral("4"));
        QTest::keyClicks(w->EditField3, QStringLiteral("Five"));

        w->pmHoleNumber->setCurrentIndex(1); // the user's choice
        // The failed read shows its error once and puts the selector back on hole 5, while the
        // canvas objects and the typed fields stay as they were.
        QCOMPARE(m_dialogs->messages(), QStringList {"Error in ExtractHole2"});
        QCOMPARE(w->pmHoleNumber->currentIndex(), 4);
        QCOMPARE(w->pmHoleNumber->currentText(), QStringLiteral("Hole #5"));
        QCOMPARE(w->LastListIndex, 4);
        QCOMPARE(w->myBoards.size(), size_t(1));
        QCOMPARE(w->EditField1->text(), QStringLiteral("4"));
        QCOMPARE(w->EditField3->text(), QStringLiteral("Five"));
        // The flag stays set because hole 5 was written into the document once but not read again;
        // the stored par of 4 below proves the write.
        QVERIFY(w->isHoleDirty); // written back once, not read again
        QCOMPARE(w->LastAddType, -1);
        QCOMPARE(w->AddObjectType(), int(Walls));
        QCOMPARE(CourseDocument::readHole(CourseDocument::hole(w->XMLCourseDoc, 4),
                                          CourseDocument::HoleLayout::Version2).par,
                 QStringLiteral("4"));

        // The next switch leaves hole 5 as shown and reads the chosen one.
        w->pmHoleNumber->setCurrentIndex(2);
        QCOMPARE(m_dialogs->messages().size(), 1);
        QCOMPARE(w->LastListIndex, 2);
        QVERIFY(w->myBoards.empty());
        // Hole 5 as written back still has its text and its one wall.
        w->SelectHole(4);
        QCOMPARE(w->EditField3->text(), QStringLiteral("Five"));
        QCOMPARE(w->myBoards.size(), size_t(1));

        // No hole read yet: the selector names none.
        delete w;
        flushDeletes();
        w = frmDesign::Show();
        w->BuildNewXMLCourse();
        breakHole(w->XMLCourseDoc, 0);
        w->SelectHole(0);
        QCOMPARE(w->pmHoleNumber->currentIndex(), -1);
        QVERIFY(!w->GroupBox2->isEnabled());
    }

    void pendingWallEndsOnToolChange()
    {
        frmDesign *w = openNewCourse();
        // A pending wall, as the first click of a wall leaves it.
        w->myBoards.push_back(std::make_shared<cboard>());
        w->DrawState = 1;
        w->btnCancelWall->setText(QStringLiteral("Cancel Wall"));
        w->LastAddType = 1;
        // Changing the category drops the pending wall and resets the wall caption, but leaves
        // LastAddType alone and the course unchanged.
        clickCategory(*w, Hole);
        QVERIFY(w->myBoards.empty());
        QCOMPARE(w->DrawState, 0);
        QCOMPARE(w->btnCancelWall->text(), QStringLiteral("Delete Last Wall"));
        QCOMPARE(w->LastAddType, 1);
        QVERIFY(!w->isDirty);
    }

    void menuEnabling()
    {
        frmDesign *w = frmDesign::Show();
        QAction *paste = Menus::item(QStringLiteral("mnuPaste"), Menus::Bar::Design);
        QAction *undo = Menus::item(QStringLiteral("mnuUndo"), Menus::Bar::Design);
        // Menus::updateEnabled sets the Design bar's items from the window's state; before any
        // course, Paste is on and Undo is off.
        Menus::updateEnabled(w);
        QVERIFY(paste->isEnabled()); // no course yet
        QVERIFY(!undo->isEnabled());

        w->BuildNewXMLCourse();
        w->SelectHole(0);
        Menus::updateEnabled(w);
        // After hole 1 of a new course is read, Paste is off.
        QVERIFY(!paste->isEnabled());
        QDomElement holes = CourseDocument::holesElement(w->XMLCourseDoc);
        // An extra copy of hole 1 is appended to the holes element and LastAddType is set to 4;
        // after that Paste, Undo and Clear are all on.
        holes.appendChild(CourseDocument::hole(w->XMLCourseDoc, 0).cloneNode(true));
        w->LastAddType = 4;
        Menus::updateEnabled(w);
        QVERIFY(paste->isEnabled());
        QVERIFY(undo->isEnabled());
        QVERIFY(Menus::item(QStringLiteral("mnuClear"), Menus::Bar::Design)->isEnabled());
    }

    void leaving_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveWorks");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<int>("files");
        // The answer is queued for the save question; in "no changes" no question is asked, so it
        // goes unused. A failing save is produced by removing the folders, and files is the number
        // of .vmg files expected afterwards.
        QTest::newRow("no changes") << false << int(DialogButton::Action) << true << true << 0;
        QTest::newRow("don't save") << true << int(DialogButton::Cancel) << true << true << 0;
        QTest::newRow("save") << true << int(DialogButton::Action) << true << true << 1;
        QTest::newRow("save fails: stay") << true << int(DialogButton::Action) << false << false << 0;
    }
    void leaving()
    {
        QFETCH(bool, dirty);
        QFETCH(int, answer);
        QFETCH(bool, saveWorks);
        QFETCH(bool, leaves);
        QFETCH(int, files);
        const QString courses = m_folders->folders.documents + QStringLiteral("/Quillmere Rira-Vira/Courses");
        if (!saveWorks)
            QVERIFY(QDir(m_folders->folders.documents + QStringLiteral("/Quillmere Rira-Vira")).removeRecursively());
        frmDesign *w = openNewCourse();
        // Appending "!" changes the name to "New Course!", which the save question must quote.
        if (dirty)
            QTest::keyClicks(w->EditField2, QStringLiteral("!"));
        m_dialogs->answers.push_back(DialogButton(answer));

        // The action returns false in every row, whether the window leaves or stays.
        QVERIFY(!w->_mnuManage_Action());
        // Lets the window's deferred deletion run before existing() is checked.
        flushDeletes();

        const QStringList asked = m_dialogs->messages();
        if (dirty) {
            QCOMPARE(asked.value(0), QStringLiteral("Do you want to save the changes made to New Course!?"));
            QCOMPARE(m_dialogs->requests.front().actionCaption, QStringLiteral("Save Changes"));
            QCOMPARE(m_dialogs->requests.front().cancelCaption, QStringLiteral("Don't Save"));
        } else {
            QVERIFY(asked.isEmpty());
        }
        // The window is destroyed and the course manager shown only when leaving succeeds.
        QCOMPARE(frmDesign::existing() == nullptr, leaves);
        QCOMPARE(m_shown, leaves ? QStringList {QStringLiteral("frmManageCourses")} : QStringList {});
        QCOMPARE(int(QDir(courses).entryList({QStringLiteral("*.vmg")}, QDir::Files).size()), files);
        // A failed save shows its error after the question and keeps the window open with its
        // changes still marked.
        if (!saveWorks) {
            QCOMPARE(asked.value(1), QStringLiteral("Error saving course file."));
            QVERIFY(w->isVisible());
            QVERIFY(w->isDirty);
        }
    }

    void returnToHub()
    {
        frmDesign *w = openNewCourse();
        // With no changes, going back to the hub asks nothing, shows the hub and destroys the
        // designer.
        QVERIFY(!w->_mnuQuillmere_Action());
        flushDeletes();
        QCOMPARE(m_shown, QStringList {QStringLiteral("frmQuillmere")});
        QVERIFY(!frmDesign::existing());
    }

    // A close the user asks for outside the menus is refused; the application
    // quitting asks the leave question first.
    void otherCloses()
    {
        frmDesign *w = openNewCourse();
        // Changing the hole text marks the course changed, so a close would otherwise lead to the
        // save question.
        QTest::keyClicks(w->EditField3, QStringLiteral("x"));
        QCloseEvent fromTheWindowManager;
        // The spontaneous mark makes the event look as if it came from the window manager, which
        // the window must refuse.
        QSpontaneKeyEvent::setSpontaneous(&fromTheWindowManager);
        static_cast<QObject *>(w)->event(&fromTheWindowManager); // sendEvent would clear the mark
        QVERIFY(!fromTheWindowManager.isAccepted());
        flushDeletes();
        QVERIFY(frmDesign::existing());
        QVERIFY(w->isVisible());
        // A refused close asks no question.
        QVERIFY(m_dialogs->requests.empty());

        // "Don't Save" is queued for the leave question that quitting asks; the course name is
        // still unchanged in that question, and after the answer the window is destroyed.
        m_dialogs->answers.push_back(DialogButton::Cancel);
        QApplication::closeAllWindows();
        flushDeletes();
        QCOMPARE(m_dialogs->messages().value(0), QStringLiteral("Do you want to save the changes made to New Course?"));
        QVERIFY(!frmDesign::existing());
    }

    void helpIcon()
    {
        frmDesign *w = openNewCourse();
        // Clicking the help icon opens the help window; the About menu action opens the about
        // window.
        QTest::mouseClick(w->Canvas2, Qt::LeftButton);
        QCOMPARE(m_shown, QStringList {QStringLiteral("frmDesignHelp")});
        w->_mnuAbout2_Action();
        QCOMPARE(m_shown.last(), QStringLiteral("frmAbout"));
    }
};

// The test class is declared in this file, so its moc output has to be included after it.
QTEST_MAIN(TestDesignerWindow)
#include "tst_designer_window.moc"
