#include "designer/rules/ToolIcons.h"

#include "assets/Assets.h"

#include <QPainter>
#include <array>

namespace DesignerToolIcons {

namespace {

using D = Drawing;

IconRecipe own(int tool, const char *picture, int x = 0, int y = 0)
{
    IconRecipe s {tool, picture, D::OwnSize};
    s.x = x;
    s.y = y;
    return s;
}

IconRecipe stretched(int tool, const char *picture) { return IconRecipe {tool, picture, D::Stretched}; }

IconRecipe part(int tool, const char *picture, int sw, int sh, int dw, int dh)
{
    IconRecipe s {tool, picture, D::Part};
    s.sourceWidth = sw;
    s.sourceHeight = sh;
    s.destWidth = dw;
    s.destHeight = dh;
    return s;
}

IconRecipe plainHill(int tool, const char *picture)
{
    IconRecipe s = own(tool, picture);
    s.whiteBackground = false;
    return s;
}

const std::array<IconRecipe, 45> &recipes()
{
    static const std::array<IconRecipe, 45> table {{
        own(0, "pball", 5, 5),
        own(1, "phole", 3, 3),
        IconRecipe {2, nullptr, D::WallBar},
        own(3, "prock3"),
        own(4, "pRock2"),
        own(5, "prock5"),
        own(6, "phLog"),
        own(7, "pvLog"),
        own(8, "pbrick1"),
        own(9, "pbrick2"),
        own(10, "psand3"),
        own(11, "psand4"),
        own(12, "pSand2"),
        own(13, "psand5"),
        own(14, "HillNorth"),
        own(15, "HillSouth"),
        own(16, "HillEast"),
        own(17, "HillWest"),
        part(18, "water", 100, 100, 15, 15),
        own(19, "flytrap20"),
        part(20, "littlewater", 30, 30, 20, 20),
        own(21, "tbarbridge1", 2, 0),
        own(22, "tbarbridge2", 0, 2),
        plainHill(23, "HillNorthEast"),
        plainHill(24, "HillSouthEast"),
        plainHill(25, "HillSouthWest"),
        plainHill(26, "HillNorthWest"),
        own(27, "gopherpop20"),
        own(28, "pkicker20"),
        own(29, "RandomPad20"),
        own(30, "chimp20"),
        stretched(31, "CACTUs"),
        stretched(32, "elepahant2"),
        stretched(33, "moose"),
        stretched(34, "bearpaw"),
        own(35, "gopherpop20"), // the gopher clipart shows the gopher tool's icon
        stretched(36, "cowskull"),
        stretched(37, "TREE1"),
        stretched(38, "TREE2"),
        stretched(39, "LEAF"),
        stretched(40, "HIPPO"),
        stretched(41, "buffalo"),
        stretched(42, "lion"),
        stretched(43, "windmill"),
        part(44, "Castle", 100, 78, 16, 15),
    }};
    return table;
}

} // namespace

const IconRecipe *recipe(int tool)
{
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
    if (s->whiteBackground)
        icon->setTransparent(1);

    if (s->drawing == D::WallBar) {
        QPainter painter(&icon->mutableImage());
        painter.fillRect(QRect(2, 7, 17, 8), QColor::fromRgb(WallColour));
        return icon;
    }

    const PicturePtr source = Assets::pictureByName(QString::fromLatin1(s->picture));
    if (!source || source->isNull())
        return icon;

    switch (s->drawing) {
    case D::OwnSize:
        icon->drawPicture(*source, s->x, s->y);
        break;
    case D::Stretched:
        icon->drawPicture(*source, QRect(0, 0, IconSize, IconSize), QRect(0, 0, source->width(), source->height()));
        break;
    case D::Part:
        icon->drawPicture(*source, QRect(0, 0, s->destWidth, s->destHeight),
                          QRect(0, 0, s->sourceWidth, s->sourceHeight));
        break;
    case D::WallBar:
        break;
    }
    return icon;
}

}
