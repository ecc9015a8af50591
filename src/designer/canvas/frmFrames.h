#pragma once
// The designer's "Built In Frames" dialog: six buttons, each appending its
// ready-made outline of walls to the hole being edited and closing the
// dialog, and "Cancel". The designer marks the change once it has closed.
#include "designer/rules/DesignEditor.h"

#include <QDialog>
#include <array>

class QPushButton;
class QToolButton;

class frmFrames : public QDialog
{
    Q_OBJECT
public:
    explicit frmFrames(DesignEditor &editor, QWidget *parent = nullptr);

    // BevelButton[n] is the button of frame n (1 to 6); [0] is unused.
    std::array<QToolButton *, 7> BevelButton {};
    QPushButton *PushButton1 = nullptr; // "Cancel"

    // Frame n's button pressed.
    void BevelButton_Action(int n);
    void PushButton1_Action();

private:
    DesignEditor &m_editor;
};
