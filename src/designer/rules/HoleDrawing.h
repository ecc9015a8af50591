#pragma once
// The designer's picture of the hole being edited: the grass, every object
// with its family's picture, the walls, the hole text, the cup and the tee,
// and over them the editing aids (the object chosen for deletion in red, the
// current tool at the pointer, the wall being drawn, the black border).
//
// Everything is read from the editor; nothing is kept between calls. A Shape
// outside its family's picture table is not drawn (it stays in the hole).
#include "designer/rules/DesignEditor.h"

#include <QImage>
#include <QPoint>
#include <optional>

class QPainter;

namespace HoleDrawing {

constexpr int Width = 500;
constexpr int Height = 400;

// The whole 500 x 400 picture, the current tool's preview at (mx, my) in
// canvas pixels (used as given: neither snapped nor converted).
QImage compose(const DesignEditor &editor, int mx, int my);
// The same with the preview at `pointer`; with no pointer, no tool preview
// and no wall being drawn to it.
QImage compose(const DesignEditor &editor, std::optional<QPoint> pointer);

// compose() copied into g at (0, 0) in one operation.
void DrawScreen(QPainter &g, const DesignEditor &editor, int mx, int my);
void DrawScreen(QPainter &g, const DesignEditor &editor, std::optional<QPoint> pointer);

// Wall i of `walls` as a band of seven lines (red when selected). An index
// outside the list draws nothing.
void DrawBoard(QPainter &g, const DesignState::BoardList &walls, int i, bool selected);

// The translucent blue tee square with its white dot, top left at (x, y).
void drawTeeMarker(QPainter &g, int x, int y);

}
