/*
 * Implements the grid snap, the shift from window to canvas coordinates, and the strict inside
 * test that the header declares.
 */
#include "designer/rules/CanvasPoint.h"

namespace CanvasPoint {

int snap(int value)
{
    // Integer division truncates toward zero, as the grid rule asks.
    return Grid * (value / Grid);
}

QPoint snapped(QPoint point, bool snapOn)
{
    if (!snapOn)
        return point;
    return QPoint(snap(point.x()), snap(point.y()));
}

QPoint fromWindow(QPoint windowPoint, bool snapOn)
{
    return snapped(windowPoint - QPoint(CanvasLeft, CanvasTop), snapOn);
}

bool inside(QPoint p)
{
    return p.x() > 0 && p.x() < CanvasWidth && p.y() > 0 && p.y() < CanvasHeight;
}

}
