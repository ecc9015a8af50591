/*
 * Runs the party window, where golfers pick a mode (alone, hosting a network round or joining
 * one), the number of golfers, their names and ball colours, and a course, then start a round.
 * Every control is built in code at fixed pixel positions. Each mode button goes through setMode,
 * whose PartyRules state decides which rows, fields and captions show, and sets two hidden check
 * boxes that later handlers read to tell the mode. Opening restores the last party and course from
 * the preferences file, and closing saves them back. Play either starts the game window directly
 * or calls the network members, after which the window waits until Cancel or the start of the
 * round.
 */
#include "party/frmPlayers.h"

#include "ui/DefaultButtons.h"
#include "ui/Menus.h"
#include "app/Module1.h"
#include "ui/WindowRegistry.h"
#include "app/iniClass.h"
#include "assets/Assets.h"
#include "course/CourseDocument.h"
#include "app/CourseFolder.h"
#include "app/CourseLoading.h"
#include "game/play/frmGame.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QNetworkInterface>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <exception>

using PartyRules::Mode;

namespace {

// Section names in the preferences file. Event_Close writes under the same names that restoreParty
// and Event_Open read, so they must stay in step.
const QString kParty = QStringLiteral("Party");
const QString kNetwork = QStringLiteral("Network");
const QString kCourse = QStringLiteral("Course");
// The key of golfer n's ball colour in [Party] is kBallColor + n.
const QString kBallColor = QStringLiteral("BallColor");

// The green of the party and game windows.
const QColor kWindowColour(0x07, 0xBA, 0x00);

// Copies the base font with a size in pixels rather than points, to match the layout's fixed pixel
// geometry.
QFont textFont(const QFont &base, int pixels)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

// A canvas that draws a picture at its top-left corner and may answer a
// click (press, then release anywhere).
class PictureCanvas : public QWidget
{
public:
    // The picture may be null, and such a canvas stays blank.
    PictureCanvas(PicturePtr picture, QWidget *parent) : QWidget(parent), m_picture(std::move(picture)) {}
    std::function<void()> MouseUp;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_picture)
            return;
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture->drawable());
    }
    // Without a MouseUp handler the press is ignored, so it passes on to the parent widget and no
    // release arrives here.
    void mousePressEvent(QMouseEvent *event) override
    {
        // Taking the press is what delivers the release.
        event->setAccepted(bool(MouseUp));
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (MouseUp)
            MouseUp();
    }

private:
    PicturePtr m_picture;
};

// A label that answers a click (press, then release anywhere).
class ClickLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> MouseUp;

protected:
    // The press is always taken, unlike PictureCanvas, so a press on the label never reaches the
    // widget beneath it.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (MouseUp)
            MouseUp();
    }
};

// A colour button: the ball picture with a drop-down mark; the press (not
// the release) opens its menu.
class ColourButton : public QToolButton
{
public:
    using QToolButton::QToolButton;
    // Receives the global position of the press, where the menu opens.
    std::function<void(const QPoint &globalPos)> MouseDown;

protected:
    // Only a left press with a handler is taken over; every other press keeps the tool button's
    // own behaviour. The button is held down while the handler runs (the default handler's menu
    // runs modally), so it looks pressed while the menu is open.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !MouseDown) {
            QToolButton::mousePressEvent(event);
            return;
        }
        event->accept();
        setDown(true);
        MouseDown(event->globalPosition().toPoint());
        setDown(false);
    }
    // Draws the drop-down mark over the normal button: a small triangle 5 pixels in from the right
    // edge, centred vertically, grey when disabled. For the 37 by 22 colour button, right is 32
    // and middle is 11, which gives the points (26,9), (32,9) and (29,13).
    void paintEvent(QPaintEvent *event) override
    {
        QToolButton::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? QColor(Qt::black) : QColor(Qt::gray));
        const qreal right = width() - 5;
        const qreal middle = height() / 2.0;
        painter.drawPolygon(QPolygonF({QPointF(right - 6, middle - 2), QPointF(right, middle - 2),
                                       QPointF(right - 3, middle + 2)}));
    }
};

// Like the other make helpers, gives the control an object name and a 12-pixel font and places it
// at absolute coordinates within its parent.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(textFont(label->font(), 12));
    label->setGeometry(geometry);
    return label;
}

QLineEdit *makeField(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFont(textFont(field->font(), 12));
    field->setGeometry(geometry);
    return field;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}

