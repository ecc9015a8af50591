// Stand-ins for the game window's handlers that are filled in by the putting,
// replay and network work. Each of those moves a function from here into its
// own file (frmGame_putt.cpp, frmGame_menus.cpp, frmGame_replay.cpp, the
// network window's file) and deletes it here. Until then a round can be set
// up and its turns passed, but nobody can putt.
#include "game/play/frmGame.h"

#include "app/Menus.h"
#include "app/Module1.h"
#include "app/WindowRegistry.h"
#include "game/play/cPictureButton.h"

#include <QAction>
#include <QTimer>

// ---- Network turns ------------------------------------------------------------------------------

void frmGame::SendCurrentPlayerInfo() {}

void frmGame::ShowNetworkShot(const QString &) {}
