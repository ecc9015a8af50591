#pragma once
// The geometry of the ball's bounces, with the game's own constants. Angles
// are radians, 0 pointing right and growing clockwise on the screen (y grows
// downwards). Several rules use the rounded literals 1.57, 3.14 and 6.28 on
// purpose: the feel of the game depends on them, so they are kept as written.
// Positions come from course files and may lie anywhere in 32 bits: the rules
// take them, and their sums, in 64 bits.
#include <cstdint>

class cboard;

namespace Bounce {

// Exact pi, for the rules that turn the ball by true right angles.
constexpr double Pi = 3.141592653589793;

// The mirror rule shared by walls, hard hazards and laser boxes: the ball's
// direction reflected about the face whose normal angle is `normal`.
double reflect(double angle, double normal);

// The direction straight back the way the ball came (Angle + 3.14, wrapped once).
double straightBack(double angle);

// The normal of a wall between its two end points. A vertical wall gives the
// arctangent of an infinite slope; a wall of zero length has no normal (NaN),
// see isDegenerateWall.
double wallNormal(const cboard &wall);
bool isDegenerateWall(const cboard &wall);

// Whether a ball whose centre is at (cx, cy) and which moves along `angle`
// is heading away from the wall's line, on the side the centre is on. A
// centre on the line heads away from nothing; a wall of zero length, which
// has no sides, is always left behind.
bool headingAway(const cboard &wall, double cx, double cy, double angle);

// The push of a hill of the given kind per physics step (x right, y down).
struct Slope {
    double x = 0;
    double y = 0;
};
Slope hillSlope(int shape);

// The face of a brick or log that the ball meets, as a normal angle: 1.57 for
// a long side of a horizontal bar or an end of a vertical one, 3.14 for the
// others. The bar is 10 pixels thick and `length` long from its corner
// (sx, sy); the ball's 10 x 10 box is taken where it stood before the step
// (lastX, lastY), so the face is the one it came through. A box already
// overlapping the bar (a shot from on top of it, a grazed corner) meets the
// face across its main direction of travel.
double barNormal(bool horizontal, int64_t lastX, int64_t lastY, int64_t sx, int64_t sy, int64_t length, double angle);

// The side of a laser box the ball bounces off, as a normal angle, from the
// ball's direction and the two sprites' top-left corners.
double laserBoxNormal(double angle, int64_t bx, int64_t by, int64_t ox, int64_t oy);

// Where a kicker fires the ball out of, from the two sprites' top-left corners.
struct Kick {
    bool fires = false;   // the ball's corner lies inside the kicker's box
    bool setX = false;    // which coordinate of the ball is set
    double position = 0;  // the new RealX or RealY
    double angle = 0;
};
Kick kick(int64_t bx, int64_t by, int64_t ox, int64_t oy);

}
