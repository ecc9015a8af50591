#include "ui/ViraWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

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
    it.value()();
    return true;
}

void ViraWindow::setContentSize(int width, int height)
{
    if (!centralWidget()) {
        auto *content = new QWidget(this);
        setCentralWidget(content);
    }
    centralWidget()->setFixedSize(width, height);
    adjustSize();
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
    const int menuHeight = bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
    setGeometry(QRect(QPoint(left, top - menuHeight), size()));
}

int ViraWindow::contentLeft() const
{
    return centralWidget() ? centralWidget()->mapToGlobal(QPoint(0, 0)).x() : x();
}

int ViraWindow::contentTop() const
{
    return centralWidget() ? centralWidget()->mapToGlobal(QPoint(0, 0)).y() : y();
}

bool ViraWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        Menus::noteFront(this);
        Menus::updateEnabled(m_bar ? this : nullptr);
    } else if (event->type() == QEvent::Show) {
        Menus::noteFront(this);
    }
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::Close && event->isAccepted() && testAttribute(Qt::WA_DeleteOnClose))
        m_closedForGood = true;
    return result;
}

bool ViraWindow::refuseCloseFromOutside(QCloseEvent *event)
{
    if (!event->spontaneous())
        return false;
    event->ignore();
    return true;
}
