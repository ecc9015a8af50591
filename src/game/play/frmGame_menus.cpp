// The game menu bar while the game window is in front: which items are
// available (GameMenuRules), returning to the hub or the designer, putting
// the ball back on the tee for a penalty stroke, sound and music, and the
// help, about and preferences windows.
#include "game/play/frmGame.h"

#include "net/NetCommands.h"
#include "ui/Menus.h"
#include "app/Module1.h"
#include "ui/WindowRegistry.h"
#include "game/play/GameMenuRules.h"
#include "game/play/cPictureButton.h"
#include "platform/Dialogs.h"
#include "media/MovieWriter.h"

#include <QAction>
#include <QTimer>

namespace {

void enable(const char *name, bool on)
{
    if (QAction *item = Menus::item(QString::fromLatin1(name)))
        item->setEnabled(on);
}

double ballSpeed() { return Module1::myBall ? Module1::myBall->Speed : 0; }

}

void frmGame::EnableMenuItems()
{
    GameMenuRules::State state;
    state.testHole = ShowType != 0;
    state.turnButtonEnabled = cBallButton1->isEnabled();
    state.replayEnabled = cTVButton1->isEnabled();
    state.turboReplay = TurboReplay;
    state.networkGame = Module1::isNetworkGame;
    state.onTurnHere = SpriteSurface1Enabled();
    // The library's presence only: FFmpeg loads when a movie is made.
    state.movieWriterAvailable = MovieWriter::mayBeAvailable();

    const GameMenuRules::Enables e = GameMenuRules::enables(state);
    enable("FileQuit", e.fileQuit);
    enable("mnuScoreCard", e.scoreCard);
    enable("mnuMusic", e.music);
    enable("mnuViewBack", e.scoreCard);
    enable("mnuViewFront", e.scoreCard);
    enable("mnuReplaceBall", e.replaceBall);
    enable("mnuSaveMovie", e.saveMovie);
}

bool frmGame::_mnuQuillmere_Action()
{
    if (ShowType != 0) {
        // A test hole goes straight back to the designer.
        CleanUpAfterGame();
        returnToDesigner();
        return false;
    }
    if (!GameMenuRules::ballAtRest(ballSpeed()))
        return false;
    DialogRequest question;
    question.icon = 3;
    question.message = QStringLiteral("Quit playing and return to the Quillmere?");
    question.actionCaption = QStringLiteral("Return to Quillmere");
    question.cancelCaption = QStringLiteral("Keep Playing");
    if (Dialogs::instance().ask(question) != DialogButton::Action)
        return false;
    CleanUpAfterGame();
    WindowRegistry::show(WindowNames::Hub);
    Timer2->stop();
    hide();
    return false;
}

bool frmGame::_mnuReplaceBall_Action()
{
    // In a network round only the golfer on turn may, so that the stroke
    // reaches the other machines.
    if (!GameMenuRules::mayReplaceBall(ballSpeed(), Module1::isNetworkGame, SpriteSurface1Enabled()))
        return false;
    DialogRequest question;
    question.icon = 1;
    question.message = QStringLiteral("Replacing the ball on the tee box will cost one penalty stroke.");
    question.actionCaption = QStringLiteral("Replace Ball");
    question.cancelCaption = QStringLiteral("Leave Ball");
    if (Dialogs::instance().ask(question) != DialogButton::Action)
        return false;

    PlaceBall();
    field.SpriteSurface1.Update();
    field.SpriteSurface1.Present();
    const int player = Module1::CurrentPlayer;
    if (player >= 1 && size_t(player) < Module1::gPlayers.size() && Module1::gPlayers[size_t(player)])
        Module1::gPlayers[size_t(player)]->AddStroke(Module1::CurrentHole);
    if (Module1::isNetworkGame)
        network().writeClientSocket(NetworkSink::commandLine(NetCommand::UpdateStrokes));
    UpdatePlayerInfo();
    return false;
}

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
    WindowRegistry::show(WindowNames::PlayHelp);
    return false;
}

bool frmGame::_mnuAbout_Action()
{
    WindowRegistry::show(WindowNames::About);
    return false;
}

bool frmGame::_mnuprefs_Action()
{
    WindowRegistry::show(WindowNames::Prefs);
    return false;
}
