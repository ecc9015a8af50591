#pragma once
// One rule for turning a pointer position into a point of the designer's hole
// canvas, shared by every path that draws or places at the pointer (mouse
// moves, paints, Shift steps, the delete controls, undo, the wall dialogs).
//
// The hole canvas stands at (20, 14) of the designer's content area and is
// 500 x 400 pixels. While "Snap To Layout Grid" is ticked a point snaps to the
// 10-pixel grid exactly as a mouse move over the canvas snaps it.
#include <QPoint>

namespace CanvasPoint {

constexpr int CanvasLeft = 20; // the canvas's place in the designer's content area
constexpr int CanvasTop = 14;
constexpr int CanvasWidth = 500;
constexpr int CanvasHeight = 400;
constexpr int Grid = 10;

// 10 * (v / 10 with the fraction dropped, toward zero): 0..9 -> 0, 125 -> 120,
// -1..-9 -> 0, -15 -> -10.
int snap(int value);
// Both coordinates snapped when `snapOn`, unchanged otherwise.
QPoint snapped(QPoint point, bool snapOn);

// A point of the designer's content area as a canvas point.
QPoint fromWindow(QPoint windowPoint, bool snapOn);
// Strictly inside the 500 x 400 field (a point on the left or top edge, or at
// x = 500 or y = 400, is outside).
bool inside(QPoint canvasPoint);

}
