/*
 * Computes a putt from the ball and pointer positions. dragDistance caps the pull from the ball's
 * centre, and release turns it into speed, direction, Shift's random pull and the duff draw. The
 * power helpers convert the distance into units, a percentage and the bar's placement.
 * aimLinePicture and powerBarPicture redraw the aiming pictures, reusing a picture of the right
 * size, and watchTurbo decides the turbo indicator from the key and ball state.
 */
#include "game/play/PuttInput.h"

#include "game/render/Emboss.h"
#include "platform/Drawing.h"
#include "platform/Services.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace PuttInput {

double dragDistance(int ballX, int ballY, int x, int y, bool shift)
{
    // For a ball at (100, 100) and the pointer at (105, 225), dx is 0 and dy is −120, so the
    // distance is 120.
    const double dx = double(ballX) + BallCentre - double(x);
    const double dy = double(ballY) + BallCentre - double(y);
    const double distance = std::sqrt(dx * dx + dy * dy);
    return std::min(distance, shift ? ShiftDistanceCap : DistanceCap);
}

// A distance of 165 gives 55 units; 181 gives int(60.33) = 60.
int powerUnits(double distance) { return int(distance / 30 * 10); }

// 55 units gives int(100.92) = 100; 60 units gives int(110.09) = 110.
int powerPercent(int units) { return int(units / 0.545); }

QString powerText(int units) { return QString::number(powerPercent(units)) + u'%'; }

int powerBarY(int ballY) { return ballY > 360 ? 5 : 380; }

int turboX(int ballX, int ballY) { return (ballX > 420 && ballY > 320) ? 10 : 430; }

double pullExtra(int k)
{
    switch (k) {
    case 1: return 0.004;
    case 2: return 0.008;
    case 3: return 0.01;
    case 4: return 0.012;
    case 5: return 0.014;
    default: return 0;
    }
}

Shot release(int ballX, int ballY, int x, int y, bool shift, bool turbo, Random &random)
{
    Shot shot;
    shot.distance = dragDistance(ballX, ballY, x, y, shift);
    shot.speed = shot.distance / 30;
    // A release on the ball itself has no direction of its own.
    const int aimX = shot.speed < SlowSpeed ? 0 : x;
    shot.turbo = turbo;
    if (turbo)
        shot.speed = TurboSpeed;

    const double centreX = double(ballX) + BallCentre, centreY = double(ballY) + BallCentre;
    // atan2 points from the ball towards the pointer; adding 3.14 reverses that, so the ball
    // leaves away from the pointer.
    double angle = std::atan2(double(y) - centreY, double(aimX) - centreX) + 3.14;
    if (angle > 6.28)
        angle -= 6.28;

    double tested = shot.distance;
    // Only a Shift drag exceeds DistanceCap. At 181 px the excess is 16, size is drawn from 1 to
    // 16, and pullExtra(5) adds 0.014, so the pull is at most 0.046 rad either way.
    if (shot.distance > DistanceCap) {
        const double excess = shot.distance - DistanceCap;
        tested = excess;
        // An excess under one pixel has nothing to draw from: no pull of its own.
        const int most = int(excess);
        const int size = most >= 1 ? random.inRange(1, most) : 0;
        const int side = random.inRange(1, 2);
        const double pull = size / 500.0 + pullExtra(int(excess / 3));
        angle += side == 2 ? pull : -pull;
    }
    shot.angle = angle;
    // The excess is tested beyond the cap and the distance otherwise, so either a 16 px drag or a
    // 16 px excess may duff.
    if (tested == DuffDistance)
        shot.duff = random.inRange(1, DuffChances) == DuffDraw;
    return shot;
}

namespace {

// `reuse` whitened when it has the size, else a new white picture.
PicturePtr whitePicture(int width, int height, PicturePtr reuse)
{
    if (!reuse || reuse->width() != width || reuse->height() != height)
        return Picture::create(width, height);
    reuse->mutableImage().fill(0xFFFFFFFFu);
    return reuse;
}

}

PicturePtr aimLinePicture(int ballX, int ballY, int x, int y, PicturePtr reuse)
{
    PicturePtr picture = whitePicture(500, 400, std::move(reuse));
    {
        QPainter g(&picture->mutableImage());
        g.setRenderHint(QPainter::Antialiasing, false);
        g.setPen(QPen(QColor(0, 0, 0), 0));
        // A ball far off the field (a tee read from a course anywhere in 32
        // bits) still has its line come in from its side.
        Drawing::line(g, int64_t(ballX) + BallCentre, int64_t(ballY) + BallCentre, x, y);
    }
    return picture;
}

PicturePtr powerBarPicture(int units, const PicturePtr &frame, PicturePtr reuse)
{
    PicturePtr bar = whitePicture(126, 16, std::move(reuse));
    if (frame && !frame->isNull())
        bar->drawPicture(*frame, 0, 0);

    PicturePtr fill = Picture::create(120, 10);
    {
        QPainter g(&fill->mutableImage());
        // Red first covers all units, then blue overdraws up to BlueUnits. At 60 units, red is 120
        // px wide and blue 110, so red shows on the last 10.
        g.fillRect(QRect(0, 0, std::max(units * 2, 0), 10), QColor(255, 0, 0));
        g.fillRect(QRect(0, 0, std::clamp(units, 0, BlueUnits) * 2, 10), QColor(0, 0, 255));
    }
    const PicturePtr embossed = Emboss::EmbossPict(*fill, units * 2);
    bar->drawPicture(*embossed, 3, 3);

    {
        QPainter g(&bar->mutableImage());
        QFont font = g.font();
        font.setPixelSize(11);
        font.setBold(false);
        g.setFont(font);
        g.setPen(QColor(252, 252, 252));
        g.drawText(QPoint(50, 12), powerText(units));
    }
    return bar;
}

TurboIndicator watchTurbo(bool usedTurbo, bool ballAtRest, bool turboKeyDown, bool showing)
{
    // While the golfer has used turbo or the ball moves, the indicator can only hide; otherwise it
    // follows the key.
    if (usedTurbo || !ballAtRest)
        return showing ? TurboIndicator::Hide : TurboIndicator::Keep;
    if (turboKeyDown && !showing)
        return TurboIndicator::Show;
    if (!turboKeyDown && showing)
        return TurboIndicator::Hide;
    return TurboIndicator::Keep;
}

}
