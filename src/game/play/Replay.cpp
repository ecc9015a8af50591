/*
 * Builds the pictures the TV button shows during a replay, and the file name offered for a replay
 * movie. TVReplayScreen keeps a 500 x 400 board that the caller draws the hole into. Each
 * drawFrame copies that board into the frame, puts the ball on it, scales the frame into the
 * screen rectangle of a 120 x 120 image and cuts it to the TV's mask. face() then lays that screen
 * over the TV's up face in a new picture. The mask and the ball are prepared once, in the
 * constructor.
 */
#include "game/play/Replay.h"

#include "assets/Assets.h"

#include <QPainter>

namespace {

// A copy of the picture with white left out, whatever its own setting.
QImage keyedWhite(const PicturePtr &picture)
{
    // An absent or empty picture gives a null image, which the drawing code below checks before
    // use.
    if (!picture || picture->isNull())
        return {};
    // Working on a copy leaves the shared asset's own transparency setting untouched.
    Picture copy(picture->image());
    copy.setTransparent(1);
    return copy.drawable();
}

}

TVReplayScreen::TVReplayScreen()
    : m_board(ReplayMovie::Width, ReplayMovie::Height, QImage::Format_RGB32),
      m_frame(ReplayMovie::Width, ReplayMovie::Height, QImage::Format_RGB32),
      m_screen(Size, Size, QImage::Format_ARGB32_Premultiplied),
      m_screenAlpha(Size, Size, QImage::Format_ARGB32_Premultiplied)
{
    m_board.fill(Qt::white);
    m_frame.fill(Qt::white);
    m_screen.fill(Qt::transparent);

    // The mask lets the picture through where it is dark: black shows,
    // white hides, greys in between. Without a mask the whole screen
    // rectangle shows.
    m_screenAlpha.fill(Qt::transparent);
    const PicturePtr mask = Assets::TVScreenMask();
    if (mask && !mask->isNull()) {
        const QImage grey = mask->image().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < Size && y < grey.height(); ++y)
            for (int x = 0; x < Size && x < grey.width(); ++x) {
                // Example: a mask pixel of grey 0 gives alpha 255 (shows), grey 255 gives 0
                // (hidden), and grey 128 gives 127. Pixels beyond the mask's own size stay
                // transparent.
                const int alpha = 255 - qGray(grey.pixel(x, y));
                m_screenAlpha.setPixel(x, y, qRgba(0, 0, 0, alpha));
            }
    } else {
        QPainter g(&m_screenAlpha);
        g.fillRect(ScreenRect, Qt::black);
    }

    // The replay's ball is always the white one.
    m_ball = keyedWhite(Assets::pball());
    m_tv = upFace();
}

QImage TVReplayScreen::upFace() { return keyedWhite(Assets::tvButton()); }

void TVReplayScreen::drawFrame(int ballX, int ballY)
{
    {
        // The first painter closes at the end of this block, so the frame is complete before it is
        // read as a source below.
        QPainter g(&m_frame);
        g.drawImage(0, 0, m_board);
        if (!m_ball.isNull())
            g.drawImage(ballX, ballY, m_ball);
    }
    // Clearing first keeps everything outside ScreenRect transparent.
    m_screen.fill(Qt::transparent);
    QPainter g(&m_screen);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(ScreenRect, m_frame);
    // DestinationIn keeps the scaled frame only as far as the mask's alpha allows, so the screen
    // takes the shape of the TV's screen.
    g.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    g.drawImage(0, 0, m_screenAlpha);
}

PicturePtr TVReplayScreen::face() const
{
    // A new picture on each call. The TV face shows wherever the screen image is transparent.
    PicturePtr face = Picture::create(Size, Size);
    {
        QImage &image = face->mutableImage();
        QPainter g(&image);
        if (!m_tv.isNull())
            g.drawImage(0, 0, m_tv);
        g.drawImage(0, 0, m_screen);
    }
    face->setTransparent(1);
    return face;
}

namespace ReplayMovie {

QString suggestedFileName(int hole, const QString &golferName)
{
    QString name;
    name.reserve(golferName.size());
    for (const QChar c : golferName) {
        // Slashes, backslashes, colons and control characters are dropped, so "A/B" on hole 7
        // gives "Hole 7 AB replay.mov".
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            continue;
        name += c;
    }
    return QStringLiteral("Hole ") + QString::number(hole) + u' ' + name + QStringLiteral(" replay.mov");
}

}