// The icon size is capped at the geometry less 10 in width and 30 in height, which leaves room for
// the caption under it; a 90 by 100 mode button allows at most 80 by 70.
QToolButton *makeModeButton(QWidget *parent, const QString &name, const QString &caption, const PicturePtr &icon,
                            const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setFont(textFont(button->font(), 12));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The pressed look shows the current mode; only the mode handlers set it.
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(geometry);
    if (icon) {
        icon->setTransparent(1);
        button->setIcon(QIcon(QPixmap::fromImage(icon->drawable())));
        button->setIconSize(QSize(icon->width(), icon->height()).boundedTo(geometry.size() - QSize(10, 30)));
    }
    return button;
}

// A field whose text never holds what a name may not hold, however it got
// there (typed, pasted, restored or set by the network window).
void keepNameClean(QLineEdit *field)
{
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString &text) {
        const QString clean = PartyRules::cleanName(text);
        // setText below emits textChanged again; this check ends that second round once cleanName
        // leaves the text unchanged.
        if (clean == text)
            return;
        // The cursor moves back by the characters removed in front of it, so an edit in the middle
        // of a name keeps its place. For example, with the cursor at 3 and one character dropped
        // from the first three, the cursor lands at 2.
        const int cursor = field->cursorPosition();
        const int removedBefore = int(text.left(cursor).size() - PartyRules::cleanName(text.left(cursor)).size());
        field->setText(clean);
        field->setCursorPosition(cursor - removedBefore);
    });
}

// The value stored under section/key; nullopt when absent or empty.
std::optional<QString> stored(const QString &section, const QString &key)
{
    // Without a preferences object nothing counts as stored, so every restore keeps its default.
    if (!Module1::myINI)
        return std::nullopt;
    QString value;
    if (Module1::myINI->GetPreference(section, key, value) == 0)
        return std::nullopt;
    return value;
}

// Golfer records sit in Module1::gPlayers by golfer number. at() throws for an index past the
// vector's end, and an empty entry is filled with a fresh record, so callers always get an object.
cPlayer &player(int i)
{
    auto &record = Module1::gPlayers.at(size_t(i));
    if (!record)
        record = std::make_shared<cPlayer>();
    return *record;
}

// Lists every address of every interface, loopback included, as text for the host's info message.
// It is used when the HostAddresses hook is unset.
QStringList interfaceAddresses()
{
    QStringList addresses;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        // A link-local IPv6 address cannot be typed without its scope.
        if (address.protocol() == QAbstractSocket::IPv6Protocol && address.isLinkLocal())
            continue;
        addresses << address.toString();
    }
    return addresses;
}

// Builds one menu entry per ball colour, each carrying its code, and runs the menu modally at the
// press. Returns the chosen code, or -1 when the menu is dismissed; a colour whose picture is
// missing still gets an entry, without an icon.
int chooseFromMenu(const QPoint &globalPos)
{
    QMenu menu;
    for (int code = 0; code < BallColors::Count; ++code) {
        QAction *item = menu.addAction(BallColors::name(code));
        item->setData(code);
        if (const PicturePtr ball = Assets::pictureByName(BallColors::pictureName(code)))
            item->setIcon(QIcon(QPixmap::fromImage(ball->drawable())));
    }
    QAction *chosen = menu.exec(globalPos);
    return chosen ? chosen->data().toInt() : -1;
}

} // namespace

// ---- Layout ---------------------------------------------------------------------------------------

frmPlayers::frmPlayers()
{
    // Closing deletes the window together with its controls.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(WindowNames::Players);
    Layout();
    _CreateControls();
}

frmPlayers::~frmPlayers() = default;

void frmPlayers::Layout()
{
    setWindowTitle(QStringLiteral("Configure Vira Party"));
    // A document window without a close box; not resizable, minimisable.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    useMenuBar(Menus::Bar::Game);
    setContentSize(ContentWidth, ContentHeight);
    fillBackground(centralWidget(), kWindowColour);

    bindMenu(QStringLiteral("mnuPlayHelp"), [this] { return _mnuPlayHelp_Action(); });
    bindMenu(QStringLiteral("mnuQuillmere"), [this] { return _mnuQuillmere_Action(); });
    bindMenu(QStringLiteral("mnuAbout"), [this] { return _mnuAbout_Action(); });
    bindMenu(QStringLiteral("mnuPrefs"), [this] { return _mnuPrefs_Action(); });
}

