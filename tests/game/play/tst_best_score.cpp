// Best scores: the choice of a new best, where each course keeps it, the
// final-score window that shows and stores it, and the "View Best Score" text.
#include "game/play/BestScore.h"
#include "game/play/frmFinalScore.h"

#include "app/Module1.h"
#include "app/iniClass.h"
#include "course/CourseDocument.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/Services.h"
#include "support/RunState.h"
#include "support/SecondCopy.h"
#include "support/TestSupport.h"

#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <cstdio>

using namespace std::chrono_literals;

namespace {

// The golfers of a round, 1 to totals.size(), "Golfer 1" and so on (or all
// called `name`), each with strokes that add up to their total.
void setTotals(const QList<int> &totals, const QString &name = QString())
{
    Module1::PlayerCount = int(totals.size());
    for (int i = 1; i <= totals.size(); ++i) {
        auto player = std::make_shared<cPlayer>();
        player->Name = name.isEmpty() ? QStringLiteral("Golfer %1").arg(i) : name;
        for (int s = 0; s < totals[i - 1]; ++s)
            player->AddStroke(1 + s % 18);
        Module1::gPlayers[size_t(i)] = player;
    }
}

const QString TheirDate = QStringLiteral("1/2/2026");

// Another copy of the game stores the best of its round, one golfer "Other
// Copy" with the given total, and stalls just before its file is replaced.
// Arguments: the preferences file, the course file, "built-in" or "course
// file" (which keeps the record), the total.
int otherCopysBestRole(const QStringList &args)
{
    RunState::reset();
    Module1::myINI = std::make_shared<iniClass>(args[0]);
    Module1::PlayingBuiltIn = args[2] == QLatin1String("built-in");
    Module1::BuiltInCourseNumber = Module1::PlayingBuiltIn ? 1 : 0;
    if (!Module1::PlayingBuiltIn) {
        if (!CourseDocument::parseFile(args[1], Module1::xmlCourse))
            return 2;
        Module1::fGameCourse = args[1];
    }
    setTotals({args[3].toInt()}, QStringLiteral("Other Copy"));
    SecondCopy::stallBeforeReplacing();
    try {
        BestScore::store(BestScore::roundBest(TheirDate));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "other copy: %s\n", error.what());
        return 1;
    }
    return 0;
}

}

class tst_BestScore : public QObject
{
    Q_OBJECT

public:
    static void initMain() { SecondCopy::playRoleIfAsked({{"best score", &otherCopysBestRole}}); }

private:
    std::unique_ptr<TempFolders> folders;
    std::unique_ptr<RecordingDialogs> dialogs;
    std::unique_ptr<ManualClock> clock;
    QString iniPath;
    QString coursePath;
    QString today;

