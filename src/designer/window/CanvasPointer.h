#pragma once
// Screen positions as points of the designer's hole canvas, by the rule of
// CanvasPoint (designer/rules/CanvasPoint.h).
#include "designer/rules/CanvasPoint.h"

class QWidget;

namespace CanvasPoint {

// A screen (global) position as a point of `canvas`.
QPoint fromScreen(const QWidget *canvas, QPoint screenPoint, bool snapOn);
// The pointer's current position as a point of `canvas`.
QPoint pointer(const QWidget *canvas, bool snapOn);

}
