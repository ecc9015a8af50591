/*
 * Implements the base shared by the game's screens. Menu handlers are kept in a hash under
 * lower-case item names, which the shared menus query and call. Content-area sizing and placement
 * allow for the menu bar. Floating tool windows are tied to the ordinary window in front: showing
 * or activating an ordinary window records it in g_floatAbove, then re-ties each visible floating
 * window on a zero-delay timer, because the tie is read only when a window is shown. Activation
 * also reports the window to Menus, so the enabled flags follow it.
 */
#include "ui/ViraWindow.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
// The ordinary window shown or activated last.
QPointer<ViraWindow> g_floatAbove;
}

ViraWindow::ViraWindow(QWidget *parent)
    : QMainWindow(parent)
{
}

ViraWindow::~ViraWindow() = default;

void ViraWindow::useMenuBar(Menus::Bar bar)
{
    m_bar = bar;
    setMenuBar(Menus::createMenuBar(bar, this));
}

void ViraWindow::bindMenu(const QString &name, std::function<bool()> handler)
{
    // Keys are lowered here and in the lookups, so "mnuSave" and "MNUSAVE" reach one handler.
    // Binding a name again replaces its handler.
    m_handlers.insert(name.toLower(), std::move(handler));
}

bool ViraWindow::handlesMenu(const QString &name) const
{
    return m_handlers.contains(name.toLower());
}

bool ViraWindow::invokeMenu(const QString &name)
{
    auto it = m_handlers.find(name.toLower());
    if (it == m_handlers.end())
        return false;
    // The handler's bool result is dropped; true only means that a handler existed.
    it.value()();
    return true;
}

void ViraWindow::setContentSize(int width, int height)
{
    // A window with no content yet gets an empty widget, so the fixed size has something to hold.
    if (!centralWidget()) {
        auto *content = new QWidget(this);
        setCentralWidget(content);
    }
    centralWidget()->setFixedSize(width, height);
    adjustSize();
    // adjustSize adds the menu bar's height to the content's. Fixing the window to that hint then
    // keeps it from being resized.
    setFixedSize(sizeHint());
}

void ViraWindow::fillBackground(QWidget *content, const QColor &colour)
{
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, colour);
    content->setPalette(palette);
    content->setAutoFillBackground(true);
}

void ViraWindow::centreOnScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = centralWidget() ? centralWidget()->size() : this->size();
    // For example, a 1920x1080 screen and 640x480 content give left 640 and top 300, offset by the
    // screen's origin.
    const int top = (area.height() - size.height()) / 2;
    const int left = (area.width() - size.width()) / 2;
    moveContentTo(area.left() + left, area.top() + top);
}

void ViraWindow::moveContentTo(int left, int top)
{
    // Place the content area (below the menu bar) at the point. menuWidget()
    // rather than menuBar(): the latter would make a menu bar where none is.
    // The geometry excludes the window frame, so decorations do not shift it.
    QWidget *bar = menuWidget();
    // A hidden or absent bar counts as zero height, so the content top is the window top.
    const int menuHeight = bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
    setGeometry(QRect(QPoint(left, top - menuHeight), size()));
}

int ViraWindow::contentLeft() const
{
    // With no content widget, this falls back to the window's own position.
    return centralWidget() ? centralWidget()->mapToGlobal(QPoint(0, 0)).x() : x();
}

int ViraWindow::contentTop() const
{
    return centralWidget() ? centralWidget()->mapToGlobal(QPoint(0, 0)).y() : y();
}

void ViraWindow::makeFloating()
{
    m_floating = true;
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

bool ViraWindow::isOrdinaryWindow() const
{
    return !m_floating && windowType() == Qt::Window && !isModal();
}

ViraWindow *ViraWindow::floatAbove()
{
    // The recorded window counts only while it is visible and not closed for good. Otherwise the
    // active window serves, if it is ordinary.
    if (g_floatAbove && g_floatAbove->isVisible() && !g_floatAbove->isClosedForGood())
        return g_floatAbove.data();
    auto *active = qobject_cast<ViraWindow *>(QApplication::activeWindow());
    return active && active->isOrdinaryWindow() ? active : nullptr;
}

void ViraWindow::gatherFloatingWindows(bool shown)
{
    // This is recorded first, so that floatAbove(), read by each queued tie, returns this window.
    g_floatAbove = this;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *floating = qobject_cast<ViraWindow *>(widget);
        if (!floating || !floating->m_floating || !floating->isVisible())
            continue;
        // Once this window's own showing has reached the window system.
        QTimer::singleShot(0, floating, [floating, shown] { floating->tieToWindowInFront(shown); });
    }
}

void ViraWindow::tieToWindowInFront(bool evenWhenTied)
{
    ViraWindow *above = floatAbove();
    if (!isVisible() || m_closedForGood || !above || !windowHandle() || !above->windowHandle())
        return;
    // An existing tie is kept unless evenWhenTied is set.
    if (windowHandle()->transientParent() == above->windowHandle() && !evenWhenTied)
        return;
    // m_retying stops the Show event of this hide and show from recording the floating window as
    // the front window.
    m_retying = true;
    const bool quiet = testAttribute(Qt::WA_ShowWithoutActivating);
    // The window is shown without activation, so re-tying leaves the focus where it was. The
    // earlier attribute value is restored afterwards.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    hide();
    show(); // the Show event ties it
    setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    m_retying = false;
}

bool ViraWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        Menus::noteFront(this);
        // A window without a menu bar passes nullptr, which leaves every item disabled.
        Menus::updateEnabled(m_bar ? this : nullptr);
        if (isOrdinaryWindow())
            gatherFloatingWindows(false);
    } else if (event->type() == QEvent::Show) {
        if (m_floating) {
            // Tied before the window system shows it, which reads the tie.
            ViraWindow *above = floatAbove();
            if (windowHandle())
                windowHandle()->setTransientParent(above ? above->windowHandle() : nullptr);
        } else if (isOrdinaryWindow()) {
            // A show requested by the program forces every tie to be renewed. A spontaneous one
            // from the window system does not.
            gatherFloatingWindows(!event->spontaneous());
        }
        if (!m_retying)
            Menus::noteFront(this);
    }
    const bool result = QMainWindow::event(event);
    // This is checked after the base handler, because only then is it known whether the close was
    // accepted.
    if (event->type() == QEvent::Close && event->isAccepted() && testAttribute(Qt::WA_DeleteOnClose))
        m_closedForGood = true;
    return result;
}

bool ViraWindow::refuseCloseFromOutside(QCloseEvent *event)
{
    // Only a spontaneous close comes from the window system; a close requested by the program
    // passes through.
    if (!event->spontaneous())
        return false;
    event->ignore();
    return true;
}
