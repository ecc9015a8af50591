/*
 * Builds and runs the course designer window. Every control is placed at a fixed rectangle of a
 * 1000×467 content area. Canvas drawing, undo, copy, paste and many buttons are forwarded to
 * m_canvas, the hooks object created in the constructor before any control exists. The window
 * keeps the choice state itself: a category, a tool, a remembered variant for each family, and the
 * hole selector, which it holds level with the hole on screen. When code changes a selector, it
 * does so with signals blocked and then calls the handler itself. Leaving goes through LeaveTo,
 * which sets m_leaving so that closeEvent neither refuses the close nor asks about saving a second
 * time.
 */
#include "designer/window/frmDesign.h"

#include "ui/Menus.h"
#include "app/Module1.h"
#include "ui/WindowRegistry.h"
#include "assets/Assets.h"
#include "course/CourseDocument.h"
#include "designer/window/CanvasPointer.h"
#include "designer/window/DesignerCanvasSlot.h"
#include "designer/window/DesignerTextField.h"
#include "designer/window/GameWindowSeam.h"
#include "designer/rules/ToolIcons.h"
#include "designer/window/WindowPlacement.h"
#include "platform/Dialogs.h"
#include "platform/Services.h"
#include "windows/frmDesignHelp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

using namespace DesignerTools;

namespace {

// The key handler of the course name field checks this same list, so a refused key is swallowed
// before it reaches the field as well as being stripped by the entry rule.
const QString kCourseNameRefused = QStringLiteral("/\\:*?<>|\"&'");
const QString kHoleTextRefused = QStringLiteral("<>&'\"");
// The limit cuts only what the user types. A longer name set through setTextFromCode is kept
// whole.
constexpr int kCourseNameLimit = 50;

// "Text size 12" of the layout.
void textSize12(QWidget *widget)
{
    // A pixel size fixes the text height in pixels, so it matches the fixed control rectangles
    // whatever the screen's point scaling.
    QFont font = widget->font();
    font.setPixelSize(12);
    widget->setFont(font);
}

void syncRow(QComboBox *box, int row)
{
    // Blocking currentIndexChanged lets the caller decide whether and when the change handler
    // runs. A row of -1 clears the selection.
    const QSignalBlocker block(box);
    box->setCurrentIndex(row);
}

QIcon iconOf(const PicturePtr &picture)
{
    // A missing or empty picture yields an empty icon, so the button simply shows no image.
    if (!picture || picture->isNull())
        return QIcon();
    return QIcon(QPixmap::fromImage(picture->drawable()));
}

} // namespace

// ---------------------------------------------------------------------------
// Creation

frmDesign::frmDesign()
{
    // Each close deletes this window.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(WindowNames::Design);
    // The canvas factory installed by the composition root, or the plain fallback.
    m_canvas = makeDesignerCanvasHooks(*this);
    // Layout must run before CreateControls because it sets content, which every placement below
    // is measured against.
    Layout();
    CreateControls();
}

frmDesign::~frmDesign() = default;