// Places every control at the layout's absolute positions. The per-row arrays are indexed from 1
// to Rows, like golfer numbers, and index 0 is not set here.
void frmPlayers::_CreateControls()
{
    QWidget *content = centralWidget();

    PopupMenu2 = new QComboBox(content);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->setFont(textFont(PopupMenu2->font(), 12));
    PopupMenu2->setGeometry(210, 184, 248, 20);
    // currentIndexChanged also fires when the index is set in code. Places that change the course
    // row without wanting a load block the signals, as buildCourseList, setCourseRow and
    // LoadCourse do.
    connect(PopupMenu2, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { PopupMenu2_Change(); });

    GroupBox1 = new QGroupBox(content);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFont(textFont(GroupBox1->font(), 12));
    const QPoint group1(143, 211);
    GroupBox1->setGeometry(QRect(group1, QSize(315, 154)));
    // Positions are given in window coordinates and made relative to the group box by subtracting
    // its corner, so (151, 226) becomes (8, 15).
    const auto inGroup1 = [&](int left, int top, int width, int height) {
        return QRect(QPoint(left, top) - group1, QSize(width, height));
    };

    StaticText1 = makeLabel(GroupBox1, QStringLiteral("StaticText1"), QStringLiteral("Number of Players:"),
                            inGroup1(151, 226, 112, 20));
    // Where the system font is wider than the layout's, the label grows to
    // the left, up to the frame, so its colon stays in front of the pop-up.
    if (const int wanted = StaticText1->sizeHint().width(); wanted > StaticText1->width()) {
        // The room runs from the frame at 145 to the pop-up at 263, so the label grows to at most
        // 118 pixels, right-aligned against the pop-up.
        const int width = qMin(wanted, 263 - 145);
        StaticText1->setGeometry(inGroup1(263 - width, 226, width, 20));
        StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Rows are 25 pixels apart from 258: golfer 1 sits at 258 and golfer 4 at 333.
    const auto rowTop = [](int i) { return 258 + 25 * (i - 1); };
    for (int i = 1; i <= Rows; ++i) {
        const QString n = QString::number(i);
        StaticText2[i] = makeLabel(GroupBox1, QStringLiteral("StaticText2_") + n,
                                   QStringLiteral("Player #") + n + u':', inGroup1(152, rowTop(i), 73, 20));
    }
    for (int i = 1; i <= Rows; ++i) {
        EditField1[i] = makeField(GroupBox1, QStringLiteral("EditField1_") + QString::number(i),
                                  inGroup1(237, rowTop(i), 133, 20));
        keepNameClean(EditField1[i]);
    }

    PopupMenu1 = new QComboBox(GroupBox1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setFont(textFont(PopupMenu1->font(), 12));
    PopupMenu1->setGeometry(inGroup1(264, 226, 106, 20));
    PopupMenu1->addItems({QStringLiteral("1 Player"), QStringLiteral("2 Players"), QStringLiteral("3 Players"),
                          QStringLiteral("4 Players")});
    // Set before the change handler is connected, so building the list runs no row logic.
    PopupMenu1->setCurrentIndex(0);
    connect(PopupMenu1, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { PopupMenu1_Change(); });

    // The tee marks start hidden; only showTeeMark, called for the network window, and Cancel
    // change them.
    for (int i = 1; i <= Rows; ++i) {
        auto *mark = new PictureCanvas(Assets::networkteeblock(), GroupBox1);
        mark->setObjectName(QStringLiteral("Canvas3_") + QString::number(i));
        mark->setGeometry(inGroup1(422, rowTop(i), 20, 20));
        mark->hide();
        Canvas3[i] = mark;
    }

    auto *help = new PictureCanvas(Assets::helppic(), GroupBox1);
    help->setObjectName(QStringLiteral("Canvas2"));
    help->setGeometry(inGroup1(385, 224, 13, 20));
    help->setCursor(Qt::PointingHandCursor);
    help->MouseUp = [this] { Canvas2_MouseUp(); };
    Canvas2 = help;

    // Each colour button starts on colour 0 before any preference is read. Only row 1's button
    // shows at first, and applyRows shows the others as the player count grows.
    for (int i = 1; i <= Rows; ++i) {
        auto *button = new ColourButton(GroupBox1);
        button->setObjectName(QStringLiteral("BevelButton4_") + QString::number(i));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(inGroup1(373, rowTop(i), 37, 22));
        button->MouseDown = [this, i](const QPoint &at) { BevelButton4_MouseDown(i, at); };
        BevelButton4[i] = button;
        SetBallColor(i, 0);
        button->setVisible(i == 1);
    }

    PushButton2 = makeButton(content, QStringLiteral("PushButton2"), QStringLiteral("Quillmere"),
                             QRect(20, 382, 102, 22));
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    PushButton1 = makeButton(content, QStringLiteral("PushButton1"), QStringLiteral("Play"),
                             QRect(368, 382, 90, 22));
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });

    StaticText3 = makeLabel(content, QStringLiteral("StaticText3"), QStringLiteral("Course :"),
                            QRect(143, 184, 49, 20));

    Canvas1 = new PictureCanvas(Assets::SPORTS18nosky(), content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(172, 13, 263, 147);

    // The two state boxes lie beyond the window's right edge: nobody sees or
    // clicks them, only the mode buttons set them.
    CheckBox1 = new QCheckBox(QStringLiteral("Join Game"), content);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setFont(textFont(CheckBox1->font(), 12));
    CheckBox1->setGeometry(510, 63, 85, 20);
    // Disabled until setMode enables it together with the network state.
    CheckBox1->setEnabled(false);
    CheckBox1->hide();

    // The address field for joining, hidden until a mode's state shows it.
    EditField2 = makeField(content, QStringLiteral("EditField2"), QRect(210, 159, 92, 20));
    EditField2->hide();

    CheckBox2 = new QCheckBox(QStringLiteral("Network Game"), content);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setFont(textFont(CheckBox2->font(), 12));
    CheckBox2->setGeometry(510, 31, 108, 20);
    CheckBox2->hide();

    StaticText4 = makeLabel(content, QStringLiteral("StaticText4"), QStringLiteral("IP Address:"),
                            QRect(143, 159, 72, 20));
    StaticText4->hide();

    PushButton3 = makeButton(content, QStringLiteral("PushButton3"), QStringLiteral("Cancel"),
                             QRect(264, 382, 90, 22));
    connect(PushButton3, &QPushButton::clicked, this, [this] { PushButton3_Action(); });
    PushButton3->hide();

    GroupBox2 = new QGroupBox(content);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setFont(textFont(GroupBox2->font(), 12));
    const QPoint group2(20, 14);
    GroupBox2->setGeometry(QRect(group2, QSize(111, 351)));
    // Every mode button gets the same 90 by 100 size; only its corner differs.
    const auto inGroup2 = [&](int left, int top) { return QRect(QPoint(left, top) - group2, QSize(90, 100)); };
    BevelButton1 = makeModeButton(GroupBox2, QStringLiteral("BevelButton1"), QStringLiteral("Vira"),
                                  Assets::pPlayGame(), inGroup2(32, 31));
    connect(BevelButton1, &QToolButton::clicked, this, [this] { BevelButton1_Action(); });
    BevelButton2 = makeModeButton(GroupBox2, QStringLiteral("BevelButton2"), QStringLiteral("Host Game"),
                                  Assets::HostGame(), inGroup2(32, 143));
    connect(BevelButton2, &QToolButton::clicked, this, [this] { BevelButton2_Action(); });
    BevelButton3 = makeModeButton(GroupBox2, QStringLiteral("BevelButton3"), QStringLiteral("Join Game"),
                                  Assets::JoinGame(), inGroup2(32, 255));
    connect(BevelButton3, &QToolButton::clicked, this, [this] { BevelButton3_Action(); });
    // The window opens with the Vira button pressed; after that, setMode keeps the three buttons'
    // pressed states in step.
    BevelButton1->setChecked(true);

    // The blue underlined "IP" label opens the network info message when clicked; setMode decides
    // whether it shows.
    auto *link = new ClickLabel(QStringLiteral("IP"), content);
    link->setObjectName(QStringLiteral("StaticText5"));
    QFont linkFont = textFont(link->font(), 12);
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    link->setFont(linkFont);
    link->setAlignment(Qt::AlignCenter);
    QPalette linkPalette = link->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    link->setPalette(linkPalette);
    link->setCursor(Qt::PointingHandCursor);
    link->setGeometry(314, 160, 23, 20);
    link->MouseUp = [this] { StaticText5_MouseUp(); };
    link->hide();
    StaticText5 = link;

    // Return presses the start button, Escape the Quillmere button; an open
    // list (player count, course, ball colour) keeps its keys to itself.
    DefaultButtons::install(this, PushButton1, PushButton2);

    // Only the name fields get an explicit tab order; the mode and colour buttons take no focus.
    setTabOrder(EditField1[1], EditField1[2]);
    setTabOrder(EditField1[2], EditField1[3]);
    setTabOrder(EditField1[3], EditField1[4]);
}

// ---- Opening and closing --------------------------------------------------------------------------

void frmPlayers::Event_Open()
{
    Module1::GlobalErrorMSG = QStringLiteral("Picking Players");
    centreOnScreen();
    if (const PicturePtr tee = Assets::networkteeblock())
        tee->setTransparent(1);

    // When the party cannot be restored, the stored course row is not used either, and the last
    // row of the list stays selected.
    bool restored = true;
    try {
        restoreParty();
    } catch (const std::exception &) {
        // A preferences file that cannot be read leaves the default party.
        Module1::ShowMessageBox(QStringLiteral("Error in frmPlayers.Open"), 1);
        restored = false;
    }

    buildCourseList();
    // The last row, a built-in course, is loaded first, so some course is loaded even when no
    // stored row applies. A valid stored row that differs from it then replaces it, with one more
    // load.
    setCourseRow(PopupMenu2->count() - 1);
    if (restored) {
        try {
            if (const auto row = PartyRules::storedCourseRow(stored(kCourse, QStringLiteral("LastPlayed")),
                                                             PopupMenu2->count());
                row && *row != courseRow())
                setCourseRow(*row);
        } catch (const std::exception &) {
            Module1::ShowMessageBox(QStringLiteral("Error in frmPlayers.Open"), 1);
        }
    }
}

void frmPlayers::restoreParty()
{
    // The defaults first, so that a read that fails half-way still leaves a
    // whole party.
    {
        // Blocked so the change handler does not run; doPlayerChange then applies the rows
        // directly.
        const QSignalBlocker block(PopupMenu1);
        PopupMenu1->setCurrentIndex(PartyRules::DefaultPlayerRow);
    }
    doPlayerChange();
    for (int i = 1; i <= Rows; ++i) {
        EditField1[i]->setText(PartyRules::defaultName(i));
        player(i).BallColor = 0;
        SetBallColor(i, 0);
    }
    EditField2->setText(PartyRules::DefaultAddress);

    {
        const QSignalBlocker block(PopupMenu1);
        PopupMenu1->setCurrentIndex(PartyRules::storedPlayerRow(stored(kParty, QStringLiteral("Players"))));
    }
    doPlayerChange();
    for (int i = 1; i <= Rows; ++i) {
        const QString n = QString::number(i);
        if (const auto name = stored(kParty, QStringLiteral("Name") + n))
            EditField1[i]->setText(*name);
        // Every golfer gets a colour code even when nothing is stored, because storedBallColor is
        // given the optional as it is.
        player(i).BallColor = PartyRules::storedBallColor(stored(kParty, kBallColor + n));
        SetBallColor(i, player(i).BallColor);
    }
    if (const auto address = stored(kNetwork, QStringLiteral("IP")))
        EditField2->setText(*address);
}

// The rows and fVMG stay in step: row r of a course file has its path at fVMG[r]. The two built-in
// courses come after every file course and have no path.
void frmPlayers::buildCourseList()
{
    const QSignalBlocker block(PopupMenu2);
    PopupMenu2->clear();
    fVMG.clear();
    // A course file that cannot be read gets no row; it is named once below
    // and the list goes on. The two built-in courses are always there.
    const CourseListing listing = CourseFolder::scan();
    for (const CourseFileEntry &course : listing.courses) {
        PopupMenu2->addItem(course.courseName);
        fVMG << course.path;
        Module1::YieldToMusic();
    }
    PopupMenu2->addItem(QStringLiteral("Quillmere Rira-Vira Pro"));
    PopupMenu2->addItem(QStringLiteral("Quillmere Rira-Vira Course"));
    CourseFolder::reportUnreadable(listing);
}

// Saves what restoreParty and Event_Open read back: the player-count row, all four names (shown or
// not) cleaned, their colour codes, the address as typed, and the course row. Without a
// preferences object nothing is saved.
void frmPlayers::Event_Close()
{
    if (!Module1::myINI)
        return;
    try {
        iniClass &ini = *Module1::myINI;
        ini.SetPreference(kParty, QStringLiteral("Players"), QString::number(PopupMenu1->currentIndex()));
        for (int i = 1; i <= Rows; ++i) {
            const QString n = QString::number(i);
            ini.SetPreference(kParty, QStringLiteral("Name") + n, PartyRules::cleanName(EditField1[i]->text()));
            ini.SetPreference(kParty, kBallColor + n, QString::number(player(i).BallColor));
        }
        ini.SetPreference(kNetwork, QStringLiteral("IP"), EditField2->text());
        ini.SetPreference(kCourse, QStringLiteral("LastPlayed"), QString::number(PopupMenu2->currentIndex()));
    } catch (const std::exception &) {
        // Saving the party is a courtesy: a failure loses only this party.
    }
}

void frmPlayers::closeEvent(QCloseEvent *event)
{
    // No close box: the window is left through its buttons and menus, by
    // the start of a round or by quitting.
    if (refuseCloseFromOutside(event))
        return;
    // m_closed makes Event_Close run only once, however many accepted close events arrive.
    if (!m_closed) {
        m_closed = true;
        Event_Close();
    }
    event->accept();
}

// ---- Modes and rows ------------------------------------------------------------------------------

void frmPlayers::BevelButton1_Action() { setMode(Mode::Vira); }
void frmPlayers::BevelButton2_Action() { setMode(Mode::Host); }
void frmPlayers::BevelButton3_Action() { setMode(Mode::Join); }

// The state for the mode and the current player count decides every dependent control. The hidden
// check boxes carry the network and join flags that PushButton1_Action, PushButton3_Action and
// StaticText5_MouseUp read later.
void frmPlayers::setMode(Mode mode)
{
    m_mode = mode;
    const PartyRules::ModeState state = PartyRules::stateFor(mode, PopupMenu1->currentIndex());
    BevelButton1->setChecked(mode == Mode::Vira);
    BevelButton2->setChecked(mode == Mode::Host);
    BevelButton3->setChecked(mode == Mode::Join);
    CheckBox2->setChecked(state.networkState);
    CheckBox1->setEnabled(state.networkState);
    CheckBox1->setChecked(state.joinState);
    StaticText5->setVisible(state.ipLinkShown);
    StaticText4->setVisible(state.addressShown);
    EditField2->setVisible(state.addressShown);
    PopupMenu1->setEnabled(state.playerCountEnabled);
    StaticText3->setEnabled(state.courseEnabled);
    PopupMenu2->setEnabled(state.courseEnabled);
    applyRows(state);
    PushButton1->setText(state.startCaption);
}

void frmPlayers::doPlayerChange()
{
    applyRows(PartyRules::stateFor(m_mode, PopupMenu1->currentIndex()));
}

// The state may name a different player row than the pop-up shows. The pop-up is then moved to it
// with signals blocked, so the change handler is not entered again.
void frmPlayers::applyRows(const PartyRules::ModeState &state)
{
    if (PopupMenu1->currentIndex() != state.playerRow) {
        const QSignalBlocker block(PopupMenu1);
        PopupMenu1->setCurrentIndex(state.playerRow);
    }
    // The tee marks belong to the network window: never touched here.
    for (int i = 1; i <= Rows; ++i) {
        const bool shown = i <= state.rowsShown;
        StaticText2[i]->setVisible(shown);
        EditField1[i]->setVisible(shown);
        BevelButton4[i]->setVisible(shown);
    }
    // NetworkPlayerCount changes only when the state names a positive count; zero leaves the
    // earlier value in place.
    if (state.networkPlayerCount > 0)
        Module1::NetworkPlayerCount = state.networkPlayerCount;
}

// A code with no picture falls back to the plain ball picture. The ballColor property keeps the
// code when it lies in 0 to Count-1 and stores 0 otherwise.
void frmPlayers::SetBallColor(int row, int code)
{
    if (row < 1 || row > Rows)
        return;
    PicturePtr ball = Assets::pictureByName(BallColors::pictureName(code));
    if (!ball)
        ball = Assets::pball();
    QToolButton *button = BevelButton4[row];
    button->setIcon(ball ? QIcon(QPixmap::fromImage(ball->drawable())) : QIcon());
    if (ball)
        button->setIconSize(QSize(ball->width(), ball->height()));
    button->setProperty("ballColor", code >= 0 && code < BallColors::Count ? code : 0);
}

// ChooseBallColor, when set, replaces the menu. A negative result changes nothing, and a code at
// or above Count is stored as 0; the result is false in every case.
bool frmPlayers::BevelButton4_MouseDown(int row, const QPoint &globalPos)
{
    if (row < 1 || row > Rows)
        return false;
    const int chosen = ChooseBallColor ? ChooseBallColor(row, globalPos) : chooseFromMenu(globalPos);
    if (chosen < 0)
        return false; // dismissed
    player(row).BallColor = chosen < BallColors::Count ? chosen : 0;
    SetBallColor(row, player(row).BallColor);
    return false;
}

// Help opens at page 0 in Vira mode and at page 5 in either network mode; with no mode button
// pressed, the index is left as it was.
void frmPlayers::Canvas2_MouseUp()
{
    if (BevelButton1->isChecked())
        Module1::helpPlayIndex = 0;
    else if (BevelButton2->isChecked() || BevelButton3->isChecked())
        Module1::helpPlayIndex = 5;
    WindowRegistry::show(WindowNames::PlayHelp);
}

void frmPlayers::StaticText5_MouseUp()
{
    // Hosting means the network box is set and the join box clear; only the host lists its
    // addresses.
    const bool hosting = CheckBox2->isChecked() && !CheckBox1->isChecked();
    QStringList addresses;
    if (hosting)
        addresses = HostAddresses ? HostAddresses() : interfaceAddresses();
    Module1::ShowMessageBox(PartyRules::networkInfoMessage(hosting, addresses), 0);
}

// ---- The course ------------------------------------------------------------------------------------

void frmPlayers::LoadCourse()
{
    const int row = PopupMenu2->currentIndex();
    if (::LoadCourse(row, PopupMenu2->count(), fVMG)) {
        m_loadedRow = row;
        return;
    }
    // The pop-up names the course a round would be played on: back to the
    // row of the loaded course, which is not loaded again. With none loaded
    // it stays, and "Play" says that no course is loaded.
    if (m_loadedRow >= 0 && m_loadedRow < PopupMenu2->count()) {
        const QSignalBlocker block(PopupMenu2);
        PopupMenu2->setCurrentIndex(m_loadedRow);
    }
}

// Out-of-range rows, including -1 for an empty list, return false and load nothing.
bool frmPlayers::setCourseRow(int row)
{
    if (row < 0 || row >= PopupMenu2->count())
        return false;
    {
        const QSignalBlocker block(PopupMenu2);
        PopupMenu2->setCurrentIndex(row);
    }
    LoadCourse();
    return true;
}

int frmPlayers::courseRow() const { return PopupMenu2->currentIndex(); }

// Two paths match when both resolve to the same existing file or, failing that, when their cleaned
// absolute forms are equal; canonicalFilePath is empty for a file that does not exist. Returns the
// first matching row, or -1. The built-in rows have no path and never match.
int frmPlayers::courseRowOfFile(const QString &path) const
{
    const auto same = [](const QString &a, const QString &b) {
        const QFileInfo left(a);
        const QFileInfo right(b);
        const QString canonicalLeft = left.canonicalFilePath();
        if (!canonicalLeft.isEmpty() && canonicalLeft == right.canonicalFilePath())
            return true;
        return QDir::cleanPath(left.absoluteFilePath()) == QDir::cleanPath(right.absoluteFilePath());
    };
    for (int r = 0; r < fVMG.size(); ++r) {
        if (same(fVMG.at(r), path))
            return r;
    }
    return -1;
}

bool frmPlayers::selectCourseFile(const QString &path)
{
    const int row = courseRowOfFile(path);
    return row >= 0 && setCourseRow(row);
}

// ---- Buttons and menus -------------------------------------------------------------------------------

void frmPlayers::PushButton1_Action()
{
    Module1::GlobalErrorMSG = QStringLiteral("Players Starting");
    // The hidden boxes set by setMode decide the kind of round: network alone means hosting, and
    // network with join means joining.
    const bool network = CheckBox2->isChecked();
    const bool join = network && CheckBox1->isChecked();
    // A joining machine plays the host's course; every other start needs the
    // course this window loaded, never one left over from an earlier round.
    if (!join && !courseLoaded()) {
        Module1::ShowMessageBox(QStringLiteral("No course is loaded. Please choose a course to play."), 0);
        return;
    }
    Module1::isNetworkGame = network;
    Module1::playTestHole = false;

    if (!network) {
        Module1::isNetworkMaster = false;
        StartTheGame();
        return;
    }
    if (join) {
        // The address as typed is what the window keeps; the connection
        // goes to it without the blanks around it.
        const QString address = EditField2->text().trimmed();
        if (address.isEmpty()) {
            Module1::ShowMessageBox(QStringLiteral("Please enter an IP Address."), 0);
            return;
        }
        Module1::isNetworkMaster = false;
        // Waiting begins only when the network side accepts the attempt; otherwise the window
        // stays editable.
        if (networkStartJoining(address))
            enterWaiting(false);
        return;
    }
    Module1::isNetworkMaster = true;
    // The host waits for the pop-up row plus one golfers, so row 2 means three.
    if (networkStartHosting(PopupMenu1->currentIndex() + 1))
        enterWaiting(true);
}

// Disables Play and shows Cancel, the exact pair that isWaiting reads. Only the host locks the
// course controls here, since the round is played on its course.
void frmPlayers::enterWaiting(bool hosting)
{
    PushButton1->setEnabled(false);
    PushButton3->show();
    GroupBox1->setEnabled(false);
    // The connections are made for this mode: it stays until Cancel.
    GroupBox2->setEnabled(false);
    if (hosting) {
        StaticText3->setEnabled(false);
        PopupMenu2->setEnabled(false);
    }
}

bool frmPlayers::isWaiting() const { return !PushButton1->isEnabled() && !PushButton3->isHidden(); }

// Undoes enterWaiting, enabling the course only outside join mode, and asks the network side to
// cancel. It then hides every tee mark and the labels and fields of rows 2 to 4; row 1, this
// machine's golfer, stays, and the colour buttons are left as they are.
void frmPlayers::PushButton3_Action()
{
    PushButton1->setEnabled(true);
    PushButton3->hide();
    GroupBox1->setEnabled(true);
    GroupBox2->setEnabled(true);
    const bool courseEnabled = !CheckBox1->isChecked();
    StaticText3->setEnabled(courseEnabled);
    PopupMenu2->setEnabled(courseEnabled);
    networkCancel();
    for (int i = 1; i <= Rows; ++i) {
        Canvas3[i]->hide();
        if (i > 1) {
            StaticText2[i]->hide();
            EditField1[i]->hide();
        }
    }
}

void frmPlayers::PushButton2_Action() { backToHub(); }

bool frmPlayers::_mnuQuillmere_Action()
{
    backToHub();
    return false;
}

// The network side is closed before the hub shows and this window closes and is deleted.
void frmPlayers::backToHub()
{
    networkClose();
    WindowRegistry::show(WindowNames::Hub);
    close();
}

bool frmPlayers::_mnuPlayHelp_Action()
{
    Module1::helpPlayIndex = -1;
    WindowRegistry::show(WindowNames::PlayHelp);
    return false;
}

bool frmPlayers::_mnuAbout_Action()
{
    WindowRegistry::show(WindowNames::About);
    return false;
}

bool frmPlayers::_mnuPrefs_Action()
{
    WindowRegistry::show(WindowNames::Prefs);
    return false;
}

void frmPlayers::EnableMenuItems()
{
    update();
    Menus::item(QStringLiteral("FileQuit"))->setEnabled(true);
}

// ---- The start of a round ------------------------------------------------------------------------

void frmPlayers::StartTheGame()
{
    Module1::GlobalErrorMSG = QStringLiteral("Players are starting up");
    // PlayerCount is the pop-up row plus one, so row 0 means a single golfer.
    Module1::PlayerCount = PopupMenu1->currentIndex() + 1;
    Module1::CurrentPlayer = 1;
    Module1::CurrentHole = 1;
    GetNames();
    if (Module1::myTeeBox)
        Module1::myTeeBox->Complete = false;

    // The first request makes the game window, whose one-shot timer then
    // sets the round up; later rounds show the hidden window again and
    // re-arm that timer.
    frmGame *game = frmGame::instance();
    // Clears the game window's sBoards before the round starts, whether the window is new or shown
    // again.
    game->field.sBoards.clear();
    game->setPlaySize(frmGame::ContentWidth, frmGame::ContentHeight);
    game->centreOnScreen();
    game->ShowType = 0;
    Menus::item(QStringLiteral("mnuQuillmere"))->setText(QStringLiteral("Return to Quillmere"));
    QString title;
    try {
        // A course name that cannot be read leaves the title empty, and the round still starts.
        title = CourseDocument::courseName(Module1::xmlCourse);
    } catch (const std::exception &) {
    }
    game->setWindowTitle(title);
    game->show();
    game->raise();
    game->activateWindow();
    if (Module1::openedGameForm)
        game->Timer3->start();
    // The network side learns of the start before this window closes.
    if (Module1::isNetworkGame)
        networkRoundStarted();
    close();
}

// Resets only the first PlayerCount golfers, at most Rows: score cleared, name taken through
// roundName, turbo flag off. Golfers beyond the count keep their records.
void frmPlayers::GetNames()
{
    for (int i = 1; i <= Module1::PlayerCount && i <= Rows; ++i) {
        cPlayer &golfer = player(i);
        golfer.ClearScore();
        golfer.Name = PartyRules::roundName(EditField1[i]->text());
        golfer.UsedTurbo = false;
    }
}

// ---- For the network window ------------------------------------------------------------------------

void frmPlayers::showPlayerRow(int k, bool shown)
{
    // Shows or hides a row's label and name field for the network window; a k outside 1 to Rows is
    // ignored, and the colour button is not touched.
    if (k < 1 || k > Rows)
        return;
    StaticText2[k]->setVisible(shown);
    EditField1[k]->setVisible(shown);
}

void frmPlayers::showTeeMark(int k, bool shown)
{
    if (k < 1 || k > Rows)
        return;
    Canvas3[k]->setVisible(shown);
}

// Row 1 is this machine's golfer; its name is cleaned the same way the field keeps it.
QString frmPlayers::ownPlayerName() const { return PartyRules::cleanName(EditField1[1]->text()); }
