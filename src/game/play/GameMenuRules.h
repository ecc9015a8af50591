#pragma once
// Which items of the game menu bar the game window makes available, from the
// state of the round. Computed afresh each time the menus are prepared.
namespace GameMenuRules {

struct State
{
    bool testHole = false;            // a designer's test play of one hole
    bool turnButtonEnabled = false;   // "Next Golfer" / "Next Hole" offered (the turn is over)
    bool replayEnabled = false;       // the TV button offers a replay
    bool turboReplay = false;         // ... of the last turbo shot only
    bool movieWriterAvailable = false;
    bool networkGame = false;
    bool onTurnHere = true;           // network round: this machine's golfer is on turn
};

struct Enables
{
    bool fileQuit = false;
    bool scoreCard = false; // the submenu and its two items
    bool music = false;
    bool replaceBall = false;
    bool saveMovie = false;
};

// Quit, the score card and music: a normal round only. "Replace Ball": while
// the turn is not over and, in a network round, only on the machine whose
// golfer is on turn (only that machine can tell the others of the stroke).
// "Save Replay as Movie": a whole-hole replay on offer and a writer to make it.
Enables enables(const State &state);

// "Replace Ball" may act: the ball is at rest and, in a network round, this
// machine's golfer is on turn.
bool mayReplaceBall(double ballSpeed, bool networkGame, bool onTurnHere);

// "Return to Quillmere" in a normal round acts only with the ball at rest.
inline bool ballAtRest(double speed) { return speed <= 0; }

}