// Shows, raises and activates the window that instance() returns, so it comes to the front even
// when it is already open.
frmDesign *frmDesign::Show()
{
    frmDesign *window = instance();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void frmDesign::Layout()
{
    useMenuBar(Menus::Bar::Design);
    setWindowTitle(QStringLiteral("Quillmere Rira-Vira Contruction Set"));
    // Fixed size; a minimize box, no close box and no zoom box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    // All rectangles passed to place() below are in this 1000×467 area.
    setContentSize(1000, 467);
    content = centralWidget();
    bindMenus();
}

void frmDesign::bindMenus()
{
    bindMenu(QStringLiteral("mnuSave"), [this] { return _mnuSave_Action(); });
    bindMenu(QStringLiteral("mnuClearBest"), [this] { return _mnuClearBest_Action(); });
    bindMenu(QStringLiteral("mnuManage"), [this] { return _mnuManage_Action(); });
    bindMenu(QStringLiteral("mnuQuillmere"), [this] { return _mnuQuillmere_Action(); });
    // Undo, copy, paste and clear act on the canvas state, so they go straight to the hooks.
    bindMenu(QStringLiteral("mnuUndo"), [this] { return m_canvas->_mnuUndo_Action(); });
    bindMenu(QStringLiteral("mnuCopy"), [this] { return m_canvas->_mnuCopy_Action(); });
    bindMenu(QStringLiteral("mnuPaste"), [this] { return m_canvas->_mnuPaste_Action(); });
    bindMenu(QStringLiteral("mnuClear"), [this] { return m_canvas->_mnuClear_Action(); });
    bindMenu(QStringLiteral("mnuDesignHelp"), [this] { return _mnuDesignHelp_Action(); });
    bindMenu(QStringLiteral("mnuAbout2"), [this] { return _mnuAbout2_Action(); });
}

void frmDesign::CreateControls()
{
    // The order matters. Step 0 makes GroupBox4 and the other groups. Step 1 makes PagePanel1 and
    // its pages, and steps 1 to 3 fill those pages with tool buttons and page buttons.
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    _CreateControls3();
}

void frmDesign::_CreateControls0()
{
    // Names the widget and places it in content coordinates. The widget must already have its
    // final parent.
    auto place = [this](QWidget *w, const char *name, int left, int top, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        WindowPlacement::place(w, content, QRect(left, top, width, height));
    };
    auto label = [&](QWidget *parent, const char *name, const QString &text, int left, int top, int width,
                     int height) {
        auto *l = new QLabel(text, parent);
        textSize12(l);
        place(l, name, left, top, width, height);
        return l;
    };
    auto group = [&](const char *name, const QString &title, int left, int top, int width, int height) {
        auto *g = new QGroupBox(title, content);
        textSize12(g);
        place(g, name, left, top, width, height);
        return g;
    };

    EditField2 = new DesignerTextField(content);
    textSize12(EditField2);
    place(EditField2, "EditField2", 118, 425, 199, 22);
    // The default name is set before the text handlers are connected, so setCourseName does not
    // run for it.
    EditField2->setTextFromCode(QStringLiteral("New Course"));
    EditField2->setRefused(kCourseNameRefused);
    EditField2->setEntryLimit(kCourseNameLimit);
    EditField2->onKeyDown = [this](const QString &key) { return EditField2_KeyDown(key); };
    connect(EditField2, &QLineEdit::textChanged, this, [this] { EditField2_TextChange(); });
    // textChanged fires for code and user changes alike and keeps the course name in step.
    // textEdited fires only for user edits, so only those mark the course and the hole dirty.
    connect(EditField2, &QLineEdit::textEdited, this, [this] { isDirty = isHoleDirty = true; });

    playnow = new QPushButton(QStringLiteral("Test Hole"), content);
    place(playnow, "playnow", 430, 425, 90, 22);
    connect(playnow, &QPushButton::clicked, this, [this] { m_canvas->playnow_Action(); });

    pmHoleNumber = new QComboBox(content);
    place(pmHoleNumber, "pmHoleNumber", 630, 12, 110, 22);
    // Code sets the row with signals blocked and runs the handler itself.
    connect(pmHoleNumber, &QComboBox::currentIndexChanged, this, [this] { pmHoleNumber_Change(); });

    CheckBox1 = new QCheckBox(QStringLiteral("Snap To Layout Grid"), content);
    textSize12(CheckBox1);
    place(CheckBox1, "CheckBox1", 541, 38, 179, 25);
    // Snap starts on. SnapOn reads this box, and PointerOnCanvas passes that value on.
    CheckBox1->setChecked(true);

    Canvas1 = new DesignerCanvasSlot(content);
    place(Canvas1, "Canvas1", 20, 14, 500, 400);
    // Paint and mouse events of the drawing canvas all go to the hooks.
    Canvas1->onPaint = [this](QPainter &g) { m_canvas->Canvas1_Paint(g); };
    Canvas1->onMouseDown = [this](int x, int y) { return m_canvas->Canvas1_MouseDown(x, y); };
    Canvas1->onMouseUp = [this](int x, int y) { m_canvas->Canvas1_MouseUp(x, y); };
    Canvas1->onMouseMove = [this](int x, int y) { m_canvas->Canvas1_MouseMove(x, y); };
    Canvas1->onMouseDrag = [this](int x, int y) { m_canvas->Canvas1_MouseDrag(x, y); };

    GroupBox2 = group("GroupBox2", QStringLiteral("Hole Options"), 541, 65, 199, 76);
    // Stays disabled until HoleShown enables it, so par and hole text cannot be edited before a
    // hole is on screen.
    GroupBox2->setEnabled(false);
    // Children of a group box still get content coordinates. Par at (548,87) lands at (7,22)
    // inside GroupBox2, which sits at (541,65).
    StaticText1 = label(GroupBox2, "StaticText1", QStringLiteral("Par:"), 548, 87, 28, 20);
    StaticText12 = label(GroupBox2, "StaticText12", QStringLiteral("Text:"), 548, 114, 32, 20);
    EditField3 = new DesignerTextField(GroupBox2);
    textSize12(EditField3);
    place(EditField3, "EditField3", 579, 114, 154, 20);
    // No entry limit is set, so only the refused characters restrict the hole text.
    EditField3->setRefused(kHoleTextRefused);
    EditField3->onKeyDown = [this](const QString &key) { return EditField3_KeyDown(key); };
    // A change to the hole text only repaints the canvas.
    connect(EditField3, &QLineEdit::textChanged, this, [this] { EditField3_TextChange(); });
    connect(EditField3, &QLineEdit::textEdited, this, [this] { isDirty = isHoleDirty = true; });
    EditField1 = new DesignerTextField(GroupBox2);
    textSize12(EditField1);
    place(EditField1, "EditField1", 579, 86, 38, 22);
    // Par has no refused characters, so its key handler swallows nothing and marks the course
    // dirty on every key.
    EditField1->onKeyDown = [this](const QString &key) { return EditField1_KeyDown(key); };
    connect(EditField1, &QLineEdit::textEdited, this, [this] { isDirty = isHoleDirty = true; });

    GroupBox1 = group("GroupBox1", QStringLiteral("Delete Object"), 541, 360, 439, 87);
    PopupMenu3 = new QComboBox(GroupBox1);
    place(PopupMenu3, "PopupMenu3", 551, 383, 200, 22);
    // The delete type rows come from deleteTypeRows, and a change is handled by the hooks.
    PopupMenu3->addItems(deleteTypeRows());
    PopupMenu3->setCurrentIndex(0);
    connect(PopupMenu3, &QComboBox::currentIndexChanged, this, [this] { m_canvas->PopupMenu3_Change(); });
    PushButton1 = new QPushButton(QStringLiteral("Delete"), GroupBox1);
    place(PushButton1, "PushButton1", 676, 414, 75, 22);
    // The Delete button starts disabled.
    PushButton1->setEnabled(false);
    connect(PushButton1, &QPushButton::clicked, this, [this] { m_canvas->PushButton1_Action(); });
    pmDeleteIndex = new QComboBox(GroupBox1);
    place(pmDeleteIndex, "pmDeleteIndex", 552, 414, 112, 22);
    connect(pmDeleteIndex, &QComboBox::currentIndexChanged, this, [this] { m_canvas->pmDeleteIndex_Change(); });
    pmAddObjectType = new QComboBox(GroupBox1);
    place(pmAddObjectType, "pmAddObjectType", 882, 382, 86, 20);
    pmAddObjectType->addItems(categoryRows());
    pmAddObjectType->setCurrentIndex(0);
    // This hidden selector stores the current category row that AddObjectType reads. It has no
    // signal connected, so only SetAddObjectType changes it and runs its handler. The user chooses
    // categories through the button bar.
    pmAddObjectType->hide();
    pmMainAction = new QComboBox(GroupBox1);
    textSize12(pmMainAction);
    place(pmMainAction, "pmMainAction", 859, 414, 109, 20);
    pmMainAction->addItems(modeRows());
    pmMainAction->setCurrentIndex(0);
    // This hidden selector stores the current mode that MainAction reads. SetMainAction sets it
    // silently and then calls the hooks' handler itself.
    pmMainAction->hide();

    StaticText2 = label(content, "StaticText2", QStringLiteral("Course Name:"), 20, 425, 100, 20);
    // The font is taken after textSize12, so the bold label keeps the 12-pixel size.
    QFont bold = StaticText2->font();
    bold.setBold(true);
    StaticText2->setFont(bold);

    GroupBox3 = group("GroupBox3", QStringLiteral("Mouse Info"), 781, 14, 199, 127);
    StaticText4 = label(GroupBox3, "StaticText4", QStringLiteral("Start X:"), 791, 38, 70, 20);
    StaticText5 = label(GroupBox3, "StaticText5", QStringLiteral("Start Y:"), 791, 59, 70, 20);
    StaticText6 = label(GroupBox3, "StaticText6", QStringLiteral("Current X:"), 791, 82, 70, 20);
    StaticText7 = label(GroupBox3, "StaticText7", QStringLiteral("Current Y:"), 791, 107, 70, 20);
    StaticText8 = label(GroupBox3, "StaticText8", QStringLiteral("-"), 835, 38, 36, 20);
    StaticText9 = label(GroupBox3, "StaticText9", QStringLiteral("-"), 835, 59, 36, 20);
    StaticText10 = label(GroupBox3, "StaticText10", QStringLiteral("-"), 851, 82, 36, 20);
    StaticText11 = label(GroupBox3, "StaticText11", QStringLiteral("-"), 852, 107, 36, 20);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A 1 ms interval polls the Shift key almost continuously. Timer1_Action turns a held Shift
    // into a single step. The timer is owned by the window and is deleted with it.
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });
    Timer1->start();

    Canvas2 = new DesignerCanvasSlot(GroupBox3);
    place(Canvas2, "Canvas2", 952, 103, 20, 20);
    Canvas2->setEraseWhite(false);
    // Only press and release matter for the help picture, so there is no pointer tracking.
    Canvas2->setMouseTracking(false);
    Canvas2->onPaint = [this](QPainter &g) {
        // The lambda reads m_helpPicture at paint time, so the picture assigned below and the one
        // reloaded in Event_Open are both used.
        if (m_helpPicture && !m_helpPicture->isNull())
            g.drawImage(0, 0, m_helpPicture->drawable());
    };
    Canvas2->onMouseDown = [this](int x, int y) { return Canvas2_MouseDown(x, y); };
    Canvas2->onMouseUp = [this](int x, int y) { Canvas2_MouseUp(x, y); };
    m_helpPicture = Assets::helppic2();

    GroupBox4 = group("GroupBox4", QStringLiteral("Add Object"), 541, 146, 439, 202);
    // Like GroupBox2, this group stays disabled until a hole is shown.
    GroupBox4->setEnabled(false);
    lblAddType = label(GroupBox4, "lblAddType", QStringLiteral("Select Object Type"), 548, 319, 420, 20);
    lblAddType->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    setTabOrder(EditField2, playnow);
    setTabOrder(playnow, pmHoleNumber);
    setTabOrder(pmHoleNumber, CheckBox1);
    // EditField1 sits above EditField3 but is created after it, so its place in the tab order is
    // set explicitly.
    setTabOrder(EditField1, EditField3);
}

