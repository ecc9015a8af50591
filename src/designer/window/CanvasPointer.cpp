/*
 * Maps a screen position, or the cursor's current one, to a hole-canvas point, then passes it
 * through CanvasPoint::snapped with the snap flag.
 */
#include "designer/window/CanvasPointer.h"

#include <QCursor>
#include <QWidget>

namespace CanvasPoint {

QPoint fromScreen(const QWidget *canvas, QPoint screenPoint, bool snapOn)
{
    // With no canvas, the screen point is snapped as it is, without mapping.
    if (!canvas)
        return snapped(screenPoint, snapOn);
    return snapped(canvas->mapFromGlobal(screenPoint), snapOn);
}

QPoint pointer(const QWidget *canvas, bool snapOn)
{
    return fromScreen(canvas, QCursor::pos(), snapOn);
}

}
