/*
 * Holds the designer's palette as constant tables, with small lookups between palette families,
 * object-table families, editor modes, tools and variants. tools() and categories() expose the
 * whole tables, and tool() and category() look up one row with a bounds check. toolForVariant maps
 * a palette family to the object table's family through objectFamily, then asks ObjectKinds for
 * the kind of that variant and returns the tool the kind names. defaultTool builds on
 * toolForVariant for categories without a fixed default. stepBound and nextVariant together give
 * the Shift cycle of variants.
 */
#include "designer/rules/ToolTable.h"

namespace DesignerTools {

namespace {

using F = Family;
namespace K = ObjectKinds;

// Every tool, by index. Rows of a page step by 35 pixels from 557; the Anima
// pipe and laser tools stand closer, in pairs.
constexpr std::array<ToolInfo, ToolCount> kTools {{
    {0, Tee, "Place the Teebox", TeeBoxMode, F::None, 0, 557, 243, 25, 25},
    {1, Hole, "Place the Hole", HoleMode, F::None, 0, 557, 243, 25, 25},
    {2, Walls, "Draw Wall", WallStartPoint, F::None, 0, 557, 243, 130, 25},
    {3, Hard, "Add Rock", AddRock, F::Hard, K::Hard::HolidayRock, 557, 243, 25, 25},
    {4, Hard, "Add Rock", AddRock, F::Hard, K::Hard::Rock2, 592, 243, 25, 25},
    {5, Hard, "Add Stump", AddRock, F::Hard, K::Hard::Stump, 697, 243, 25, 25},
    {6, Hard, "Add Log", AddRock, F::Hard, K::Hard::LogAcross, 627, 243, 25, 25},
    {7, Hard, "Add Log", AddRock, F::Hard, K::Hard::LogUpright, 662, 243, 25, 25},
    {8, Hard, "Add Brick", AddRock, F::Hard, K::Hard::BrickAcross, 767, 243, 25, 25},
    {9, Hard, "Add Brick", AddRock, F::Hard, K::Hard::BrickUpright, 732, 243, 25, 25},
    {10, Soft, "Add Sand", AddSand, F::Soft, K::Soft::Sand2, 557, 243, 25, 25},
    {11, Soft, "Add Sand", AddSand, F::Soft, K::Soft::Sand3, 627, 243, 25, 25},
    {12, Soft, "Add Sand", AddSand, F::Soft, K::Soft::Sand1, 592, 243, 25, 25},
    {13, Soft, "Add Bush", AddSand, F::Soft, K::Soft::Bush, 697, 243, 25, 25},
    {14, Hills, "Add Hill", AddHill, F::Hills, K::Hills::North, 557, 243, 25, 25},
    {15, Hills, "Add Hill", AddHill, F::Hills, K::Hills::South, 592, 243, 25, 25},
    {16, Hills, "Add Hill", AddHill, F::Hills, K::Hills::East, 662, 243, 25, 25},
    {17, Hills, "Add Hill", AddHill, F::Hills, K::Hills::West, 627, 243, 25, 25},
    {18, Anima, "Add Water", AddMisc, F::Anima, K::Anima::Water, 557, 243, 25, 25},
    {19, Art, "Add Clipart", AddClipart, F::Art, K::Art::Flytrap, 557, 243, 25, 25},
    {20, Soft, "Add Water", AddSand, F::Soft, K::Soft::Water, 662, 243, 25, 25},
    {21, Hard, "Add Bridge", AddRock, F::Hard, K::Hard::BridgeUpDown, 802, 243, 25, 25},
    {22, Hard, "Add Bridge", AddRock, F::Hard, K::Hard::BridgeLeftRight, 837, 243, 25, 25},
    {23, Hills, "Add Hill", AddHill, F::Hills, K::Hills::NorthEast, 767, 243, 25, 25},
    {24, Hills, "Add Hill", AddHill, F::Hills, K::Hills::SouthEast, 732, 243, 25, 25},
    {25, Hills, "Add Hill", AddHill, F::Hills, K::Hills::SouthWest, 697, 243, 25, 25},
    {26, Hills, "Add Hill", AddHill, F::Hills, K::Hills::NorthWest, 802, 243, 25, 25},
    {27, Anima, "Add Gopher", AddMisc, F::Anima, K::Anima::Gopher, 627, 243, 25, 25},
    {28, Anima, "Add Kicker", AddMisc, F::Anima, K::Anima::Kicker, 662, 243, 25, 25},
    {29, Anima, "Add Spinner", AddMisc, F::Anima, K::Anima::Spinner, 592, 243, 25, 25},
    {30, Art, "Add Clipart", AddClipart, F::Art, K::Art::Chimp, 592, 243, 25, 25},
    {31, Art, "Add Clipart", AddClipart, F::Art, K::Art::Cactus, 662, 243, 25, 25},
    {32, Art, "Add Clipart", AddClipart, F::Art, K::Art::Elephant, 627, 243, 25, 25},
    {33, Art, "Add Clipart", AddClipart, F::Art, K::Art::Moose, 697, 243, 25, 25},
    {34, Art, "Add Clipart", AddClipart, F::Art, K::Art::BearPaw, 732, 243, 25, 25},
    {35, Art, "Add Clipart", AddClipart, F::Art, K::Art::Gopher, 767, 243, 25, 25},
    {36, Art, "Add Clipart", AddClipart, F::Art, K::Art::CowSkull, 802, 243, 25, 25},
    {37, Art, "Add Clipart", AddClipart, F::Art, K::Art::Tree1, 837, 243, 25, 25},
    {38, Art, "Add Clipart", AddClipart, F::Art, K::Art::Tree2, 872, 243, 25, 25},
    {39, Art, "Add Clipart", AddClipart, F::Art, K::Art::Leaf, 907, 243, 25, 25},
    {40, Art, "Add Clipart", AddClipart, F::Art, K::Art::Hippo, 557, 273, 25, 25},
    {41, Art, "Add Clipart", AddClipart, F::Art, K::Art::Buffalo, 942, 243, 25, 25},
    {42, Art, "Add Clipart", AddClipart, F::Art, K::Art::Lion, 662, 273, 25, 25},
    {43, Art, "Add Clipart", AddClipart, F::Art, K::Art::Windmill, 627, 273, 25, 25},
    {44, Art, "Add Clipart", AddClipart, F::Art, K::Art::Castle, 592, 273, 25, 25},
    {45, Anima, "Add In Pipe", AddMisc, F::Anima, K::Anima::PipeIn, 697, 243, 25, 25},
    {46, Anima, "Add Out Pipe", AddMisc, F::Anima, K::Anima::PipeOut, 720, 243, 25, 25},
    {47, Anima, "Add Laser Post", AddMisc, F::Anima, K::Anima::LaserPost, 778, 243, 25, 25},
    {48, Anima, "Add Laser Box", AddMisc, F::Anima, K::Anima::LaserBox, 755, 243, 25, 25},
}};

// Row i is category i, matching the Category enum, because category() and categoryRows() index by
// position. Walls, Hole, Tee, Anima and Art have fixed default tools (2, 1, 0, 18 and 19). Hard,
// Soft and Hills have -1, so their default follows the current variant.
constexpr std::array<CategoryInfo, CategoryCount> kCategories {{
    {Walls, "Wall", "Walls", "wall16", WallStartPoint, F::None, 2},
    {Hole, "Hole", "Hole", "phole16", HoleMode, F::None, 1},
    {Tee, "Teebox", "Tee", "pMat16", TeeBoxMode, F::None, 0},
    {Hard, "Hard Hazzard", "Hard", "brick16", AddRock, F::Hard, -1},
    {Soft, "Soft Hazzard", "Soft", "littlewater16", AddSand, F::Soft, -1},
    {Hills, "Hills", "Hills", "HillSouthWest16", AddHill, F::Hills, -1},
    {Anima, "Animated", "Anima", "gopherpop16", AddMisc, F::Anima, 18},
    {Art, "Clipart", "Art", "Castle16", AddClipart, F::Art, 19},
}};

} // namespace

// Rows sit at their own index, so tools()[i].index == i.
const std::array<ToolInfo, ToolCount> &tools() { return kTools; }

// The pointer points into the constexpr table, so it stays valid for the whole program.
const ToolInfo *tool(int index)
{
    if (index < 0 || index >= ToolCount)
        return nullptr;
    return &kTools[size_t(index)];
}

const std::array<CategoryInfo, CategoryCount> &categories() { return kCategories; }

// nullptr outside 0 to 7; otherwise a pointer into the constexpr table.
const CategoryInfo *category(int index)
{
    if (index < 0 || index >= CategoryCount)
        return nullptr;
    return &kCategories[size_t(index)];
}

// The order follows the Mode enum, so row n is mode n; for example, row 5 "Add Rock" is AddRock
// (5) and row 14 is RemoveClipart.
QStringList modeRows()
{
    return {QStringLiteral("Wall Start Point"), QStringLiteral("Wall End Point"), QStringLiteral("Hole"),
            QStringLiteral("Tee Box"),          QStringLiteral("Erase Wall"),     QStringLiteral("Add Rock"),
            QStringLiteral("Remove Rock"),      QStringLiteral("Add Sand"),       QStringLiteral("Remove Sand"),
            QStringLiteral("Add Hill"),         QStringLiteral("Remove Hill"),    QStringLiteral("Add Misc"),
            QStringLiteral("Remove Misc"),      QStringLiteral("Add Clipart"),    QStringLiteral("Remove Clipart")};
}

// Built from kCategories in order, so selector row i is category i.
QStringList categoryRows()
{
    QStringList rows;
    for (const CategoryInfo &c : kCategories)
        rows << QString::fromLatin1(c.row);
    return rows;
}

// Row 0 is a prompt only; PopupMenu3_Change maps rows 1 to 6, in this order, onto the six removal
// modes.
QStringList deleteTypeRows()
{
    return {QStringLiteral("Select Object Type..."), QStringLiteral("Wall"),     QStringLiteral("Hard Hazzard"),
            QStringLiteral("Soft Hazzard"),          QStringLiteral("Hill"),     QStringLiteral("Animated"),
            QStringLiteral("Clipart")};
}

// Family::None has no object-table family and gives nullopt, so callers must check before
// dereferencing.
std::optional<ObjectKinds::Family> objectFamily(Family family)
{
    switch (family) {
    case Family::Hard: return K::Family::HardHazard;
    case Family::Soft: return K::Family::SoftHazard;
    case Family::Hills: return K::Family::Hill;
    case Family::Anima: return K::Family::Animated;
    case Family::Art: return K::Family::Clipart;
    case Family::None: break;
    }
    return std::nullopt;
}

// Gives -1 for Family::None and when ObjectKinds::kind returns no kind for that variant.
int toolForVariant(Family family, int variant)
{
    const auto objects = objectFamily(family);
    const K::Kind *kind = objects ? K::kind(*objects, variant) : nullptr;
    return kind ? kind->tool : -1;
}

// Removal modes are never returned; Family::None gives NoMode (-1).
int addModeOf(Family family)
{
    switch (family) {
    case Family::Hard: return AddRock;
    case Family::Soft: return AddSand;
    case Family::Hills: return AddHill;
    case Family::Anima: return AddMisc;
    case Family::Art: return AddClipart;
    case Family::None: break;
    }
    return NoMode;
}

// The inverse of addModeOf. Every other mode, including the removal and wall modes, maps to None.
Family familyOfAddMode(int mode)
{
    switch (mode) {
    case AddRock: return Family::Hard;
    case AddSand: return Family::Soft;
    case AddHill: return Family::Hills;
    case AddMisc: return Family::Anima;
    case AddClipart: return Family::Art;
    default: return Family::None;
    }
}

// Family::None gives 0, so nextVariant turns any current value of 0 or more into 1.
int stepBound(Family family, int hardUpperBound)
{
    switch (family) {
    case Family::Hard: return hardUpperBound;
    case Family::Soft: return K::SoftLast;
    case Family::Hills: return K::HillLast;
    case Family::Anima: return K::Anima::Gopher; // the pipes and lasers are chosen by their tools only
    case Family::Art: return K::ArtLast;
    case Family::None: break;
    }
    return 0;
}

// The result never wraps to 0. Example: with a bound of 6, current 3 gives 4, and current 6 gives
// 7, which exceeds 6 and so gives 1.
int nextVariant(Family family, int current, int hardUpperBound)
{
    const int next = current + 1;
    return next > stepBound(family, hardUpperBound) ? 1 : next;
}

// An unknown category gives -1. A fixed default wins over the indices, so category 6 (Anima)
// always gives tool 18. Category 3 (Hard) gives toolForVariant(Hard, rockIndex), which is -1 if no
// tool chooses that rock.
int defaultTool(int categoryIndex, int rockIndex, int sandIndex, int hillIndex)
{
    const CategoryInfo *c = category(categoryIndex);
    if (!c)
        return -1;
    if (c->fixedDefaultTool >= 0)
        return c->fixedDefaultTool;
    switch (c->family) {
    case Family::Hard: return toolForVariant(Family::Hard, rockIndex);
    case Family::Soft: return toolForVariant(Family::Soft, sandIndex);
    case Family::Hills: return toolForVariant(Family::Hills, hillIndex);
    default: return -1;
    }
}

}
