/*
 * Advances the turn to the next golfer, or to golfer 1 on the next hole, and flags the new hole,
 * the back nine and the round's end.
 */
#include "game/play/RoundRules.h"

namespace RoundRules {

TurnChange passTurn(int &currentPlayer, int &currentHole, int playerCount)
{
    TurnChange change;
    currentPlayer += 1;
    if (currentPlayer > playerCount) {
        change.newHole = true;
        currentPlayer = 1;
        currentHole += 1;
        // Example: golfer 3 of 3 finishing hole 9 gives golfer 1 on hole 10, with newHole and
        // backNine set.
        change.backNine = currentHole == 10;
    }
    change.roundOver = currentHole >= RoundOverHole;
    return change;
}

}
