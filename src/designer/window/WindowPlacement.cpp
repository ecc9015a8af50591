/*
 * Converts between content-area coordinates and a widget's own parent coordinates, using the
 * offset of the parent's origin inside the content widget.
 */
#include "designer/window/WindowPlacement.h"

#include <QWidget>

namespace WindowPlacement {

namespace {
QPoint originOf(const QWidget *parent, const QWidget *content)
{
    if (!parent || parent == content)
        return QPoint(0, 0);
    return parent->mapTo(content, QPoint(0, 0));
}
}

void place(QWidget *widget, const QWidget *content, const QRect &contentRect)
{
    const QPoint origin = originOf(widget->parentWidget(), content);
    // Example: a parent at (541,65) in the content area and a contentRect at (548,87) give a
    // geometry of (7,22) in that parent.
    widget->setGeometry(contentRect.translated(-origin));
}

QRect rectIn(const QWidget *widget, const QWidget *content)
{
    return QRect(originOf(widget->parentWidget(), content) + widget->pos(), widget->size());
}

}
