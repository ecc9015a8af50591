#pragma once
// The designer's "Add a Wall" form: walls of the hole being edited typed in
// by their coordinates. Every change is made in the designer at once (through
// the editing rules); the form keeps only the text of its four fields.
#include "designer/rules/DesignEditor.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmAddaWall : public QDialog
{
    Q_OBJECT
public:
    explicit frmAddaWall(DesignEditor &editor, QWidget *parent = nullptr);

    QPushButton *PushButton1 = nullptr; // "Close"
    QGroupBox *GroupBox1 = nullptr;
    QLabel *StaticText1 = nullptr, *StaticText2 = nullptr, *StaticText3 = nullptr, *StaticText4 = nullptr;
    QWidget *Canvas1 = nullptr; // the wall sample
    QLineEdit *EditField1 = nullptr; // start x
    QLineEdit *EditField2 = nullptr; // start y
    QLineEdit *EditField3 = nullptr; // end x
    QLineEdit *EditField4 = nullptr; // end y
    QPushButton *PushButton2 = nullptr; // "Add Wall"
    QPushButton *PushButton5 = nullptr; // "Get Last Wall"
    QPushButton *PushButton4 = nullptr; // "Edit Last Wall"
    QPushButton *PushButton3 = nullptr; // "Delete Last Wall"

    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    void PushButton4_Action();
    void PushButton5_Action();

private:
    DesignEditor::WallFields fields() const;
    void focusFirstField();
    DesignEditor &m_editor;
};
