/*
 * Hands the designer window's events to the editing rules through WindowEditor, a DesignEditor
 * subclass whose overrides read the window's controls in (collect), write the rules' results back
 * (publish), move the window's selectors (setMode, setCategory) and ask for repaints (redraw).
 * Every handler but Test Hole forwards to that editor, and each paint first refreshes the editor's
 * copy of the controls and then lets HoleDrawing draw from it. The canvas also keeps the pointer's
 * last canvas point, so a wall in progress still shows its band when the pointer leaves. Modal
 * dialogs run through runModal when it is set, otherwise through exec().
 */
#include "designer/canvas/DesignerCanvas.h"

#include "designer/rules/CanvasPoint.h"
#include "designer/rules/HoleDrawing.h"
#include "designer/canvas/TestPlay.h"
#include "designer/canvas/frmAddaWall.h"
#include "designer/canvas/frmFrames.h"
#include "designer/window/DesignerTextField.h"
#include "designer/window/frmDesign.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

// The rules working on the window: controls in before a command, shown after.
class DesignerCanvas::WindowEditor : public DesignEditor
{
public:
    explicit WindowEditor(frmDesign &designer) : DesignEditor(designer), d(designer) {}

    // The controls as the window shows them, when no command is running.
    void refresh()
    {
        if (m_depth == 0)
            collect();
    }

    // Reached from the window's own mode selector: the mode is read back from the window, and the
    // rules then react through modeChanged.
    void modeSetByWindow()
    {
        mode = d.MainAction();
        modeChanged();
    }

    // The point given to the last redraw, if any; while the pointer is over the canvas,
    // Canvas1_Paint draws at this point instead of the live pointer.
    std::optional<QPoint> movePoint;

protected:
    void setMode(int newMode) override
    {
        mode = newMode;
        // The window's selector runs the mode change (modeSetByWindow).
        d.SetMainAction(newMode);
    }

    // Checks only the new category's bevel button and unchecks all the others, then tells the
    // window; the mode is read again afterwards so it matches whatever the window reports once the
    // type is set.
    void setCategory(int newCategory) override
    {
        category = newCategory;
        for (size_t i = 0; i < d.BevelButton1.size(); ++i)
            d.BevelButton1[i]->setChecked(int(i) == newCategory);
        d.SetAddObjectType(newCategory);
        mode = d.MainAction();
    }

    void redraw(std::optional<QPoint> at) override
    {
        movePoint = at;
        d.RedrawCanvas();
    }

    // Copies every control the rules read into the editor's fields; refresh calls it only while
    // m_depth is 0, so a command keeps the values it started with.
    void collect() override
    {
        mode = d.MainAction();
        category = d.AddObjectType();
        snapOn = d.SnapOn();
        RockIndex = d.RockIndex;
        sandindex = d.sandindex;
        HillIndex = d.HillIndex;
        MiscIndex = d.MiscIndex;
        clipartindex = d.clipartindex;
        s.pmHoleNumberIndex = d.pmHoleNumber->currentIndex();
        s.EditField3Text = d.EditField3->text();
        deleteType = d.PopupMenu3->currentIndex();
        deleteIndex = d.pmDeleteIndex->currentIndex();
    }

    // Writes the rules' results into the coordinate labels, the cancel-wall caption and the delete
    // controls.
    void publish() override
    {
        d.StaticText8->setText(startXText());
        d.StaticText9->setText(startYText());
        d.StaticText10->setText(currentXText);
        d.StaticText11->setText(currentYText);
        d.btnCancelWall->setText(cancelWallCaption());
        {
            // The blocker stops this combo box from emitting its change signals while it is
            // updated here, so the window's change handlers do not run.
            const QSignalBlocker block(d.PopupMenu3);
            d.PopupMenu3->setCurrentIndex(deleteType);
        }
        {
            const QSignalBlocker block(d.pmDeleteIndex);
            QStringList shown;
            for (int i = 0; i < d.pmDeleteIndex->count(); ++i)
                shown << d.pmDeleteIndex->itemText(i);
            // The rows are replaced only when they differ; e.g. shown {"1","2"} and wanted
            // {"1","2"} leaves the list untouched.
            if (shown != deleteRows) {
                d.pmDeleteIndex->clear();
                d.pmDeleteIndex->addItems(deleteRows);
            }
            // The index is set after any rebuild, so it refers to the rows now in the list.
            d.pmDeleteIndex->setCurrentIndex(deleteIndex);
        }
        d.pmDeleteIndex->setEnabled(deleteListEnabled);
        d.PushButton1->setEnabled(deleteButtonEnabled);
    }

private:
    frmDesign &d;
};

DesignerCanvas::DesignerCanvas(frmDesign &designer)
    : DesignerCanvasHooks(designer), m_editor(std::make_unique<WindowEditor>(designer))
{
}

