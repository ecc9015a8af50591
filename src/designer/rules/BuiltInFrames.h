#pragma once
// The six ready-made wall outlines of the designer, in field pixels. Frames
// that reach the right or bottom side stop at x = 492 and y = 392.
#include <QString>
#include <array>
#include <vector>

namespace BuiltInFrames {

struct FrameWall
{
    int startX, startY, endX, endY;
};

struct Frame
{
    const char *caption; // the button's caption, exactly
    const char *icon;    // the asset name of the button's picture
    std::vector<FrameWall> walls; // in the order they are appended
};

constexpr int FrameCount = 6;

// Frame n (1 to 6) is the one of button n: "Square", "L", "Flipped U",
// "Vert Rect", "Horz Rect " and "Diamond". nullptr outside 1 to 6.
const Frame *frame(int n);

}
