/*
 * Keeps one fixed table of object kinds, one row per family and Shape, and answers lookups over it
 * by family and Shape or by designer tool, each a linear scan. Each family's Shape range comes
 * from the named Shape constants, and storedShape uses the hazards' last Shape to cap a Shape read
 * from a course. A kind's picture is fetched from the asset catalog by its picture name, so two
 * kinds naming the same picture get the same held object.
 */
#include "assets/ObjectKinds.h"

#include "assets/Assets.h"

#include <QString>

#include <algorithm>

namespace ObjectKinds {

namespace {

using F = Family;
using B = Behaviour;

const std::vector<Kind> &table()
{
    // Built once on first use and never changed, so Kind pointers handed out by kind and
    // kindOfTool stay valid for the run. Rows go family by family in Shape order; the only rows
    // without a tool (Rock, Sand0, North0) are Shape-0 variants, Rock and HolidayRock share
    // "rock3", Sand0 and Sand1 share "Sand2", and several kinds use their own picture as tool
    // icon.
    static const std::vector<Kind> rows {
        {F::HardHazard, Hard::Rock, "rock3", "rock", -1, nullptr, B::TurnBack},
        {F::HardHazard, Hard::HolidayRock, "rock3", "holiday rock", 3, "prock3", B::TurnBack},
        {F::HardHazard, Hard::Rock2, "Rock2", "second rock", 4, "pRock2", B::TurnBack},
        {F::HardHazard, Hard::BrickAcross, "brick1", "brick lying across", 8, "pbrick1", B::FaceAcross},
        {F::HardHazard, Hard::BrickUpright, "brick2", "upright brick", 9, "pbrick2", B::FaceUpright},
        {F::HardHazard, Hard::Stump, "rock5", "stump", 5, "prock5", B::TurnBack},
        {F::HardHazard, Hard::LogAcross, "hLog", "log lying across", 6, "phLog", B::RoughAcross},
        {F::HardHazard, Hard::LogUpright, "vLog", "upright log", 7, "pvLog", B::RoughUpright},
        {F::HardHazard, Hard::BridgeUpDown, "bridge1", "bridge up and down", 21, "tbarbridge1", B::BridgeUpDown},
        {F::HardHazard, Hard::BridgeLeftRight, "bridge2", "bridge left and right", 22, "tbarbridge2",
         B::BridgeLeftRight},

        {F::SoftHazard, Soft::Sand0, "Sand2", "sand", -1, nullptr, B::Brake},
        {F::SoftHazard, Soft::Sand1, "Sand2", "sand", 12, "pSand2", B::Brake},
        {F::SoftHazard, Soft::Sand2, "sand3", "sand", 10, "psand3", B::Brake},
        {F::SoftHazard, Soft::Sand3, "sand4", "sand", 11, "psand4", B::Brake},
        {F::SoftHazard, Soft::Bush, "sand5", "bush", 13, "psand5", B::Brake},
        {F::SoftHazard, Soft::Water, "littlewater", "water", 20, "littlewater", B::WaterHazard},

        {F::Hill, Hills::North0, "HillNorth", "flat north hill", -1, nullptr, B::Flat},
        {F::Hill, Hills::North, "HillNorth", "north hill", 14, "HillNorth", B::Slope},
        {F::Hill, Hills::South, "HillSouth", "south hill", 15, "HillSouth", B::Slope},
        {F::Hill, Hills::East, "HillEast", "east hill", 16, "HillEast", B::Slope},
        {F::Hill, Hills::West, "HillWest", "west hill", 17, "HillWest", B::Slope},
        {F::Hill, Hills::NorthEast, "HillNorthEast", "north-east hill", 23, "HillNorthEast", B::Slope},
        {F::Hill, Hills::SouthEast, "HillSouthEast", "south-east hill", 24, "HillSouthEast", B::Slope},
        {F::Hill, Hills::SouthWest, "HillSouthWest", "south-west hill", 25, "HillSouthWest", B::Slope},
        {F::Hill, Hills::NorthWest, "HillNorthWest", "north-west hill", 26, "HillNorthWest", B::Slope},

        {F::Animated, Anima::Spinner, "RandomPad2", "spinner", 29, "RandomPad20", B::Spin},
        {F::Animated, Anima::Water, "water", "water", 18, "water", B::AnimatedWater},
        {F::Animated, Anima::Kicker, "pkicker", "kicker", 28, "pkicker20", B::Kick},
        {F::Animated, Anima::Gopher, "gopherpop", "gopher", 27, "gopherpop20", B::GopherPop},
        {F::Animated, Anima::PipeIn, "PipeIn", "in pipe", 45, "PipeIn20", B::PipeEntrance},
        {F::Animated, Anima::PipeOut, "PipeOut", "out pipe", 46, "PipeOut20", B::PipeExit},
        {F::Animated, Anima::LaserPost, "LaserPost", "laser post", 47, "LaserPost", B::LaserPost},
        {F::Animated, Anima::LaserBox, "LaserBox", "laser box", 48, "LaserBox", B::LaserBox},

        {F::Clipart, Art::Flytrap, "flytrap", "flytrap", 19, "flytrap20", B::Decoration},
        {F::Clipart, Art::Chimp, "chimp", "chimp", 30, "chimp20", B::Decoration},
        {F::Clipart, Art::Cactus, "CACTUs", "cactus", 31, "CACTUs", B::Decoration},
        {F::Clipart, Art::Elephant, "elepahant2", "elephant", 32, "elepahant2", B::Decoration},
        {F::Clipart, Art::Moose, "moose", "moose", 33, "moose", B::Decoration},
        {F::Clipart, Art::BearPaw, "bearpaw", "bear paw", 34, "bearpaw", B::Decoration},
        {F::Clipart, Art::Gopher, "gopher", "gopher", 35, "gopherpop20", B::Decoration},
        {F::Clipart, Art::CowSkull, "cowskull", "cow skull", 36, "cowskull", B::Decoration},
        {F::Clipart, Art::Tree1, "TREE1", "tree", 37, "TREE1", B::Decoration},
        {F::Clipart, Art::Tree2, "TREE2", "second tree", 38, "TREE2", B::Decoration},
        {F::Clipart, Art::Leaf, "LEAF", "leaf", 39, "LEAF", B::Decoration},
        {F::Clipart, Art::Hippo, "HIPPO", "hippo", 40, "HIPPO", B::Decoration},
        {F::Clipart, Art::Buffalo, "buffalo", "buffalo", 41, "buffalo", B::Decoration},
        {F::Clipart, Art::Lion, "lion", "lion", 42, "lion", B::Decoration},
        {F::Clipart, Art::Castle, "Castle", "castle", 44, "Castle", B::Decoration},
        {F::Clipart, Art::Windmill, "windmill", "windmill", 43, "windmill", B::Decoration},
    };
    return rows;
}

} // namespace

const std::vector<Kind> &kinds() { return table(); }

// Scans the whole table; a Shape a family lacks, such as Animated 0 or Hard 10, gives nullptr.
const Kind *kind(Family family, int shape)
{
    for (const Kind &k : table()) {
        if (k.family == family && k.shape == shape)
            return &k;
    }
    return nullptr;
}

const Kind *kindOfTool(int tool)
{
    // Rows with tool -1 must never match, so negative tools return before the scan; each tool
    // number sits in at most one row, e.g. tool 21 finds BridgeUpDown.
    if (tool < 0)
        return nullptr;
    for (const Kind &k : table()) {
        if (k.tool == tool)
            return &k;
    }
    return nullptr;
}

int firstShape(Family family)
{
    // Animated objects and clipart number their Shapes from 1; the other three families from 0.
    return family == Family::Animated || family == Family::Clipart ? 1 : 0;
}

int lastShape(Family family)
{
    switch (family) {
    case Family::HardHazard: return HardLast;
    case Family::SoftHazard: return SoftLast;
    case Family::Hill: return HillLast;
    case Family::Animated: return AnimaLast;
    case Family::Clipart: return ArtLast;
    }
    // Reached only for a Family value outside the five named ones.
    return -1;
}

// For example, a hard hazard read as 12 is kept as 9 (BridgeLeftRight) and a soft hazard read as 7
// as 5 (Water), while a hill read as 12 or a clipart read as 40 stays unchanged; any negative read
// becomes 1 in every family.
int storedShape(Family family, int read)
{
    if (read < 0)
        return 1;
    if (family == Family::HardHazard || family == Family::SoftHazard)
        return std::min(read, lastShape(family));
    return read;
}

PicturePtr picture(Family family, int shape)
{
    const Kind *k = kind(family, shape);
    // Picture names are plain ASCII, so Latin-1 conversion keeps them exact; the catalog's rules
    // then apply, including a retry after a failed read.
    return k ? Assets::pictureByName(QString::fromLatin1(k->picture)) : nullptr;
}

}
