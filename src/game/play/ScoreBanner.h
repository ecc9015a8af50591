#pragma once
// The score banner shown across the field when a golfer's hole ends: which
// result it shows for the strokes against the par, where its pictures go in
// the 500 x 50 banner, which sound comes with it, whether it offers the
// replay, and the slide of a hole in one.
#include "platform/Picture.h"

#include <QPoint>
#include <vector>

namespace ScoreBanner {

enum class Result { HoleInOne, Eagle, Birdie, Par, Bogey, Strokes };
enum class Cheer { None, Applause, Bird3 };

struct Choice
{
    Result result = Result::Strokes;
    // Where the result picture goes (the word "strokes" for Result::Strokes).
    QPoint at;
    // Result::Strokes only: the digits drawn from the digit strip and where.
    std::vector<int> digits;
    std::vector<QPoint> digitsAt;
    Cheer sound = Cheer::None;
    bool offersReplay = false; // the TV button is enabled; otherwise it keeps its state
    bool slides = false;       // a hole in one slides up and down the field
};

// The result for `strokes` on a hole of par `par`. Below 10 strokes the tests
// run hole in one, par, birdie, eagle, bogey; from 10 strokes on, par,
// birdie, bogey; anything else shows the number of strokes, every digit of it
// (a hole given up after "Too many strokes!" can end at 100 or more).
Choice choose(int strokes, int par);

constexpr int Width = 500;
constexpr int Height = 50;
// Cell size of one digit of the digit strip; digit d sits at (30 d, 0).
constexpr int DigitWidth = 30;
constexpr int DigitHeight = 45;

// The banner picture for a choice, from the game's result pictures, the
// word "strokes" and the digit strip. A missing picture is left out.
PicturePtr picture(const Choice &choice);

// Where the banner shows: x 0, y 175 (y 50 when a slide starts), priority 16.
constexpr int X = 0;
constexpr int Y = 175;
constexpr int SlideStartY = 50;
constexpr int Priority = 16;

// The slide: the timer's period is its direction, 20 ms down, 21 ms up. One
// tick moves 5 px and turns below 10 and beyond 350.
constexpr int SlideDown = 20;
constexpr int SlideUp = 21;
void slideStep(int &y, int &period);

}
