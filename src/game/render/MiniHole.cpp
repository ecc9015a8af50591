/*
 * Paints a whole hole with a painter in field coordinates. The order is the grass picture or a
 * plain green fill, then sand, hills (full view only), clipart, walls, rocks, the animated
 * sprites' current pictures, the text box, a black hole disc and the tee mat, so each later layer
 * covers the earlier ones. Module1::YieldToMusic is called after each object and each wall.
 */
#include "game/render/MiniHole.h"

#include "app/Module1.h"
#include "assets/Assets.h"
#include "game/render/PlayingField.h"
#include "platform/Drawing.h"
#include "platform/SpriteSurface.h"

#include <QPainter>
#include <stdexcept>

namespace MiniHole {

namespace {

// Draws a table picture at its own size at (x, y), honouring its transparency.
void drawAt(QPainter &g, const PicturePtr &picture, int x, int y)
{
    // A null or empty picture draws nothing.
    if (picture && !picture->isNull())
        Drawing::image(g, x, y, picture->drawable());
}

template <size_t N>
void drawObject(QPainter &g, const std::array<PicturePtr, N> &table, const std::shared_ptr<cboard> &object)
{
    if (object)
        drawAt(g, Module1::pictureAt(table, object->Shape), object->StartX, object->StartY);
    Module1::YieldToMusic();
}

// The hole-text box as the field shows it, opaque.
void drawTextBox(QPainter &g, const QString &text)
{
    // Always at (300, 320), whatever the size of the painter's device.
    g.drawImage(300, 320, PlayingField::textBox(text)->image());
}

} // namespace

const WallPicture::Colours &wallColours()
{
    static const WallPicture::Colours colours {
        qRgb(222, 204, 133), qRgb(203, 176, 64), qRgb(186, 149, 0), qRgb(186, 149, 0),
        qRgb(186, 149, 0),   qRgb(131, 105, 0),  qRgb(47, 37, 0),
    };
    return colours;
}

void DrawMiniBoard(QPainter &g, const PlayingField &field, int index)
{
    // A negative index draws nothing, an index past the last wall throws std::out_of_range, and a
    // null wall entry is skipped.
    if (index < 0)
        return;
    if (size_t(index) >= field.myBoards.size())
        throw std::out_of_range("DrawMiniBoard: no such wall");
    if (const auto &wall = field.myBoards[size_t(index)])
        WallPicture::drawBand(g, *wall, 0, 0, wallColours());
}

void DrawMiniScreen(QPainter &g, const PlayingField &field, bool full)
{
    // Plain pixels, no smoothing.
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setRenderHint(QPainter::SmoothPixmapTransform, false);
    g.setRenderHint(QPainter::TextAntialiasing, false);

    if (full) {
        const int index = field.mGrassIndex;
        // An index outside the grass table leaves whatever the device already holds.
        if (index >= 0 && size_t(index) < field.mGrass.size())
            drawAt(g, field.mGrass[size_t(index)], 0, 0);
    } else if (const QPaintDevice *device = g.device()) {
        g.fillRect(QRect(0, 0, device->width(), device->height()), QColor::fromRgb(PlainGreen));
    }

    // Sand and rocks are drawn last to first, so earlier entries end up on top.
    for (auto it = field.mySand.rbegin(); it != field.mySand.rend(); ++it)
        drawObject(g, Module1::pSand, *it);
    if (full)
        for (const auto &hill : field.myHills)
            drawObject(g, Module1::pHills, hill);
    for (const auto &clipart : field.myClipart)
        drawObject(g, Module1::pClipart, clipart);
    for (size_t i = 0; i < field.myBoards.size(); ++i) {
        DrawMiniBoard(g, field, int(i));
        Module1::YieldToMusic();
    }
    for (auto it = field.myRocks.rbegin(); it != field.myRocks.rend(); ++it)
        drawObject(g, Module1::pStone, *it);
    // Animated objects show their sprites' pictures of the moment, white left out.
    for (size_t i = field.myMisc.size(); i-- > 0;) {
        // Walked from the last index down; an object is left out when there is no sprite at the
        // same index or that sprite has no picture.
        const auto &object = field.myMisc[i];
        const SpritePtr sprite = i < field.sMisc.size() ? field.sMisc[i] : nullptr;
        if (object && sprite && sprite->Image && !sprite->Image->isNull()) {
            PicturePtr shown = PlayingField::p2tx(sprite->Image);
            shown->setTransparent(1);
            drawAt(g, shown, object->StartX, object->StartY);
        }
        Module1::YieldToMusic();
    }

    if (!field.myText.isEmpty())
        drawTextBox(g, field.myText);

    if (field.sHole) {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0, 0, 0));
        // A 12 by 12 black disc at the hole sprite's position; the brush is reset afterwards.
        Drawing::ellipse(g, field.sHole->X, field.sHole->Y, 12, 12);
        g.setBrush(Qt::NoBrush);
    }
    // Drawn last, so the mat covers anything beneath the tee box.
    if (Module1::myTeeBox)
        drawAt(g, Assets::pMat(), Module1::myTeeBox->StartX, Module1::myTeeBox->StartY);
}

}
