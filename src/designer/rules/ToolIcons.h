#pragma once
// The 20 x 20 icons of the palette's tools 0 to 44, each a small picture of
// the object the tool places. Tools 45 to 48 keep the pictures they are made
// with (the pipe and laser pictures) and have no icon here.
#include "platform/Picture.h"

#include <QString>

namespace DesignerToolIcons {

constexpr int IconSize = 20;
constexpr QRgb WallColour = 0xFFBA9500;

enum class Drawing {
    OwnSize,   // the whole picture at its own size at (x, y), cut at the icon's edge
    Stretched, // the whole picture scaled into the icon
    Part,      // a source rectangle at (0, 0) scaled into a destination rectangle
    WallBar,   // no picture: a bar in the wall colour
};

struct IconRecipe
{
    int tool;
    const char *picture; // asset name; nullptr for the wall bar
    Drawing drawing;
    int x = 0, y = 0;                 // OwnSize: top-left corner
    int sourceWidth = 0, sourceHeight = 0; // Part: source rectangle size
    int destWidth = 0, destHeight = 0;     // Part: destination rectangle at (0, 0)
    bool whiteBackground = true;      // fill white and make white see-through first
};

// The recipe of a tool's icon; nullptr for tools without one (45 to 48, or
// outside 0 to 48).
const IconRecipe *recipe(int tool);

// Builds the icon of `tool`, taking its picture from the asset catalog.
// nullptr for tools without an icon. A picture the catalog cannot supply
// draws nothing: the icon is left as filled.
PicturePtr makeIcon(int tool);

}