void frmDesign::_CreateControls1()
{
    // The category bar, made in the layout's order.
    for (int index : {6, 5, 4, 3, 2, 1, 0, 7}) {
        const CategoryInfo &c = *category(index);
        auto *button = new QToolButton(GroupBox4);
        button->setObjectName(QStringLiteral("BevelButton1"));
        button->setProperty("Index", index);
        const PicturePtr picture = Assets::pictureByName(QString::fromLatin1(c.picture));
        button->setIcon(iconOf(picture));
        button->setIconSize(QSize(16, 16));
        button->setText(QString::fromLatin1(c.caption));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        // Walls starts pressed, the same state that pmHoleNumber_Change restores.
        button->setChecked(index == Walls);
        button->setFocusPolicy(Qt::NoFocus);
        WindowPlacement::place(button, content, QRect(548 + 53 * index, 169, 50, 56));
        // Sticky: a press leaves the button down, also when it was down.
        connect(button, &QToolButton::clicked, this, [this, button, index] {
            // A click on a button that is already down toggles it off. Checking it again keeps it
            // down, and BevelButton1_Action releases the others.
            button->setChecked(true);
            BevelButton1_Action(index);
        });
        BevelButton1[size_t(index)] = button;
    }

    Separator1 = new QFrame(GroupBox4);
    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    WindowPlacement::place(Separator1, content, QRect(548, 230, 420, 4));

    PagePanel1 = new QStackedWidget(GroupBox4);
    PagePanel1->setObjectName(QStringLiteral("PagePanel1"));
    WindowPlacement::place(PagePanel1, content, QRect(549, 235, 420, 74));
    // Page index equals category index, so setCurrentIndex(c) shows the page for category c.
    for (int page = 0; page < CategoryCount; ++page) {
        auto *w = new QWidget(PagePanel1);
        w->setObjectName(QStringLiteral("page%1").arg(page));
        PagePanel1->addWidget(w);
        w->setGeometry(0, 0, 420, 74);
    }
    PagePanel1->setCurrentIndex(0);

    PushButton2 = new QPushButton(QStringLiteral("Wall Form"), PagePanel1->widget(Walls));
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    // With the page at (0,0) in the panel, and the panel at content (549,235), content (826,246)
    // lands at (277,11) inside the page.
    WindowPlacement::place(PushButton2, content, QRect(826, 246, 130, 22));
    connect(PushButton2, &QPushButton::clicked, this, [this] { m_canvas->PushButton2_Action(); });

    // Each tool's rectangle comes from its table entry, so this order sets only stacking. Across
    // steps 1 to 3, every index from 0 to 48 gets a button.
    for (int index : {2, 1, 0, 3, 4, 5, 6, 9, 8, 7, 20, 11, 13, 10, 12, 25, 23, 24, 26})
        makeTool(index);
}

