// The game window's side of a network round: handing the turn over when it
// ends here, replaying a shot played on another machine, and what the
// received turn, stroke, pose and score-card lines do to the window.
#include "game/play/NetworkTurns.h"
#include "game/play/frmGame.h"

#include "app/Module1.h"
#include "game/play/GameCanvas.h"
#include "game/play/RoundRules.h"
#include "game/play/cPictureButton.h"
#include "net/NetCommands.h"
#include "net/NetProtocol.h"
#include "platform/Services.h"

#include <QTimer>

// ---- The window's own network operations ---------------------------------------------------------

void frmGame::SendCurrentPlayerInfo()
{
    if (!Module1::isNetworkGame)
        return;
    if (Module1::isNetworkMaster) {
        // Every slot learns who is on turn, whatever the number of golfers;
        // a slot without a connection takes nothing.
        const QString current =
            NetworkSink::commandLine(NetCommand::CurrentPlayer, {QString::number(Module1::CurrentPlayer)});
        for (int k = 1; k <= NetProtocol::Slots; ++k)
            network().writeHostSocket(k, current);
        network().writeHostSocket(Module1::CurrentPlayer, NetworkSink::commandLine(NetCommand::IsYourTurn));
        return;
    }
    // A joining machine: the turn has left this machine now, before the
    // host's answer comes back, so nothing can be putted in between.
    NetworkTurns::notYourTurn(*this);
    network().writeClientSocket(NetworkSink::commandLine(NetCommand::ClientNextPlayer));
}

void frmGame::ShowNetworkShot(const QString &list)
{
    mHoleHistory = NetProtocol::shotPositions(list);
    // A watching machine replays the received path, never a turbo shot of
    // its own golfer.
    TurboReplay = false;
    // The TV shows itself pressed as for a click; the replay leaves the
    // ball where that golfer's ball came to rest.
    cTVButton1->Push([this] { replayOnTV(BallAfterReplay::AtPathEnd); });
}

// ---- Received lines ------------------------------------------------------------------------------

namespace NetworkTurns {

namespace {

cPlayer *golfer(int n)
{
    if (n < 1 || size_t(n) >= Module1::gPlayers.size())
        return nullptr;
    return Module1::gPlayers[size_t(n)].get();
}

// The hole changed on the machine that ended the last turn of it; this one
// follows as that machine's NextPlayer did.
void nextHole(frmGame &game)
{
    int player = Module1::PlayerCount;
    const RoundRules::TurnChange change =
        RoundRules::passTurn(player, Module1::CurrentHole, Module1::PlayerCount);
    game.mHoleHistory.clear();
    if (change.backNine) {
        frmGame::setFrontNineShown(false);
        for (int p = 1; p <= Module1::PlayerCount; ++p) {
            game.UpdateScoreCard(p);
            Module1::YieldToMusic();
        }
    }
    if (change.roundOver)
        return;
    game.mGrassIndex = Random::instance().inRange(1, 4);
    game.field.SpriteSurface1.setBackdrop(game.mGrass[size_t(game.mGrassIndex)]);
    game.UpdateHoleInfo();
    game.UpdatePlayerInfo();
    game.DrawNextHole();
}

}

void notYourTurn(frmGame &game)
{
    game.cBallButton1->setEnabled(false);
    game.cBallButton1->Refresh();
    game.setSpriteSurface1Enabled(false);
    game.Canvas3->hide();
}

void isYourTurn(frmGame &game)
{
    game.setSpriteSurface1Enabled(true);
    // The hole is built again for this machine's golfer. On the host its own
    // NextPlayer (or the round's start) built it for this very turn just
    // before sending the line, and said so if the hole cannot be built: the
    // host's golfer hears of a broken hole once, as every other golfer does.
    game.field.setPopupMenu2ListIndex(Module1::CurrentHole - 1, Module1::isNetworkMaster
                                                                    ? PlayingField::BrokenHole::Quiet
                                                                    : PlayingField::BrokenHole::Reported);
    game.Canvas3->show();
}

void currentPlayer(frmGame &game, int player)
{
    // The host's own NextPlayer has set the golfer on turn before it sent
    // this line; the echo never turns it back.
    if (!Module1::isNetworkMaster) {
        const bool wrapped = player < Module1::CurrentPlayer;
        Module1::CurrentPlayer = player;
        if (wrapped)
            nextHole(game);
    }
    game.UpdateHoleInfo();
    game.UpdateScoreCard(Module1::CurrentPlayer);
    game.UpdatePlayerInfo();
    game.drawGolfer();
}

void countStroke(frmGame &game)
{
    if (cPlayer *p = golfer(Module1::CurrentPlayer))
        p->AddStroke(Module1::CurrentHole);
    game.UpdatePlayerInfo();
    game.UpdateScoreCard(Module1::CurrentPlayer);
}

void playerCount(frmGame &game, int count)
{
    Module1::PlayerCount = count;
    game.scoreCard.DeleteAllRows();
    game.CreateScoreCard();
    for (int i = 1; i <= count; ++i) {
        game.UpdateScoreCard(i);
        Module1::YieldToMusic();
    }
}

void setNames(const std::vector<std::pair<int, QString>> &names)
{
    for (const auto &[n, name] : names)
        if (cPlayer *p = golfer(n))
            p->Name = name;
}

void addressPose(frmGame &game)
{
    if (game.golferframe == 1)
        return;
    game.golferframe = 1;
    game.drawGolfer();
}

void showShot(frmGame &game, const QString &path)
{
    game.golferframe = 0;
    game.drawGolfer();
    game.ShowNetworkShot(path);
}

}
