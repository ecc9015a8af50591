/*
 * A picture button drawn from a horizontal strip of square cells: cell 0 up, cell 1 pressed, cell
 * 2 disabled. Its face is painted into an off-screen image, which redraw() rebuilds when the
 * state, size or enabled setting changes; paintEvent only copies that image to the widget. Mouse
 * presses, drags and releases move myState between 1 (up) and 2 (pressed), and a release inside
 * the button calls Click. Subclasses supply the strip and the cell size, and may take over the
 * face with drawInstead().
 */
#include "game/play/cPictureButton.h"

#include "assets/Assets.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

cPictureButton::cPictureButton(int cell, int centreLine, QWidget *parent)
    : QWidget(parent), m_cell(cell), m_centreLine(centreLine)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // No drawing surface yet: only the state is set.
    myState = 1;
}

// Redraws and repaints at once, so the new face is on screen before the caller goes on, for
// example while Push's action runs.
void cPictureButton::State(int n)
{
    myState = n;
    // The face changes at once, without waiting for a paint event.
    if (width() > 0 && height() > 0) {
        redraw();
        if (isVisible())
            repaint();
    }
}

void cPictureButton::redraw()
{
    if (width() <= 0 || height() <= 0)
        return;
    // The surface is reallocated only when the widget's size has changed; otherwise it is cleared
    // and reused.
    if (m_graphics.size() != size())
        m_graphics = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_graphics.fill(Qt::transparent);
    QPainter g(&m_graphics);
    g.setFont(font());
    DrawButton(g);
}

void cPictureButton::Refresh()
{
    redraw();
    update();
}

void cPictureButton::drawOnSurface(const QImage &picture, int x, int y)
{
    // Draws onto the current face. The next redraw clears this drawing, because redraw fills the
    // surface before drawing the button.
    if (m_graphics.size() != size())
        redraw();
    if (m_graphics.isNull())
        return;
    {
        QPainter g(&m_graphics);
        g.drawImage(x, y, picture);
    }
    if (isVisible())
        repaint();
}

void cPictureButton::DrawButton(QPainter &g)
{
    // Sizes come from the painted device when there is one, so the face fills the surface it is
    // drawn into.
    const int width = g.device() ? g.device()->width() : this->width();
    const int height = g.device() ? g.device()->height() : this->height();
    const QFontMetrics metrics(g.font());
    const int w = metrics.horizontalAdvance(Caption);
    // A captioned button measures the height of its wrapped caption; an empty caption uses the
    // font's line height.
    const int h = Caption.isEmpty() ? metrics.height()
                                    : metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, Caption).height();
    const int x = (width - w) / 2;
    // Example: a centre line of 50 and a caption 16 px high give a baseline of y = 56, and a
    // pressed button moves it to 57.
    int y = h / 2 + m_centreLine - 2;

    // When a subclass draws the face itself, no strip cell and no caption are drawn.
    if (drawInstead(g))
        return;

    const PicturePtr picture = strip();
    const QRect target(0, 0, width, height);
    const auto drawCell = [&](int cell) {
        if (picture && !picture->isNull())
            g.drawImage(target, picture->drawable(), QRect(cell * m_cell, 0, m_cell, m_cell));
    };
    if (myState == 1) {
        drawCell(0);
    } else {
        drawCell(1);
        y += 1;
    }
    if (isEnabled()) {
        g.setPen(QColor(0, 0, 0));
    } else {
        // The disabled cell is drawn over the up or pressed cell, and the caption turns grey.
        drawCell(2);
        g.setPen(QColor(190, 190, 190));
    }
    g.drawText(x, y, Caption);
}

bool cPictureButton::Event_MouseDown(int, int)
{
    // A disabled button refuses the press, so mousePressEvent does not start tracking.
    if (!isEnabled())
        return false;
    State(2);
    return true;
}

void cPictureButton::Event_MouseDrag(int x, int y)
{
    if (isInside(x, y)) {
        // The state changes only when the pointer crosses the button's edge, so moving within it
        // or outside it causes no redraw.
        if (myState != 2)
            State(2);
    } else if (myState != 1) {
        State(1);
    }
}

void cPictureButton::Event_MouseUp(int x, int y)
{
    State(1);
    // The button returns to its up face first; Click then fires only for a release inside the
    // button.
    if (isInside(x, y) && Click)
        Click();
}

void cPictureButton::Push(const std::function<void()> &action)
{
    State(2);
    if (action)
        action();
    State(1);
}

void cPictureButton::paintEvent(QPaintEvent *)
{
    if (m_graphics.size() != size())
        redraw();
    QPainter painter(this);
    painter.drawImage(0, 0, m_graphics);
}

void cPictureButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    redraw();
}

void cPictureButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The window redraws the face after changing Enabled; keep the surface in
    // step when the change comes from elsewhere (a parent disabled) too.
    if (event->type() == QEvent::EnabledChange)
        redraw();
}

void cPictureButton::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Only a left-button press that Event_MouseDown accepts starts tracking; without tracking,
    // moves and releases are ignored.
    m_tracking = event->button() == Qt::LeftButton && Event_MouseDown(at.x(), at.y());
    event->setAccepted(m_tracking);
}

void cPictureButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_tracking)
        return;
    const QPoint at = event->position().toPoint();
    Event_MouseDrag(at.x(), at.y());
}

void cPictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    const QPoint at = event->position().toPoint();
    Event_MouseUp(at.x(), at.y());
}

// ---- The two buttons ------------------------------------------------------------------

cBallButton::cBallButton(QWidget *parent) : cPictureButton(100, 50, parent) {}

PicturePtr cBallButton::strip() const { return Assets::pBallButton(); }

cTVButton::cTVButton(QWidget *parent) : cPictureButton(120, 60, parent) {}

PicturePtr cTVButton::strip() const { return Assets::tvButton(); }

bool cTVButton::drawInstead(QPainter &g)
{
    // With no pMini the TV strip is drawn as usual. With one, its picture replaces the whole face,
    // and a null picture leaves the face empty.
    if (!pMini)
        return false;
    if (!pMini->isNull())
        g.drawImage(0, 0, pMini->drawable());
    return true;
}
