/*
 * Implements NetMachine with plain fields so the dispatcher can be driven without windows. Each
 * override follows the same order: check the dispatcher's phase (gameState 1 for setup effects; 2
 * plus an open round for round effects), check its arguments, update the model state, then append
 * one text to `calls`. Problems go to `faults` instead of stopping, so a run goes on and both
 * lists can be read afterwards. When `dispatcher` is null, the phase checks are skipped but the
 * round and argument checks still run.
 */
#pragma once
// A machine of a network round without windows, for the protocol tests and
// the fuzzer: it keeps the state the lines change, records each effect as a
// short text, and notes every broken promise of the dispatcher (an effect
// out of phase, a number out of range, a name not cleaned, ...) in `faults`.
#include "net/NetDispatcher.h"

#include "course/CourseDocument.h"

#include <QStringList>
#include <array>

struct NetModelMachine : NetMachine
{
    // Defaults give an open round, golfer 1 of 2 and the field off. Because partyOpen starts true,
    // startTheGame succeeds unless a test clears it.
    Round roundState = Round::Open;
    bool field = false;
    int current = 1;
    int count = 2;
    bool partyOpen = true;
    // Set by the test or fuzzer: the dispatcher's phase, checked against
    // the effects it asks for.
    const NetDispatcher *dispatcher = nullptr;

    // Golfers are indexed 1 to 4 and holes 1 to 18, and index 0 is never used, which is why the
    // sizes are 5 and 19.
    std::array<QString, 5> names {};
    std::array<std::array<int, 19>, 5> strokes {};
    int hole = 1;
    QStringList calls;
    QStringList faults;

    Round round() const override { return roundState; }
    bool fieldEnabled() const override { return field; }
    int currentPlayer() const override { return current; }
    int playerCount() const override { return count; }

    bool startTheGame() override
    {
        expectPhase(1, "start");
        calls << QStringLiteral("start");
        return partyOpen;
    }
    void setNames(const std::vector<std::pair<int, QString>> &list) override
    {
        expectRound("names");
        QStringList shown;
        for (const auto &[n, name] : list) {
            // A number outside 1 to 4 is logged as a fault and not stored. Its name is still
            // checked and still appears in the call text.
            if (n < 1 || n > 4)
                faults << QStringLiteral("name number %1").arg(n);
            else
                names[size_t(n)] = name;
            checkName(name);
            shown << QStringLiteral("%1=%2").arg(n).arg(name);
        }
        calls << QStringLiteral("names ") + shown.join(u' ');
    }
    void notYourTurn() override
    {
        expectRound("notYourTurn");
        field = false;
        calls << QStringLiteral("notYourTurn");
    }
    void isYourTurn() override
    {
        expectRound("isYourTurn");
        field = true;
        calls << QStringLiteral("isYourTurn");
    }
    void setPlayerCount(int n) override
    {
        expectRound("count");
        // The count must still cover the current golfer: with current 3, a count of 2 is a fault.
        // The count is stored anyway, so later checks run against it.
        if (n < 1 || n > 4 || n < current)
            faults << QStringLiteral("player count %1").arg(n);
        count = n;
        calls << QStringLiteral("count %1").arg(n);
    }
    void showShot(const QString &path) override
    {
        expectRound("shot");
        // When the field is on, this machine's golfer is the shooter, so replaying the shot here
        // would play it twice.
        if (field)
            faults << QStringLiteral("shot replayed on the shooter's machine");
        if (NetProtocol::shotTooLong(path))
            faults << QStringLiteral("shot past the cap");
        // Logs half the length of the position list: a list of 6 values logs "shot 3".
        calls << QStringLiteral("shot %1").arg(NetProtocol::shotPositions(path).size() / 2);
    }
    void setCurrentPlayer(int player) override
    {
        expectRound("current");
        if (player < 1 || player > count)
            faults << QStringLiteral("current player %1 of %2").arg(player).arg(count);
        current = player;
        calls << QStringLiteral("current %1").arg(player);
    }
    void countStroke() override
    {
        expectRound("stroke");
        // Out-of-range golfers or holes are skipped silently, with no fault, so the array is never
        // indexed outside its bounds.
        if (current >= 1 && current <= 4 && hole >= 1 && hole <= 18)
            strokes[size_t(current)][size_t(hole)] += 1;
        calls << QStringLiteral("stroke");
    }
    void takeCourse(const QDomDocument &course) override
    {
        expectPhase(1, "course");
        if (!CourseDocument::checkCourse(course))
            faults << QStringLiteral("a course without the course structure was taken");
        calls << QStringLiteral("course");
    }
    // Has no phase check; it only tells NoneSent apart from every other refusal.
    void courseRefused(CourseRefusal refusal, const QString &) override
    {
        calls << (refusal == CourseRefusal::NoneSent ? QStringLiteral("no course") : QStringLiteral("refused"));
    }
    void addressPose() override
    {
        expectRound("pose");
        calls << QStringLiteral("pose");
    }
    void showPlayerName(int k, const QString &name) override
    {
        expectPhase(1, "name");
        if (k < 1 || k > 4)
            faults << QStringLiteral("name for slot %1").arg(k);
        checkName(name);
        calls << QStringLiteral("name %1 %2").arg(k).arg(name);
    }
    void clientNextPlayer() override
    {
        expectRound("next");
        calls << QStringLiteral("next");
    }
    // Has no phase check. The logged text replaces U+00BB with '|', drops CRs and is cut to 40
    // characters so calls stay short.
    void writeSlot(int k, const QByteArray &bytes) override
    {
        if (k < 1 || k > 4)
            faults << QStringLiteral("write to slot %1").arg(k);
        if (!bytes.endsWith('\r'))
            faults << QStringLiteral("a written line without its CR");
        QString text = QString::fromUtf8(bytes);
        text.replace(QChar(187), u'|').remove(QChar(13));
        if (text.size() > 40)
            text = text.left(40);
        calls << QStringLiteral("write %1 %2").arg(k).arg(text);
    }

private:
    void expectPhase(int phase, const char *what)
    {
        if (dispatcher && dispatcher->gameState != phase)
            faults << QStringLiteral("%1 in state %2").arg(QLatin1String(what)).arg(dispatcher->gameState);
    }
    // Both faults can be recorded for a single call, once for a wrong phase and once for a round
    // that isn't open.
    void expectRound(const char *what)
    {
        expectPhase(2, what);
        if (roundState != Round::Open)
            faults << QStringLiteral("%1 without an open round").arg(QLatin1String(what));
    }
    void checkName(const QString &name)
    {
        if (name.size() > NetProtocol::MaxNameLength)
            faults << QStringLiteral("name too long");
        // Adds one fault per offending character, so a name with two control characters adds two
        // faults.
        for (const QChar c : name)
            if (c.category() == QChar::Other_Control || c == QChar(187))
                faults << QStringLiteral("name not cleaned");
    }
};
