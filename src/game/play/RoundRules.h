#pragma once
// The order of a round: each golfer plays the whole hole in turn, then the
// next hole starts with golfer 1; after hole 18 the round is over.
namespace RoundRules {

constexpr int HoleCount = 18;
// Module1::CurrentHole once every hole has been played.
constexpr int RoundOverHole = HoleCount + 1;

struct TurnChange
{
    bool newHole = false;   // the last golfer finished: the next hole starts
    bool backNine = false;  // ... and it is hole 10, the card turns to the back nine
    bool roundOver = false; // hole 18 is finished
};

// Passes the turn: the next golfer on the same hole, or golfer 1 on the next
// hole after the last golfer (playerCount below 1 counts as 1).
TurnChange passTurn(int &currentPlayer, int &currentHole, int playerCount);

// The music track of a hole: the hole number mod 7 (holes 7 and 14 play the
// opening track 0).
inline int musicTrack(int hole) { return hole % 7; }

}
