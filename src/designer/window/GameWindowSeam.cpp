#include "designer/window/GameWindowSeam.h"

void designerCleanUpGame()
{
    // The game window's CleanUpAfterGame and hide go here once it exists.
}
