/*
 * Implements the canvas widget's event rules using three pieces of state. m_following is set by a
 * press that onMouseDown accepts and cleared by its release or by hiding. m_pointerSeen is set by
 * an idle move and cleared by leaving or hiding. m_lastPressTaken holds the time stamp used to
 * filter double clicks.
 */
#include "designer/window/DesignerCanvasSlot.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QPainter>

DesignerCanvasSlot::DesignerCanvasSlot(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // Opaque at first, because the white fill in paintEvent covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DesignerCanvasSlot::setEraseWhite(bool white)
{
    m_eraseWhite = white;
    // When the canvas does not erase to white, the opaque attribute is dropped so Qt paints the
    // parent's background under onPaint.
    setAttribute(Qt::WA_OpaquePaintEvent, white);
    update();
}

void DesignerCanvasSlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_eraseWhite)
        painter.fillRect(rect(), Qt::white);
    if (onPaint)
        onPaint(painter);
}

void DesignerCanvasSlot::hideEvent(QHideEvent *event)
{
    // Everything is reset here, so a press, pointer or press time from before hiding does not
    // carry over once the window is shown again.
    m_following = false;
    m_pointerSeen = false;
    m_lastPressTaken.reset();
    QWidget::hideEvent(event);
}

void DesignerCanvasSlot::leaveEvent(QEvent *event)
{
    if (m_pointerSeen) {
        m_pointerSeen = false;
        update();
    }
    QWidget::leaveEvent(event);
}

void DesignerCanvasSlot::mousePressEvent(QMouseEvent *event)
{
    // An ignored event goes on to the parent widget; a second press while one is already followed
    // is refused this way.
    if (event->button() != Qt::LeftButton || m_following || !isVisible() || !isActiveWindow()) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    // With no hook set, the press is recorded but not followed.
    m_following = onMouseDown ? onMouseDown(p.x(), p.y()) : false;
    m_lastPressTaken = event->timestamp();
    event->accept();
}

void DesignerCanvasSlot::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is the canvas's own only when the
    // canvas took the first one, within the double-click interval.
    const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // The first test also keeps the unsigned subtraction below from wrapping when the time stamp
    // runs backwards.
    if (!m_lastPressTaken || event->timestamp() < *m_lastPressTaken
        || event->timestamp() - *m_lastPressTaken > interval) {
        event->ignore();
        return;
    }
    // Handled exactly like a fresh press, including the checks on button, visibility and active
    // window.
    mousePressEvent(event);
}

void DesignerCanvasSlot::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (m_following) {
        if (onMouseDrag)
            onMouseDrag(p.x(), p.y());
    } else if (!(event->buttons() & Qt::LeftButton) && isVisible() && isActiveWindow()) {
        m_pointerSeen = true;
        if (onMouseMove)
            onMouseMove(p.x(), p.y());
    }
    event->accept();
}

void DesignerCanvasSlot::mouseReleaseEvent(QMouseEvent *event)
{
    // A release with no followed press, or of another button, is passed on.
    if (event->button() != Qt::LeftButton || !m_following) {
        event->ignore();
        return;
    }
    // Cleared before the hook runs, so onMouseUp already sees followingPress() as false.
    m_following = false;
    const QPoint p = event->position().toPoint();
    if (onMouseUp)
        onMouseUp(p.x(), p.y());
    event->accept();
}
