#pragma once
// Every kind of object a hole can hold besides walls, cup and tee, in one
// table: for each family and Shape, its picture in the asset catalog, its
// name, the designer tool that places it, the picture of that tool's icon and
// what it does to the ball. The hole set-up, the ball motion, the designer's
// hole drawing, its tool table and its tool icons all read this table; code
// elsewhere names a Shape by the constants below, never by its number.
//
// A Shape is an object's variant number in its family, stored in the course
// document and in cboard::Shape; it is also the index of the object's picture
// in its family's picture table (Module1::pStone, pSand, pHills, pMisc,
// pClipart). The animated objects and the clipart have no entry 0.
#include "platform/Picture.h"

#include <vector>

namespace ObjectKinds {

enum class Family { HardHazard, SoftHazard, Hill, Animated, Clipart };
constexpr Family AllFamilies[] = {Family::HardHazard, Family::SoftHazard, Family::Hill, Family::Animated,
                                  Family::Clipart};

// ---- Named Shapes ------------------------------------------------------------

namespace Hard {
enum Shape : int {
    Rock = 0,
    HolidayRock = 1, // a rock, on some dates a holiday picture
    Rock2 = 2,
    BrickAcross = 3, // a horizontal bar
    BrickUpright = 4,
    Stump = 5,
    LogAcross = 6,
    LogUpright = 7,
    BridgeUpDown = 8,    // its lane runs up and down
    BridgeLeftRight = 9, // its lane runs left and right
};
}

namespace Soft {
enum Shape : int { Sand0 = 0, Sand1 = 1, Sand2 = 2, Sand3 = 3, Bush = 4, Water = 5 };
}

namespace Hills {
enum Shape : int {
    North0 = 0, // shows the north hill, has no slope
    North = 1,
    South = 2,
    East = 3,
    West = 4,
    NorthEast = 5,
    SouthEast = 6,
    SouthWest = 7,
    NorthWest = 8,
};
}

namespace Anima {
enum Shape : int {
    Spinner = 1,
    Water = 2,
    Kicker = 3,
    Gopher = 4,
    PipeIn = 5,
    PipeOut = 6,
    LaserPost = 7,
    LaserBox = 8,
};
}

namespace Art {
enum Shape : int {
    Flytrap = 1,
    Chimp = 2,
    Cactus = 3,
    Elephant = 4,
    Moose = 5,
    BearPaw = 6,
    Gopher = 7,
    CowSkull = 8,
    Tree1 = 9,
    Tree2 = 10,
    Leaf = 11,
    Hippo = 12,
    Buffalo = 13,
    Lion = 14,
    Castle = 15,
    Windmill = 16,
};
}

// ---- What an object does to the ball ------------------------------------------

enum class Behaviour {
    TurnBack,        // rocks and the stump: the ball turns back with a random deviation
    FaceAcross,      // a brick lying across: bounces off a face chosen from a 10-pixel band in y
    FaceUpright,     // a brick standing upright: the same with the band in x
    RoughAcross,     // a log: as FaceAcross, then a random tilt of the face
    RoughUpright,    // a log: as FaceUpright, then a random tilt
    BridgeUpDown,    // passes in its lane, bounces elsewhere
    BridgeLeftRight, // the same, the lane across
    Brake,           // sand and bushes slow the ball
    WaterHazard,     // still water: a penalty stroke
    Slope,           // hills push the ball downhill
    Flat,            // a hill's picture without a slope: nothing happens
    Spin,            // spinner pad: turns the ball a little on every step
    AnimatedWater,   // a penalty stroke
    Kick,            // kicker: shoots the ball off
    GopherPop,       // gopher: throws the ball in a random direction
    PipeEntrance,    // takes the ball to a random pipe exit
    PipeExit,        // where the pipes let the ball out; it does nothing itself
    LaserPost,       // switches every laser box off
    LaserBox,        // bounces the ball
    Decoration,      // clipart: drawn, never touches the ball
};

// ---- The table -------------------------------------------------------------------

struct Kind
{
    Family family;
    int shape;
    const char *picture;  // asset catalog name of the object's picture
    const char *name;     // what the object is
    int tool;             // designer tool that places it, -1 when none does
    const char *toolIcon; // asset catalog name of that tool's icon picture; nullptr when none
    Behaviour behaviour;
};

// Every kind, family by family, Shape by Shape.
const std::vector<Kind> &kinds();
// The kind of a family's Shape; nullptr outside the family's table.
const Kind *kind(Family family, int shape);
// The kind a designer tool places; nullptr for the tools of walls, cup and tee.
const Kind *kindOfTool(int tool);

// The Shapes of a family's table: first (0, or 1 for the families without an
// entry 0) to last; its picture table has last + 1 entries.
int firstShape(Family family);
int lastShape(Family family);
constexpr int HardLast = Hard::BridgeLeftRight;
constexpr int SoftLast = Soft::Water;
constexpr int HillLast = Hills::NorthWest;
constexpr int AnimaLast = Anima::LaserBox;
constexpr int ArtLast = Art::Windmill;

// The Shape the game keeps for an object whose Shape text reads `read`: a
// number below 0 becomes 1; the hazards' tables cap it at their last Shape,
// the other families keep it.
int storedShape(Family family, int read);

// The object's picture from the asset catalog, as the catalog holds it;
// nullptr outside the table. (The game's run-wide tables in Module1 are made
// from these and may stand in another picture, such as the holiday rock.)
PicturePtr picture(Family family, int shape);

}
