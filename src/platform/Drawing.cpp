/*
 * line() clips an end that lies beyond Reach to the device plus Margin with clipSegment, then
 * rounds the ends back to integers. The box calls draw only when meets() finds some overlap with
 * the device. Both take their bounds from deviceSize(), the painter's device in pixels, or QSize()
 * when the painter has none.
 */
#include "platform/Drawing.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>

namespace Drawing {

namespace {

// Coordinates beyond this reach are cut before they meet the renderer.
constexpr int64_t Reach = int64_t(1) << 15;
// How far round the device a cut line still runs, so its ends never show.
constexpr double Margin = 8.0;

QSize deviceSize(const QPainter &g)
{
    const QPaintDevice *device = g.device();
    return device ? QSize(device->width(), device->height()) : QSize();
}

}

bool clipSegment(double &x1, double &y1, double &x2, double &y2, double left, double top, double right, double bottom)
{
    // Liang-Barsky: the segment is P1 + t(P2 - P1) for t from 0 to 1. Each edge gives p, the
    // motion across it, and q, the start's distance inside it. Where p < 0 the segment enters,
    // which raises t0; where p > 0 it leaves, which lowers t1. For (-10,5) to (10,5) in the box
    // 0..4 by 0..10: the left edge gives t0 = 10/20 = 0.5 and the right edge gives t1 = 14/20 =
    // 0.7, so x runs from 0 to 4.
    double t0 = 0.0, t1 = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it lies wholly outside when q < 0, and otherwise
        // this edge never cuts it.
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
    // Both new ends are taken from the original start, because x1 and y1 are overwritten first.
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

void line(QPainter &g, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    // A line with every end within ±32768 goes to drawLine untouched, so it draws exactly as
    // QPainter would.
    const auto outside = [](int64_t v) { return v < -Reach || v > Reach; };
    if (outside(x1) || outside(y1) || outside(x2) || outside(y2)) {
        const QSize size = deviceSize(g);
        double fx1 = double(x1), fy1 = double(y1), fx2 = double(x2), fy2 = double(y2);
        if (!clipSegment(fx1, fy1, fx2, fy2, -Margin, -Margin, size.width() + Margin, size.height() + Margin))
            return;
        // After clipping, the ends lie within Margin of the device, so they fit in int.
        x1 = std::llround(fx1);
        y1 = std::llround(fy1);
        x2 = std::llround(fx2);
        y2 = std::llround(fy2);
    }
    g.drawLine(QPoint(int(x1), int(y1)), QPoint(int(x2), int(y2)));
}

// True only for a positive size that overlaps the device's rectangle from (0,0) to its width and
// height.
bool meets(const QPainter &g, int64_t x, int64_t y, int64_t width, int64_t height)
{
    const QSize size = deviceSize(g);
    // Sizes come from pictures and fixed boxes, far inside 32 bits.
    return width > 0 && height > 0 && x < size.width() && y < size.height() && x + width > 0 && y + height > 0;
}

void image(QPainter &g, int64_t x, int64_t y, const QImage &image, const QRect &source)
{
    // A null source stands for the whole image, and the size that meets() tests is that of the
    // part drawn.
    const QRect part = source.isNull() ? image.rect() : source;
    if (meets(g, x, y, part.width(), part.height()))
        g.drawImage(QPoint(int(x), int(y)), image, part);
}

void fillRect(QPainter &g, int64_t x, int64_t y, int64_t width, int64_t height, const QColor &colour)
{
    if (meets(g, x, y, width, height))
        g.fillRect(QRect(int(x), int(y), int(width), int(height)), colour);
}

void rect(QPainter &g, int64_t x, int64_t y, int64_t width, int64_t height)
{
    // The pen's line runs along the right and bottom edges, a pixel beyond the box.
    if (meets(g, x, y, width + 1, height + 1))
        g.drawRect(QRect(int(x), int(y), int(width), int(height)));
}

void ellipse(QPainter &g, int64_t x, int64_t y, int64_t width, int64_t height)
{
    // As in rect(), the pen's outline reaches one pixel past the box.
    if (meets(g, x, y, width + 1, height + 1))
        g.drawEllipse(QRect(int(x), int(y), int(width), int(height)));
}

}