DesignerCanvas::~DesignerCanvas() = default;

void DesignerCanvas::install()
{
    // Registers a factory so that every designer window created afterwards builds this class as
    // its canvas.
    setDesignerCanvasFactory([](frmDesign &designer) { return std::make_unique<DesignerCanvas>(designer); });
}

DesignEditor &DesignerCanvas::editor() { return *m_editor; }

void DesignerCanvas::DrawScreen(QPainter &g, int mx, int my)
{
    // Refreshes first so the drawing reflects the window's current controls.
    m_editor->refresh();
    HoleDrawing::DrawScreen(g, *m_editor, mx, my);
}

void DesignerCanvas::Canvas1_Paint(QPainter &g)
{
    // The tool shows at the pointer only while the canvas follows it: not at
    // a pointer left there by a click in another window. A wall being drawn
    // keeps its band to the last point the pointer had on the canvas, so
    // that leaving the canvas mid-wall (for the menus, say) does not hide it.
    std::optional<QPoint> pointer = d.PointerOnCanvas();
    // While the pointer is on the canvas, a point given by redraw takes its place.
    if (pointer && m_editor->movePoint)
        pointer = m_editor->movePoint;
    m_editor->refresh();
    if (pointer)
        m_lastOnCanvas = pointer;
    else if (m_editor->pendingWall())
        pointer = m_lastOnCanvas;
    HoleDrawing::DrawScreen(g, *m_editor, pointer);
}

bool DesignerCanvas::Canvas1_MouseDown(int x, int y) { return m_editor->mouseDown(x, y); }

// Stores the release point, snapped as moves are (snap on: (125, 37) becomes (120, 30)), before
// the rules handle the release.
void DesignerCanvas::Canvas1_MouseUp(int x, int y)
{
    // The click that starts a wall is on the canvas even when no move was
    // followed before it.
    m_lastOnCanvas = CanvasPoint::snapped(QPoint(x, y), d.SnapOn());
    m_editor->mouseUp(x, y);
}

void DesignerCanvas::Canvas1_MouseMove(int x, int y) { m_editor->mouseMove(x, y); }
void DesignerCanvas::Canvas1_MouseDrag(int x, int y) { m_editor->mouseDrag(x, y); }

void DesignerCanvas::EndPendingWall() { m_editor->endPendingWall(); }
void DesignerCanvas::pmMainAction_Change() { m_editor->modeSetByWindow(); }
void DesignerCanvas::PopupMenu3_Change() { m_editor->deleteTypeChanged(); }
void DesignerCanvas::pmDeleteIndex_Change() { m_editor->deleteIndexChanged(); }
void DesignerCanvas::PushButton1_Action() { m_editor->deleteChosen(); }

namespace {
// When set, runModal replaces the modal loop; the dialog is a stack object of the caller, so
// runModal must be done with it before it returns.
void runDialog(QDialog &dialog)
{
    if (DesignerCanvas::runModal)
        DesignerCanvas::runModal(dialog);
    else
        dialog.exec();
}
}

void DesignerCanvas::PushButton2_Action()
{
    // The editor is told before the form is built.
    m_editor->wallFormOpening();
    frmAddaWall dialog(*m_editor, &d);
    runDialog(dialog);
}

void DesignerCanvas::PushButton3_Action()
{
    // The dialog lives in an inner scope so it is destroyed before framesDialogClosed runs; added
    // is true only when a frame button accepted it, because Cancel rejects.
    bool added = false;
    {
        frmFrames dialog(*m_editor, &d);
        runDialog(dialog);
        added = dialog.result() == QDialog::Accepted;
    }
    m_editor->framesDialogClosed(added);
}

void DesignerCanvas::btnCancelWall_Action() { m_editor->cancelWall(); }
// The five extra buttons pass 2 to 6 to deleteLastObject, one number each.
void DesignerCanvas::btnCancelWall1_Action() { m_editor->deleteLastObject(2); }
void DesignerCanvas::btnCancelWall11_Action() { m_editor->deleteLastObject(3); }
void DesignerCanvas::btnCancelWall111_Action() { m_editor->deleteLastObject(4); }
void DesignerCanvas::btnCancelWall1111_Action() { m_editor->deleteLastObject(5); }
void DesignerCanvas::btnCancelWall11111_Action() { m_editor->deleteLastObject(6); }

void DesignerCanvas::playnow_Action() { TestPlay::playnow_Action(d); }

bool DesignerCanvas::_mnuUndo_Action()
{
    m_editor->undo();
    return false;
}

bool DesignerCanvas::_mnuCopy_Action()
{
    m_editor->copyHole();
    return false;
}

bool DesignerCanvas::_mnuPaste_Action()
{
    m_editor->pasteHole();
    return false;
}

bool DesignerCanvas::_mnuClear_Action()
{
    m_editor->clearHole();
    return false;
}
