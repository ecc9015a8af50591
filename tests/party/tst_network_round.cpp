// Whole network rounds on this machine's loopback: each machine is a copy of
// this program started as a child process (see NetworkMachine.h), with its
// own home, party window, network window and game window, and a robot that
// plays its golfer. The test starts the host, then the joining machines one
// after another, and reads what each one prints when its round ends.
#include "NetworkMachine.h"

#include <QProcess>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

// A round on a busy machine may take many times as long as on an idle one,
// but it moves: a machine says a new line whenever the round it shows
// changes. The test gives up only when no machine has said anything new for
// this long, never after a total.
constexpr int SilenceMs = 60000;
// How many of each machine's last lines a failure shows: the last one in
// the failure's message (which has room for little), these after it.
constexpr int TailLines = 12;

class Machine
{
public:
    explicit Machine(const QStringList &arguments)
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            m_pending += m_process.readAllStandardOutput();
            qsizetype at;
            while ((at = m_pending.indexOf('\n')) >= 0) {
                lines << QString::fromUtf8(m_pending.left(at));
                m_distinct.insert(lines.back());
                m_pending.remove(0, at + 1);
            }
        });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Its standard input stays open: the machine ends by itself once it
        // closes, that is once this test has gone.
        m_process.start(QCoreApplication::applicationFilePath(), arguments);
    }
    ~Machine()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    bool said(const QString &prefix) const
    {
        for (const QString &line : lines)
            if (line.startsWith(prefix))
                return true;
        return false;
    }
    bool finished() const { return m_process.state() == QProcess::NotRunning; }
    // How it ended, once finished: empty when it ended by itself, well.
    QString fault() const
    {
        if (m_process.exitStatus() == QProcess::CrashExit)
            return QStringLiteral("crashed");
        if (m_process.exitCode() != 0)
            return QStringLiteral("exited with code %1").arg(m_process.exitCode());
        return {};
    }
    // Lines it said, each counted once: a machine that says the same thing
    // over and over is not moving on.
    qsizetype news() const { return m_distinct.size(); }
    QString end() const
    {
        for (const QString &line : lines)
            if (line.startsWith(QLatin1String("END ")))
                return line.mid(4);
        return {};
    }
    QStringList starting(const QString &prefix) const
    {
        QStringList out;
        for (const QString &line : lines)
            if (line.startsWith(prefix))
                out << line;
        return out;
    }
    QString tail(qsizetype count) const { return lines.mid(std::max<qsizetype>(0, lines.size() - count)).join(u'\n'); }

    QStringList lines;

private:
    QProcess m_process;
    QByteArray m_pending;
    QSet<QString> m_distinct;
};

using Machines = std::vector<std::unique_ptr<Machine>>;

QStringList args(const QString &role, const QString &name, const QStringList &more = {})
{
    // Every machine of the test's rounds plays on the test's own ports.
    return QStringList {QStringLiteral("--machine"), role, QStringLiteral("--name"), name, QStringLiteral("--port-base"),
                        QString::number(PartyTestKit::testPortBase())}
        + more;
}

// Each machine's last lines.
QString tails(const Machines &machines, qsizetype count)
{
    QString out;
    for (size_t i = 0; i < machines.size(); ++i) {
        const Machine &machine = *machines[i];
        out += QStringLiteral("\n--- machine %1%2:%3")
                   .arg(i + 1)
                   .arg(machine.finished() ? QStringLiteral(" (ended)") : QString(), count > 1 ? QStringLiteral("\n") : QStringLiteral(" "))
            + machine.tail(count);
    }
    return out;
}

// Waits until done() holds. Returns why it stopped waiting otherwise: no
// machine said anything new (nor ended) for SilenceMs.
template <typename Done>
QString waitFor(const Machines &machines, Done done, const QString &what)
{
    const auto heard = [&] {
        qsizetype count = 0;
        for (const auto &machine : machines)
            count += machine->news() + (machine->finished() ? 1 : 0);
        return count;
    };
    qsizetype last = heard();
    QElapsedTimer quiet;
    quiet.start();
    while (!done()) {
        QTest::qWait(50);
        if (const qsizetype now = heard(); now != last) {
            last = now;
            quiet.restart();
        } else if (quiet.hasExpired(SilenceMs)) {
            return QStringLiteral("%1: no machine said anything new for %2 s").arg(what).arg(SilenceMs / 1000);
        }
    }
    return {};
}

