// The party's widget-free rules: cleaning golfers' names and the network
// ports message.
#include "net/PartyRules.h"

#include <QtTest>

class tst_PartyRules : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the typed input, what cleanName keeps, and what roundName gives. Cleaning
    // drops control characters and U+00BB but keeps blanks; only the round name is trimmed.
    void names_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");  // stored and sent
        QTest::addColumn<QString>("round"); // the name the round uses

        QTest::newRow("plain") << "Ann" << "Ann" << "Ann";
        QTest::newRow("blanks kept, trimmed for the round") << "  Ann " << "  Ann " << "Ann";
        QTest::newRow("separator") << QStringLiteral("A\u00BBnn") << "Ann" << "Ann";
        QTest::newRow("line breaks and tab") << "A\rn\nn\t" << "Ann" << "Ann";
        QTest::newRow("DEL and C1 controls") << QStringLiteral("A\u007Fn\u0085n") << "Ann" << "Ann";
        // A name made only of control characters cleans down to empty for both uses.
        QTest::newRow("nothing but controls") << "\x01\x02" << "" << "";
        QTest::newRow("letters beyond ASCII stay") << QStringLiteral("Zoë ✓") << QStringLiteral("Zoë ✓")
                                                   << QStringLiteral("Zoë ✓");
    }

    void names()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, round);
        // Both calls take the raw typed text, so roundName is tested on its own and not as a trim
        // of the cleaned result.
        QCOMPARE(PartyRules::cleanName(typed), kept);
        QCOMPARE(PartyRules::roundName(typed), round);
    }

    void networkInfo()
    {
        const QString ports =
            QStringLiteral("Quillmere Rira-Vira uses ports 2001, 2002, 2003 and 2004 for network play.\r\r");
        // Without the host flag the addresses are ignored. With it, the heading always follows the
        // ports paragraph, even for an empty list, and each address ends in CR.
        QCOMPARE(PartyRules::networkInfoMessage(false, {"10.0.0.1"}), ports);
        QCOMPARE(PartyRules::networkInfoMessage(true, {}), ports + QStringLiteral("Possible Host IPs are:\r"));
        QCOMPARE(PartyRules::networkInfoMessage(true, {"192.168.0.4", "::1"}),
                 ports + QStringLiteral("Possible Host IPs are:\r192.168.0.4\r::1\r"));
    }
};

QTEST_MAIN(tst_PartyRules)
#include "tst_party_rules.moc"