    void useCourseFile(const QString &text)
    {
        QFile file(coursePath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        QDomDocument course;
        QVERIFY(course.setContent(text));
        Module1::xmlCourse = course;
        Module1::fGameCourse = coursePath;
        Module1::PlayingBuiltIn = false;
        Module1::BuiltInCourseNumber = 0;
    }

    static QString fileText(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    QStringList stored(const QString &section)
    {
        QStringList values;
        for (const char *key : {"Name", "Score", "Date"}) {
            QString value;
            Module1::myINI->GetPreference(section, QString::fromLatin1(key), value);
            values << value;
        }
        return values;
    }

    // The final score of a finished round, then closed as "Quillmere" closes it.
    QStringList finalScore(bool networkRound, bool *storing = nullptr)
    {
        frmFinalScore *window = frmFinalScore::Open(networkRound);
        const QStringList shown {window->StaticText4->text(), window->StaticText5->text(), window->StaticText6->text()};
        if (storing)
            *storing = window->storesBestScore();
        window->close();
        delete window;
        return shown;
    }

private slots:
    void init()
    {
        folders = std::make_unique<TempFolders>();
        dialogs = std::make_unique<RecordingDialogs>();
        clock = std::make_unique<ManualClock>();
        today = QLocale().toString(clock->dateTime.date(), QLocale::ShortFormat);
        iniPath = folders->root() + QStringLiteral("/Vira.ini");
        coursePath = folders->folders.documents + QStringLiteral("/round.vmg");
        RunState::reset();
        Module1::myINI = std::make_shared<iniClass>(iniPath);
        Module1::CurrentHole = 19;
        Module1::Par4Course = 61;
        Module1::gFinalScoreIsUp = false;
        useCourseFile(readFixture(QStringLiteral("play/round.vmg")));
    }

    void cleanup()
    {
        Module1::myINI.reset();
        RunState::reset();
        clock.reset();
        dialogs.reset();
        folders.reset();
    }

    void newBestChoice_data()
    {
        QTest::addColumn<QList<int>>("totals");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("score");

        QTest::newRow("the lowest total wins") << QList<int> {70, 64, 66} << 1800 << "Golfer 2" << "64";
        QTest::newRow("a tie goes to the lower number") << QList<int> {70, 64, 64} << 1800 << "Golfer 2" << "64";
        QTest::newRow("equal to the stored best keeps it") << QList<int> {64, 70} << 64 << "Stored" << "64";
        QTest::newRow("second of three, the first also beat it") << QList<int> {65, 60, 66} << 70 << "Golfer 2" << "60";
        QTest::newRow("nobody beats a stored 0") << QList<int> {50} << 0 << "Stored" << "0";
    }

    void newBestChoice()
    {
        QFETCH(QList<int>, totals);
        QFETCH(int, stored);
        QFETCH(QString, name);
        QFETCH(QString, score);
        setTotals(totals);
        BestScore::Texts texts;
        texts.name = QStringLiteral("Stored");
        texts.date = QStringLiteral("1/1/2000");
        BestScore::takeNewBest(texts, stored, QStringLiteral("today"));
        QCOMPARE(texts.name, name);
        QCOMPARE(texts.score, score);
        QCOMPARE(texts.date, name == QLatin1String("Stored") ? QStringLiteral("1/1/2000") : QStringLiteral("today"));
    }

    void builtInCourseKeepsItInPreferences_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("defaultDate");
        QTest::newRow("standard course") << 1 << "BestScore" << "2/11/1973";
        QTest::newRow("pro course") << 2 << "BestScorePro" << "8/24/1975";
    }

    void builtInCourseKeepsItInPreferences()
    {
        QFETCH(int, number);
        QFETCH(QString, section);
        QFETCH(QString, defaultDate);
        Module1::PlayingBuiltIn = true;
        Module1::BuiltInCourseNumber = number;
        const QString courseBefore = fileText(coursePath);

        // Nothing stored: the view says so, and a first round sets the best.
        QCOMPARE(BestScore::viewMessage(), QStringLiteral("Golfer Unknown\rScore Unknown\rNo Date"));
        BestScore::Texts texts;
        QCOMPARE(BestScore::readStored(texts), 1800);
        QCOMPARE(texts.name, QStringLiteral("Unknown"));
        QCOMPARE(texts.date, defaultDate);

        // The record is one write of the file: name, score and date together.
        // (The closing music stores its switch: stored already, it writes nothing.)
        Module1::myINI->SetPreference(QStringLiteral("Options"), QStringLiteral("UseMusic"), QStringLiteral("0"));
        int writes = 0;
        AtomicFile::setFaultHook([&](AtomicFile::Step step) {
            writes += step == AtomicFile::Step::Rename;
            return 0;
        });
        setTotals({72, 68});
        QCOMPARE(finalScore(false), QStringList({"Golfer 2", "68", today}));
        AtomicFile::setFaultHook({});
        QCOMPARE(writes, 1);
        QCOMPARE(stored(section), QStringList({"Golfer 2", "68", today}));
        QCOMPARE(BestScore::viewMessage(), QStringLiteral("Golfer: Golfer 2\rScore: 68\rDate: ") + today);

        // A later round that does not beat it leaves the file as it is.
        const PinnedFile written(iniPath);
        setTotals({68});
        QCOMPARE(finalScore(false), QStringList({"Golfer 2", "68", today}));
        QCOMPARE(stored(section), QStringList({"Golfer 2", "68", today}));
        QVERIFY(!written.replaced());
        // The other built-in course's section and the course file stay untouched.
        const QString other = number == 1 ? QStringLiteral("BestScorePro") : QStringLiteral("BestScore");
        QCOMPARE(stored(other), QStringList({"", "", ""}));
        QCOMPARE(fileText(coursePath), courseBefore);
        QVERIFY(dialogs->requests.empty());
        QVERIFY(!Module1::gFinalScoreIsUp);
    }

    void storedScoreIsNormalised()
    {
        Module1::PlayingBuiltIn = true;
        Module1::BuiltInCourseNumber = 1;
        Module1::myINI->SetPreference(QStringLiteral("BestScore"), QStringLiteral("Score"), QStringLiteral("0072"));
        setTotals({80});
        QCOMPARE(finalScore(false).at(1), QStringLiteral("72"));
        QCOMPARE(stored(QStringLiteral("BestScore")).at(1), QStringLiteral("72"));
        QCOMPARE(BestScore::viewMessage().section(QChar(13), 1, 1), QStringLiteral("Score: 72"));
    }

    void courseFileIsRewrittenWhole()
    {
        setTotals({70, 59});
        QCOMPARE(finalScore(false), QStringList({"Golfer 2", "59", today}));

        QDomDocument written;
        QVERIFY(written.setContent(fileText(coursePath)));
        const CourseDocument::BestScore best = CourseDocument::bestScore(written);
        QCOMPARE(QStringList({best.Name, best.Score, best.Date}), QStringList({"Golfer 2", "59", today}));
        QCOMPARE(CourseDocument::parText(written, 17), QStringLiteral("4"));
        QCOMPARE(CourseDocument::courseName(written), QStringLiteral("Fixture Links"));
        QCOMPARE(BestScore::viewMessage(), QStringLiteral("Golfer: Golfer 2\rScore: 59\rDate: ") + today);
        QVERIFY(dialogs->requests.empty());
        QVERIFY(stored(QStringLiteral("BestScore")).join(QString()).isEmpty());

        // A round that does not beat it leaves the file as it is.
        const PinnedFile rewritten(coursePath);
        setTotals({59});
        QCOMPARE(finalScore(false), QStringList({"Golfer 2", "59", today}));
        QVERIFY(!rewritten.replaced());
        QVERIFY(dialogs->requests.empty());
    }

    void courseFileThatCannotBeWritten()
    {
        // The course file's folder is gone: the document changes, the error shows.
        Module1::fGameCourse = folders->root() + QStringLiteral("/gone/round.vmg");
        setTotals({70});
        finalScore(false);
        QCOMPARE(int(dialogs->requests.size()), 1);
        QCOMPARE(dialogs->requests[0].message, QStringLiteral("Error Saving High Score"));
        QCOMPARE(dialogs->requests[0].icon, 1);
        QCOMPARE(CourseDocument::bestScore(Module1::xmlCourse).Score, QStringLiteral("70"));
        QVERIFY(!QFile::exists(Module1::fGameCourse));
        QVERIFY(!Module1::gFinalScoreIsUp);
    }

    void courseWithoutBestScore()
    {
        const QString text = QStringLiteral("<VMKDeze><CourseName>Bare</CourseName><Holes/></VMKDeze>");
        useCourseFile(text);
        QCOMPARE(BestScore::viewMessage(), QStringLiteral("No Score"));
        setTotals({90});
        // The lowest total is shown against 1800, and storing it fails.
        QCOMPARE(finalScore(false), QStringList({"Golfer 1", "90", today}));
        QCOMPARE(int(dialogs->requests.size()), 1);
        QCOMPARE(dialogs->requests[0].message, QStringLiteral("Error Saving High Score"));
        QCOMPARE(fileText(coursePath), text);
    }

    // Another copy of the game on the same home saves while this round is
    // played or its final score is up: the final score shows the record as it
    // is kept when it opens, and closing reads it again and changes only the
    // best score, and that only for a round that beats the one kept now.
    void anotherCopySavedMeanwhile_data()
    {
        QTest::addColumn<bool>("builtIn");
        QTest::addColumn<bool>("early");      // it saved before the final score opened
        QTest::addColumn<bool>("holeEdited"); // its designer saved a change of hole 18's par
        QTest::addColumn<QString>("theirs");  // the best score it stored, "" for none
        QTest::addColumn<QString>("kept");    // whose best is stored in the end

        QTest::newRow("course file: a hole edited") << false << false << true << "" << "ours";
        QTest::newRow("course file: a better score") << false << false << false << "18" << "theirs";
        QTest::newRow("course file: an equal score") << false << false << false << "19" << "theirs";
        QTest::newRow("course file: a worse score") << false << false << false << "20" << "ours";
        QTest::newRow("course file: an edit and a better score") << false << false << true << "018" << "theirs";
        QTest::newRow("course file: a better score, before the end") << false << true << false << "18" << "theirs";
        QTest::newRow("built-in course: a better score") << true << false << false << "18" << "theirs";
        QTest::newRow("built-in course: a worse score") << true << false << false << "20" << "ours";
        QTest::newRow("built-in course: a better score, before the end") << true << true << false << "18" << "theirs";
    }

    void anotherCopySavedMeanwhile()
    {
        QFETCH(bool, builtIn);
        QFETCH(bool, early);
        QFETCH(bool, holeEdited);
        QFETCH(QString, theirs);
        QFETCH(QString, kept);
        Module1::PlayingBuiltIn = builtIn;
        Module1::BuiltInCourseNumber = builtIn ? 1 : 0;
        const QStringList other {QStringLiteral("Other Copy"), theirs, QStringLiteral("1/2/2024")};
        setTotals({19});
        const auto theySave = [&] {
            if (builtIn) {
                for (int i = 0; i < 3; ++i)
                    Module1::myINI->SetPreference(QStringLiteral("BestScore"), QStringList({"Name", "Score", "Date"})[i], other[i]);
                return;
            }
            QDomDocument theirCourse;
            QVERIFY(CourseDocument::parse(fileText(coursePath), theirCourse));
            if (holeEdited)
                CourseDocument::setValue(CourseDocument::need(CourseDocument::hole(theirCourse, 17), 0), QStringLiteral("5"));
            if (!theirs.isEmpty())
                CourseDocument::setBestScore(theirCourse, {other[0], other[1], other[2]});
            QVERIFY(AtomicFile::write(coursePath, CourseDocument::serialize(theirCourse)));
        };
        const QStringList expected = kept == QLatin1String("ours")
                                         ? QStringList({"Golfer 1", "19", today})
                                         : QStringList({other[0], QString::number(theirs.toInt()), other[2]});
        if (early) {
            theySave();
            QCOMPARE(BestScore::viewMessage(), QStringLiteral("Golfer: %1\rScore: %2\rDate: %3").arg(expected[0], expected[1], expected[2]));
        }
        frmFinalScore *window = frmFinalScore::Open(false);
        QCOMPARE(QStringList({window->StaticText4->text(), window->StaticText5->text(), window->StaticText6->text()}),
                 early ? expected : QStringList({"Golfer 1", "19", today}));
        if (!early)
            theySave();
        window->close();
        delete window;

        if (builtIn) {
            QCOMPARE(stored(QStringLiteral("BestScore")), expected);
        } else {
            QDomDocument written;
            QVERIFY(CourseDocument::parse(fileText(coursePath), written));
            const CourseDocument::BestScore best = CourseDocument::bestScore(written);
            QCOMPARE(QStringList({best.Name, best.Score, best.Date}), expected);
            QCOMPARE(CourseDocument::parText(written, 17), holeEdited ? QStringLiteral("5") : QStringLiteral("4"));
        }
        QVERIFY(dialogs->requests.empty());
    }

    // Another copy of the game finishes a round on the same course at the
    // same moment, its save slow to reach the disk: this copy's save waits
    // for it and reads what it left, so the better record stays whole,
    // whichever copy played it, and nothing else in the file changes.
    void twoCopiesStoreTheirBest_data()
    {
        QTest::addColumn<bool>("builtIn");
        QTest::addColumn<int>("theirs");
        QTest::addColumn<int>("ours");
        QTest::newRow("course file, theirs better") << false << 60 << 65;
        QTest::newRow("course file, ours better") << false << 65 << 60;
        QTest::newRow("built-in course, theirs better") << true << 60 << 65;
        QTest::newRow("built-in course, ours better") << true << 65 << 60;
    }

    void twoCopiesStoreTheirBest()
    {
        QFETCH(bool, builtIn);
        QFETCH(int, theirs);
        QFETCH(int, ours);
        Module1::PlayingBuiltIn = builtIn;
        Module1::BuiltInCourseNumber = builtIn ? 1 : 0;
        Module1::myINI->SetPreference(QStringLiteral("Options"), QStringLiteral("UseMusic"), QStringLiteral("0"));
        SecondCopy::Copy other(QStringLiteral("best score"),
                               {iniPath, coursePath, builtIn ? "built-in" : "course file", QString::number(theirs)});
        QVERIFY(other.waitFor("stalled"));
        setTotals({ours});
        QString error;
        QVERIFY(SecondCopy::race(other, [&] {
            try {
                BestScore::store(BestScore::roundBest(today));
            } catch (const std::exception &e) {
                error = QString::fromUtf8(e.what());
            }
        }));
        QCOMPARE(error, QString());

        const QStringList expected = theirs < ours ? QStringList({"Other Copy", QString::number(theirs), TheirDate})
                                                   : QStringList({"Golfer 1", QString::number(ours), today});
        QDomDocument course;
        QVERIFY(CourseDocument::parse(fileText(coursePath), course));
        const CourseDocument::BestScore best = CourseDocument::bestScore(course);
        QCOMPARE(builtIn ? stored(QStringLiteral("BestScore")) : QStringList({best.Name, best.Score, best.Date}), expected);
        QCOMPARE(CourseDocument::parText(course, 17), QStringLiteral("4"));
        QString music;
        Module1::myINI->GetPreference(QStringLiteral("Options"), QStringLiteral("UseMusic"), music);
        QCOMPARE(music, QStringLiteral("0"));
    }

    // Another copy holds the file past the wait for its lock: closing the
    // final score says the record could not be stored, and the file stays.
    void storingPastTheLockBound_data()
    {
        QTest::addColumn<bool>("builtIn");
        QTest::newRow("course file") << false;
        QTest::newRow("built-in course") << true;
    }

    void storingPastTheLockBound()
    {
        QFETCH(bool, builtIn);
        Module1::PlayingBuiltIn = builtIn;
        Module1::BuiltInCourseNumber = builtIn ? 1 : 0;
        const QString file = builtIn ? iniPath : coursePath;
        const QString before = fileText(file);
        const PinnedFile old(file);
        SecondCopy::Copy holder(QStringLiteral("hold"), {file});
        QVERIFY(holder.waitFor("locked"));
        setTotals({59});
        {
            const SecondCopy::LockWaitBound bound(100ms);
            QCOMPARE(finalScore(false), QStringList({"Golfer 1", "59", today}));
        }
        QCOMPARE(dialogs->messages(), QStringList({"Error Saving High Score"}));
        QCOMPARE(dialogs->requests[0].icon, 1);
        QVERIFY(!Module1::gFinalScoreIsUp);
        QCOMPARE(fileText(file), before);
        QVERIFY(!old.replaced());
        QVERIFY(holder.finish());
    }

    // The course file turned into something else while the final score was up:
    // the error shows and the file stays as it is now (a deleted one stays gone).
    void courseFileChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("now"); // "" for a deleted file
        QTest::newRow("deleted") << "";
        QTest::newRow("not a course") << "half a course <VMK";
        QTest::newRow("no best score") << "<VMKDeze><CourseName>Bare</CourseName><Holes/></VMKDeze>";
    }

