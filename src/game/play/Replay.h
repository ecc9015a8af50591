#pragma once
// What the TV-button replay and the replay movie share, apart from the game
// window: the walk over a recorded ball path, the pictures the TV shows a
// replay with, and the name a replay movie is offered under.
#include "platform/Picture.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <cstddef>
#include <vector>

namespace ReplayPath {

// A path is x, y, x, y, ... of the ball sprite's top-left corner. Only whole
// pairs are positions: a lone last number (a malformed received shot) is
// never read.
inline int positionCount(const std::vector<int> &list) { return int(list.size() / 2); }

// Calls visit(x, y) for each position in order; returns how many there were.
template <class Visit>
int forEachPosition(const std::vector<int> &list, Visit &&visit)
{
    int count = 0;
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        visit(list[i], list[i + 1]);
        ++count;
    }
    return count;
}

}

// The TV's pictures during one replay. The hole is drawn once into board()
// by the caller; each drawFrame() puts the white ball on it and scales the
// result into the TV's screen.
class TVReplayScreen
{
public:
    // Where the field lands inside the 120 x 120 TV picture.
    static constexpr QRect ScreenRect {23, 43, 75, 61};
    static constexpr int Size = 120;

    TVReplayScreen();

    // 500 x 400; the caller draws the hole here before the first frame.
    QImage &board() { return m_board; }
    // The field with the ball at (ballX, ballY), and the screen made from it.
    void drawFrame(int ballX, int ballY);
    // The last frame: the field with the ball.
    const QImage &frame() const { return m_frame; }
    // 120 x 120, the frame scaled into ScreenRect; transparent wherever the
    // TV's screen mask does not let the picture through.
    const QImage &screen() const { return m_screen; }
    // A new TV face with the screen in it, white left out when drawn (the
    // whole-hole replay hands one per frame to the button).
    PicturePtr face() const;
    // The TV's strip (up, pressed, disabled) with white left out: drawn at
    // (0, 0) on the 120 x 120 button it shows the up face.
    static QImage upFace();

private:
    QImage m_board;
    QImage m_frame;
    QImage m_screen;
    QImage m_screenAlpha; // opaque where the screen shows
    QImage m_ball;        // pball as drawn, none when missing
    QImage m_tv;          // the up face of the TV, white left out
};

namespace ReplayMovie {

constexpr int Width = 500;
constexpr int Height = 400;
constexpr double FramesPerSecond = 40.0;
// The animated objects step before every sixth frame from the seventh on.
constexpr int FramesPerObjectStep = 6;

// "Hole 7 Ann replay.mov": the golfer's name as typed, less any character
// that would make the name reach into another folder (slashes, a colon,
// control characters).
QString suggestedFileName(int hole, const QString &golferName);

}
