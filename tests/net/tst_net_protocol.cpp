// The network lines without sockets: cutting lines from received bytes, the
// fields of a line, shot paths and courses as sent, and what the dispatcher
// does with honest and hostile lines in each phase and from each slot.
#include "party/NetModelMachine.h"

#include "course/CourseDocument.h"
#include "net/NetDispatcher.h"
#include "net/NetProtocol.h"

#include <QtTest>

namespace {

// Sep is the field separator as sent: one QChar above 127 turned into UTF-8, so it is two bytes on
// the wire (commandLinesGoOutAsUtf8 checks them), and any byte count of a line built with wire()
// counts two per separator.
const QByteArray Sep = QString(QChar(187)).toUtf8();

// A line written with '|' for the separator.
QByteArray wire(const QByteArray &readable)
{
    // The copy is edited, so the caller's text keeps its '|' characters.
    QByteArray out = readable;
    // replace swaps every '|', and each one grows the line by a byte: "NotYourTurn|" is 12 bytes
    // in and 13 out.
    out.replace('|', Sep);
    return out;
}

QByteArray courseLine(const QByteArray &documentText)
{
    // The course goes as Base64 between separators with a trailing one, and without a CR, the form
    // in which the dispatcher is handed a line.
    return wire("CourseData|" + documentText.toBase64() + "|");
}

// The text of a new, empty course is the honest payload, which the course rows of lines_data break
// in different ways.
QByteArray validCourse() { return CourseDocument::newCourseText().toUtf8(); }

// Builds `positions` pairs as "x,y," text, so the parse gives twice `positions` numbers; path(3)
// is "0,0,1,1,2,2,".
QByteArray path(int positions)
{
    QByteArray text;
    // The moduli keep each number at three digits or fewer, so the text grows roughly evenly with
    // the count.
    for (int i = 0; i < positions; ++i)
        text += QByteArray::number(i % 500) + ',' + QByteArray::number(i % 400) + ',';
    return text;
}

// One machine and its dispatcher, set up as the row's state names it.
struct Fixture
{
    // The machine is declared first, so it exists before the dispatcher below is built from it.
    NetModelMachine machine;
    NetDispatcher dispatcher {machine};

    // `state` is a comma list of flags applied in order; empty items are skipped and a flag not
    // listed here is ignored without a word.
    explicit Fixture(const QString &state)
    {
        // Links the machine back to this dispatcher, as the dispatcher's own set-up does not.
        machine.dispatcher = &dispatcher;
        for (const QString &flag : state.split(u',', Qt::SkipEmptyParts)) {
            // "setup" and "play" set the dispatcher's gameState to 1 and 2; when both are given,
            // the later one wins.
            if (flag == QLatin1String("setup"))
                dispatcher.gameState = 1;
            else if (flag == QLatin1String("play"))
                dispatcher.gameState = 2;
            else if (flag == QLatin1String("closed"))
                machine.roundState = NetMachine::Round::Closed;
            else if (flag == QLatin1String("settingup"))
                machine.roundState = NetMachine::Round::SettingUp;
            else if (flag == QLatin1String("field"))
                machine.field = true;
            else if (flag.startsWith(QLatin1String("cur=")))
                machine.current = flag.mid(4).toInt();
            else if (flag.startsWith(QLatin1String("count=")))
                machine.count = flag.mid(6).toInt();
            else if (flag == QLatin1String("course")) {
                // A course is only taken in set-up (the row "course while playing" is dropped), so
                // the phase is forced to 1 for this line and then put back.
                const int state = dispatcher.gameState;
                dispatcher.gameState = 1;
                dispatcher.client(courseLine(validCourse()));
                dispatcher.gameState = state;
                // The "course" call this line records is cleared, so a row's expected calls list
                // only what its own lines cause.
                machine.calls.clear();
            }
        }
    }

