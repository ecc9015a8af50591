// The whole current hole as one picture, for the replay, the replay movie
// and the cube between holes (MiniHole).
#include "game/play/frmGame.h"

#include "game/render/MiniHole.h"

void frmGame::DrawMiniScreen(QPainter *g, bool full)
{
    if (g)
        MiniHole::DrawMiniScreen(*g, field, full);
}
