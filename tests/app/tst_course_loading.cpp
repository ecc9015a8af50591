// Loading the chosen course for a round, and the one listing of the courses
// folder that every course list is built from.
#include "app/Module1.h"
#include "course/CourseDocument.h"
#include "app/CourseFolder.h"
#include "app/CourseLoading.h"
#include "platform/Dialogs.h"

#include "course/CourseTestKit.h"

#include <QtTest>

using namespace CourseTestKit;

namespace {

// Builds a course text with the given name by splicing it in place of the default one. It relies
// on course({}) starting with exactly the prefix measured below; for example, named("Alder") gives
// <VMKDeze><CourseName>Alder</CourseName> followed by the rest of the default course.
QString named(const QString &name)
{
    return QStringLiteral("<VMKDeze><CourseName>") + name + QStringLiteral("</CourseName>")
        + course({}).mid(QStringLiteral("<VMKDeze><CourseName>Test Links</CourseName>").size());
}

// Returns built-in course texts whose callables give back fixed strings, standard first and pro
// second. Each lambda holds its own copy, so the texts outlive this call.
BuiltInCourseTexts texts(const QString &standard = named(QStringLiteral("Standard")),
                         const QString &pro = named(QStringLiteral("Pro")))
{
    return {[standard] { return standard; }, [pro] { return pro; }};
}

QString loadedName()
{
    return CourseDocument::courseName(Module1::xmlCourse);
}

// Takes a snapshot of the four globals a load sets when a Round is constructed. QDomDocument's ==
// compares node identity, not content, so unchanged() holds only while the very same document is
// still current.
struct Round
{
    QDomDocument course = Module1::xmlCourse;
    QString file = Module1::fGameCourse;
    bool builtIn = Module1::PlayingBuiltIn;
    int number = Module1::BuiltInCourseNumber;
    bool unchanged() const
    {
        return Module1::xmlCourse == course && Module1::fGameCourse == file && Module1::PlayingBuiltIn == builtIn
            && Module1::BuiltInCourseNumber == number;
    }
};

} // namespace

class TestCourseLoading : public QObject
{
    Q_OBJECT

    RecordingDialogs *dialogs = nullptr;
    // Holds the courses folder that the code under test reads; init writes the three test courses
    // into it.
    CoursesHome *home = nullptr;
    QStringList files;

private slots:
    // Runs before each test. It sets up fresh dialogs and a fresh folder, writes Alder.vmg,
    // Birch.vmg and Cedar.vmg each holding a course of the same name, keeps their paths in files
    // in that order, and leaves no course loaded.
    void init()
    {
        dialogs = new RecordingDialogs;
        home = new CoursesHome;
        files.clear();
        for (const char *name : {"Alder", "Birch", "Cedar"}) {
            const QString path = home->path(QString::fromLatin1(name) + QStringLiteral(".vmg"));
            QVERIFY(writeAll(path, named(QString::fromLatin1(name)).toUtf8()));
            files << path;
        }
        Module1::xmlCourse = QDomDocument();
        Module1::fGameCourse.clear();
        Module1::PlayingBuiltIn = false;
        Module1::BuiltInCourseNumber = 0;
    }
    void cleanup()
    {
        delete home;
        delete dialogs;
    }

    // This is the row layout LoadCourse expects. Rows 0 to fileRows - 1 are the files, row
    // fileRows is the pro course (number 2) and the next row the standard course (number 1), so
    // the row count is fileRows + 2. With three files, row 3 is Pro and row 4 is Standard.
    void rows_data()
    {
        QTest::addColumn<int>("fileRows");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("builtIn");
        QTest::addColumn<int>("number");
        QTest::newRow("only built-ins: pro") << 0 << 0 << "Pro" << true << 2;
        QTest::newRow("only built-ins: standard") << 0 << 1 << "Standard" << true << 1;
        QTest::newRow("file 0") << 3 << 0 << "Alder" << false << 0;
        QTest::newRow("file 2") << 3 << 2 << "Cedar" << false << 0;
        QTest::newRow("pro after three files") << 3 << 3 << "Pro" << true << 2;
        QTest::newRow("standard last") << 3 << 4 << "Standard" << true << 1;
    }
    void rows()
    {
        QFETCH(int, fileRows);
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(bool, builtIn);
        QFETCH(int, number);
        const QStringList list = files.mid(0, fileRows);
        QVERIFY(LoadCourse(row, fileRows + 2, list, texts()));
        QCOMPARE(loadedName(), name);
        QCOMPARE(Module1::PlayingBuiltIn, builtIn);
        QCOMPARE(Module1::BuiltInCourseNumber, number);
        // A file row records its path; a built-in row leaves the path that init cleared.
        QCOMPARE(Module1::fGameCourse, builtIn ? QString() : list.at(row));
        QVERIFY(dialogs->requests.empty());
    }

