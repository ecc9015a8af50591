#include "game/render/WallPicture.h"

#include <QPaintDevice>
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

namespace {

// Liang-Barsky: cuts the segment to the rectangle; false when nothing is left.
bool clipSegment(double &x1, double &y1, double &x2, double &y2, double left, double top, double right, double bottom)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

} // namespace

void drawBand(QPainter &g, const cboard &wall, int64_t x0, int64_t y0, const Colours &colours)
{
    const bool down = shiftsDown(wall);
    const QPaintDevice *device = g.device();
    const int64_t w = device ? device->width() : 0;
    const int64_t h = device ? device->height() : 0;
    // Coordinates beyond this reach are cut before they meet the renderer.
    const int64_t safe = 1 << 15;
    for (int k = 0; k < 7; ++k) {
        g.setPen(QColor::fromRgb(colours[size_t(k)]));
        int64_t ax = int64_t(wall.StartX) - x0 + (down ? 0 : k);
        int64_t ay = int64_t(wall.StartY) - y0 + (down ? k : 0);
        int64_t bx = int64_t(wall.EndX) - x0 + (down ? 0 : k);
        int64_t by = int64_t(wall.EndY) - y0 + (down ? k : 0);
        const auto outside = [&](int64_t v) { return v < -safe || v > safe; };
        if (outside(ax) || outside(ay) || outside(bx) || outside(by)) {
            double fx1 = double(ax), fy1 = double(ay), fx2 = double(bx), fy2 = double(by);
            if (!clipSegment(fx1, fy1, fx2, fy2, -8.0, -8.0, double(w + 8), double(h + 8)))
                continue;
            ax = std::llround(fx1);
            ay = std::llround(fy1);
            bx = std::llround(fx2);
            by = std::llround(fy2);
        }
        g.drawLine(QPoint(int(ax), int(ay)), QPoint(int(bx), int(by)));
    }
}

QRect spriteRect(const cboard &wall)
{
    const int64_t left = std::min<int64_t>(wall.StartX, wall.EndX);
    const int64_t top = std::min<int64_t>(wall.StartY, wall.EndY);
    const int64_t right = left + std::llabs(int64_t(wall.StartX) - wall.EndX) + 6;   // exclusive
    const int64_t bottom = top + std::llabs(int64_t(wall.StartY) - wall.EndY) + 6;   // exclusive
    const int64_t minX = -FieldMargin, minY = -FieldMargin;
    const int64_t maxX = FieldWidth + FieldMargin, maxY = FieldHeight + FieldMargin;
    const int64_t l = std::clamp(left, minX, maxX);
    const int64_t t = std::clamp(top, minY, maxY);
    const int64_t r = std::clamp(right, minX, maxX);
    const int64_t b = std::clamp(bottom, minY, maxY);
    return QRect(int(l), int(t), int(std::max<int64_t>(0, r - l)), int(std::max<int64_t>(0, b - t)));
}

}