    void courseFileChangedMeanwhile()
    {
        QFETCH(QString, now);
        setTotals({59});
        frmFinalScore *window = frmFinalScore::Open(false);
        if (now.isEmpty())
            QVERIFY(QFile::remove(coursePath));
        else
            QVERIFY(AtomicFile::write(coursePath, now.toUtf8()));
        window->close();
        delete window;
        QCOMPARE(int(dialogs->requests.size()), 1);
        QCOMPARE(dialogs->requests[0].message, QStringLiteral("Error Saving High Score"));
        QCOMPARE(QFile::exists(coursePath), !now.isEmpty());
        QCOMPARE(fileText(coursePath), now);
    }

    void networkRoundStoresNothing_data()
    {
        QTest::addColumn<bool>("builtIn");
        QTest::addColumn<int>("hole");
        QTest::newRow("course file, round finished") << false << 19;
        QTest::newRow("built-in course, round finished") << true << 19;
        QTest::newRow("connection dropped on hole 7") << false << 7;
    }

    void networkRoundStoresNothing()
    {
        QFETCH(bool, builtIn);
        QFETCH(int, hole);
        Module1::PlayingBuiltIn = builtIn;
        Module1::BuiltInCourseNumber = builtIn ? 1 : 0;
        Module1::CurrentHole = hole;
        const QString courseBefore = fileText(coursePath);
        const QString iniBefore = fileText(iniPath);
        setTotals({40, 45});

        bool storing = true;
        // The round's own flag counts: the global one is already cleared.
        QCOMPARE(finalScore(true, &storing), QStringList({"Thanks", "For", "Playing"}));
        QVERIFY(!storing);
        QCOMPARE(fileText(coursePath), courseBefore);
        QCOMPARE(fileText(iniPath).remove(QStringLiteral("[Options]\rUseMusic=0\r")), iniBefore);
        QVERIFY(dialogs->requests.empty());
    }

