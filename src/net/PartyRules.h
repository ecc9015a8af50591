#pragma once
// The rules of the party window that need no widgets: the three kinds of
// game and what each shows, reading the saved party back, cleaning names,
// and the network ports message.
#include <QString>
#include <QStringList>
#include <optional>

namespace PartyRules {

// The kind of game chosen with the three mode buttons.
enum class Mode {
    Vira, // a round at this machine
    Host, // hosting a network round
    Join, // joining one
};

// Rows of the player-count pop-up: "1 Player" to "4 Players".
constexpr int PlayerRows = 4;
// The player-count row used when the saved party has none (four players).
constexpr int DefaultPlayerRow = 3;
// The first port of a network round; golfer k uses FirstPort + k - 1.
constexpr int FirstPort = 2001;
// The address offered for joining when none is saved.
inline const QString DefaultAddress = QStringLiteral("127.0.0.1");

// What a mode leaves on the window, for a player-count row.
struct ModeState
{
    bool networkState = false;  // the "Network Game" state box
    bool joinState = false;     // the "Join Game" state box
    QString startCaption;       // "Play", "Host" or "Join"
    int playerRow = 0;          // the player-count row after the mode's correction
    int rowsShown = 1;          // rows 1..rowsShown show their label, name and colour
    bool playerCountEnabled = true;
    bool courseEnabled = true;  // the course label and pop-up
    bool addressShown = false;  // the address field and its label
    bool ipLinkShown = false;   // the "IP" link
    // The number of golfers a network set-up waits for; 0 in the Vira mode
    // (the count is left as it was).
    int networkPlayerCount = 0;
};

// The state of `mode` with the player-count row `playerRow` (0 to 3) chosen.
// A network game has at least two golfers, and a joining machine always
// shows "2 Players": the host decides the count.
ModeState stateFor(Mode mode, int playerRow);

// The caption of a mode's start button.
QString startCaption(Mode mode);

// ---- The saved party ------------------------------------------------------------------------

// The player-count row to restore from the stored "Players" text; nullopt
// when absent (empty). A value outside 0 to 3 is ignored: the default row.
int storedPlayerRow(const std::optional<QString> &stored);
// The course row to restore from "LastPlayed", for a pop-up of `rowCount`
// rows; nullopt when absent or outside 0 to rowCount - 1 (the row selected
// stays).
std::optional<int> storedCourseRow(const std::optional<QString> &stored, int rowCount);
// The ball colour to restore: the stored number (kept even when it is no
// colour: it shows as white), 0 when absent.
int storedBallColor(const std::optional<QString> &stored);
// "Player #1" to "Player #4": the name of a row with no saved name.
QString defaultName(int row);

// A golfer's name as the game keeps, stores and sends it: control
// characters and the network separator removed (nothing else changes).
QString cleanName(const QString &name);
// The name a round uses: cleaned, without blanks at either end.
QString roundName(const QString &typed);

// The separator of network lines (character code 187).
QChar separator();

// ---- The "IP" link ------------------------------------------------------------------------

// The message of the "IP" link. When hosting it lists this machine's
// addresses, one per line, after a heading.
QString networkInfoMessage(bool hosting, const QStringList &hostAddresses);

}
