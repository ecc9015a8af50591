/*
 * Closes out the last game in the game window and hides it, if that window exists.
 */
#include "designer/window/GameWindowSeam.h"

#include "game/play/frmGame.h"

void designerCleanUpGame()
{
    if (frmGame *game = frmGame::existing()) {
        game->CleanUpAfterGame();
        game->hide();
    }
}