// Starts the host, waits until it listens, then each joining machine until it
// is connected. Returns what went wrong, or nothing.
QString startRound(Machines &machines, int players, const QStringList &names, const QList<QStringList> &extra)
{
    machines.push_back(std::make_unique<Machine>(
        args(QStringLiteral("host"), names.at(0), QStringList {QStringLiteral("--players"), QString::number(players)} + extra.value(0))));
    for (int k = 0; k < players; ++k) {
        const Machine &last = *machines.back();
        const QString what = QStringLiteral("machine %1 did not get ready").arg(k + 1);
        if (QString why = waitFor(machines, [&] { return last.said(QStringLiteral("READY")) || last.finished(); }, what);
            !why.isEmpty())
            return why;
        if (!last.said(QStringLiteral("READY")))
            return what + QStringLiteral(": it ended");
        if (k + 1 < players)
            machines.push_back(std::make_unique<Machine>(args(QStringLiteral("join"), names.at(k + 1), extra.value(k + 1))));
    }
    return {};
}

// Waits until every machine has ended, each by itself and well. Returns what
// went wrong, or nothing.
QString waitForAll(const Machines &machines)
{
    const QString why = waitFor(
        machines,
        [&] {
            for (const auto &machine : machines)
                if (!machine->finished())
                    return false;
            return true;
        },
        QStringLiteral("the round did not end"));
    if (!why.isEmpty())
        return why;
    for (size_t i = 0; i < machines.size(); ++i)
        if (const QString fault = machines[i]->fault(); !fault.isEmpty())
            return QStringLiteral("machine %1 %2").arg(i + 1).arg(fault);
    return {};
}

}

class tst_NetworkRound : public QObject
{
    Q_OBJECT

    // The machines of the running test; a failure shows their last lines.
    Machines machines;

    // Sets the round up and waits until every machine has played it to its
    // end. Returns what went wrong and what each machine said last, or
    // nothing.
    QString playRound(int players, const QStringList &names, const QList<QStringList> &extra)
    {
        QString why = startRound(machines, players, names, extra);
        if (why.isEmpty())
            why = waitForAll(machines);
        return why.isEmpty() ? why : why + tails(machines, 1);
    }

private slots:
    void cleanup()
    {
        if (QTest::currentTestFailed())
            qWarning("%s", qPrintable(QStringLiteral("the machines' last lines:") + tails(machines, TailLines)));
        machines.clear();
    }

    void twoMachinesPlayTwoHoles()
    {
        // The host's golfer leaves when his turn on hole 3 comes.
        const QString played = playRound(2, {"Ann", "Bo"}, {{"--leave-at-hole", "3"}});
        QVERIFY2(played.isEmpty(), qPrintable(played));
        const Machine &host = *machines[0];
        const Machine &joiner = *machines[1];
        QCOMPARE(host.end(), QStringLiteral("left"));
        QCOMPARE(joiner.end(), QStringLiteral("final"));

        // Both played holes 1 and 2, and both cards agree stroke for stroke.
        const QStringList card = host.starting(QStringLiteral("CARD"));
        QCOMPARE(card.size(), 2);
        QVERIFY2(card[0].startsWith(QLatin1String("CARD 1 Ann|")), qPrintable(card[0]));
        QVERIFY2(card[1].startsWith(QLatin1String("CARD 2 Bo|")), qPrintable(card[1]));
        for (const QString &line : card) {
            const QStringList scores = line.section(u'|', 1).split(u' ');
            QVERIFY2(scores[0].toInt() >= 1 && scores[1].toInt() >= 1, qPrintable(line));
            QVERIFY2(scores.mid(2).join(u' ') == QStringList(16, QStringLiteral("0")).join(u' '), qPrintable(line));
        }
        QCOMPARE(joiner.starting(QStringLiteral("CARD")), card);

        // The host asked before leaving; the joiner was told the connection dropped.
        QCOMPARE(host.starting(QStringLiteral("MSG")),
                 QStringList {QStringLiteral("MSG 3 Quit playing and return to the Quillmere?")});
        QCOMPARE(joiner.starting(QStringLiteral("MSG")), QStringList {QStringLiteral("MSG 2 Dropped network connection.")});
    }

