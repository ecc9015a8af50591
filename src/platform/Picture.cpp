/*
 * Keeps a picture's pixels as ARGB32 alongside a lazily built copy for drawing, in which pure
 * white pixels are cleared when the transparency setting is 1. Every write path (setPixel,
 * mutableImage, a real change in setTransparent) marks that copy stale, and drawable() rebuilds it
 * on the next read. drawPicture paints through mutableImage, so the destination's own copy is
 * dropped, while the source is read through its drawable() and so honours its own setting.
 */
#include "platform/Picture.h"

#include <QFile>
#include <QPainter>

Picture::Picture(QImage image)
    : m_image(image.convertToFormat(QImage::Format_ARGB32))
{
}

PicturePtr Picture::create(int width, int height)
{
    // Negative sizes clamp to 0, so create(-5, 10) gives a 0 by 10 image, which QImage treats as
    // null.
    QImage image(qMax(0, width), qMax(0, height), QImage::Format_ARGB32);
    image.fill(Qt::white);
    return std::make_shared<Picture>(std::move(image));
}

PicturePtr Picture::load(const QString &path)
{
    // Checked first so that a missing file returns nullptr.
    if (!QFile::exists(path))
        return nullptr;
    QImage image(path);
    if (image.isNull())
        return nullptr;
    return std::make_shared<Picture>(std::move(image));
}

PicturePtr Picture::fromImage(const QImage &image)
{
    return std::make_shared<Picture>(image);
}

void Picture::setTransparent(int value)
{
    // Only a real change drops the cached drawable.
    if (value == m_transparent)
        return;
    m_transparent = value;
    m_drawableValid = false;
}

QRgb Picture::pixel(int x, int y) const
{
    // Reads outside the picture return opaque white, which is left out when drawn with
    // transparency 1.
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return qRgb(255, 255, 255);
    return m_image.pixel(x, y);
}

void Picture::setPixel(int x, int y, QRgb colour)
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return;
    m_image.setPixel(x, y, colour);
    m_drawableValid = false;
}

QImage &Picture::mutableImage()
{
    // The cache is dropped before the caller can paint, because the returned reference allows any
    // change.
    m_drawableValid = false;
    return m_image;
}

const QImage &Picture::drawable() const
{
    if (m_drawableValid)
        return m_drawable;
    // Any setting other than 1 draws the pixels as stored.
    if (m_transparent != 1) {
        m_drawable = m_image;
    } else {
        m_drawable = m_image.convertToFormat(QImage::Format_ARGB32);
        const int w = m_drawable.width();
        for (int y = 0; y < m_drawable.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(m_drawable.scanLine(y));
            for (int x = 0; x < w; ++x) {
                // Only the RGB bits are tested, so white of any alpha becomes 0, fully
                // transparent.
                if (isPureWhite(line[x]))
                    line[x] = 0;
            }
        }
        m_drawable = m_drawable.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    m_drawableValid = true;
    return m_drawable;
}

void Picture::drawPicture(const Picture &source, int dx, int dy)
{
    drawPicture(source, QRect(dx, dy, source.width(), source.height()),
                QRect(0, 0, source.width(), source.height()));
}

void Picture::drawPicture(const Picture &source, const QRect &destination, const QRect &sourceRect)
{
    if (source.isNull() || m_image.isNull())
        return;
    // Painting through mutableImage drops this picture's cached drawable.
    QPainter painter(&mutableImage());
    painter.drawImage(destination, source.drawable(), sourceRect);
}
