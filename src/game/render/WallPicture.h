#pragma once
// A wall is drawn as a band of seven parallel one-pixel lines, light on the
// wall's own line and darker away from it: shifted downwards for a wall
// flatter than 45 degrees, to the right otherwise (45 degrees, vertical and
// zero-length walls included).
#include "app/Records.h"

#include <QPainter>
#include <QRect>
#include <QRgb>
#include <array>
#include <cstdint>

namespace WallPicture {

using Colours = std::array<QRgb, 7>;

// The playing field's band colours, line 0 first.
const Colours &fieldColours();

// Whether the band is shifted downwards (true) or to the right (false).
bool shiftsDown(const cboard &wall);

// Draws the seven lines of `wall` into `g` with the field point (x0, y0) on
// the context's (0, 0). The context's pen colour is left at colour 6. Lines
// reaching far beyond the context's device are cut to it first, so walls with
// enormous coordinates draw what shows and nothing else.
void drawBand(QPainter &g, const cboard &wall, int64_t x0, int64_t y0, const Colours &colours = fieldColours());

// How far outside the 500 x 400 field a wall's sprite picture still reaches:
// anything beyond can never meet the ball (which stays within 0..500, 0..400
// by its top-left corner) nor show.
constexpr int FieldMargin = 100;
constexpr int FieldWidth = 500;
constexpr int FieldHeight = 400;

// The field rectangle of a wall's sprite picture: its bounding box widened by
// 6 pixels to the right and downwards, kept within the field and its margin.
// Empty (zero size, at the nearest corner of that area) for a wall wholly outside.
QRect spriteRect(const cboard &wall);

}
