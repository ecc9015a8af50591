/*
 * Copies a picture and shades strips of it: shade moves one pixel's colour channels by an amount,
 * row and column apply that along a whole line, and EmbossPict picks the lines.
 */
#include "game/render/Emboss.h"

#include <algorithm>

namespace Emboss {

namespace {

void shade(QImage &image, int x, int y, int amount)
{
    // Rows such as h - 2 on a one-pixel-high picture land here and are skipped.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return;
    auto *pixel = reinterpret_cast<QRgb *>(image.scanLine(y)) + x;
    const QRgb c = *pixel;
    auto channel = [amount](int value) { return std::clamp(value + amount, 0, 255); };
    *pixel = qRgba(channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c)), qAlpha(c));
}

void row(QImage &image, int y, int amount)
{
    for (int x = 0; x < image.width(); ++x)
        shade(image, x, y, amount);
}

void column(QImage &image, int x, int amount)
{
    for (int y = 0; y < image.height(); ++y)
        shade(image, x, y, amount);
}

} // namespace

PicturePtr EmbossPict(const Picture &picture, int depth)
{
    const int w = picture.width(), h = picture.height();
    PicturePtr result = Picture::create(w, h);
    result->drawPicture(picture, 0, 0);
    QImage &image = result->mutableImage();

    row(image, 0, 50); // top band
    row(image, 1, 50);
    // Row 0 and column 0 are each shaded twice, so at corner (0, 0) a channel of 100 goes to 150,
    // 200, 250, then clamps to 255.
    row(image, 0, 50); // top line
    column(image, 0, 50); // left band
    column(image, 1, 50);
    column(image, 0, 50); // left line
    row(image, h - 2, -50); // bottom band
    row(image, h - 1, -50);
    row(image, h - 1, -50); // bottom line
    if (depth >= 1 && depth <= w)
        column(image, depth - 1, -50); // right line
    return result;
}

}