void frmDesign::_CreateControls2()
{
    for (int index : {15, 16, 17, 14, 22, 21, 19, 18})
        makeTool(index);
    for (int index = 27; index <= 44; ++index)
        makeTool(index);

    auto pageButton = [this](const char *name, const QString &caption, int page, int left, int width) {
        auto *b = new QPushButton(caption, PagePanel1->widget(page));
        b->setObjectName(QString::fromLatin1(name));
        // Every page button sits on the same row at y=277 in content coordinates.
        WindowPlacement::place(b, content, QRect(left, 277, width, 22));
        return b;
    };
    btnCancelWall = pageButton("btnCancelWall", QStringLiteral("Delete Last Wall"), Walls, 826, 130);
    connect(btnCancelWall, &QPushButton::clicked, this, [this] { m_canvas->btnCancelWall_Action(); });
    PushButton3 = pageButton("PushButton3", QStringLiteral("Built In Frames"), Walls, 557, 130);
    connect(PushButton3, &QPushButton::clicked, this, [this] { m_canvas->PushButton3_Action(); });

    makeTool(45);
    makeTool(46);
}

void frmDesign::_CreateControls3()
{
    auto pageButton = [this](const char *name, const QString &caption, int page, int left, int width) {
        auto *b = new QPushButton(caption, PagePanel1->widget(page));
        b->setObjectName(QString::fromLatin1(name));
        WindowPlacement::place(b, content, QRect(left, 277, width, 22));
        return b;
    };
    btnCancelWall1 = pageButton("btnCancelWall1", QStringLiteral("Delete Last Object"), Hard, 826, 130);
    connect(btnCancelWall1, &QPushButton::clicked, this, [this] { m_canvas->btnCancelWall1_Action(); });
    btnCancelWall11 = pageButton("btnCancelWall11", QStringLiteral("Delete Last Object"), Soft, 826, 130);
    connect(btnCancelWall11, &QPushButton::clicked, this, [this] { m_canvas->btnCancelWall11_Action(); });
    btnCancelWall111 = pageButton("btnCancelWall111", QStringLiteral("Delete Last Hill"), Hills, 826, 130);
    connect(btnCancelWall111, &QPushButton::clicked, this, [this] { m_canvas->btnCancelWall111_Action(); });
    btnCancelWall1111 = pageButton("btnCancelWall1111", QStringLiteral("Delete Last Object"), Anima, 813, 143);
    connect(btnCancelWall1111, &QPushButton::clicked, this, [this] { m_canvas->btnCancelWall1111_Action(); });
    btnCancelWall11111 = pageButton("btnCancelWall11111", QStringLiteral("Delete Last Art"), Art, 826, 130);
    connect(btnCancelWall11111, &QPushButton::clicked, this, [this] { m_canvas->btnCancelWall11111_Action(); });

    // The laser tools get their own asset pictures in makeTool.
    makeTool(47);
    makeTool(48);

    StaticText3 = new QLabel(QStringLiteral("Hole Number:"), content);
    StaticText3->setObjectName(QStringLiteral("StaticText3"));
    textSize12(StaticText3);
    WindowPlacement::place(StaticText3, content, QRect(541, 14, 86, 20));
}

