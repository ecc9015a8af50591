#include "designer/window/DesignerCanvasSlot.h"

#include <QMouseEvent>
#include <QPainter>

DesignerCanvasSlot::DesignerCanvasSlot(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DesignerCanvasSlot::setEraseWhite(bool white)
{
    m_eraseWhite = white;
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

void DesignerCanvasSlot::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_following) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    m_following = onMouseDown ? onMouseDown(p.x(), p.y()) : false;
    event->accept();
}

void DesignerCanvasSlot::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (m_following) {
        if (onMouseDrag)
            onMouseDrag(p.x(), p.y());
    } else if (!(event->buttons() & Qt::LeftButton)) {
        if (onMouseMove)
            onMouseMove(p.x(), p.y());
    }
    event->accept();
}

void DesignerCanvasSlot::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_following) {
        event->ignore();
        return;
    }
    m_following = false;
    const QPoint p = event->position().toPoint();
    if (onMouseUp)
        onMouseUp(p.x(), p.y());
    event->accept();
}
