/*
 * Turns each received line into a call on NetMachine, after NetProtocol::splitLine has split it
 * into a command word and fields. client() reads the host connection and moves gameState from 1 to
 * 2 on StartTheGame. host() reads the player slots, counting announced golfers in m_named and
 * connectionCount. startCheck() compares that count with the expected number, and slotFreed() and
 * resetSetUp() undo it. mustWait() lets the caller hold round lines until the game window leaves
 * SettingUp.
 */
#include "net/NetDispatcher.h"

#include "net/NetCommands.h"
#include "platform/Numbers.h"

namespace {

using Outcome = NetDispatcher::Outcome;


// Only these three commands pass while the round is still being set up; mustWait() holds back
// every other command.
bool isSetUpCommand(const QString &command)
{
    return command == NetCommand::PlayerName || command == NetCommand::CourseData || command == NetCommand::StartTheGame;
}

// A field that is not there reads as an empty string before the conversion.
int number(const QStringList &fields, int index) { return Numbers::toInt32(fields.value(index)); }

// The command word of a line, without splitting its fields.
QString commandOf(const QByteArray &raw)
{
    // Only the command word is needed, so the raw bytes are searched for the encoded separator
    // without decoding the whole line. A line without a separator gives an empty command.
    const QByteArray sep = NetProtocol::wireBytes(QString(QChar(187)));
    const qsizetype at = raw.indexOf(sep);
    return at < 0 ? QString() : QString::fromUtf8(raw.left(at));
}

}

bool NetDispatcher::mustWait(const QByteArray &raw) const
{
    // Lines wait only in the gap between the start (gameState 2) and the game window running its
    // set-up.
    if (gameState != 2 || m_machine.round() != NetMachine::Round::SettingUp)
        return false;
    const QString command = commandOf(raw);
    // A line with no command is not held; client() goes on to drop it.
    return !command.isEmpty() && !isSetUpCommand(command);
}

NetDispatcher::Outcome NetDispatcher::client(const QByteArray &raw)
{
    // A line without a separator splits to nothing and is dropped.
    const auto line = NetProtocol::splitLine(raw);
    if (!line)
        return Outcome::Dropped;
    const QString &command = line->command;
    const QStringList &fields = line->fields;

    // ---- Set-up ----
    if (command == NetCommand::CourseData) {
        // A course is taken only during set-up.
        if (gameState != 1)
            return Outcome::Dropped;
        QDomDocument course;
        QString why;
        if (!NetProtocol::decodeCourse(fields.value(0), course, &why)) {
            // An unreadable course ends the connection, so that no round starts without a course.
            m_machine.courseRefused(NetMachine::CourseRefusal::Unreadable, why);
            return Outcome::Lost;
        }
        // StartTheGame checks this flag below.
        m_courseTaken = true;
        m_machine.takeCourse(course);
        return Outcome::Handled;
    }
    if (command == NetCommand::StartTheGame) {
        if (gameState != 1)
            return Outcome::Dropped;
        // The host sends its course before anything else: a start without
        // one leaves nothing to play.
        if (!m_courseTaken) {
            m_machine.courseRefused(NetMachine::CourseRefusal::NoneSent, QStringLiteral("the host sent no course"));
            return Outcome::Lost;
        }
        // When there is no party window the line is dropped and gameState stays 1, so a later
        // StartTheGame can still start the round.
        if (!m_machine.startTheGame())
            return Outcome::Dropped;
        // From now on round lines can pass, and the set-up commands above are dropped.
        gameState = 2;
        return Outcome::Handled;
    }

    // ---- The round ----
    if (command != NetCommand::SetNames && command != NetCommand::PlayerCount && command != NetCommand::NotYourTurn && command != NetCommand::IsYourTurn
        && command != NetCommand::CurrentPlayer && command != NetCommand::UpdateStrokes && command != NetCommand::PlayData && command != NetCommand::AniGolfer)
        return Outcome::Dropped;
    // This needs both gameState 2 and an Open window; lines after hole 18 are dropped.
    if (!roundOpen())
        return Outcome::Dropped;

    if (command == NetCommand::SetNames) {
        // Fields come in pairs of number and name: "1","A","3","B" gives two pairs. An odd count,
        // or no fields at all, drops the line.
        if (fields.isEmpty() || fields.size() % 2 != 0)
            return Outcome::Dropped;
        std::vector<std::pair<int, QString>> names;
        for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
            const int n = Numbers::toInt32(fields.at(i));
            // One bad number drops the whole line before any name is set, so setNames() never gets
            // a partial list.
            if (n < 1 || n > NetProtocol::Slots)
                return Outcome::Dropped;
            names.emplace_back(n, NetProtocol::receivedName(fields.at(i + 1)));
        }
        m_machine.setNames(names);
        return Outcome::Handled;
    }
    if (command == NetCommand::PlayerCount) {
        const int count = number(fields, 0);
        // The count may not fall below the golfer on turn: with player 3 on turn, a count of 2 is
        // dropped.
        if (count < 1 || count > NetProtocol::Slots || count < m_machine.currentPlayer())
            return Outcome::Dropped;
        m_machine.setPlayerCount(count);
        return Outcome::Handled;
    }
    if (command == NetCommand::NotYourTurn) {
        m_machine.notYourTurn();
        return Outcome::Handled;
    }
    if (command == NetCommand::IsYourTurn) {
        m_machine.isYourTurn();
        return Outcome::Handled;
    }
    if (command == NetCommand::CurrentPlayer) {
        const int player = number(fields, 0);
        // The player must fit both the current count and the slot limit.
        if (player < 1 || player > m_machine.playerCount() || player > NetProtocol::Slots)
            return Outcome::Dropped;
        m_machine.setCurrentPlayer(player);
        return Outcome::Handled;
    }
    if (command == NetCommand::UpdateStrokes) {
        m_machine.countStroke();
        return Outcome::Handled;
    }
    if (command == NetCommand::PlayData) {
        const QString path = fields.value(0);
        // A shot path that passes the cap treats the peer as lost, not merely dropped.
        if (NetProtocol::shotTooLong(path))
            return Outcome::Lost;
        // The shooter's machine gets its own shot back: it ignores it.
        if (!m_machine.fieldEnabled())
            m_machine.showShot(path);
        return Outcome::Handled;
    }
    // AniGolfer: the watchers show the address pose; the shooter's own echo
    // would only disturb his swing.
    if (!m_machine.fieldEnabled())
        m_machine.addressPose();
    return Outcome::Handled;
}

