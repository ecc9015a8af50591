#pragma once
// The rules of a putt, without the window: where a press may start one, the
// drag distance and its cap, the power and its percentage, the speed and
// direction of the released ball with Shift's random pull, the turbo shot,
// the rare duff shot, the key watcher's turbo indicator and Esc; and the two
// pictures that follow the pointer while aiming (aim line and power bar).
//
// Positions are field pixels; the ball is given by its sprite's top-left
// corner. Distances and directions are measured from the ball's centre, the
// point the aim line starts from, so the ball leaves along the line drawn.
#include "platform/Picture.h"

#include <QString>

class Random;

namespace PuttInput {

// A press starts a putt only inside x < 501 and y < 401.
constexpr int FieldRight = 501;
constexpr int FieldBottom = 401;
inline bool insideField(int x, int y) { return x < FieldRight && y < FieldBottom; }

// The drag distance is capped at 165 px, at 181 px while Shift is down.
constexpr double DistanceCap = 165;
constexpr double ShiftDistanceCap = 181;
// A turbo shot leaves at this speed, whatever the distance.
constexpr double TurboSpeed = 5.95;
// Below this speed the direction is taken from the point (0, y).
constexpr double SlowSpeed = 0.1;
// Units of power drawn blue; beyond them (Shift only) the bar shows red.
constexpr int BlueUnits = 55;
// A release at this tested distance (or Shift excess) may be a duff: 1 in 50.
constexpr double DuffDistance = 16.0;
constexpr int DuffChances = 50;
constexpr int DuffDraw = 11;

// The ball's centre lies this far right of and below its sprite's corner.
constexpr int BallCentre = 5;

// Distance from the ball's centre to (x, y), capped.
double dragDistance(int ballX, int ballY, int x, int y, bool shift);
// Power units: distance / 30 x 10, fraction dropped (0 to 55, 60 with Shift).
int powerUnits(double distance);
// The percentage shown: units / 0.545, fraction dropped (100 at 55, 110 at 60).
int powerPercent(int units);
// The bar's reading, "100%".
QString powerText(int units);

// The power bar shows at the bottom (y 380), at the top (y 5) when the ball
// sprite is below y 360.
int powerBarY(int ballY);
// The turbo indicator shows at (430, 330), at x 10 when the ball is in the
// lower right corner (x above 420 and y above 320).
int turboX(int ballX, int ballY);
constexpr int PowerBarX = 192;
constexpr int TurboY = 330;

// The extra pull of a Shift putt for k = Int(excess / 3): 0, 0.004, 0.008,
// 0.01, 0.012, 0.014 for k = 0 to 5 (0 beyond).
double pullExtra(int k);

// What a release makes of the drag.
struct Shot
{
    double distance = 0; // capped drag distance
    double speed = 0;    // the ball's new speed
    double angle = 0;    // radians, pointing away from the pointer as seen from the ball
    bool turbo = false;  // released while the turbo indicator showed
    bool duff = false;   // the rare missed swing: the ball will not move
};

// The release at (x, y): speed from the capped distance (TurboSpeed for a
// turbo shot), direction from the pointer through the ball's centre (+3.14, wrapped
// once at 6.28), Shift's random pull beyond 165 px, and the duff draw. Draws
// from `random` in this order: the pull's size and side (Shift beyond
// 165 px only), then the duff draw (tested value exactly 16 only).
Shot release(int ballX, int ballY, int x, int y, bool shift, bool turbo, Random &random);

// The aim line: a 500 x 400 picture, white but for a plain black line from
// the ball's centre (ball corner + 5) to the pointer. Drawn into `reuse`
// when it is a picture of that size (a drag redraws the same picture).
PicturePtr aimLinePicture(int ballX, int ballY, int x, int y, PicturePtr reuse = {});
// The power bar: a 126 x 16 picture with `frame` (pPbar) at (0, 0), the
// embossed 120 x 10 fill at (3, 3) (blue up to 55 units, red beyond) and the
// reading in near white with its baseline at (50, 12). A missing frame
// leaves the picture white beneath the fill. Drawn into `reuse` as above.
PicturePtr powerBarPicture(int units, const PicturePtr &frame, PicturePtr reuse = {});

// The key watcher's decision about the turbo indicator.
enum class TurboIndicator { Keep, Show, Hide };
// usedTurbo: the current golfer has used the turbo shot this round.
TurboIndicator watchTurbo(bool usedTurbo, bool ballAtRest, bool turboKeyDown, bool showing);

// Drag states of the current press.
enum DragState { Pressed = 0, Dragging = 1, Cancelled = 3 };
// Esc cancels only a putt being dragged.
inline bool escCancels(int didDrag, bool escDown) { return didDrag == Dragging && escDown; }

}
