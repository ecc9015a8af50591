#pragma once
// The designer's palette as data: the eight object categories, the fifteen
// editor modes, the 49 tools (what each one names, which mode it sets and which
// variant of which family it chooses, and where it stands), the variant cycles
// that Shift steps through and the default tool of each category.
//
// Nothing here knows about widgets; the designer window reads these tables to
// build its controls and to carry out a tool press.
#include "assets/ObjectKinds.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace DesignerTools {

// The object families that come in numbered variants (a variant is the
// object's Shape: see ObjectKinds, whose table names the tool of each).
enum class Family { None, Hard, Soft, Hills, Anima, Art };

// Editor modes: the rows of the hidden mode selector; -1 is "no mode".
enum Mode : int {
    NoMode = -1,
    WallStartPoint = 0,
    WallEndPoint = 1,
    HoleMode = 2,
    TeeBoxMode = 3,
    EraseWall = 4,
    AddRock = 5,
    RemoveRock = 6,
    AddSand = 7,
    RemoveSand = 8,
    AddHill = 9,
    RemoveHill = 10,
    AddMisc = 11,
    RemoveMisc = 12,
    AddClipart = 13,
    RemoveClipart = 14,
};

constexpr int ToolCount = 49;
constexpr int CategoryCount = 8;
constexpr int ModeCount = 15;

// Categories (also the pages of the palette and the category buttons).
enum Category : int { Walls = 0, Hole = 1, Tee = 2, Hard = 3, Soft = 4, Hills = 5, Anima = 6, Art = 7 };

struct ToolInfo
{
    int index;
    int page;          // category whose page holds the tool
    const char *label; // text for the tool label
    int mode;          // editor mode the tool sets
    Family family;     // None for the tee, cup and wall tools
    int variant;       // 0 for the tee, cup and wall tools
    int left;          // window coordinates of the button
    int top;
    int width;
    int height;
};

struct CategoryInfo
{
    int index;
    const char *row;       // row text of the category selector
    const char *caption;   // caption of the category button
    const char *picture;   // asset name of the button's picture
    int mode;              // editor mode the category sets
    Family family;         // the family it places, None for walls, cup and tee
    int fixedDefaultTool;  // default tool, or -1: the tool of the family's current variant
};

// The tool of that index; nullptr outside 0 to 48.
const ToolInfo *tool(int index);
const std::array<ToolInfo, ToolCount> &tools();

const CategoryInfo *category(int index);
const std::array<CategoryInfo, CategoryCount> &categories();

// Row texts of the three fixed selectors.
QStringList modeRows();       // the 15 editor modes
QStringList categoryRows();   // the 8 categories
QStringList deleteTypeRows(); // the 7 rows of the delete-type selector

// The object table's family of a palette family; none for None.
std::optional<ObjectKinds::Family> objectFamily(Family family);

// The tool that chooses `variant` of `family` (the object table's tool of
// that Shape); -1 when no tool does.
int toolForVariant(Family family, int variant);

// The add mode of a family (5, 7, 9, 11, 13), and the family whose add mode
// `mode` is (None for every other mode).
int addModeOf(Family family);
Family familyOfAddMode(int mode);

// The value after which a Shift step wraps back to 1. Hard uses the upper
// bound of its picture table (passed in, as it is read at each step); Anima
// steps only through its first four variants.
int stepBound(Family family, int hardUpperBound);
// One Shift step: current + 1, back to 1 when that exceeds the bound.
int nextVariant(Family family, int current, int hardUpperBound);

// The default tool of a category given the current variants of the families
// whose default follows their variant (-1 when the variant has no tool).
int defaultTool(int category, int rockIndex, int sandIndex, int hillIndex);

}