    // Feeds one line to the side `part` names and returns the outcome as the word the rows use.
    QString feed(const QString &part, const QByteArray &line)
    {
        NetDispatcher::Outcome outcome;
        // For "host:k", mid(5) skips the five characters "host:", so "host:2" goes to slot 2; text
        // that is not a number reads as slot 0.
        if (part == QLatin1String("client"))
            outcome = dispatcher.client(line);
        else
            outcome = dispatcher.host(part.mid(5).toInt(), line);
        switch (outcome) {
        case NetDispatcher::Outcome::Handled: return QStringLiteral("handled");
        case NetDispatcher::Outcome::Dropped: return QStringLiteral("dropped");
        case NetDispatcher::Outcome::Lost: return QStringLiteral("lost");
        }
        // Reached only for a value outside the three outcomes, and its empty string matches no
        // row.
        return {};
    }
};

}

// Each private slot is a test, and a slot named with _data fills the rows its partner runs once
// each.
class tst_NetProtocol : public QObject
{
    Q_OBJECT

private slots:
    // ---- Lines from bytes ----------------------------------------------------------------------

    void linesAreCutAtTheCarriageReturn()
    {
        // A line is complete once a CR arrives, however the bytes were split across appends.
        LineBuffer buffer;
        // A line in pieces is whole only once its CR is in.
        QVERIFY(buffer.append(wire("Player")));
        // With no CR yet, takeLine gives nothing and keeps the bytes it has for the next append.
        QVERIFY(!buffer.takeLine());
        QVERIFY(buffer.append(wire("Name|Ann|")));
        QVERIFY(!buffer.hasLine());
        // The rest of it, and two more lines, in one read.
        QVERIFY(buffer.append(wire("\rNotYourTurn|\rCurrentPlayer|2|\rIsYour")));
        // Lines come out without their CR and in the order they arrived.
        QCOMPARE(*buffer.takeLine(), wire("PlayerName|Ann|"));
        // peekLine shows the next line without taking it, so the takeLine after it returns the
        // same line.
        QCOMPARE(*buffer.peekLine(), wire("NotYourTurn|"));
        QCOMPARE(*buffer.takeLine(), wire("NotYourTurn|"));
        QCOMPARE(*buffer.takeLine(), wire("CurrentPlayer|2|"));
        QVERIFY(!buffer.takeLine());
        // Only the unfinished "IsYour", 6 bytes, is still held once the whole lines have been
        // taken.
        QCOMPARE(buffer.size(), qsizetype(6));
        // The buffer cuts at CR only and does not look for separators, so plain bytes work here
        // too.
        QVERIFY(buffer.append("Turn\r\r"));
        QCOMPARE(*buffer.takeLine(), QByteArray("IsYourTurn"));
        // Two CRs in a row give an empty line, not a skipped one.
        QCOMPARE(*buffer.takeLine(), QByteArray()); // an empty line is a line
        QCOMPARE(buffer.size(), qsizetype(0));
    }

    // What counts against the cap is what is held now: the 6 MiB line is taken out first, so the 8
    // MiB that follow start again from nothing.
    void aFloodingPeerPassesTheCap()
    {
        LineBuffer buffer;
        const QByteArray chunk(1024 * 1024, 'A');
        // An honest course line, near the largest there is, fits.
        for (int i = 0; i < 6; ++i)
            QVERIFY(buffer.append(chunk));
        QVERIFY(buffer.append("\r"));
        // The line comes out whole: 6 × 1048576 = 6291456 bytes.
        QCOMPARE(buffer.takeLine()->size(), 6 * chunk.size());
        for (int i = 0; i < 8; ++i)
            QVERIFY(buffer.append(chunk));
        // With 8 MiB held and no CR, even one more byte is refused.
        QVERIFY(!buffer.append("x"));
        QVERIFY(buffer.overflowed());
        // Once overflowed the buffer gives no line, and a CR does not end the overflow either;
        // only clear() does.
        QVERIFY(!buffer.takeLine());
        QVERIFY(!buffer.append("\r"));
        buffer.clear();
        QVERIFY(!buffer.overflowed());
    }

    void fieldsOfALine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("split");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("fields");

