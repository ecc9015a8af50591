#pragma once
// The course designer window: one course, one of its 18 holes at a time.
//
// The window owns the designer's editing state (the course document, the
// change flags, the objects of the hole shown, the cup and tee, the current
// variant of each object family) and shows it through its controls: the hole
// canvas, the course-name, par and hole-text fields, the hole selector, the
// eight object categories and the 49 tools of the palette.
//
// The object category and the editor mode live in two hidden selectors. Their
// rows are set only through SetAddObjectType and SetMainAction, which sync the
// selector with its signals blocked and then run its change handling once,
// also when the row does not change. The hole selector likewise through
// SelectHole. User choices in the visible hole selector run the same handler.
//
// Opening (what the course manager does): frmDesign::instance() creates the
// window and runs Event_Open; then set XMLCourseDoc (BuildNewXMLCourse for a
// new course, or a parsed file and SaveName), the course name with
// SetCourseNameText, show the window and SelectHole(0), which reads hole 1.
#include "ui/ViraWindow.h"
#include "designer/rules/DesignState.h"
#include "designer/window/DesignerCanvasHooks.h"
#include "designer/rules/ToolTable.h"
#include "platform/Picture.h"

#include <QPoint>
#include <array>
#include <memory>
#include <optional>

class DesignerCanvasSlot;
class DesignerTextField;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

class frmDesign : public ViraWindow, public SingleInstance<frmDesign>, public DesignState
{
    Q_OBJECT
public:
    frmDesign();
    ~frmDesign() override;

    // Creates the window when absent, then shows it and brings it to the front.
    static frmDesign *Show();

    // ---- Controls, under their names -------------------------------------
    QWidget *content = nullptr; // the 1000 x 467 content area
    DesignerTextField *EditField2 = nullptr; // course name
    QPushButton *playnow = nullptr;
    QComboBox *pmHoleNumber = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Snap To Layout Grid"
    DesignerCanvasSlot *Canvas1 = nullptr;
    QGroupBox *GroupBox2 = nullptr; // "Hole Options"
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText12 = nullptr;
    DesignerTextField *EditField3 = nullptr; // hole text
    DesignerTextField *EditField1 = nullptr; // par
    QGroupBox *GroupBox1 = nullptr; // "Delete Object"
    QComboBox *PopupMenu3 = nullptr;
    QPushButton *PushButton1 = nullptr; // "Delete"
    QComboBox *pmDeleteIndex = nullptr;
    QComboBox *pmAddObjectType = nullptr; // hidden: the category
    QComboBox *pmMainAction = nullptr;    // hidden: the editor mode
    QLabel *StaticText2 = nullptr;
    QGroupBox *GroupBox3 = nullptr; // "Mouse Info"
    QLabel *StaticText4 = nullptr, *StaticText5 = nullptr, *StaticText6 = nullptr, *StaticText7 = nullptr;
    QLabel *StaticText8 = nullptr;  // start x of a wall being drawn
    QLabel *StaticText9 = nullptr;  // start y of a wall being drawn
    QLabel *StaticText10 = nullptr; // pointer x on the canvas
    QLabel *StaticText11 = nullptr; // pointer y on the canvas
    QTimer *Timer1 = nullptr;
    DesignerCanvasSlot *Canvas2 = nullptr; // help icon
    QGroupBox *GroupBox4 = nullptr; // "Add Object"
    QLabel *lblAddType = nullptr;
    std::array<QToolButton *, DesignerTools::CategoryCount> BevelButton1 {};
    QFrame *Separator1 = nullptr;
    QStackedWidget *PagePanel1 = nullptr;
    QPushButton *PushButton2 = nullptr; // "Wall Form"
    std::array<QToolButton *, DesignerTools::ToolCount> bbTool {};
    QPushButton *btnCancelWall = nullptr;
    QPushButton *PushButton3 = nullptr; // "Built In Frames"
    QPushButton *btnCancelWall1 = nullptr, *btnCancelWall11 = nullptr, *btnCancelWall111 = nullptr,
                *btnCancelWall1111 = nullptr, *btnCancelWall11111 = nullptr;
    QLabel *StaticText3 = nullptr; // "Hole Number:"

