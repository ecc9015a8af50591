/*
 * Draws a wall as a band of seven colour lines and works out the field rectangle that the wall's
 * sprite picture covers. shiftsDown picks the band's direction from the wall's slope. drawBand
 * moves each line by its index in that direction. spriteRect sizes the picture so it holds the
 * whole band, cut to the field and its margin.
 */
#include "game/render/WallPicture.h"

#include "platform/Drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace WallPicture {

const Colours &fieldColours()
{
    static const Colours colours {
        qRgb(224, 207, 139), qRgb(215, 194, 108), qRgb(198, 168, 45), qRgb(186, 149, 0),
        qRgb(149, 119, 0),   qRgb(90, 75, 0),     qRgb(50, 40, 0),
    };
    return colours;
}

bool shiftsDown(const cboard &wall)
{
    const double ady = std::fabs(double(wall.StartY) - double(wall.EndY));
    const double adx = std::fabs(double(wall.StartX) - double(wall.EndX));
    return ady < adx;
}

void drawBand(QPainter &g, const cboard &wall, int64_t x0, int64_t y0, const Colours &colours)
{
    const bool down = shiftsDown(wall);
    for (int k = 0; k < 7; ++k) {
        g.setPen(QColor::fromRgb(colours[size_t(k)]));
        // Line k is moved k pixels, so the band spans offsets 0..6. For example, a wall from
        // (10,10) to (60,20) drawn with (x0,y0) = (0,0) has ady 10 < adx 50, so it shifts down,
        // and its last line runs from (10,16) to (60,26).
        Drawing::line(g, int64_t(wall.StartX) - x0 + (down ? 0 : k), int64_t(wall.StartY) - y0 + (down ? k : 0),
                      int64_t(wall.EndX) - x0 + (down ? 0 : k), int64_t(wall.EndY) - y0 + (down ? k : 0));
    }
}

QRect spriteRect(const cboard &wall)
{
    const int64_t left = std::min<int64_t>(wall.StartX, wall.EndX);
    const int64_t top = std::min<int64_t>(wall.StartY, wall.EndY);
    // The +6 makes room for the band's offsets 0..6 as an exclusive bound: a wall from x 10 to x
    // 60 gives right = 66.
    const int64_t right = left + std::llabs(int64_t(wall.StartX) - wall.EndX) + 6;   // exclusive
    const int64_t bottom = top + std::llabs(int64_t(wall.StartY) - wall.EndY) + 6;   // exclusive
    const int64_t minX = -FieldMargin, minY = -FieldMargin;
    const int64_t maxX = FieldWidth + FieldMargin, maxY = FieldHeight + FieldMargin;
    const int64_t l = std::clamp(left, minX, maxX);
    const int64_t t = std::clamp(top, minY, maxY);
    const int64_t r = std::clamp(right, minX, maxX);
    const int64_t b = std::clamp(bottom, minY, maxY);
    // Every edge is clamped to -100..600 across and -100..500 down before the subtraction, so
    // sizes stay non-negative and fit in int. A wall lying wholly right of 600 gets l = r = 600
    // and a width of 0.
    return QRect(int(l), int(t), int(std::max<int64_t>(0, r - l)), int(std::max<int64_t>(0, b - t)));
}

}