    void listsEveryGolferInOrder()
    {
        setTotals({70, 59, 81});
        frmFinalScore *window = frmFinalScore::Open(false);
        QVERIFY(Module1::gFinalScoreIsUp);
        QCOMPARE(window->ListBox1->rowCount(), 3);
        QCOMPARE(window->ListBox1->item(2, 0)->text(), QStringLiteral("Golfer 3"));
        QCOMPARE(window->ListBox1->item(2, 1)->text(), QStringLiteral("81"));
        QCOMPARE(window->StaticText2->text(), QStringLiteral("61"));
        window->close();
        delete window;
        QVERIFY(!Module1::gFinalScoreIsUp);
    }

    // "Par For Course:" shows whole in its place, bold, 12 px high, and the
    // par beside it stays where it is.
    void parLabelShowsItsWholeText()
    {
        setTotals({54});
        frmFinalScore *window = frmFinalScore::Open(false);
        const QLabel *label = window->StaticText1;
        QCOMPARE(label->text(), QStringLiteral("Par For Course:"));
        QCOMPARE(label->geometry(), QRect(329, 18, 100, 20));
        QCOMPARE(label->font().pixelSize(), 12);
        QVERIFY(label->font().bold());
        const int advance = QFontMetrics(label->font()).horizontalAdvance(label->text());
        QVERIFY2(advance <= label->contentsRect().width(), qPrintable(QString::number(advance)));
        QCOMPARE(window->StaticText2->geometry(), QRect(432, 18, 33, 20));
        window->close();
        delete window;
    }

    void badBestScoreElementReportsAtOpening()
    {
        useCourseFile(QStringLiteral("<VMKDeze><CourseName>Odd</CourseName><Holes/>"
                                     "<BestScore><Name>Ann</Name><Score/><Date>today</Date></BestScore></VMKDeze>"));
        setTotals({50});
        bool storing = true;
        finalScore(false, &storing);
        QCOMPARE(dialogs->requests.at(0).message, QStringLiteral("Error loading final score"));
        QCOMPARE(dialogs->requests.at(0).icon, 1);
        QVERIFY(!storing);
    }
};

QTEST_MAIN(tst_BestScore)
#include "tst_best_score.moc"
