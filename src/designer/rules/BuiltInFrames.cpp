/*
 * Keeps the six frame outlines in a function-local static table that is built on first use, and
 * hands out frame n from it by its 1-based number.
 */
#include "designer/rules/BuiltInFrames.h"

namespace BuiltInFrames {

namespace {

const std::array<Frame, FrameCount> &frames()
{
    // Each wall starts where the one before it ended, except the last wall of Flipped U, which
    // runs on its own from (246, 392) up to (246, 200).
    static const std::array<Frame, FrameCount> table = {{
        {"Square", "pFrameSquare", {{0, 0, 492, 0}, {492, 0, 492, 392}, {492, 392, 0, 392}, {0, 392, 0, 0}}},
        {"L",
         "pFrameL",
         {{0, 0, 0, 392},
          {0, 392, 492, 392},
          {492, 392, 492, 225},
          {492, 225, 200, 225},
          {200, 225, 200, 0},
          {200, 0, 0, 0}}},
        {"Flipped U",
         "pFrameFlipU",
         {{0, 392, 0, 100},
          {0, 100, 100, 0},
          {100, 0, 392, 0},
          {392, 0, 492, 100},
          {492, 100, 492, 392},
          {492, 392, 0, 392},
          {246, 392, 246, 200}}},
        {"Vert Rect",
         "pFrameRectVert",
         {{150, 0, 350, 0}, {350, 0, 350, 392}, {350, 392, 150, 392}, {150, 392, 150, 0}}},
        {"Horz Rect ",
         "pFrameRectHorz",
         {{0, 100, 492, 100}, {492, 100, 492, 300}, {492, 300, 0, 300}, {0, 300, 0, 100}}},
        {"Diamond",
         "pFrameDiamond",
         {{250, 0, 50, 200}, {50, 200, 250, 392}, {250, 392, 450, 200}, {450, 200, 250, 0}}},
    }};
    return table;
}

}

const Frame *frame(int n)
{
    // e.g. frame(1) is table[0], "Square"; frame(0) and frame(7) give nullptr.
    if (n < 1 || n > FrameCount)
        return nullptr;
    return &frames()[size_t(n - 1)];
}

}
