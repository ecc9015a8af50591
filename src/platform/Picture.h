#pragma once
// An off-screen 32-bit picture with the game's white-transparency setting.
// Pictures are shared by reference: the asset catalog hands out one PicturePtr
// per item, so a transparency change made by one user holds for every user.
#include <QImage>
#include <QRect>
#include <QString>
#include <memory>

class Picture;
using PicturePtr = std::shared_ptr<Picture>;

class Picture
{
public:
    Picture() = default;
    explicit Picture(QImage image);

    // A new 32-bit picture, every pixel opaque white.
    static PicturePtr create(int width, int height);
    // A picture read from a file; nullptr when the file is missing or holds no picture.
    static PicturePtr load(const QString &path);
    static PicturePtr fromImage(const QImage &image);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    bool isNull() const { return m_image.isNull(); }

    // 0 draws every pixel, 1 leaves pure white (#FFFFFF) pixels out when drawn.
    int transparent() const { return m_transparent; }
    void setTransparent(int value);

    QRgb pixel(int x, int y) const;
    void setPixel(int x, int y, QRgb colour);

    // Read access to the pixels as stored (white still white).
    const QImage &image() const { return m_image; }
    // Write access; call this whenever the pixels are changed through QPainter.
    QImage &mutableImage();

    // The pixels as they are drawn: with transparency 1, pure white becomes fully
    // transparent. Cached until the pixels or the setting change.
    const QImage &drawable() const;

    // Draws source (honouring its transparency) into this picture.
    void drawPicture(const Picture &source, int dx, int dy);
    void drawPicture(const Picture &source, const QRect &destination, const QRect &sourceRect);

    static bool isPureWhite(QRgb colour) { return (colour & 0x00FFFFFFu) == 0x00FFFFFFu; }

private:
    QImage m_image;
    int m_transparent = 0;
    mutable QImage m_drawable;
    mutable bool m_drawableValid = false;
};
