/*
 * Builds and runs the hub window: a fixed green window holding a backdrop canvas, two icon buttons
 * and a one-shot timer, with its menu items bound to handlers. The constructor lays out the window
 * and creates the controls. Event_Open, called separately, sets the activity text, the menu check
 * marks and the button icons, and throws if the button pictures are missing. The buttons open
 * other windows by name through WindowRegistry and close the hub only when that succeeds. The
 * timer starts the music once control is back in the event loop.
 */
#include "hub/frmQuillmere.h"

#include "ui/Menus.h"
#include "app/Module1.h"
#include "ui/WindowRegistry.h"
#include "assets/Assets.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace {

// A canvas that shows a picture as its backdrop.
class BackdropCanvas : public QWidget
{
public:
    BackdropCanvas(PicturePtr picture, QWidget *parent) : QWidget(parent), m_picture(std::move(picture)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Without a picture nothing is drawn, and the parent's green fill shows through.
        if (!m_picture)
            return;
        QPainter painter(this);
        // The picture is drawn at its own size from the top-left corner; the widget does not scale
        // it.
        painter.drawImage(0, 0, m_picture->drawable());
    }

private:
    PicturePtr m_picture;
};

QToolButton *makeBevelButton(QWidget *parent, const QString &caption, const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::NoFocus);
    // The system font at 12 (pixels, as the hub's layout counts them).
    QFont font = button->font();
    font.setPixelSize(12);
    button->setFont(font);
    button->setGeometry(geometry);
    return button;
}

void setIcon(QToolButton *button, const PicturePtr &picture)
{
    if (!picture)
        return;
    button->setIcon(QIcon(QPixmap::fromImage(picture->drawable())));
    // The icon at its own size, within the button (room for the caption below).
    const QSize room = button->size() - QSize(10, 30);
    button->setIconSize(QSize(picture->width(), picture->height()).boundedTo(room));
}

}

frmQuillmere::frmQuillmere()
{
    // Because of WA_DeleteOnClose, closing the hub destroys it, so the buttons' close() ends this
    // object.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(WindowNames::Hub);
    Layout();
    _CreateControls0();
}

void frmQuillmere::Layout()
{
    setWindowTitle(QStringLiteral("The Quillmere"));
    // Not resizable, no close box, a minimize box, no zoom box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    useMenuBar(Menus::Bar::Game);
    setContentSize(ContentWidth, ContentHeight);
    fillBackground(centralWidget(), QColor(0x07, 0xBA, 0x00));

    bindMenu(QStringLiteral("mnuAbout"), [this] { return _mnuAbout_Action(); });
    bindMenu(QStringLiteral("mnuPlayHelp"), [this] { return _mnuPlayHelp_Action(); });
    bindMenu(QStringLiteral("mnuSounds"), [this] { return _mnuSounds_Action(); });
    bindMenu(QStringLiteral("mnuMusic"), [this] { return _mnuMusic_Action(); });
    bindMenu(QStringLiteral("mnuPrefs"), [this] { return _mnuPrefs_Action(); });
}

void frmQuillmere::_CreateControls0()
{
    QWidget *content = centralWidget();
    BevelButton1 = makeBevelButton(content, QStringLiteral("Play Vira"), QRect(5, 157, 115, 110));
    BevelButton1->setObjectName(QStringLiteral("BevelButton1"));
    connect(BevelButton1, &QToolButton::clicked, this, [this] { BevelButton1_Action(); });

    BevelButton2 = makeBevelButton(content, QStringLiteral("Course Manager"), QRect(148, 157, 115, 110));
    BevelButton2->setObjectName(QStringLiteral("BevelButton2"));
    connect(BevelButton2, &QToolButton::clicked, this, [this] { BevelButton2_Action(); });
    setTabOrder(BevelButton1, BevelButton2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    // A single 1 ms shot fires only after the constructor and its caller have returned to the
    // event loop, so the music does not start inside the constructor.
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });
    Timer1->start();

    // The canvas is created after the buttons, so it stacks above them. Its 160-pixel height
    // reaches 3 pixels into the buttons, which start at y 157, hence the raise calls below.
    Canvas1 = new BackdropCanvas(Assets::pOpening(), content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(0, 0, 268, 160);
    // The buttons overlap the canvas's lower edge; keep their bevels visible.
    BevelButton1->raise();
    BevelButton2->raise();
}

void frmQuillmere::Event_Open()
{
    // This text becomes the "Best Guess" in the unexpected-error message for as long as no other
    // screen replaces it.
    Module1::GlobalErrorMSG = QStringLiteral("At the Quillmere");
    centreOnScreen();
    if (Module1::UseSounds)
        Menus::item(QStringLiteral("mnuSounds"))->setChecked(true);
    if (Module1::UseMusic)
        Menus::item(QStringLiteral("mnuMusic"))->setChecked(true);

    const PicturePtr play = Assets::pPlayGame();
    const PicturePtr design = Assets::pDesignGame();
    // Both pictures are checked before either is changed, so if one is missing neither button gets
    // an icon.
    if (!play || !design)
        throw NilObjectException("the hub's button pictures are missing");
    // Transparency is set before setIcon because setIcon makes its icon from the picture's
    // drawable at that moment.
    play->setTransparent(1);
    setIcon(BevelButton1, play);
    design->setTransparent(1);
    setIcon(BevelButton2, design);
}

void frmQuillmere::EnableMenuItems()
{
    Menus::item(QStringLiteral("mnuScoreCard"))->setEnabled(false);
    Menus::item(QStringLiteral("FileQuit"))->setEnabled(true);
}

void frmQuillmere::BevelButton1_Action()
{
    // A screen that is not there yet leaves the hub open.
    if (WindowRegistry::show(WindowNames::Players))
        close();
}

void frmQuillmere::BevelButton2_Action()
{
    if (WindowRegistry::show(WindowNames::ManageCourses))
        close();
}

void frmQuillmere::closeEvent(QCloseEvent *event)
{
    // No close box: a close asked of the window manager ends the game, as
    // "Exit" does, once this close is over.
    if (refuseCloseFromOutside(event)) {
        QTimer::singleShot(0, qApp, [] { Menus::quitApplication(); });
        return;
    }
    // Other closes, such as the buttons' close(), go through the base class as usual.
    ViraWindow::closeEvent(event);
}

void frmQuillmere::Timer1_Action()
{
    Module1::PlayMusic(0);
}

bool frmQuillmere::_mnuAbout_Action()
{
    WindowRegistry::show(WindowNames::About);
    return false;
}

bool frmQuillmere::_mnuPlayHelp_Action()
{
    Module1::helpPlayIndex = -1;
    WindowRegistry::show(WindowNames::PlayHelp);
    return false;
}

bool frmQuillmere::_mnuSounds_Action()
{
    QAction *item = Menus::item(QStringLiteral("mnuSounds"));
    // The check mark is flipped here before ToggleSoundsUsage is called.
    item->setChecked(!item->isChecked());
    Module1::ToggleSoundsUsage();
    return false;
}

bool frmQuillmere::_mnuMusic_Action()
{
    QAction *item = Menus::item(QStringLiteral("mnuMusic"));
    item->setChecked(!item->isChecked());
    Module1::PlayMusic(Module1::LastMusicIndex);
    return false;
}

bool frmQuillmere::_mnuPrefs_Action()
{
    WindowRegistry::show(WindowNames::Prefs);
    return false;
}
