#pragma once
// What the lines of a network round do to the game window on the machine
// that receives them (the network window calls these once a line has passed
// its checks). The window's own network operations, SendCurrentPlayerInfo
// and ShowNetworkShot, live beside them in frmGame_network.cpp.
#include <QString>
#include <utility>
#include <vector>

class frmGame;

namespace NetworkTurns {

// "NotYourTurn": the ball button and the field off, the your-turn mark hidden.
void notYourTurn(frmGame &game);
// "IsYourTurn": the field on, this machine's hole built, the mark shown.
// On the host the hole was built for this turn already: a broken hole is
// not reported a second time.
void isYourTurn(frmGame &game);
// "CurrentPlayer": golfer `player` is on turn. On a joining machine a turn
// that wraps to a lower golfer means the hole changed on the machine that
// ended it: this machine moves to the next hole in the same way.
void currentPlayer(frmGame &game, int player);
// "UpdateStrokes": one stroke for the golfer on turn on this machine's hole.
void countStroke(frmGame &game);
// "PlayerCount": the count and a new score card.
void playerCount(frmGame &game, int count);
// "SetNames": the golfers' names (numbers 1 to 4).
void setNames(const std::vector<std::pair<int, QString>> &names);
// "AniGolfer": the golfer in the address pose, unless he is in it already.
void addressPose(frmGame &game);
// "PlayData" on a watching machine: the golfer in his stance, then the shot
// replayed on the field and the TV.
void showShot(frmGame &game, const QString &path);

}