        // In the rows that split, the separator ends the command and each field.
        QTest::newRow("no fields") << wire("NotYourTurn|") << true << "NotYourTurn" << QStringList();
        QTest::newRow("one field") << wire("CurrentPlayer|3|") << true << "CurrentPlayer" << QStringList {"3"};
        QTest::newRow("pairs") << wire("SetNames|1|Ann|2|B\xc3\xb6|") << true << "SetNames"
                               << QStringList {"1", "Ann", "2", QStringLiteral("B\u00f6")};
        // A last field that has no separator after it still counts.
        QTest::newRow("last field without its separator")
            << wire("SetNames|1|Ann|2|Bo") << true << "SetNames" << QStringList {"1", "Ann", "2", "Bo"};
        // Two separators with nothing between them give one empty field.
        QTest::newRow("empty field") << wire("PlayData||") << true << "PlayData" << QStringList {""};
        QTest::newRow("no separator") << QByteArray("NotYourTurn") << false << "" << QStringList();
        // The second byte of the separator alone is not a separator, so the line does not split.
        QTest::newRow("the separator's second byte alone") << QByteArray("NotYourTurn\xbb") << false << ""
                                                            << QStringList();
        // A lone separator splits into an empty command with no fields.
        QTest::newRow("only a separator") << wire("|") << true << "" << QStringList();
    }

    void fieldsOfALine()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, split);
        const auto result = NetProtocol::splitLine(line);
        QCOMPARE(bool(result), split);
        // The command and fields columns are not read in rows that do not split.
        if (!split)
            return;
        QTEST(result->command, "command");
        QTEST(result->fields, "fields");
    }

    void commandLinesGoOutAsUtf8()
    {
        // commandBytes puts a separator after the command and after each field, then ends the line
        // with CR.
        QCOMPARE(NetProtocol::commandBytes(QStringLiteral("CurrentPlayer"), {QStringLiteral("3")}),
                 wire("CurrentPlayer|3|\r"));
        QCOMPARE(NetProtocol::commandBytes(QStringLiteral("NotYourTurn")), wire("NotYourTurn|\r"));
        // Pins the separator to its two UTF-8 bytes.
        QCOMPARE(Sep, QByteArray("\xc2\xbb"));
    }

    void joinPortsTurnRound()
    {
        int port = NetProtocol::FirstPort;
        QList<int> tried;
        for (int i = 0; i < 5; ++i)
            tried << (port = NetProtocol::nextJoinPort(port));
        // From FirstPort the joins go 2002, 2003 and 2004, then turn back to 2002.
        QCOMPARE(tried, (QList<int> {2002, 2003, 2004, 2002, 2003}));
        // A port of 0 starts the round at its first port, 2002.
        QCOMPARE(NetProtocol::nextJoinPort(0), 2002);
        // Four ports elsewhere turn the same way.
        QCOMPARE(NetProtocol::nextJoinPort(41000, 41000), 41001);
        // With base 41000, the last port 41003 and a port from the default range both lead to
        // 41001.
        QCOMPARE(NetProtocol::nextJoinPort(41003, 41000), 41001);
        QCOMPARE(NetProtocol::nextJoinPort(2003, 41000), 41001);
        // Slot 4 with base 41000 gives 41003, so slot k has port base + k − 1.
        QCOMPARE(NetProtocol::portOfSlot(4, 41000), 41003);
    }

    void shotPaths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("values");

        QTest::newRow("two positions") << "10,20,30,40," << QList<int> {10, 20, 30, 40};
        QTest::newRow("empty") << "" << QList<int> {};
        // An odd count is padded with a 0, so the values always come in x, y pairs.
        QTest::newRow("odd count") << "10,20,30," << QList<int> {10, 20, 30, 0};
        QTest::newRow("negative") << "-5,7," << QList<int> {-5, 7};
        QTest::newRow("no last comma") << "1,2,3" << QList<int> {1, 2, 3, 0};
        // A lone number is one half-pair and gets a 0 after it.
        QTest::newRow("no comma at all") << "12" << QList<int> {12, 0};
        // Text that is not a number reads as 0 but still takes its place.
        QTest::newRow("not numbers") << "a,b," << QList<int> {0, 0};
        // Numbers out of int range are clamped to INT_MAX and INT_MIN instead of wrapping.
        QTest::newRow("saturated") << "99999999999,-99999999999," << QList<int> {2147483647, -2147483647 - 1};
    }

    void shotPaths()
    {
        QFETCH(QString, text);
        const std::vector<int> values = NetProtocol::shotPositions(text);
        QTEST(QList<int>(values.begin(), values.end()), "values");
        // Every row is well under the cap, so none counts as too long.
        QVERIFY(!NetProtocol::shotTooLong(text));
    }

    void shotCap()
    {
        // The honest path has exactly MaxShotPositions pairs, the most that is allowed.
        const QString honest = QString::fromLatin1(path(NetProtocol::MaxShotPositions));
        QVERIFY(!NetProtocol::shotTooLong(honest));
        QCOMPARE(NetProtocol::shotPositions(honest).size(), size_t(NetProtocol::MaxShotPositions) * 2);
        // One number more makes it too long, whether or not a comma follows.
        QVERIFY(NetProtocol::shotTooLong(honest + QStringLiteral("1,")));
        QVERIFY(NetProtocol::shotTooLong(honest + QStringLiteral("1")));
        // The parse never reads past the cap either.
        QCOMPARE(NetProtocol::shotPositions(honest + QStringLiteral("1,2,")).size(),
                 size_t(NetProtocol::MaxShotPositions) * 2);
    }

    // The name has non-ASCII letters and a character equal to Sep (187 is 0xbb), so the encoding
    // must carry it without the receiver cutting the line there.
    void courseTravelsWhole()
    {
        QDomDocument course;
        QVERIFY(CourseDocument::parse(CourseDocument::newCourseText(), course));
        CourseDocument::putValue(CourseDocument::courseNameElement(course), QStringLiteral("Fj\u00e4ll \u00bb Gr\u00fcn"));
        const QByteArray encoded = NetProtocol::encodeCourse(course);
        // No newline may appear in the encoded course, so it travels as a single line.
        QVERIFY(!encoded.contains('\n'));
        QDomDocument received;
        // fromLatin1 maps bytes one to one, the way the encoded text arrives in a received field.
        QVERIFY(NetProtocol::decodeCourse(QString::fromLatin1(encoded), received));
        // Comparing the serialized documents checks the whole course, not just the name.
        QCOMPARE(CourseDocument::serialize(received), CourseDocument::serialize(course));
        QCOMPARE(CourseDocument::courseName(received), QStringLiteral("Fj\u00e4ll \u00bb Gr\u00fcn"));
    }

    // ---- The dispatcher: honest and hostile lines ---------------------------------------------

    void lines_data()
    {
        // "host:k" feeds the line as if it came from slot k; see Fixture::feed.
        QTest::addColumn<QString>("part");   // "client" or "host:k"
        QTest::addColumn<QString>("state");  // see Fixture
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QStringList>("outcomes");
        QTest::addColumn<QStringList>("calls");
        using L = QList<QByteArray>;
        using S = QStringList;
        // The common playing state: golfer 1 on turn, of a count of 2.
        const QString play = QStringLiteral("play,cur=1,count=2");
        // 40 letters, longer than MaxNameLength, so the name rows show the cut.
        const QByteArray longName(40, 'N');

        // Lines no reader takes.
        QTest::newRow("no separator") << "client" << play << L {"NotYourTurn"} << S {"dropped"} << S {};
        QTest::newRow("unknown command") << "client" << play << L {wire("Hello|1|")} << S {"dropped"} << S {};
        // Command names must match exactly, letter case included.
        QTest::newRow("command in other letters") << "client" << play << L {wire("notyourturn|")} << S {"dropped"} << S {};
        // Each side reads only the other side's commands and drops its own.
        QTest::newRow("a host command on the client") << "client" << "setup" << L {wire("PlayerName|Ann|")}
                                                      << S {"dropped"} << S {};
        QTest::newRow("a client command on a slot") << "host:2" << "play,cur=2" << L {wire("IsYourTurn|")}
                                                    << S {"dropped"} << S {};

        // The course: strict Base64 of a whole course, in set-up only.
        QTest::newRow("course") << "client" << "setup" << L {courseLine(validCourse())} << S {"handled"} << S {"course"};
        QTest::newRow("course while playing") << "client" << play << L {courseLine(validCourse())} << S {"dropped"} << S {};
        // A broken course is not simply dropped: the outcome is "lost", and the machine records
        // "refused".
        QTest::newRow("course not Base64") << "client" << "setup" << L {wire("CourseData|@@@@|")} << S {"lost"}
                                           << S {"refused"};
        QByteArray broken = validCourse().toBase64();
        // A blank inside the Base64 is enough to refuse the course.
        broken.insert(8, ' ');
        QTest::newRow("course with a blank in its Base64") << "client" << "setup" << L {wire("CourseData|" + broken + "|")}
                                                           << S {"lost"} << S {"refused"};
        QTest::newRow("course not XML") << "client" << "setup" << L {courseLine("just text")} << S {"lost"} << S {"refused"};
        QTest::newRow("course without holes") << "client" << "setup"
                                              << L {courseLine("<VMKDeze><CourseName>x</CourseName></VMKDeze>")}
                                              << S {"lost"} << S {"refused"};
        // A document type before a valid course is refused even though the course itself is whole.
        QTest::newRow("course with a document type")
            << "client" << "setup" << L {courseLine("<!DOCTYPE VMKDeze [<!ENTITY a 'b'>]>" + validCourse())}
            << S {"lost"} << S {"refused"};
        QTest::newRow("course empty") << "client" << "setup" << L {wire("CourseData||")} << S {"lost"} << S {"refused"};

        // The start: once, in set-up, after a course.
        QTest::newRow("start after the course") << "client" << "setup,course" << L {wire("StartTheGame|")}
                                                << S {"handled"} << S {"start"};
        // A start with no course received is "lost", with "no course" recorded, not dropped.
        QTest::newRow("start without a course") << "client" << "setup" << L {wire("StartTheGame|")} << S {"lost"}
                                                << S {"no course"};
        // The second start is dropped, so only one "start" call is recorded.
        QTest::newRow("start twice") << "client" << "setup,course" << L {wire("StartTheGame|"), wire("StartTheGame|")}
                                     << S {"handled", "dropped"} << S {"start"};

        // Names: numbers 1 to 4 in pairs, names cleaned and cut.
        QTest::newRow("names") << "client" << play << L {wire("SetNames|1|Ann|2|Bo|")} << S {"handled"}
                               << S {"names 1=Ann 2=Bo"};
        // The tab and control bytes are removed, leaving "Ann", and the 40-letter name is cut to
        // MaxNameLength.
        QTest::newRow("names cleaned and cut")
            << "client" << play << L {wire("SetNames|1|\tA\x01nn\x1b|4|" + longName + "|")} << S {"handled"}
            << S {"names 1=Ann 4=" + QString(NetProtocol::MaxNameLength, u'N')};
        QTest::newRow("names in set-up") << "client" << "setup" << L {wire("SetNames|1|Ann|")} << S {"dropped"} << S {};
        // One bad pair drops the whole line: the valid 1=Ann is not applied either, so no call is
        // recorded.
        QTest::newRow("name number 0") << "client" << play << L {wire("SetNames|1|Ann|0|Bo|")} << S {"dropped"} << S {};
        QTest::newRow("name number 5") << "client" << play << L {wire("SetNames|5|Ann|")} << S {"dropped"} << S {};
        QTest::newRow("name number not a number") << "client" << play << L {wire("SetNames|x|Ann|")} << S {"dropped"}
                                                  << S {};
        // A trailing number without its name also drops the whole line.
        QTest::newRow("name without its number") << "client" << play << L {wire("SetNames|1|Ann|2|")} << S {"dropped"}
                                                 << S {};
        QTest::newRow("no names") << "client" << play << L {wire("SetNames|")} << S {"dropped"} << S {};

        // Counts and the golfer on turn.
        QTest::newRow("player count") << "client" << play << L {wire("PlayerCount|3|")} << S {"handled"} << S {"count 3"};
        // Only counts from 1 to 4 are taken.
        QTest::newRow("player count 0") << "client" << play << L {wire("PlayerCount|0|")} << S {"dropped"} << S {};
        QTest::newRow("player count 5") << "client" << play << L {wire("PlayerCount|5|")} << S {"dropped"} << S {};
        QTest::newRow("player count negative") << "client" << play << L {wire("PlayerCount|-2|")} << S {"dropped"} << S {};
        // 4294967298 is 2^32 + 2, so this row shows the count is not taken modulo 32 bits as 2.
        QTest::newRow("player count huge") << "client" << play << L {wire("PlayerCount|4294967298|")} << S {"dropped"}
                                           << S {};
        // A count below the golfer on turn (3 of 3 becoming 2) is dropped.
        QTest::newRow("player count below the golfer on turn")
            << "client" << "play,cur=3,count=3" << L {wire("PlayerCount|2|")} << S {"dropped"} << S {};
        QTest::newRow("current player") << "client" << play << L {wire("CurrentPlayer|2|")} << S {"handled"}
                                        << S {"current 2"};
        QTest::newRow("current player 0") << "client" << play << L {wire("CurrentPlayer|0|")} << S {"dropped"} << S {};
        // The golfer on turn must be within the count: 3 is dropped when the count is 2.
        QTest::newRow("current player beyond the count") << "client" << play << L {wire("CurrentPlayer|3|")}
                                                         << S {"dropped"} << S {};
        QTest::newRow("current player without a field") << "client" << play << L {wire("CurrentPlayer|")}
                                                        << S {"dropped"} << S {};

        // Turns and strokes only while a round is open on this machine.
        QTest::newRow("turn") << "client" << play << L {wire("IsYourTurn|"), wire("NotYourTurn|")}
                              << S {"handled", "handled"} << S {"isYourTurn", "notYourTurn"};
        // The "closed" round state drops turn lines during play; with no round-state flag they are
        // handled, as in the "turn" row.
        QTest::newRow("turn with no round open") << "client" << "play,closed" << L {wire("IsYourTurn|"), wire("NotYourTurn|")}
                                                 << S {"dropped", "dropped"} << S {};
        QTest::newRow("turn in set-up") << "client" << "setup" << L {wire("IsYourTurn|"), wire("CurrentPlayer|1|")}
                                        << S {"dropped", "dropped"} << S {};
        QTest::newRow("stroke") << "client" << play << L {wire("UpdateStrokes|")} << S {"handled"} << S {"stroke"};
        // Strokes follow the same round rule as turns.
        QTest::newRow("stroke with no round open (past hole 18)")
            << "client" << "play,closed" << L {wire("UpdateStrokes|")} << S {"dropped"} << S {};
        QTest::newRow("stroke in set-up") << "client" << "setup" << L {wire("UpdateStrokes|")} << S {"dropped"} << S {};

        // Shots and poses.
        QTest::newRow("shot on a watcher") << "client" << play << L {wire("PlayData|10,20,30,40,|")} << S {"handled"}
                                           << S {"shot 2"};
        // On a watcher, four numbers replay as two positions ("shot 2"); with "field" set the line
        // is handled but nothing is recorded.
        QTest::newRow("shot echoed to the shooter") << "client" << play + ",field" << L {wire("PlayData|10,20,|")}
                                                    << S {"handled"} << S {};
        // A shot past the cap is "lost", not dropped, with no call.
        QTest::newRow("shot past the cap") << "client" << play << L {wire("PlayData|" + path(NetProtocol::MaxShotPositions + 1) + "|")}
                                           << S {"lost"} << S {};
        QTest::newRow("pose on a watcher") << "client" << play << L {wire("AniGolfer|")} << S {"handled"} << S {"pose"};
        // Poses follow the same rule as shots: recorded on a watcher, ignored when "field" is set.
        QTest::newRow("pose echoed to the shooter") << "client" << play + ",field" << L {wire("AniGolfer|")}
                                                    << S {"handled"} << S {};

        // The host part: names once per slot in set-up.
        QTest::newRow("player name") << "host:2" << "setup" << L {wire("PlayerName|Ann|")} << S {"handled"}
                                     << S {"name 2 Ann"};
        // Each slot names itself once; a later name from the same slot is dropped and the first
        // one stays.
        QTest::newRow("player name twice") << "host:2" << "setup" << L {wire("PlayerName|Ann|"), wire("PlayerName|Eve|")}
                                           << S {"handled", "dropped"} << S {"name 2 Ann"};
        // The 0x7f and 0x02 bytes are removed and the letters are cut to MaxNameLength.
        QTest::newRow("player name cleaned and cut") << "host:3" << "setup" << L {wire("PlayerName|\x7f" + longName + "\x02|")}
                                                     << S {"handled"} << S {"name 3 " + QString(NetProtocol::MaxNameLength, u'N')};
        // A missing field is taken as an empty name, not dropped.
        QTest::newRow("player name without a field") << "host:2" << "setup" << L {wire("PlayerName|")} << S {"handled"}
                                                     << S {"name 2 "};
        QTest::newRow("player name while playing") << "host:2" << "play,cur=2" << L {wire("PlayerName|Ann|")}
                                                   << S {"dropped"} << S {};
        QTest::newRow("slot 0") << "host:0" << "setup" << L {wire("PlayerName|Ann|")} << S {"dropped"} << S {};
        // Only slots 1 to 4 are read; slots 0 and 5 are dropped.
        QTest::newRow("slot 5") << "host:5" << "setup" << L {wire("PlayerName|Ann|")} << S {"dropped"} << S {};

        // Turn lines only from the slot of the golfer on turn.
        QTest::newRow("stroke relayed") << "host:2" << "play,cur=2,count=2" << L {wire("UpdateStrokes|")} << S {"handled"}
                                        << S {"write 1 UpdateStrokes|", "write 3 UpdateStrokes|", "write 4 UpdateStrokes|"};
        // Stroke, turn, shot and pose lines are taken only from the slot whose golfer is on turn.
        QTest::newRow("stroke from a slot not on turn") << "host:3" << "play,cur=2,count=3" << L {wire("UpdateStrokes|")}
                                                        << S {"dropped"} << S {};
        QTest::newRow("turn change") << "host:2" << "play,cur=2" << L {wire("ClientNextPlayer|")} << S {"handled"}
                                     << S {"next"};
        // The host's own slot not on turn is dropped too, "field" or not.
        QTest::newRow("turn change from a slot not on turn") << "host:1" << "play,cur=2,field"
                                                             << L {wire("ClientNextPlayer|")} << S {"dropped"} << S {};
        QTest::newRow("turn change in set-up") << "host:2" << "setup,cur=2" << L {wire("ClientNextPlayer|")}
                                               << S {"dropped"} << S {};
        // A turn change needs both the play phase and an open round.
        QTest::newRow("turn change with no round open") << "host:2" << "play,cur=2,closed" << L {wire("ClientNextPlayer|")}
                                                        << S {"dropped"} << S {};
        // The shot from slot 2 is replayed here and written only to slot 3 of a count of 3, not
        // back to the slot that sent it.
        QTest::newRow("shot replayed and relayed") << "host:2" << "play,cur=2,count=3" << L {wire("PlayData|1,2,3,4,|")}
                                                   << S {"handled"}
                                                   << S {"shot 2", "write 3 PlayData|1,2,3,4,|"};
        // The host's own shot, with "field" set, is not replayed and goes out to slot 2 only.
        QTest::newRow("host's own shot relayed") << "host:1" << "play,cur=1,count=2,field" << L {wire("PlayData|1,2,|")}
                                                 << S {"handled"} << S {"write 2 PlayData|1,2,|"};
        QTest::newRow("shot from a slot not on turn") << "host:3" << "play,cur=2,count=3" << L {wire("PlayData|1,2,|")}
                                                      << S {"dropped"} << S {};
        // The cap is checked before the slot's relay, so nothing is written.
        QTest::newRow("shot past the cap from the slot on turn")
            << "host:2" << "play,cur=2" << L {wire("PlayData|" + path(NetProtocol::MaxShotPositions + 1) + "|")}
            << S {"lost"} << S {};
        // The pose from slot 3 is recorded and written to slots 2 and 4, not to 1 or back to 3.
        QTest::newRow("pose relayed") << "host:3" << "play,cur=3,count=4" << L {wire("AniGolfer|")} << S {"handled"}
                                      << S {"pose", "write 2 AniGolfer|", "write 4 AniGolfer|"};
        QTest::newRow("pose from a slot not on turn") << "host:4" << "play,cur=3,count=4" << L {wire("AniGolfer|")}
                                                      << S {"dropped"} << S {};
    }

    void lines()
    {
        QFETCH(QString, part);
        QFETCH(QString, state);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QStringList, outcomes);
        // One fixture takes all of a row's lines in order, so earlier lines can change what later
        // ones get, as in the "twice" rows.
        Fixture fixture(state);
        QStringList got;
        for (const QByteArray &line : lines)
            got << fixture.feed(part, line);
        QCOMPARE(got, outcomes);
        QTEST(fixture.machine.calls, "calls");
        // No row, however hostile, may record a fault on the machine.
        QCOMPARE(fixture.machine.faults, QStringList());
    }

    // ---- The host's start and the slots at set-up -------------------------------------------

    void startGoesOutOnceWhenEveryGolferIsNamed()
    {
        Fixture fixture(QStringLiteral("setup"));
        NetDispatcher &d = fixture.dispatcher;
        QCOMPARE(fixture.feed(QStringLiteral("host:1"), wire("PlayerName|Host|")), QStringLiteral("handled"));
        // With only the host named, the start for 2 golfers is not sent yet.
        QVERIFY(!d.startCheck(2));
        // Golfer 2 connects, goes and comes back: counted once.
        QCOMPARE(fixture.feed(QStringLiteral("host:2"), wire("PlayerName|Ann|")), QStringLiteral("handled"));
        // Freeing a slot that was named is reported once; freeing it again reports nothing.
        QVERIFY(d.slotFreed(2));
        QVERIFY(!d.slotFreed(2));
        // A slot that never named itself does not change the count when freed.
        QVERIFY(!d.slotFreed(3)); // connected, never named: the count stays
        QCOMPARE(d.connectionCount, 1);
        QVERIFY(!d.startCheck(2));
        QCOMPARE(fixture.feed(QStringLiteral("host:2"), wire("PlayerName|Bea|")), QStringLiteral("handled"));
        fixture.machine.calls.clear();
        // Once 2 golfers are named, StartTheGame is written to slots 1 and 2.
        QVERIFY(d.startCheck(2));
        QCOMPARE(fixture.machine.calls, (QStringList {"write 1 StartTheGame|", "write 2 StartTheGame|"}));
        // After the start the count reads 100, and later checks send nothing: not for 2, for a
        // late name, or for 101.
        QCOMPARE(d.connectionCount, 100);
        QVERIFY(!d.startCheck(2));
        QCOMPARE(fixture.feed(QStringLiteral("host:3"), wire("PlayerName|Cy|")), QStringLiteral("handled"));
        QVERIFY(!d.startCheck(2));
        QVERIFY(!d.startCheck(101));
        QCOMPARE(fixture.machine.faults, QStringList());
    }

    void roundLinesWaitForTheGameWindow()
    {
        Fixture fixture(QStringLiteral("play,settingup"));
        // While the round is being set up, round lines such as names and strokes are held until
        // the round opens.
        QVERIFY(fixture.dispatcher.mustWait(wire("SetNames|1|Ann|")));
        QVERIFY(fixture.dispatcher.mustWait(wire("UpdateStrokes|")));
        // Start and player-name lines are never held.
        QVERIFY(!fixture.dispatcher.mustWait(wire("StartTheGame|")));
        QVERIFY(!fixture.dispatcher.mustWait(wire("PlayerName|Ann|")));
        // A line without a separator is not held, since it cannot be split.
        QVERIFY(!fixture.dispatcher.mustWait("UpdateStrokes")); // no separator: dropped at once
        fixture.machine.roundState = NetMachine::Round::Open;
        // Once the round is open or closed, nothing is held.
        QVERIFY(!fixture.dispatcher.mustWait(wire("SetNames|1|Ann|")));
        fixture.machine.roundState = NetMachine::Round::Closed;
        QVERIFY(!fixture.dispatcher.mustWait(wire("SetNames|1|Ann|")));
    }
};

// Runs the test class in a main without a GUI; the moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_NetProtocol)
#include "tst_net_protocol.moc"
