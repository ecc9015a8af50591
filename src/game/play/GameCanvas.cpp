/*
 * Draws the canvas on screen and into an image along one path: drawInto paints the backdrop at the
 * origin, then calls the Paint handler. Presses go to the MouseDown handler when one is set.
 */
#include "game/play/GameCanvas.h"

#include <QMouseEvent>
#include <QPainter>

void GameCanvas::drawInto(QPainter &painter)
{
    if (Backdrop && !Backdrop->isNull())
        painter.drawImage(0, 0, Backdrop->drawable());
    if (Paint)
        Paint(&painter);
}

QImage GameCanvas::render()
{
    // The image stays transparent wherever neither the backdrop nor the handler draws.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawInto(painter);
    return image;
}

void GameCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawInto(painter);
}

void GameCanvas::mousePressEvent(QMouseEvent *event)
{
    // Without a handler, the press goes to QWidget's default handling.
    if (!MouseDown) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    MouseDown(at.x(), at.y());
    event->accept();
}
