/*
 * Turns the round's state into menu enables; mayReplaceBall adds the ball-at-rest check that
 * enables leaves out.
 */
#include "game/play/GameMenuRules.h"

namespace GameMenuRules {

Enables enables(const State &state)
{
    Enables e;
    const bool normalRound = !state.testHole;
    e.fileQuit = normalRound;
    e.scoreCard = normalRound;
    e.music = normalRound;
    e.replaceBall = !state.turnButtonEnabled && (!state.networkGame || state.onTurnHere);
    // A movie needs both a writer and a whole-hole replay, not a turbo-only one.
    e.saveMovie = state.movieWriterAvailable && state.replayEnabled && !state.turboReplay;
    return e;
}

bool mayReplaceBall(double ballSpeed, bool networkGame, bool onTurnHere)
{
    return ballAtRest(ballSpeed) && (!networkGame || onTurnHere);
}

}
