#pragma once
// The hole canvas's side of the designer window.
//
// frmDesign builds every control and binds each event of the canvas, the
// delete group, the page buttons, "Test Hole" and the Edit menu to one of the
// virtual handlers below. The canvas code derives from DesignerCanvasHooks,
// overrides what it owns and installs its factory with
// setDesignerCanvasFactory(); every designer window made afterwards uses it.
// The base class is a plain fallback: it draws an empty field with its black
// border, keeps the pointer labels up to date and runs the mode selector's
// enabling of the delete group, and does nothing else.
//
// Points given to the mouse handlers are canvas pixels. Anything that draws at
// the pointer gets its point from CanvasPoint (designer/rules/CanvasPoint.h).
#include <functional>
#include <memory>

class frmDesign;
class QPainter;

class DesignerCanvasHooks
{
public:
    explicit DesignerCanvasHooks(frmDesign &designer) : d(designer) {}
    virtual ~DesignerCanvasHooks() = default;

    // Draws the hole being edited with the current mode's preview at (mx, my),
    // canvas pixels, into g (the canvas's painter).
    virtual void DrawScreen(QPainter &g, int mx, int my);

    // Canvas1's events.
    virtual void Canvas1_Paint(QPainter &g);
    virtual bool Canvas1_MouseDown(int x, int y);
    virtual void Canvas1_MouseUp(int x, int y);
    virtual void Canvas1_MouseMove(int x, int y);
    virtual void Canvas1_MouseDrag(int x, int y);

    // Ends a wall left half drawn (frmDesign::EndPendingWall): drops the
    // unfinished wall, DrawState 0, the start labels "-", the wall button
    // "Delete Last Wall".
    virtual void EndPendingWall();

    // The mode selector's change handling; runs after every frmDesign::SetMainAction.
    virtual void pmMainAction_Change();
    // The delete group.
    virtual void PopupMenu3_Change();
    virtual void pmDeleteIndex_Change() {}
    virtual void PushButton1_Action() {}

    // "Wall Form", "Built In Frames" and the delete-last buttons of the pages.
    virtual void PushButton2_Action() {}
    virtual void PushButton3_Action() {}
    virtual void btnCancelWall_Action() {}
    virtual void btnCancelWall1_Action() {}
    virtual void btnCancelWall11_Action() {}
    virtual void btnCancelWall111_Action() {}
    virtual void btnCancelWall1111_Action() {}
    virtual void btnCancelWall11111_Action() {}

    // "Test Hole".
    virtual void playnow_Action() {}

    // The Edit menu; each returns whether it handled the command (false, as
    // the designer's menu handlers do).
    virtual bool _mnuUndo_Action() { return false; }
    virtual bool _mnuCopy_Action() { return false; }
    virtual bool _mnuPaste_Action() { return false; }
    virtual bool _mnuClear_Action() { return false; }

protected:
    frmDesign &d;
};

using DesignerCanvasFactory = std::function<std::unique_ptr<DesignerCanvasHooks>(frmDesign &)>;

// Installs the canvas code; an empty factory restores the plain fallback.
void setDesignerCanvasFactory(DesignerCanvasFactory factory);
// The hooks for a new designer window.
std::unique_ptr<DesignerCanvasHooks> makeDesignerCanvasHooks(frmDesign &designer);
