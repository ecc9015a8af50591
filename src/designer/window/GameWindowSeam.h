#pragma once
// What the designer asks of the game window when it is left: clear the last
// game from the game window (its clean-up after a round) and hide it. The game
// window stays alive hidden between rounds.
//
// Called only when the game window has been opened in this run
// (Module1::openedGameForm).
void designerCleanUpGame();
