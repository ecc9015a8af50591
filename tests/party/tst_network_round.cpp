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
                m_pending.remove(0, at + 1);
            }
        });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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
    QString transcript() const { return lines.join(u'\n'); }

    QStringList lines;

private:
    QProcess m_process;
    QByteArray m_pending;
};

using Machines = std::vector<std::unique_ptr<Machine>>;

QStringList args(const QString &role, const QString &name, const QStringList &more = {})
{
    // Every machine of the test's rounds plays on the test's own ports.
    return QStringList {QStringLiteral("--machine"), role, QStringLiteral("--name"), name, QStringLiteral("--port-base"),
                        QString::number(PartyTestKit::testPortBase())}
        + more;
}

// Starts the host, waits until it listens, then each joining machine until it
// is connected.
bool startRound(Machines &machines, int players, const QStringList &names, const QList<QStringList> &extra)
{
    machines.push_back(std::make_unique<Machine>(
        args(QStringLiteral("host"), names.at(0), QStringList {QStringLiteral("--players"), QString::number(players)} + extra.value(0))));
    for (int k = 0; k < players; ++k) {
        Machine &last = *machines.back();
        QDeadlineTimer deadline(30000);
        while (!last.said(QStringLiteral("READY")) && !last.finished() && !deadline.hasExpired())
            QTest::qWait(20);
        if (!last.said(QStringLiteral("READY"))) {
            qWarning("machine %d did not get ready:\n%s", k + 1, qPrintable(last.transcript()));
            return false;
        }
        if (k + 1 < players)
            machines.push_back(std::make_unique<Machine>(args(QStringLiteral("join"), names.at(k + 1), extra.value(k + 1))));
    }
    return true;
}

bool waitForAll(const Machines &machines, int ms)
{
    QDeadlineTimer deadline(ms);
    const auto done = [&] {
        for (const auto &machine : machines)
            if (!machine->finished())
                return false;
        return true;
    };
    while (!done() && !deadline.hasExpired())
        QTest::qWait(50);
    return done();
}

QString transcripts(const Machines &machines)
{
    QString out;
    for (size_t i = 0; i < machines.size(); ++i)
        out += QStringLiteral("--- machine %1\n").arg(i + 1) + machines[i]->transcript() + u'\n';
    return out;
}

}

class tst_NetworkRound : public QObject
{
    Q_OBJECT

private slots:
    void twoMachinesPlayTwoHoles()
    {
        Machines machines;
        // The host's golfer leaves when his turn on hole 3 comes.
        QVERIFY(startRound(machines, 2, {"Ann", "Bo"}, {{"--leave-at-hole", "3"}}));
        QVERIFY2(waitForAll(machines, 150000), qPrintable(transcripts(machines)));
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
        Machines machines;
        QVERIFY(startRound(machines, 4, {"Ann", "Bo", "Cy", "Di"}, {}));
        QVERIFY2(waitForAll(machines, 150000), qPrintable(transcripts(machines)));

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
            QVERIFY2(machine->end() == QLatin1String("final"), qPrintable(transcripts(machines)));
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
        Machines machines;
        const QStringList water {QStringLiteral("--water")};
        QVERIFY(startRound(machines, 3, {"Ann", "Bo", "Cy"}, {water, water, water}));
        QVERIFY2(waitForAll(machines, 150000), qPrintable(transcripts(machines)));
        for (const auto &machine : machines)
            QVERIFY2(machine->end() == QLatin1String("final"), qPrintable(transcripts(machines)));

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
        Machines machines;
        // Golfer 2's machine vanishes once hole 2 has started there.
        QVERIFY(startRound(machines, 3, {"Ann", "Bo", "Cy"}, {{}, {"--quit-at-hole", "2"}}));
        QVERIFY2(waitForAll(machines, 150000), qPrintable(transcripts(machines)));
        QVERIFY(machines[1]->said(QStringLiteral("QUIT")));
        // The host reports the loss and ends its round, which ends the round
        // of the other joining machine too.
        for (const size_t i : {size_t(0), size_t(2)}) {
            QVERIFY2(machines[i]->end() == QLatin1String("final"), qPrintable(transcripts(machines)));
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