    void sourceFollowsTheLastLoad()
    {
        QVERIFY(LoadCourse(1, 5, files, texts()));
        // With three files, row 4 of 5 is the standard course, number 1.
        QVERIFY(LoadCourse(4, 5, files, texts()));
        QVERIFY(Module1::PlayingBuiltIn);
        QCOMPARE(Module1::BuiltInCourseNumber, 1);
        QCOMPARE(Module1::fGameCourse, files.at(1)); // left from the file before
        // A file load sets the built-in number back to 0.
        QVERIFY(LoadCourse(2, 5, files, texts()));
        QVERIFY(!Module1::PlayingBuiltIn);
        QCOMPARE(Module1::BuiltInCourseNumber, 0);
        QCOMPARE(Module1::fGameCourse, files.at(2));
        // The same row again parses again: a fresh document.
        const QDomDocument first = Module1::xmlCourse;
        QVERIFY(LoadCourse(2, 5, files, texts()));
        // This would fail if the load reused the same document, since == on QDomDocument compares
        // identity.
        QVERIFY(!(Module1::xmlCourse == first));
    }

    // On any failure the course of the last load stays the current course,
    // with its source.
    void failureKeepsTheCurrentCourse_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QByteArray>("fileContent");
        QTest::addColumn<QString>("standardText");
        QTest::addColumn<QString>("proText");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // The second line, empty when there is none; a file row's names its file.
        QTest::addColumn<QString>("reason");
        // Valid content for the built-in texts in rows that are not about them.
        const QString good = named(QStringLiteral("x"));
        const QString raised = QStringLiteral("Error in frmPlayers.LoadCourse");
        // Birch is files.at(1), so row 1 of 5 is Birch in every row here.
        QTest::newRow("file no longer parses") << 1 << 5 << QByteArray("<VMKDeze><Holes>") << good << good << raised << 1
                                               << "Birch.vmg: Line 1, column 16";
        QTest::newRow("file deleted") << 1 << 5 << QByteArray() << good << good << raised << 1 << "Birch.vmg: Not a file";
        QTest::newRow("empty standard text") << 4 << 5 << QByteArray() << QString() << good << raised << 1 << "Line 1";
        QTest::newRow("empty pro text") << 3 << 5 << QByteArray() << good << QString() << raised << 1 << "Line 1";
        QTest::newRow("no row") << -1 << 5 << QByteArray() << good << good << raised << 1 << "";
        // A row count of 6 means four file rows, but only three paths are passed, so row 3 is a
        // file row with no file.
        QTest::newRow("row past the files") << 3 << 6 << QByteArray() << good << good << raised << 1 << "";
        QTest::newRow("file of 17 holes") << 1 << 5 << course({}, 17).toUtf8() << good << good << "Error loading course." << 2
                                          << "Birch.vmg: Fewer than 18 holes";
        // What the round reads from its start must be there; a hole's
        // objects are the round's to find (see tst_broken_hole).
        QTest::newRow("file with a hole without its par")
            << 1 << 5 << course({emptyHoleV2(), hole("", "10,10", "400,300", "")}).toUtf8() << good << good
            << "Error loading course." << 2 << "Birch.vmg: Hole 2: Par holds no text";
        QTest::newRow("file with an empty hole")
            << 1 << 5 << course({emptyHoleV2(), emptyHoleV2(), QStringLiteral("<Hole/>")}).toUtf8() << good << good
            << "Error loading course." << 2 << "Birch.vmg: Hole 3: Hole has no child 0";
        QTest::newRow("file whose best score has no date")
            << 1 << 5 << course({}).replace(QStringLiteral("<Date>3/14/2007</Date>"), QString()).toUtf8() << good
            << good << "Error loading course." << 2 << "Birch.vmg: BestScore has no child 2";
        QTest::newRow("file that is no course document")
            << 1 << 5 << QByteArray("<html><body>Not Found</body></html>") << good << good << "Error loading course."
            << 2 << "Birch.vmg: The root holds fewer than three elements";
        QTest::newRow("standard text of 17 holes")
            << 4 << 5 << QByteArray() << course({}, 17) << good << "Error using built in course." << 2 << "Fewer than 18 holes";
        QTest::newRow("pro text without best score")
            << 3 << 5 << QByteArray() << good
            << QStringLiteral("<VMKDeze><CourseName>p</CourseName><Holes/><Version>2</Version></VMKDeze>")
            << "Error using built in pro course." << 2 << "Fewer than 18 holes";
    }
    // Loads Alder first so a current course exists. It then breaks Birch or the texts and expects
    // the load to fail with exactly one dialog while Alder stays current.
    void failureKeepsTheCurrentCourse()
    {
        QFETCH(int, row);
        QFETCH(int, rowCount);
        QFETCH(QByteArray, fileContent);
        QFETCH(QString, standardText);
        QFETCH(QString, proText);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, reason);
        QVERIFY(LoadCourse(0, 5, files, texts()));
        const Round before;
        // Empty content stands for a deleted file, so rows about built-in texts or bad rows delete
        // Birch as well.
        if (fileContent.isEmpty())
            QFile::remove(files.at(1));
        else
            QVERIFY(writeAll(files.at(1), fileContent));
        QVERIFY(!LoadCourse(row, rowCount, files, texts(standardText, proText)));
        QCOMPARE(int(dialogs->requests.size()), 1);
        // The message, and under it what was wrong when that is known.
        const QStringList lines = dialogs->requests.front().message.split(u'\n');
        QCOMPARE(lines.first(), message);
        if (reason.isEmpty())
            QCOMPARE(lines.size() > 1 ? lines.at(1) : QString(), QString());
        else
            QVERIFY2(lines.size() == 2 && lines.at(1).startsWith(reason), qPrintable(lines.join(u'|')));
        QCOMPARE(dialogs->requests.front().icon, icon);
        QCOMPARE(dialogs->requests.front().actionCaption, QStringLiteral("Close Message"));
        QVERIFY(before.unchanged());
        QCOMPARE(loadedName(), QStringLiteral("Alder"));
    }

    // The version matters to the designer only: an old course that ends
    // without one, or with an empty one, is played.
    void versionIsNoConditionForPlay()
    {
        // QString() leaves Alder without a version; Birch gets an empty <Version/>.
        QVERIFY(writeAll(files.at(0), course({}, 18, QString()).toUtf8()));
        QVERIFY(writeAll(files.at(1), course({}, 18, QStringLiteral("<Version/>")).toUtf8()));
        QVERIFY(LoadCourse(0, 5, files, texts()));
        QVERIFY(LoadCourse(1, 5, files, texts()));
        QVERIFY(dialogs->requests.empty());
    }

    // The texts of the asset catalog are the default.
    void builtInTextsOfTheCatalog()
    {
        // Skipped when the build's run tree lacks the built-in course text.
        if (!QFile::exists(QStringLiteral(VIRA_RUN_RESOURCES_DIR) + QStringLiteral("/democourse.txt")))
            QSKIP("the run tree has no built-in courses");
        // Without texts, LoadCourse uses the catalog's. With no files, row 1 is the standard
        // course and row 0 the pro.
        QVERIFY(LoadCourse(1, 2, {}));
        QCOMPARE(loadedName(), QStringLiteral("Quillmere Rira-Vira Course"));
        QVERIFY(LoadCourse(0, 2, {}));
        QCOMPARE(loadedName(), QStringLiteral("Quillmere Rira-Vira Pro"));
        QVERIFY(CourseDocument::checkCourse(Module1::xmlCourse));
    }

    // ---- The listing -------------------------------------------------------------

    void listing()
    {
        // Beside Alder, Birch and Cedar: files that are no course files, and
        // course files that cannot be listed.
        QVERIFY(writeAll(home->path(QStringLiteral("notes.txt")), "x"));
        // Excluded from the listing: the name ends in .txt, not .vmg.
        QVERIFY(writeAll(home->path(QStringLiteral("Dune.vmg.txt")), named(QStringLiteral("no")).toUtf8()));
        // Listed: the extension matches regardless of case.
        QVERIFY(writeAll(home->path(QStringLiteral("Elm.VMG")), named(QStringLiteral("Elm")).toUtf8()));
        QVERIFY(writeAll(home->path(QStringLiteral("broken.vmg")), "<html>Not Found"));
        // The file parses but has an empty name, so it is counted unreadable.
        QVERIFY(writeAll(home->path(QStringLiteral("nameless.vmg")), named(QString()).toUtf8()));
        // A file named only ".vmg" is listed, as the course "Hidden" below.
        QVERIFY(writeAll(home->path(QStringLiteral(".vmg")), named(QStringLiteral("Hidden")).toUtf8()));
        // A folder carrying the extension is not a file and is counted unreadable.
        QVERIFY(QDir(home->courses).mkdir(QStringLiteral("folder.vmg")));

        const CourseListing listing = CourseFolder::scan();
        QStringList names;
        QStringList rows;
        for (const CourseFileEntry &e : listing.courses) {
            names << e.fileName;
            rows << e.courseName;
            QCOMPARE(e.path, home->path(e.fileName));
        }
        // Listed in file-name order, with ".vmg" first; notes.txt and Dune.vmg.txt are absent.
        QCOMPARE(names, (QStringList {".vmg", "Alder.vmg", "Birch.vmg", "Cedar.vmg", "Elm.VMG"}));
        QCOMPARE(rows, (QStringList {"Hidden", "Alder", "Birch", "Cedar", "Elm"}));
        QCOMPARE(listing.unreadable, (QStringList {"broken.vmg", "folder.vmg", "nameless.vmg"}));
        // Scanning shows no dialog; complaints wait for reportUnreadable.
        QVERIFY(dialogs->requests.empty());

        CourseFolder::reportUnreadable(listing);
        // One message names every unreadable file, separated by commas, in listing order.
        QCOMPARE(dialogs->messages(), QStringList {"Error loading broken.vmg, folder.vmg, nameless.vmg"});
        QCOMPARE(dialogs->requests.front().icon, 1);

        // Every listed row loads the file it names.
        QStringList paths;
        for (const CourseFileEntry &e : listing.courses)
            paths << e.path;
        for (int row = 0; row < int(paths.size()); ++row) {
            // Row counts again include the two built-in rows after the files.
            QVERIFY(LoadCourse(row, int(paths.size()) + 2, paths, texts()));
            QCOMPARE(loadedName(), rows.at(row));
        }
    }

    void listingOfNoFolder()
    {
        QDir(home->courses).removeRecursively();
        QVERIFY(CourseFolder::scan().courses.empty());
        // Removing the game's documents folder makes folder() report no folder at all. A scan then
        // gives neither courses nor unreadable names.
        QDir(home->temp.folders.documents + QStringLiteral("/Quillmere Rira-Vira")).removeRecursively();
        QVERIFY(CourseFolder::folder().isEmpty());
        const CourseListing none = CourseFolder::scan();
        QVERIFY(none.courses.empty() && none.unreadable.isEmpty());
        CourseFolder::reportUnreadable(none);
        // An empty listing shows no dialog.
        QVERIFY(dialogs->requests.empty());
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCourseLoading)
#include "tst_course_loading.moc"
