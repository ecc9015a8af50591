/*
 * Stateless geometry for the ball's bounces: the mirror rule and its straight-back case, wall
 * normals, a test for whether the ball is already moving away from a wall's line, hill pushes, and
 * the face choices for bars, laser boxes and kickers. Each result depends only on its arguments
 * and the fixed constants.
 */
#include "game/physics/Bounce.h"

#include "app/Records.h"
#include "assets/ObjectKinds.h"

#include <cmath>
#include <cstdlib>

namespace Bounce {

namespace Hills = ObjectKinds::Hills;

double reflect(double angle, double normal)
{
    // The direction the ball arrives from is wrapped once and then mirrored about the normal. For
    // example, angle 1.0 against normal 1.57 gives incoming 4.14 and a result of -1.0, which wraps
    // to 5.28, so the downward move turns upward.
    double incoming = angle + 3.14;
    if (incoming > 6.28)
        incoming = incoming - 6.28;
    double result;
    if (incoming <= normal) {
        result = normal + (normal - incoming);
        if (result > 6.28)
            result = result - 6.28;
    } else {
        result = normal - (incoming - normal);
        if (result < 0)
            result = result + 6.28;
    }
    return result;
}

double straightBack(double angle)
{
    double back = angle + 3.14;
    if (back > 6.28)
        back = back - 6.28;
    return back;
}

bool isDegenerateWall(const cboard &wall)
{
    return wall.EndX == wall.StartX && wall.EndY == wall.StartY;
}

double wallNormal(const cboard &wall)
{
    // Exact differences, double quotient: a vertical wall divides by zero and
    // gives +/- infinity, whose arctangent is +/- pi/2.
    const int64_t dy = int64_t(wall.EndY) - wall.StartY;
    const int64_t dx = int64_t(wall.EndX) - wall.StartX;
    // A horizontal wall gives atan(0) + 1.57 = 1.57, a downward vertical one gives about 3.14, and
    // a zero-length one gives 0/0, which is NaN.
    return std::atan(double(dy) / double(dx)) + 1.57;
}

bool headingAway(const cboard &wall, double cx, double cy, double angle)
{
    // A wall of zero length has no sides to be on: the ball that met it is
    // always let go.
    if (isDegenerateWall(wall))
        return true;
    const double vx = std::cos(angle), vy = std::sin(angle);
    const double rx = cx - wall.StartX, ry = cy - wall.StartY;
    const double dx = double(wall.EndX) - wall.StartX, dy = double(wall.EndY) - wall.StartY;
    // Both are cross products with the wall's direction: side's sign tells which side the centre
    // is on, and motion's sign tells which side the velocity points to. Equal signs mean the ball
    // is moving further off; a zero in either gives false.
    const double side = dx * ry - dy * rx;
    const double motion = dx * vy - dy * vx;
    return (side > 0 && motion > 0) || (side < 0 && motion < 0);
}

Slope hillSlope(int shape)
{
    switch (shape) {
    // Straight kinds push 0.035 along one axis and diagonal kinds about 0.0247 along both;
    // SouthWest pushes left and down, and an unknown kind pushes nothing.
    case Hills::North: return {std::cos(Pi / 2) * 0.035, std::sin(Pi / 2) * 0.035 * (-1.0)};
    case Hills::South: return {std::cos(Pi / 2) * 0.035, std::sin(Pi / 2) * 0.035};
    case Hills::East: return {std::sin(1.57) * 0.035, std::cos(1.57) * 0.035};
    case Hills::West: return {std::sin(1.57) * 0.035 * (-1.0), std::cos(1.57) * 0.035};
    case Hills::NorthEast: return {std::cos(Pi / 4) * 0.035, std::sin(Pi / 4) * 0.035 * (-1.0)};
    case Hills::SouthEast: return {std::cos(Pi / 4) * 0.035, std::sin(Pi / 4) * 0.035};
    case Hills::SouthWest: return {std::sin(2.355) * 0.035 * (-1.0), std::cos(2.355) * 0.035 * (-1.0)};
    case Hills::NorthWest: return {std::sin(2.355) * 0.035 * (-1.0), std::cos(2.355) * 0.035};
    default: return {0, 0};
    }
}

double barNormal(bool horizontal, int64_t lastX, int64_t lastY, int64_t sx, int64_t sy, int64_t length, double angle)
{
    constexpr int Ball = 10;
    constexpr int Thickness = 10;
    // Across the bar and along it, whichever way the bar lies.
    const int64_t across = horizontal ? lastY : lastX;
    const int64_t acrossStart = horizontal ? sy : sx;
    const int64_t along = horizontal ? lastX : lastY;
    const int64_t alongStart = horizontal ? sx : sy;
    const double side = horizontal ? 1.57 : 3.14;
    const double end = horizontal ? 3.14 : 1.57;
    // The box lay wholly beside the bar's thickness before the step. For example, with a
    // horizontal bar at sy 100 and lastY 85, 95 <= 100, so the normal is 1.57.
    if (across + Ball <= acrossStart || across >= acrossStart + Thickness)
        return side;
    if (along + Ball <= alongStart || along >= alongStart + length)
        return end;
    const double acrossMotion = std::abs(horizontal ? std::sin(angle) : std::cos(angle));
    const double alongMotion = std::abs(horizontal ? std::cos(angle) : std::sin(angle));
    return acrossMotion >= alongMotion ? side : end;
}

double laserBoxNormal(double angle, int64_t bx, int64_t by, int64_t ox, int64_t oy)
{
    double a = angle;
    if (a < 0)
        a = a + 6.28;
    if (a > 6.28)
        a = a - 6.28;
    const int64_t dx = ox - bx;
    const int64_t dy = oy - by;

    // The box is 20 pixels wide; the tests split it at its middle, strictly
    // on some rows and inclusively on others.
    bool left, top;
    // Within each quarter of the direction, left and top say whether the ball's corner lies before
    // the box's middle, and dx < dy settles the corner cases. An angle still outside every quarter
    // after the single wrap gets 0.
    if (a >= 0 && a < 1.57) {
        left = bx < ox + 10;
        top = by < oy + 10;
        if (left && top) return dx < dy ? 1.57 : -3.14;
        if (top) return -1.57;
        if (left) return 1.57;
        return 0;
    }
    if (a >= 1.57 && a < 3.14) {
        left = bx <= ox + 10;
        top = by <= oy + 10;
        if (left && top) return 1.57;
        if (top) return dx < dy ? -1.57 : 1.57;
        if (left) return 0;
        return 1.57;
    }
    if (a >= 3.14 && a < 4.71) {
        left = bx <= ox + 10;
        top = by < oy + 10;
        if (left && top) return 0;
        if (top) return 3.14;
        if (left) return -1.57;
        return dx < dy ? 1.57 : -1.57;
    }
    if (a >= 4.71 && a < 6.29) {
        left = bx <= ox + 10;
        top = by <= oy + 10;
        if (left && top) return dx < dy ? 1.57 : -1.57;
        if (top) return 0;
        return 1.57;
    }
    return 0;
}

Kick kick(int64_t bx, int64_t by, int64_t ox, int64_t oy)
{
    Kick k;
    // The ball's corner must lie within (ox - 5, ox + 35) and likewise in y; otherwise fires stays
    // false.
    if (!(ox < bx + 5 && bx < ox + 35 && oy < by + 5 && by < oy + 35))
        return k;
    k.fires = true;
    const int64_t dx = std::llabs(ox - bx);
    const int64_t dy = std::llabs(oy - by);
    // For example, bx = ox + 25 and by = oy + 2 give dx 25 and dy 2, so the ball is fired up from
    // y = oy - 10.
    if (dx < 20 && dy < 20) {
        k.setX = true;
        k.position = double(ox - 10);
        k.angle = Pi;
    } else if (dx < 20) {
        k.position = double(oy + 40);
        k.angle = Pi / 2;
    } else if (dy < 20) {
        k.position = double(oy - 10);
        k.angle = Pi + Pi / 2;
    } else {
        k.setX = true;
        k.position = double(ox + 40);
        k.angle = 0;
    }
    return k;
}

}
