#pragma once
// The current hole as one 500 x 400 picture, drawn from the playing field's
// object lists at the field's own coordinates: the board under a replay, each
// frame of a replay movie, and the two faces of the cube between holes. The
// ball is never drawn; callers add it themselves.
//
//   full  the grass backdrop and the hills; otherwise a flat green and no hills.
//
// Layers, bottom to top: background, soft hazards (last of the list first),
// hills, clipart, walls, hard hazards (last first), animated objects in the
// pictures their sprites show now (last first), the hole-text box, the cup as
// a black disc and the tee mat. An object without a picture is left out and
// the rest is drawn.
#include "game/render/WallPicture.h"

class PlayingField;
class QPainter;

namespace MiniHole {

// The flat green of the plain picture.
constexpr QRgb PlainGreen = 0x0F9100;

// The wall colours of the miniature, line 0 first.
const WallPicture::Colours &wallColours();

// Draws the whole hole into g.
void DrawMiniScreen(QPainter &g, const PlayingField &field, bool full);
// Draws wall field.myBoards[index]; a negative index draws nothing, an index
// past the list throws std::out_of_range.
void DrawMiniBoard(QPainter &g, const PlayingField &field, int index);

}
