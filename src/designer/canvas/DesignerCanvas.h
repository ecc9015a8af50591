#pragma once
// The hole canvas of the designer window: the window's canvas, delete group,
// page buttons, "Test Hole" and Edit menu handed to the editing rules
// (DesignEditor), with the window's controls copied in before each command and
// the result shown after it. The canvas draws what the rules hold.
//
// install() makes every designer window made afterwards use this canvas.
#include "designer/rules/DesignEditor.h"
#include "designer/window/DesignerCanvasHooks.h"

#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

class QDialog;

class DesignerCanvas : public DesignerCanvasHooks
{
public:
    explicit DesignerCanvas(frmDesign &designer);
    ~DesignerCanvas() override;

    // Installs the factory of the designer's canvas code.
    static void install();

    // How the designer's modal dialogs (the wall form, the built-in frames)
    // are run; unset: QDialog::exec(). Tests press the dialog's buttons here.
    static inline std::function<void(QDialog &)> runModal;

    DesignEditor &editor();

    void DrawScreen(QPainter &g, int mx, int my) override;
    void Canvas1_Paint(QPainter &g) override;
    bool Canvas1_MouseDown(int x, int y) override;
    void Canvas1_MouseUp(int x, int y) override;
    void Canvas1_MouseMove(int x, int y) override;
    void Canvas1_MouseDrag(int x, int y) override;

    void EndPendingWall() override;
    void pmMainAction_Change() override;
    void PopupMenu3_Change() override;
    void pmDeleteIndex_Change() override;
    void PushButton1_Action() override;

    void PushButton2_Action() override;
    void PushButton3_Action() override;
    void btnCancelWall_Action() override;
    void btnCancelWall1_Action() override;
    void btnCancelWall11_Action() override;
    void btnCancelWall111_Action() override;
    void btnCancelWall1111_Action() override;
    void btnCancelWall11111_Action() override;

    void playnow_Action() override;

    bool _mnuUndo_Action() override;
    bool _mnuCopy_Action() override;
    bool _mnuPaste_Action() override;
    bool _mnuClear_Action() override;

private:
    class WindowEditor;
    std::unique_ptr<WindowEditor> m_editor;
    // The last point the pointer had on the canvas, as drawn there.
    std::optional<QPoint> m_lastOnCanvas;
};