    // ---- Current variants of the families ---------------------------------
    int RockIndex = ObjectKinds::Hard::HolidayRock;
    int sandindex = ObjectKinds::Soft::Sand2;
    int HillIndex = ObjectKinds::Hills::North;
    int MiscIndex = ObjectKinds::Anima::Spinner;
    int clipartindex = ObjectKinds::Art::Flytrap;

    // ---- Selectors driven from code ----------------------------------------
    int MainAction() const;    // the editor mode, -1 for none
    int AddObjectType() const; // the category, -1 for none
    void SetMainAction(int mode);
    void SetAddObjectType(int category);
    // Selects hole row `row` (0 to 17) and runs the hole switch.
    void SelectHole(int row);
    // Puts the course name into the field as it is (no entry rule), which
    // copies it into the course document.
    void SetCourseNameText(const QString &name);

    // ---- Canvas ------------------------------------------------------------
    // Draws the hole through the canvas code.
    void DrawScreen(QPainter &g, int mx, int my);
    // Redraws the hole canvas (preview at the pointer, see CanvasPoint).
    void RedrawCanvas();
    // The pointer as a canvas point, snapped while "Snap To Layout Grid" is on;
    // none while the canvas does not follow the pointer (see DesignerCanvasSlot).
    std::optional<QPoint> PointerOnCanvas() const;
    bool SnapOn() const;
    // Ends a wall whose start point is placed and whose end is pending: drops
    // the unfinished wall, DrawState 0, the start labels "-", the wall button
    // "Delete Last Wall" (the canvas code's one rule for it).
    void EndPendingWall();
    DesignerCanvasHooks &canvasHooks() { return *m_canvas; }

    // ---- Handlers ------------------------------------------------------------
    void Event_Open();
    void EnableMenuItems() override;
    void Event_Close();

    bool EditField2_KeyDown(const QString &key);
    void EditField2_TextChange();
    bool EditField3_KeyDown(const QString &key);
    void EditField3_TextChange();
    bool EditField1_KeyDown(const QString &key);
    void pmHoleNumber_Change();

    void BevelButton1_Action(int index);
    void pmAddObjectType_Change();
    void bbTool_Action(int index);
    void bbToolPress(int index);

    void Timer1_Action();
    void UpdateRockBar();
    void UpdateSandBar();
    void UpdateHillBar();

    void CreateToolIcons();
    // The icon made for a tool (nullptr for tools 45 to 48 or before opening).
    PicturePtr toolIcon(int index) const;
    // The picture a tool button was made with (45 to 48 keep it).
    PicturePtr toolPicture(int index) const;

    bool Canvas2_MouseDown(int x, int y);
    void Canvas2_MouseUp(int x, int y);

    // From DesignState: XMLCourseDoc, SaveName, isDirty, isHoleDirty,
    // LastListIndex, myBoards ... myClipart, myHole, myTeeBox, LastAddType,
    // DrawState; BuildNewXMLCourse, ExtractHole, DoUpdate, mSave,
    // _mnuSave_Action, _mnuClearBest_Action. The window keeps the fields and
    // the hole selector in step with it (CollectFields, FieldsChanged).

    bool _mnuQuillmere_Action();
    bool _mnuManage_Action();
    bool _mnuDesignHelp_Action();
    bool _mnuAbout2_Action();

    // Leaves for the named window after offering to save; false when the
    // designer stays (the chosen save failed).
    bool LeaveTo(const QString &windowName);

    bool hitSpace = false; // Shift latch

protected:
    void closeEvent(QCloseEvent *event) override;
    void CollectFields() override;
    void FieldsChanged() override;
    void HoleShown() override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void _CreateControls3();
    void makeTool(int index);
    void bindMenus();
    void stepVariant(DesignerTools::Family family);
    bool markingKey(const QString &key, const QString &refused);
    // The leave question; false when "Save Changes" was chosen and failed.
    bool offerToSave();
    bool hasDocument() const;
    bool holdsCopiedHole() const;

    std::unique_ptr<DesignerCanvasHooks> m_canvas;
    std::array<PicturePtr, DesignerTools::ToolCount> m_toolPictures {};
    std::array<PicturePtr, DesignerTools::ToolCount> m_toolIcons {};
    PicturePtr m_helpPicture;
    bool m_leaving = false;
};
