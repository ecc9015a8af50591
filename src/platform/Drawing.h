#pragma once
// Drawing at positions read from course files, which may lie anywhere in 32
// bits: the sums are taken in 64 bits, and what lies far beyond the painter's
// device is cut away or left out before Qt sees it, so a position near the
// limits neither wraps round nor reaches the renderer's own arithmetic.
// Positions are the device's pixels (painters without a transform). Within
// reach of the device each call draws exactly what the QPainter call named
// beside it draws.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>

namespace Drawing {

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing is left.
bool clipSegment(double &x1, double &y1, double &x2, double &y2, double left, double top, double right, double bottom);

// QPainter::drawLine between the two points with the painter's pen. An end
// farther than 32,768 pixels from the device's corner is first cut to the
// device (and a few pixels round it); a line wholly outside draws nothing.
void line(QPainter &g, int64_t x1, int64_t y1, int64_t x2, int64_t y2);

// Whether the width x height box at (x, y) meets the device at all.
bool meets(const QPainter &g, int64_t x, int64_t y, int64_t width, int64_t height);

// QPainter::drawImage(QPoint(x, y), image, source): the whole image for a
// null source. Nothing where it lies wholly outside the device.
void image(QPainter &g, int64_t x, int64_t y, const QImage &image, const QRect &source = QRect());
// QPainter::fillRect(QRect(x, y, width, height), colour), likewise.
void fillRect(QPainter &g, int64_t x, int64_t y, int64_t width, int64_t height, const QColor &colour);
// QPainter::drawRect(QRect(x, y, width, height)) with the painter's pen and brush, likewise.
void rect(QPainter &g, int64_t x, int64_t y, int64_t width, int64_t height);
// QPainter::drawEllipse(QRect(x, y, width, height)) with the painter's pen and brush, likewise.
void ellipse(QPainter &g, int64_t x, int64_t y, int64_t width, int64_t height);

}