    void fourMachinesPlayAWholeRound()
    {
        const QString played = playRound(4, {"Ann", "Bo", "Cy", "Di"}, {});
        QVERIFY2(played.isEmpty(), qPrintable(played));

        const QStringList card = machines[0]->starting(QStringLiteral("CARD"));
        QCOMPARE(card.size(), 4);
        const QStringList names {"Ann", "Bo", "Cy", "Di"};
        for (int n = 0; n < 4; ++n) {
            QVERIFY2(card[n].startsWith(QStringLiteral("CARD %1 %2|").arg(n + 1).arg(names[n])), qPrintable(card[n]));
            const QStringList scores = card[n].section(u'|', 1).split(u' ');
            QCOMPARE(scores.size(), 18);
            for (const QString &score : scores)
                QVERIFY2(score.toInt() >= 1, qPrintable(card[n]));
        }
        for (const auto &machine : machines) {
            QCOMPARE(machine->end(), QStringLiteral("final"));
            QCOMPARE(machine->starting(QStringLiteral("CARD")), card);
            // The round ended for everyone at hole 19: no connection was
            // reported as dropped.
            QCOMPARE(machine->starting(QStringLiteral("MSG")), QStringList());
        }
    }

    // Three machines play a round in which each golfer's first putt of every
    // hole goes into a pond: wherever a shot came to rest, on the machine
    // that played it, the other two show the ball at the very same place.
    void aShotIntoWaterRestsAlikeEverywhere()
    {
        const QStringList water {QStringLiteral("--water")};
        const QString played = playRound(3, {"Ann", "Bo", "Cy"}, {water, water, water});
        QVERIFY2(played.isEmpty(), qPrintable(played));
        for (const auto &machine : machines)
            QCOMPARE(machine->end(), QStringLiteral("final"));

        const auto places = [](const QStringList &lines) {
            QStringList out;
            for (const QString &line : lines)
                out << line.section(u' ', 2, 2);
            return out;
        };
        for (int golfer = 1; golfer <= 3; ++golfer) {
            const QString shot = QStringLiteral("SHOT %1 ").arg(golfer);
            const QStringList shots = machines[size_t(golfer - 1)]->starting(shot);
            // One putt of every hole went into the water: two strokes.
            QCOMPARE(shots.filter(QStringLiteral(" +2")).size(), 18);
            for (size_t other = 0; other < machines.size(); ++other) {
                if (other == size_t(golfer - 1))
                    continue;
                const QStringList seen = machines[other]->starting(QStringLiteral("SEEN %1 ").arg(golfer));
                QCOMPARE(places(seen), places(shots));
            }
        }
    }

    void aJoinerVanishesMidRound()
    {
        // Golfer 2's machine vanishes once hole 2 has started there.
        const QString played = playRound(3, {"Ann", "Bo", "Cy"}, {{}, {"--quit-at-hole", "2"}});
        QVERIFY2(played.isEmpty(), qPrintable(played));
        QVERIFY(machines[1]->said(QStringLiteral("QUIT")));
        // The host reports the loss and ends its round, which ends the round
        // of the other joining machine too.
        for (const size_t i : {size_t(0), size_t(2)}) {
            QCOMPARE(machines[i]->end(), QStringLiteral("final"));
            QCOMPARE(machines[i]->starting(QStringLiteral("MSG")),
                     QStringList {QStringLiteral("MSG 2 Dropped network connection.")});
        }
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--machine") == 0)
        return NetworkMachine::run(argc, argv);
    QApplication app(argc, argv);
    tst_NetworkRound test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_network_round.moc"
