// Replays the collection of broken courses (and the good fixture courses)
// through the same function the fuzzer drives: nothing crashes or hangs,
// every promise of the readers and writers holds, and each broken course
// gets the message its operation names.
#include "app/Module1.h"
#include "course/CourseDocument.h"
#include "designer/rules/CourseExercise.h"
#include "app/CourseFolder.h"
#include "app/CourseLoading.h"
#include "platform/Dialogs.h"

#include "CourseTestKit.h"

#include <QDirIterator>
#include <QtTest>

using namespace CourseTestKit;

namespace {

// The broken courses sit among the test fixtures, separate from the good fixture courses.
QString brokenDir() { return fixturePath(QStringLiteral("broken-courses")); }

// A well-formed course past the size limit: refused before it is parsed.
QByteArray hugeCourse()
{
    QByteArray text = readAll(fixturePath(QStringLiteral("courses/lantern-hollow-v2.vmg")));
    // The comment alone is MaxCourseBytes long, so with the rest of the file the text goes past
    // the limit while still being well-formed XML.
    return text.replace("<Holes>", "<!--" + QByteArray(CourseDocument::MaxCourseBytes, '.') + "--><Holes>");
}

} // namespace

class TestCourseCorpus : public QObject
{
    Q_OBJECT
private slots:
    void everyTextReplays_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Both good and broken files are replayed, so the same exercise must also pass on valid
        // courses.
        for (const QString &dir : {brokenDir(), fixturePath(QStringLiteral("courses"))}) {
            QDirIterator it(dir, QDir::Files | QDir::Hidden);
            while (it.hasNext()) {
                it.next();
                // Each row is named by its file name.
                QTest::newRow(qPrintable(it.fileName())) << readAll(it.filePath());
            }
        }
        QTest::newRow("huge") << hugeCourse();
        QTest::newRow("new course") << CourseDocument::newCourseText().toUtf8();
    }
    void everyTextReplays()
    {
        QFETCH(QByteArray, text);
        const CourseExerciseReport report = exerciseCourseText(text);
        // Any broken promise in the readers or writers is listed in faults, and the failure
        // message shows all of them, one per line.
        QVERIFY2(report.faults.isEmpty(), qPrintable(report.faults.join(u'\n')));
    }

    void outcome_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<bool>("course");
        QTest::addColumn<int>("holesRead");
        QTest::addColumn<QString>("designerMessage");
        QTest::addColumn<int>("designerMessages");
        QTest::addColumn<QString>("playMessage");
        // Texts that fail to parse expect the raised message. Texts that parse but are not a
        // course expect noCourse. A course expects an empty message, meaning the play load
        // succeeds.
        const QString raised = QStringLiteral("Error in frmPlayers.LoadCourse");
        const QString noCourse = QStringLiteral("Error loading course.");
        QTest::newRow("truncated") << "truncated.vmg" << false << false << 0 << "" << 0 << raised;
        QTest::newRow("wrong root: names are never tested") << "wrong-root.vmg" << true << true << 18 << "" << 0 << "";
        QTest::newRow("17 holes") << "seventeen-holes.vmg" << true << false << 17 << "Error in ExtractHole2" << 1 << noCourse;
        // Hole 3 lacks its hazards: the designer refuses to read it, and a
        // round reports it when it builds it; the other holes play.
        QTest::newRow("missing children") << "missing-children.vmg" << true << true << 17 << "Error in ExtractHole2" << 1 << "";
        QTest::newRow("non-numeric points read as 0") << "non-numeric-points.vmg" << true << true << 18 << "" << 0 << "";
        QTest::newRow("deep nesting") << "deep-nesting.vmg" << false << false << 0 << "" << 0 << raised;
        QTest::newRow("entity bomb") << "entity-bomb.vmg" << false << false << 0 << "" << 0 << raised;
        QTest::newRow("error page") << "error-page.vmg" << false << false << 0 << "" << 0 << raised;
        QTest::newRow("empty") << "empty.vmg" << false << false << 0 << "" << 0 << raised;
        QTest::newRow("no course name") << "no-course-name.vmg" << true << false << 18 << "" << 0 << noCourse;
        // Here no hole is read, and the designer reports "Error in ExtractHole" once for each of
        // the 18 holes.
        QTest::newRow("version without text")
            << "version-without-text.vmg" << true << true << 0 << "Error in ExtractHole" << 18 << "";
        QTest::newRow("control character") << "control-character.vmg" << false << false << 0 << "" << 0 << raised;
        // An empty file name stands for the over-limit text built in memory. There is no file on
        // disk for this row.
        QTest::newRow("huge") << "" << false << false << 0 << "" << 0 << raised;
    }
    void outcome()
    {
        QFETCH(QString, file);
        QFETCH(bool, parsed);
        QFETCH(bool, course);
        QFETCH(int, holesRead);
        QFETCH(QString, designerMessage);
        QFETCH(int, designerMessages);
        QFETCH(QString, playMessage);

        CoursesHome home;
        const QByteArray text = file.isEmpty() ? hugeCourse() : readAll(brokenDir() + u'/' + file);
        QVERIFY(file.isEmpty() || QFile::exists(brokenDir() + u'/' + file));
        const CourseExerciseReport report = exerciseCourseText(text);
        QCOMPARE(report.parsed, parsed);
        QCOMPARE(report.isCourse, course);
        QCOMPARE(report.holesRead, holesRead);
        if (!designerMessage.isEmpty())
            QCOMPARE(int(report.messages.count(designerMessage)), designerMessages);
        // Every designer message must belong to one of three families. Multi-line messages are
        // judged by their first line only.
        for (const QString &m : report.messages)
            QVERIFY2(m.startsWith(QStringLiteral("Error in ExtractHole")) || m.startsWith(QStringLiteral("Error using built in"))
                         || m.section(u'\n', 0, 0) == QStringLiteral("Error in frmPlayers.LoadCourse"),
                     qPrintable(m));

        // Loading the file for play: the message its failure names, and the
        // course of the last load stays current.
        const QString path = home.path(QStringLiteral("course.vmg"));
        // The text goes into the courses folder so that LoadCourse reads it from a path, as a
        // player's file would be read.
        QVERIFY(writeAll(path, text));
        RecordingDialogs dialogs;
        // A built-in new course is loaded first, so there is a current course that a failed load
        // must leave in place.
        QVERIFY(LoadCourse(1, 2, {}, {[] { return CourseDocument::newCourseText(); }, {}}));
        const QDomDocument current = Module1::xmlCourse;
        // LoadCourse returns true exactly when no play message is expected.
        QCOMPARE(LoadCourse(0, 3, {path}), playMessage.isEmpty());
        QStringList firstLines;
        for (const QString &m : dialogs.messages())
            firstLines << m.section(u'\n', 0, 0);
        // A failing load must raise exactly one dialog, and a succeeding one none.
        QCOMPARE(firstLines, playMessage.isEmpty() ? QStringList() : QStringList {playMessage});
        if (!playMessage.isEmpty()) {
            // After a failure both the course document and the built-in flag still hold the values
            // from the earlier built-in load.
            QVERIFY(Module1::xmlCourse == current);
            QVERIFY(Module1::PlayingBuiltIn);
        }
    }

    // The listing goes on past every broken file and reports them once.
    void listingGoesOn()
    {
        CoursesHome home;
        QDirIterator it(brokenDir(), QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            it.next();
            QVERIFY(QFile::copy(it.filePath(), home.path(it.fileName())));
        }
        QVERIFY(writeAll(home.path(QStringLiteral("huge.vmg")), hugeCourse()));
        // A readable version-1 course is added under a name that sorts last, so the scan must
        // continue past every broken file to reach it.
        QVERIFY(QFile::copy(fixturePath(QStringLiteral("courses/old-meadow-v1.vmg")), home.path(QStringLiteral("zz-meadow.vmg"))));

        const CourseListing listing = CourseFolder::scan();
        QStringList listed;
        for (const CourseFileEntry &e : listing.courses)
            listed << e.fileName;
        // The listed names come back sorted and include the two fuzz files found in the broken
        // folder.
        QCOMPARE(listed, (QStringList {"fuzz-bom-in-text.vmg", "missing-children.vmg", "non-numeric-points.vmg", "seventeen-holes.vmg",
                                       "version-without-text.vmg", "wrong-root.vmg", "zz-meadow.vmg"}));
        QCOMPARE(listing.unreadable, (QStringList {"control-character.vmg", "deep-nesting.vmg", "empty.vmg",
                                                   "entity-bomb.vmg", "error-page.vmg", "fuzz-blank-before-declaration.vmg", "huge.vmg",
                                                   "no-course-name.vmg", "truncated.vmg"}));
        RecordingDialogs dialogs;
        CourseFolder::reportUnreadable(listing);
        // All the unreadable files are reported in one dialog request, not one per file.
        QCOMPARE(dialogs.requests.size(), size_t(1));
    }

    void nonNumericPointsReadAsZero()
    {
        const QDomDocument doc = parsed(QString::fromUtf8(readAll(brokenDir() + QStringLiteral("/non-numeric-points.vmg"))));
        // This reads hole 1 with the version-2 layout. Coordinates that do not read as numbers
        // become 0, so the tee keeps its 7 while its other coordinate reads as 0.
        const CourseDocument::HoleContent h = CourseDocument::readHole(CourseDocument::hole(doc, 0), CourseDocument::HoleLayout::Version2);
        QCOMPARE(h.cup, (CourseDocument::Point {0, 0}));
        QCOMPARE(h.tee, (CourseDocument::Point {7, 0}));
        QCOMPARE(h.walls.front().start, (CourseDocument::Point {0, 0}));
        // The first sand still reads its shape as 1.
        QCOMPARE(h.sands.front().shape, 1);
    }
};

QTEST_GUILESS_MAIN(TestCourseCorpus)
#include "tst_course_corpus.moc"
