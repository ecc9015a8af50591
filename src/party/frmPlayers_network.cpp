// What the party window's network set-up does with the sockets.
//
// PLACEHOLDERS: these stand in until the network window (frmNetwork) lands.
// Each body below is to be replaced by the network window's work; the party
// window calls them at the moments described and needs nothing else.
// Until then:
//   - "Host" and "Join" enter the waiting state with no connection made, and
//     "Cancel" returns to the idle state;
//   - going back to the hub and starting a round have nothing to close or
//     to tell.
#include "party/frmPlayers.h"

#include "app/Module1.h"

// Play in the Host mode, after Module1::isNetworkMaster was set. To do:
// myConnectionCount = 0, host sockets 1 to playerCount listen on ports
// 2001 upward, this machine connects to 127.0.0.1 port 2001 as golfer 1.
// Return false (after a message) when listening fails: the window then
// stays idle.
bool frmPlayers::networkStartHosting(int playerCount)
{
    Q_UNUSED(playerCount);
    return true;
}

// Play in the Join mode with a non-empty address (trimmed), after
// Module1::isNetworkMaster was cleared. To do: myPort = 2001, the client
// socket's address = address, start the polling that tries the host's ports
// in turn. Return false (after a message) when the set-up cannot start.
bool frmPlayers::networkStartJoining(const QString &address)
{
    Q_UNUSED(address);
    return true;
}

// Cancel of a waiting set-up (the button, or the network window when the
// joining connection is lost during set-up). To do: stop the join retry,
// close the client socket and host sockets 1 to 4. The network window stays.
// The party window itself hides the tee marks and rows 2 to 4.
void frmPlayers::networkCancel() {}

// Back to the hub ("Quillmere" or "Return to Quillmere"). To do: close the
// network window, which ends every connection and clears
// Module1::isNetworkGame.
void frmPlayers::networkClose() {}

// StartTheGame in a network round, just before the party window closes.
// To do: the network window's game state moves from set-up (1) to
// playing (2).
void frmPlayers::networkRoundStarted() {}
