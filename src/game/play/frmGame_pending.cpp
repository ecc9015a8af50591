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

// ---- Putting: aim, power, turbo and cancel --------------------------------------------

bool frmGame::Event_MouseDown(int, int) { return false; }

void frmGame::Event_MouseDrag(int, int) {}

void frmGame::Event_MouseUp(int, int) {}

void frmGame::Timer4_Action() {}

// ---- Score banner -------------------------------------------------------------------------

// Offers the turn button for the hole just finished, without the banner.
void frmGame::ShowScore()
{
    UpdateScoreCard(Module1::CurrentPlayer);
    cBallButton1->Caption = Module1::CurrentPlayer == Module1::PlayerCount ? QStringLiteral("Next Hole")
                                                                           : QStringLiteral("Next Golfer");
    cBallButton1->setEnabled(true);
    cBallButton1->Refresh();
}

void frmGame::Timer2_Action() { Timer2->stop(); }

// ---- Game menus ------------------------------------------------------------------------------

void frmGame::EnableMenuItems() {}

bool frmGame::_mnuQuillmere_Action()
{
    CleanUpAfterGame();
    if (ShowType == 1) {
        returnToDesigner();
        return false;
    }
    hide();
    WindowRegistry::show(QStringLiteral("frmQuillmere"));
    return false;
}

bool frmGame::_mnuReplaceBall_Action() { return false; }

bool frmGame::_mnuSounds_Action()
{
    QAction *item = Menus::item(QStringLiteral("mnuSounds"));
    item->setChecked(!item->isChecked());
    Module1::ToggleSoundsUsage();
    return false;
}

bool frmGame::_mnuMusic_Action()
{
    QAction *item = Menus::item(QStringLiteral("mnuMusic"));
    item->setChecked(!item->isChecked());
    Module1::PlayMusic(Module1::LastMusicIndex);
    return false;
}

bool frmGame::_mnuPlayHelp_Action()
{
    Module1::helpPlayIndex = -1;
    WindowRegistry::show(QStringLiteral("frmPlayHelp"));
    return false;
}

bool frmGame::_mnuAbout_Action()
{
    WindowRegistry::show(QStringLiteral("frmAbout"));
    return false;
}

bool frmGame::_mnuprefs_Action()
{
    WindowRegistry::show(QStringLiteral("frmPrefs"));
    return false;
}

// ---- Replay, movie and cube ---------------------------------------------------------------------

void frmGame::cTVButton1_Click() {}

void frmGame::Timer5_Action() { Timer5->stop(); }

bool frmGame::_mnuSaveMovie_Action() { return false; }

void frmGame::DrawMiniScreen(QPainter *, bool) {}

// Without the cube: the new hole is built at once.
void frmGame::DrawNextHoleWithCube() { setPopupMenu2ListIndex(Module1::CurrentHole - 1); }

void frmGame::CloseMovieHolder() {}

// ---- Network turns ------------------------------------------------------------------------------

void frmGame::SendCurrentPlayerInfo() {}

void frmGame::ShowNetworkShot(const QString &) {}