NetDispatcher::Outcome NetDispatcher::host(int k, const QByteArray &raw)
{
    // k is checked before anything else because it indexes m_named.
    if (k < 1 || k > NetProtocol::Slots)
        return Outcome::Dropped;
    const auto line = NetProtocol::splitLine(raw);
    if (!line)
        return Outcome::Dropped;
    const QString &command = line->command;
    const QStringList &fields = line->fields;

    if (command == NetCommand::PlayerName) {
        // Each slot announces itself once; a second PlayerName is dropped, so connectionCount
        // counts each slot once.
        if (gameState != 1 || m_named[size_t(k)])
            return Outcome::Dropped;
        m_named[size_t(k)] = true;
        // startCheck() compares this count with the number of golfers expected.
        connectionCount += 1;
        m_machine.showPlayerName(k, NetProtocol::receivedName(fields.value(0)));
        return Outcome::Handled;
    }
    if (command != NetCommand::ClientNextPlayer && command != NetCommand::UpdateStrokes && command != NetCommand::PlayData && command != NetCommand::AniGolfer)
        return Outcome::Dropped;
    // Turn lines come only from the machine of the golfer on turn.
    if (!roundOpen() || k != m_machine.currentPlayer())
        return Outcome::Dropped;

    if (command == NetCommand::ClientNextPlayer) {
        m_machine.clientNextPlayer();
        return Outcome::Handled;
    }
    // relay() skips the current player, which is also k after the check above.
    if (command == NetCommand::UpdateStrokes) {
        // Everyone but the shooter, who has counted it already; the host
        // counts it through its own connection (slot 1).
        relay(1, NetProtocol::Slots, m_machine.currentPlayer(), raw);
        return Outcome::Handled;
    }
    if (command == NetCommand::PlayData) {
        const QString path = fields.value(0);
        if (NetProtocol::shotTooLong(path))
            return Outcome::Lost;
        if (!m_machine.fieldEnabled())
            m_machine.showShot(path);
        // Not back to the sender: by the time it came back, his turn may
        // have passed and his field be off, and he would replay his own shot.
        relay(2, m_machine.playerCount(), k, raw);
        return Outcome::Handled;
    }
    // AniGolfer
    if (!m_machine.fieldEnabled())
        m_machine.addressPose();
    // Like PlayData, the pose goes to slots 2 to playerCount(), except the sender.
    relay(2, m_machine.playerCount(), k, raw);
    return Outcome::Handled;
}

void NetDispatcher::relay(int from, int to, int skip, const QByteArray &raw)
{
    // The caller passes the line without its CR, and writeSlot() expects a whole line, so the CR
    // is added once to the copy sent to every slot. For example, relay(2, 3, 2, raw) writes only
    // to slot 3.
    QByteArray bytes = raw;
    bytes.append('\r');
    // The Slots bound keeps a `to` beyond the slot count from going past the last slot.
    for (int k = from; k <= to && k <= NetProtocol::Slots; ++k)
        if (k != skip)
            m_machine.writeSlot(k, bytes);
}

bool NetDispatcher::startCheck(int expected)
{
    // The start goes out only during set-up and only on an exact match: with 3 expected and 2
    // announced it returns false.
    if (gameState != 1 || expected < 1 || expected > NetProtocol::Slots || connectionCount != expected)
        return false;
    const QByteArray start = NetProtocol::commandBytes(NetCommand::StartTheGame);
    // Slot 1 is the host's own connection, so the host gets StartTheGame through it like every
    // golfer.
    for (int k = 1; k <= connectionCount && k <= NetProtocol::Slots; ++k)
        m_machine.writeSlot(k, start);
    // 100 cannot equal any expected value from 1 to Slots, so a second startCheck() returns false.
    connectionCount = 100;
    return true;
}

bool NetDispatcher::slotFreed(int k)
{
    // slotNamed() also checks the range, so an unnamed or out-of-range slot leaves the count
    // unchanged.
    if (!slotNamed(k))
        return false;
    m_named[size_t(k)] = false;
    connectionCount -= 1;
    return true;
}

void NetDispatcher::resetSetUp()
{
    // Index 0 of m_named is never used; slots are numbered from 1.
    m_named.fill(false);
    connectionCount = 0;
    m_courseTaken = false;
}