void frmDesign::makeTool(int index)
{
    const ToolInfo &t = *tool(index);
    auto *button = new QToolButton(PagePanel1->widget(t.page));
    button->setObjectName(QStringLiteral("bbTool"));
    button->setProperty("Index", index);
    PicturePtr picture;
    switch (index) {
    case 45: picture = Assets::PipeIn20(); break;
    case 46: picture = Assets::PipeOut20(); break;
    case 47: picture = Assets::LaserPost(); break;
    case 48: picture = Assets::LaserBox(); break;
    // Tools 0 to 44 show this picture until CreateToolIcons replaces their icons in Event_Open.
    // m_toolPictures keeps this picture regardless.
    default: picture = Assets::pball(); break;
    }
    m_toolPictures[size_t(index)] = picture;
    button->setIcon(iconOf(picture));
    button->setIconSize(QSize(20, 20));
    textSize12(button);
    // Only tool 2 carries a caption beside its icon.
    if (index == 2) {
        button->setText(QStringLiteral("  Draw Wall"));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    // The rectangle is in content coordinates, taken from the tool table entry for this index.
    WindowPlacement::place(button, content, QRect(t.left, t.top, t.width, t.height));
    connect(button, &QToolButton::clicked, this, [this, index] { bbTool_Action(index); });
    bbTool[size_t(index)] = button;
}

// ---------------------------------------------------------------------------
// Opening, menus, leaving

void frmDesign::Event_Open()
{
    m_helpPicture = Assets::helppic2();
    if (m_helpPicture)
        m_helpPicture->setTransparent(1);
    // Repaints the help canvas so it shows the reloaded picture.
    Canvas2->update();

    Module1::GlobalErrorMSG = QStringLiteral("Starting Design Mode");
    centreOnScreen();

    myHole = cboard();
    myTeeBox = cboard();
    // No hole is chosen yet. CollectFields later copies the selector row here.
    pmHoleNumberIndex = -1;

    {
        // Adding the first row would select it; the hole stays unchosen until
        // the opener selects one.
        const QSignalBlocker block(pmHoleNumber);
        // Builds 18 rows, where row r stands for hole r+1.
        for (int hole = 1; hole <= 18; ++hole)
            pmHoleNumber->addItem(QStringLiteral("Hole #%1").arg(hole));
        pmHoleNumber->setCurrentIndex(-1);
    }

    // These are the starting variants for each family. defaultTool, UpdateRockBar and Shift
    // stepping all begin from them.
    RockIndex = ObjectKinds::Hard::HolidayRock;
    sandindex = ObjectKinds::Soft::Sand2;
    // With LastAddType at -1, EnableMenuItems keeps Undo disabled.
    LastAddType = -1;
    HillIndex = ObjectKinds::Hills::North;
    clipartindex = ObjectKinds::Art::Flytrap;
    MiscIndex = ObjectKinds::Anima::Spinner;

    // Nothing can be added or drawn until a hole is chosen. This also runs the hooks' mode
    // handler.
    SetMainAction(NoMode);
    // Must follow CreateControls, since it sets the icons on bbTool entries 0 to 44.
    CreateToolIcons();
}

void frmDesign::EnableMenuItems()
{
    Module1::GlobalErrorMSG = QStringLiteral("frmDesign.EnableMenus");
    // Without a document, Paste keeps whatever enabled state it had.
    if (hasDocument())
        Menus::item(QStringLiteral("mnuPaste"), Menus::Bar::Design)->setEnabled(holdsCopiedHole());
    // Undo is enabled only after something was added. Switching holes resets LastAddType to -1.
    Menus::item(QStringLiteral("mnuUndo"), Menus::Bar::Design)->setEnabled(LastAddType >= 0);
}

void frmDesign::Event_Close()
{
    // The design help goes with the designer.
    if (frmDesignHelp *help = frmDesignHelp::existing())
        help->close();
}

void frmDesign::closeEvent(QCloseEvent *event)
{
    // LeaveTo sets m_leaving after it has already offered to save, so its close skips both checks.
    if (!m_leaving) {
        // No close box: a close the user asks for some other way is refused,
        // so unsaved changes are never lost without the question.
        if (event->spontaneous()) {
            event->ignore();
            return;
        }
        // The application is quitting: offer to save first.
        if (isDirty) {
            // False comes back only when the user chose to save and the save failed.
            if (!offerToSave()) {
                event->ignore();
                return;
            }
        }
    }
    // Every accepted close also closes the design help.
    Event_Close();
    event->accept();
}

bool frmDesign::offerToSave()
{
    DialogRequest question;
    question.icon = 3;
    question.message = QStringLiteral("Do you want to save the changes made to ") + EditField2->text() + QStringLiteral("?");
    question.actionCaption = QStringLiteral("Save Changes");
    // There is no third button, so the dialog offers only Save Changes and Don't Save.
    question.alternateCaption.clear();
    question.cancelCaption = QStringLiteral("Don't Save");
    // Any answer other than the action button means not saving, and the caller goes on.
    if (Dialogs::instance().ask(question) != DialogButton::Action)
        return true;
    // A save that failed has reported itself; the designer stays.
    return mSave();
}

bool frmDesign::LeaveTo(const QString &windowName)
{
    // If the save fails, the designer stays open and nothing else happens.
    if (isDirty && !offerToSave())
        return false;
    // The game window is cleaned up and hidden only when it was opened in this run.
    if (Module1::openedGameForm)
        designerCleanUpGame();
    WindowRegistry::show(windowName);
    // m_leaving must be set before close(). After Don't Save, isDirty is still true and closeEvent
    // would otherwise ask a second time.
    m_leaving = true;
    close();
    return true;
}

bool frmDesign::_mnuQuillmere_Action()
{
    // The result is not needed here. If leaving fails, the designer simply stays.
    LeaveTo(WindowNames::Hub);
    return false;
}

bool frmDesign::_mnuManage_Action()
{
    LeaveTo(WindowNames::ManageCourses);
    return false;
}

bool frmDesign::_mnuDesignHelp_Action()
{
    WindowRegistry::show(WindowNames::DesignHelp);
    return false;
}

bool frmDesign::_mnuAbout2_Action()
{
    WindowRegistry::show(WindowNames::About);
    return false;
}

// Any press on the help picture is accepted. The release opens the design help.
bool frmDesign::Canvas2_MouseDown(int, int) { return true; }

void frmDesign::Canvas2_MouseUp(int, int) { WindowRegistry::show(WindowNames::DesignHelp); }

// ---------------------------------------------------------------------------
// Selectors

int frmDesign::MainAction() const { return pmMainAction->currentIndex(); }

int frmDesign::AddObjectType() const { return pmAddObjectType->currentIndex(); }

void frmDesign::SetMainAction(int mode)
{
    // An out-of-range mode clears the row, so MainAction returns -1. The hooks' handler runs in
    // either case.
    syncRow(pmMainAction, mode >= 0 && mode < ModeCount ? mode : -1);
    m_canvas->pmMainAction_Change();
}

void frmDesign::SetAddObjectType(int categoryIndex)
{
    // An out-of-range category clears the row. pmAddObjectType_Change then returns early when
    // category() gives no entry for the row.
    syncRow(pmAddObjectType, categoryIndex >= 0 && categoryIndex < CategoryCount ? categoryIndex : -1);
    pmAddObjectType_Change();
}

void frmDesign::SelectHole(int row)
{
    // Out-of-range rows are ignored, and no handler runs for them.
    if (row < 0 || row >= pmHoleNumber->count())
        return;
    syncRow(pmHoleNumber, row);
    // The row is set silently, so the handler runs exactly once, here.
    pmHoleNumber_Change();
}

// textEdited does not fire for text set from code, so the name is not marked dirty.
void frmDesign::SetCourseNameText(const QString &name) { EditField2->setTextFromCode(name); }

// ---------------------------------------------------------------------------
// Canvas

void frmDesign::DrawScreen(QPainter &g, int mx, int my) { m_canvas->DrawScreen(g, mx, my); }

// Only schedules a repaint. Canvas1_Paint runs later through the hooks.
void frmDesign::RedrawCanvas() { Canvas1->update(); }

bool frmDesign::SnapOn() const { return CheckBox1->isChecked(); }

std::optional<QPoint> frmDesign::PointerOnCanvas() const
{
    // Gives no point while the canvas is not following the pointer. Otherwise the current snap
    // setting is passed along.
    if (!Canvas1->followsPointer())
        return std::nullopt;
    return CanvasPoint::pointer(Canvas1, SnapOn());
}

void frmDesign::EndPendingWall() { m_canvas->EndPendingWall(); }

// ---------------------------------------------------------------------------
// Fields and hole switching

bool frmDesign::markingKey(const QString &key, const QString &refused)
{
    // Example: "?" typed in the course name is in the list, so the key is swallowed and nothing is
    // marked. "a", or an empty key such as an arrow, marks course and hole dirty and returns
    // false, so the field handles the key.
    if (key.size() == 1 && refused.contains(key.at(0)))
        return true;
    isDirty = true;
    isHoleDirty = true;
    return false;
}

bool frmDesign::EditField2_KeyDown(const QString &key) { return markingKey(key, kCourseNameRefused); }

bool frmDesign::EditField3_KeyDown(const QString &key) { return markingKey(key, kHoleTextRefused); }

bool frmDesign::EditField1_KeyDown(const QString &key) { return markingKey(key, QString()); }

void frmDesign::EditField2_TextChange()
{
    // A failed setCourseName only reports an error. The field keeps its text.
    if (!setCourseName(EditField2->text()))
        Module1::ShowMessageBox(QStringLiteral("Error in Text Change"), 1);
}

void frmDesign::EditField3_TextChange() { RedrawCanvas(); }

void frmDesign::pmHoleNumber_Change()
{
    // A wall left half drawn never reaches the course nor the next hole.
    EndPendingWall();
    // The pending wall is ended before the mode switch and before the new hole is read, so it
    // cannot land on either hole.
    SetMainAction(WallStartPoint);
    ExtractHole();
    // A hole that could not be read leaves the one shown before on the
    // canvas: the selector names that one again, so edits, saves and
    // "Test Hole" all go to the hole on screen.
    if (pmHoleNumber->currentIndex() != shownHole()) {
        syncRow(pmHoleNumber, shownHole());
        pmHoleNumberIndex = pmHoleNumber->currentIndex();
    }
    // The new hole starts with nothing to undo.
    LastAddType = -1;
    for (int i = 0; i < CategoryCount; ++i)
        BevelButton1[size_t(i)]->setChecked(i == Walls);
    // Runs pmAddObjectType_Change for Walls. That handler shows the Walls page and replaces the
    // mode with the one for Walls, and presses that category's default tool.
    SetAddObjectType(Walls);
}

// ---------------------------------------------------------------------------
// Categories and tools

void frmDesign::BevelButton1_Action(int index)
{
    // Radio behaviour done by hand. The clicked button was already checked by its lambda, so only
    // the others are released.
    for (int i = 0; i < CategoryCount; ++i) {
        if (i != index)
            BevelButton1[size_t(i)]->setChecked(false);
    }
    SetAddObjectType(index);
}

void frmDesign::pmAddObjectType_Change()
{
    const int c = AddObjectType();
    const CategoryInfo *info = category(c);
    if (!info)
        return;
    // The pending wall ends before the page or mode changes.
    EndPendingWall();
    PagePanel1->setCurrentIndex(c);
    SetMainAction(info->mode);
    for (QToolButton *b : bbTool)
        b->setChecked(false);
    if (c == Hard) {
        // For rocks, the tool matching RockIndex is found and pressed, so the last rock chosen
        // comes back.
        UpdateRockBar();
    } else {
        // The default tool may depend on the remembered variants. A negative result leaves every
        // tool released.
        const int t = defaultTool(c, RockIndex, sandindex, HillIndex);
        if (t >= 0) {
            bbTool[size_t(t)]->setChecked(true);
            bbToolPress(t);
        }
    }
    if (c == Walls)
        RedrawCanvas();
}

void frmDesign::bbTool_Action(int index)
{
    // bbToolPress releases every other tool. The clicked tool is then checked again, because a
    // click on a tool already down would toggle it off.
    bbToolPress(index);
    if (index >= 0 && index < ToolCount)
        bbTool[size_t(index)]->setChecked(true);
}

void frmDesign::bbToolPress(int index)
{
    EndPendingWall();
    for (int i = 0; i < ToolCount; ++i) {
        if (i != index)
            bbTool[size_t(i)]->setChecked(false);
    }
    // The label is reset before the lookup, so an unknown tool leaves "Select Object Type"
    // showing.
    lblAddType->setText(QStringLiteral("Select Object Type"));

    const ToolInfo *t = tool(index);
    if (!t) {
        // An unknown index is only shown as a number. The mode and the variants stay as they were.
        Dialogs::instance().msgBox(QString::number(index));
        return;
    }
    lblAddType->setText(QString::fromLatin1(t->label));
    // Each family records its variant, so returning to that category restores the same tool
    // through defaultTool or UpdateRockBar.
    switch (t->family) {
    case Family::Hard:
        SetMainAction(t->mode);
        RockIndex = t->variant;
        break;
    case Family::Soft:
        sandindex = t->variant;
        SetMainAction(t->mode);
        break;
    case Family::Hills:
        HillIndex = t->variant;
        SetMainAction(t->mode);
        break;
    case Family::Anima:
        MiscIndex = t->variant;
        SetMainAction(t->mode);
        break;
    case Family::Art:
        clipartindex = t->variant;
        SetMainAction(t->mode);
        break;
    case Family::None:
        SetMainAction(t->mode);
        break;
    }
}

// ---------------------------------------------------------------------------
// Shift stepping

void frmDesign::Timer1_Action()
{
    const bool shift = Keyboard::instance().shift();
    if (!shift) {
        // hitSpace latches while Shift is held, so a held Shift steps only once. Example: Shift
        // held across 300 ticks gives a single step, and releasing it rearms the latch.
        hitSpace = false;
        return;
    }
    if (hitSpace)
        return;
    // The latch is set before the visibility check. A Shift still held when the designer reappears
    // therefore does nothing until it is released.
    hitSpace = true;
    // Shift while the designer is hidden (it adds putting power in the game
    // window during a test play) is not meant for the designer.
    if (!isVisible())
        return;
    const Family family = familyOfAddMode(MainAction());
    // Modes that add no object have no family, and nothing steps.
    if (family != Family::None)
        stepVariant(family);
}

void frmDesign::stepVariant(Family family)
{
    // This is the last index of Module1::pStone. nextVariant receives it along with the family and
    // the current variant.
    const int hardBound = int(Module1::pStone.size()) - 1;
    switch (family) {
    case Family::Hard: RockIndex = nextVariant(family, RockIndex, hardBound); break;
    case Family::Soft: sandindex = nextVariant(family, sandindex, hardBound); break;
    case Family::Hills: HillIndex = nextVariant(family, HillIndex, hardBound); break;
    case Family::Anima: MiscIndex = nextVariant(family, MiscIndex, hardBound); break;
    case Family::Art: clipartindex = nextVariant(family, clipartindex, hardBound); break;
    case Family::None: return;
    }
    RedrawCanvas();
    switch (family) {
    // UpdateRockBar also presses the matching tool, so the rock mode and label follow. The sand
    // and hill bars only check the button, and Anima and Art have no bar to update.
    case Family::Hard: UpdateRockBar(); break;
    case Family::Soft: UpdateSandBar(); break;
    case Family::Hills: UpdateHillBar(); break;
    default: break;
    }
}

void frmDesign::UpdateRockBar()
{
    for (QToolButton *b : bbTool)
        b->setChecked(false);
    const int t = toolForVariant(Family::Hard, RockIndex);
    // When no tool matches the variant, every tool stays released and nothing is pressed.
    if (t < 0)
        return;
    bbTool[size_t(t)]->setChecked(true);
    bbToolPress(t);
}

void frmDesign::UpdateSandBar()
{
    for (QToolButton *b : bbTool)
        b->setChecked(false);
    const int t = toolForVariant(Family::Soft, sandindex);
    if (t >= 0)
        bbTool[size_t(t)]->setChecked(true);
}

void frmDesign::UpdateHillBar()
{
    for (QToolButton *b : bbTool)
        b->setChecked(false);
    const int t = toolForVariant(Family::Hills, HillIndex);
    if (t >= 0)
        bbTool[size_t(t)]->setChecked(true);
}

// ---------------------------------------------------------------------------
// Tool icons

void frmDesign::CreateToolIcons()
{
    // Only tools 0 to 44 get drawn icons. Tools 45 to 48 keep the asset pictures from makeTool.
    for (int index = 0; index <= 44; ++index) {
        PicturePtr icon = DesignerToolIcons::makeIcon(index);
        m_toolIcons[size_t(index)] = icon;
        bbTool[size_t(index)]->setIcon(iconOf(icon));
    }
}

PicturePtr frmDesign::toolIcon(int index) const
{
    // Returns null for an out-of-range index.
    if (index < 0 || index >= ToolCount)
        return nullptr;
    return m_toolIcons[size_t(index)];
}

PicturePtr frmDesign::toolPicture(int index) const
{
    if (index < 0 || index >= ToolCount)
        return nullptr;
    return m_toolPictures[size_t(index)];
}

// ---------------------------------------------------------------------------
// The editing state's view of the controls

void frmDesign::CollectFields()
{
    // Copies the controls into the editing state. FieldsChanged copies in the other direction.
    EditField1Text = EditField1->text();
    EditField2Text = EditField2->text();
    EditField3Text = EditField3->text();
    pmHoleNumberIndex = pmHoleNumber->currentIndex();
}

void frmDesign::FieldsChanged()
{
    // Setting a field from code takes its text whole and marks nothing; the
    // course name's and the hole text's change handlers run as for any change.
    EditField1->setTextFromCode(EditField1Text);
    EditField2->setTextFromCode(EditField2Text);
    EditField3->setTextFromCode(EditField3Text);
}

void frmDesign::HoleShown()
{
    // The first shown hole enables hole options and adding objects.
    RedrawCanvas();
    GroupBox2->setEnabled(true);
    GroupBox4->setEnabled(true);
}

// A null course document means no course is loaded.
bool frmDesign::hasDocument() const { return !XMLCourseDoc.isNull(); }

bool frmDesign::holdsCopiedHole() const
{
    try {
        // True only when the holes element has exactly one child beyond HoleCount. EnableMenuItems
        // enables Paste on this result.
        return CourseDocument::childCount(CourseDocument::holesElement(XMLCourseDoc)) == CourseDocument::HoleCount + 1;
    } catch (const CourseDocument::CourseError &) {
        // An error while reading the document counts as no copy, so Paste is disabled and the
        // error goes no further.
        return false;
    }
}
