#pragma once
// The state of one shot, shared by the ball-motion loop and the collision
// handler, and the replay lists the loop records. The game window reads and
// writes these under their own names (the putt sets didDrag, myMouseDown,
// doingReplay; the replay reads mHistory and mHoleHistory).
#include <QString>
#include <vector>

struct ShotState
{
    bool inshot = false;      // from the putt's release to the end of the loop
    bool DoingTurbo = false;  // shorter step period, less friction and smaller losses
    bool hitboard = false;    // a wall was hit in this step; the next step takes the loss off
    int onBoard = -1;         // wall reflected in the current step
    int lastWallHit = -1;     // last wall reflected in this shot (passed until reset)
    int lastrockhit = -1;     // last hard hazard that bounced the ball
    int hitSpinner = -1;      // last spinner pad, animated water, kicker or gopher touched
    bool hitSand = false;     // the sand sound has played in this shot
    bool hitonesand = false;  // sand has braked the ball in this step
    bool hitCup = false;      // lipped over or dropped in: the cup is ignored
    int myLastBallx = 0;      // the ball sprite's position before this step's move:
    int myLastBallY = 0;      //   where a collision puts the ball back
    int myShotStartX = 0;     // the ball sprite's position when the shot began:
    int myShotStartY = 0;     //   where a ball that would rest in water goes back to
    int LastAnimHit = -1;     // laser box last hit (kept for reference, never skipped)
    bool droppedInCup = false; // the ball dropped: it takes no further collision this shot

    // Owned by the putting and replay code; the collision guards read them.
    bool doingReplay = false;
    int didDrag = 0;          // 0 pressed, 1 dragging to aim, 3 cancelled
    bool myMouseDown = false;
};

// Ball sprite positions as flat x, y pairs in the order the steps made them.
struct ShotHistory
{
    std::vector<int> mHistory;     // the current (or last) shot; sent as "PlayData"
    std::vector<int> mHoleHistory; // every shot of the player on this hole

    // Each value as a decimal number followed by one comma ("12,40,13,41,").
    static QString text(const std::vector<int> &positions);
    // The reverse: the numbers before each comma, read by the number rule of
    // network lines; a trailing part without a comma is dropped, and an odd
    // count loses its last value so that the pairs stay whole.
    static std::vector<int> parse(const QString &text);
};
