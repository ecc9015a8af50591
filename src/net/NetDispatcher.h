#pragma once
// What a machine of a network round does with each received line, and
// which lines it refuses.
//
// The client part reads the lines of this machine's connection to the host
// (every machine has one, the host too); the host part reads the lines that
// arrive on the host's player slots 1 to 4. A line is acted on only in its
// phase (set-up or playing), only from the slot whose golfer is on turn
// where the command belongs to a turn, and only with its numbers in range;
// any other line is dropped and changes nothing. A peer that passes a cap or
// sends no usable course is treated as a lost connection.
//
// The machine behind the lines (the party and game windows, or a model in
// tests) is reached through NetMachine.
#include "net/NetProtocol.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <array>
#include <utility>
#include <vector>

class NetMachine
{
public:
    virtual ~NetMachine() = default;

    // The round on this machine's game window.
    enum class Round {
        Closed,    // no round shows, or it is past hole 18
        SettingUp, // the window shows, its deferred set-up has not run yet
        Open,      // a round is under way on holes 1 to 18
    };
    virtual Round round() const = 0;
    // The playing field takes putts (this machine's golfer is on turn).
    virtual bool fieldEnabled() const = 0;
    virtual int currentPlayer() const = 0;
    virtual int playerCount() const = 0;

    // ---- Client part ----
    // Starts the round from the party window; false when there is none.
    virtual bool startTheGame() = 0;
    // Names of golfers (number 1 to 4, cleaned name).
    virtual void setNames(const std::vector<std::pair<int, QString>> &names) = 0;
    virtual void notYourTurn() = 0;
    virtual void isYourTurn() = 0;
    // 1 to 4, never below the golfer on turn.
    virtual void setPlayerCount(int count) = 0;
    // The golfer back in his stance and the shot replayed (at most
    // MaxShotPositions positions).
    virtual void showShot(const QString &path) = 0;
    // 1 to playerCount().
    virtual void setCurrentPlayer(int player) = 0;
    virtual void countStroke() = 0;
    // A course that decoded, parsed and has the course structure.
    virtual void takeCourse(const QDomDocument &course) = 0;
    // The host's course cannot be played here; `why` says what was wrong.
    // The line is then treated as a lost connection: the machine notes the
    // refusal here and tells it once the connection is dropped.
    enum class CourseRefusal {
        NoneSent,   // the round started before any course came
        Unreadable, // the course sent could not be read
    };
    virtual void courseRefused(CourseRefusal refusal, const QString &why) = 0;
    // The golfer in the address pose (when not in it already).
    virtual void addressPose() = 0;

    // ---- Host part ----
    // Row k shows the golfer's (cleaned) name.
    virtual void showPlayerName(int k, const QString &name) = 0;
    // The golfer on turn ended his turn on his machine.
    virtual void clientNextPlayer() = 0;
    // Queues the bytes (a whole line with its CR) on slot k (1 to 4).
    virtual void writeSlot(int k, const QByteArray &bytes) = 0;
};

class NetDispatcher
{
public:
    explicit NetDispatcher(NetMachine &machine) : m_machine(machine) {}

    enum class Outcome {
        Handled, // acted on (or, as the protocol says, ignored)
        Dropped, // refused: nothing changed
        Lost,    // the peer is to be treated as a lost connection
    };

    // The network game's state: 1 set-up, 2 playing.
    int gameState = 1;
    // The host's count of announced golfers; 100 once the round has started.
    int connectionCount = 0;

    // True when the line must stay in its buffer until the game window has
    // set its round up (a round line that arrived before that).
    bool mustWait(const QByteArray &raw) const;

    // A line (without its CR) of this machine's connection to the host.
    Outcome client(const QByteArray &raw);
    // A line (without its CR) that arrived on the host's slot k (1 to 4).
    Outcome host(int k, const QByteArray &raw);

    // The host's start: once every expected golfer has announced himself,
    // "StartTheGame" goes to slots 1 to `expected` and the count becomes
    // 100. True when it was sent.
    bool startCheck(int expected);

    // Slot k lost its golfer. True when the golfer had been counted (the
    // count went down).
    bool slotFreed(int k);
    // A set-up starts afresh (hosting, joining or after Cancel): no golfer
    // announced, no slot named, no course taken.
    void resetSetUp();
    bool slotNamed(int k) const { return k >= 1 && k <= NetProtocol::Slots && m_named[size_t(k)]; }
    // A course from the host has been taken in this network game.
    bool courseTaken() const { return m_courseTaken; }

private:
    bool roundOpen() const { return gameState == 2 && m_machine.round() == NetMachine::Round::Open; }
    void relay(int from, int to, int skip, const QByteArray &raw);

    NetMachine &m_machine;
    std::array<bool, NetProtocol::Slots + 1> m_named {};
    bool m_courseTaken = false;
};
