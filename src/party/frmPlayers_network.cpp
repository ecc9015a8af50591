// What the party window's network set-up does with the network window.
#include "party/frmPlayers.h"

#include "app/Module1.h"
#include "party/frmNetwork.h"

// Passes on frmNetwork::startHosting's answer, so a false leaves this window as it was.
bool frmPlayers::networkStartHosting(int playerCount)
{
    return frmNetwork::instance()->startHosting(playerCount);
}

bool frmPlayers::networkStartJoining(const QString &address)
{
    // Always reports a started set-up, whatever startJoining does.
    frmNetwork::instance()->startJoining(address);
    return true;
}

void frmPlayers::networkCancel()
{
    // existing() rather than instance(): a cancel never opens a network window that was not
    // already there.
    if (frmNetwork *network = frmNetwork::existing())
        network->cancelSetUp();
}

void frmPlayers::networkClose() { frmNetwork::closeExisting(); }

void frmPlayers::networkRoundStarted()
{
    // Same guard: with no network window open, nothing changes.
    if (frmNetwork *network = frmNetwork::existing())
        network->setNetWorkGameState(2);
}
