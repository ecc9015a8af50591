/*
 * Builds the 20 x 20 palette icons of tools 0 to 44 from a fixed table of recipes, one per tool
 * and stored at the tool's own index. Most recipes take their picture name from the object table's
 * tool icon through kindIcon; a few name a picture directly, and the wall tool uses none. makeIcon
 * looks up the recipe, starts from a fresh picture, marks its white see-through unless the recipe
 * says otherwise, and then either paints the wall bar or draws the named asset in one of three
 * ways. The recipe table is built on the first call to recipes() and lives for the rest of the
 * program.
 */
#include "designer/rules/ToolIcons.h"

#include "assets/Assets.h"
#include "assets/ObjectKinds.h"

#include <QPainter>
#include <array>

namespace DesignerToolIcons {

namespace {

using D = Drawing;

// Recipe for drawing the whole picture unscaled with its top-left corner at (x, y); the Part sizes
// stay 0 and whiteBackground stays true.
IconRecipe own(int tool, const char *picture, int x = 0, int y = 0)
{
    IconRecipe s {tool, picture, D::OwnSize};
    s.x = x;
    s.y = y;
    return s;
}

IconRecipe stretched(int tool, const char *picture) { return IconRecipe {tool, picture, D::Stretched}; }

// Recipe for scaling the sw x sh rectangle at the picture's top-left into a dw x dh rectangle at
// the icon's top-left. For example, tool 18 shrinks the 100 x 100 corner of its picture to 15 x
// 15, leaving the rest of the 20 x 20 icon as its background.
IconRecipe part(int tool, const char *picture, int sw, int sh, int dw, int dh)
{
    IconRecipe s {tool, picture, D::Part};
    s.sourceWidth = sw;
    s.sourceHeight = sh;
    s.destWidth = dw;
    s.destHeight = dh;
    return s;
}

// The icon picture of an object tool: the object table's.
const char *kindIcon(int tool)
{
    // A tool with no kind in the object table gets nullptr here, and that becomes its recipe's
    // picture.
    const ObjectKinds::Kind *kind = ObjectKinds::kindOfTool(tool);
    return kind ? kind->toolIcon : nullptr;
}

// Same as own() but with whiteBackground off, so makeIcon skips setTransparent and the icon's
// white stays opaque; used for tools 23 to 26.
IconRecipe plainHill(int tool, const char *picture)
{
    IconRecipe s = own(tool, picture);
    s.whiteBackground = false;
    return s;
}

const std::array<IconRecipe, 45> &recipes()
{
    // A function-local static, so kindIcon reads the object table on the first call and not at
    // program start. Entry i must be tool i, because recipe() indexes by tool number.
    static const std::array<IconRecipe, 45> table {{
        own(0, "pball", 5, 5),
        own(1, "phole", 3, 3),
        IconRecipe {2, nullptr, D::WallBar},
        own(3, kindIcon(3)),
        own(4, kindIcon(4)),
        own(5, kindIcon(5)),
        own(6, kindIcon(6)),
        own(7, kindIcon(7)),
        own(8, kindIcon(8)),
        own(9, kindIcon(9)),
        own(10, kindIcon(10)),
        own(11, kindIcon(11)),
        own(12, kindIcon(12)),
        own(13, kindIcon(13)),
        own(14, kindIcon(14)),
        own(15, kindIcon(15)),
        own(16, kindIcon(16)),
        own(17, kindIcon(17)),
        part(18, kindIcon(18), 100, 100, 15, 15),
        own(19, kindIcon(19)),
        part(20, kindIcon(20), 30, 30, 20, 20),
        own(21, kindIcon(21), 2, 0),
        own(22, kindIcon(22), 0, 2),
        plainHill(23, kindIcon(23)),
        plainHill(24, kindIcon(24)),
        plainHill(25, kindIcon(25)),
        plainHill(26, kindIcon(26)),
        own(27, kindIcon(27)),
        own(28, kindIcon(28)),
        own(29, kindIcon(29)),
        own(30, kindIcon(30)),
        stretched(31, kindIcon(31)),
        stretched(32, kindIcon(32)),
        stretched(33, kindIcon(33)),
        stretched(34, kindIcon(34)),
        own(35, kindIcon(35)), // the gopher clipart shows the gopher tool's icon (see the table)
        stretched(36, kindIcon(36)),
        stretched(37, kindIcon(37)),
        stretched(38, kindIcon(38)),
        stretched(39, kindIcon(39)),
        stretched(40, kindIcon(40)),
        stretched(41, kindIcon(41)),
        stretched(42, kindIcon(42)),
        stretched(43, kindIcon(43)),
        part(44, kindIcon(44), 100, 78, 16, 15),
    }};
    return table;
}

} // namespace

const IconRecipe *recipe(int tool)
{
    // Negative tools and tools 45 and above have no entry, so they get nullptr.
    if (tool < 0 || tool >= int(recipes().size()))
        return nullptr;
    return &recipes()[size_t(tool)];
}

PicturePtr makeIcon(int tool)
{
    const IconRecipe *s = recipe(tool);
    if (!s)
        return nullptr;

    PicturePtr icon = Picture::create(IconSize, IconSize); // starts opaque white
    // Only the plain-hill recipes turn this off.
    if (s->whiteBackground)
        icon->setTransparent(1);

    // The wall tool needs no asset. The bar covers columns 2 to 18 and rows 7 to 14, which places
    // it roughly in the middle of the 20 x 20 icon.
    if (s->drawing == D::WallBar) {
        QPainter painter(&icon->mutableImage());
        painter.fillRect(QRect(2, 7, 17, 8), QColor::fromRgb(WallColour));
        return icon;
    }

    const PicturePtr source = Assets::pictureByName(QString::fromLatin1(s->picture));
    // If the asset is missing or empty, the icon is returned with only its background.
    if (!source || source->isNull())
        return icon;

    switch (s->drawing) {
    case D::OwnSize:
        icon->drawPicture(*source, s->x, s->y);
        break;
    case D::Stretched:
        // Scales the whole source into the full icon; the aspect ratio is not kept.
        icon->drawPicture(*source, QRect(0, 0, IconSize, IconSize), QRect(0, 0, source->width(), source->height()));
        break;
    case D::Part:
        icon->drawPicture(*source, QRect(0, 0, s->destWidth, s->destHeight),
                          QRect(0, 0, s->sourceWidth, s->sourceHeight));
        break;
    // Already handled above; listed only so that every enumerator is covered by the switch.
    case D::WallBar:
        break;
    }
    return icon;
}

}
