// A disk that fills up while the game saves: whatever writes (the settings,
// the designer's save and a new course's first save, the best score, a
// download), the files already there stay byte for byte as they were, no
// temporary file is left, the player hears of it the way that save reports a
// failure, and never of a success.
#include "app/Module1.h"
#include "app/iniClass.h"
#include "course/CourseDocument.h"
#include "designer/rules/DesignState.h"
#include "game/play/frmFinalScore.h"
#include "manager/CourseDownload.h"
#include "manager/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Services.h"
#include "support/FileSizeLimit.h"
#include "support/TestHttpServer.h"
#include "support/RunState.h"
#include "support/TestSupport.h"
#include "ui/WindowRegistry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QListWidget>
#include <QNetworkProxy>
#include <QPushButton>
#include <QtTest>


namespace {

// Qt's file buffer: content under it reaches the disk only when it is flushed.
constexpr qsizetype FileBuffer = 16 * 1024;

// A whole course of about `size` bytes: the last hole's text fills it up.
QByteArray courseOfSize(const QString &name, qsizetype size)
{
    // Starts from the new-course template, renames it, and measures the serialized result, so the
    // filler makes up the rest. For example, a 5000-byte request and a 1200-byte bare text add
    // 3800 x's to the last hole's Text.
    QDomDocument doc;
    if (!CourseDocument::parse(CourseDocument::newCourseText(), doc))
        return {};
    CourseDocument::putValue(CourseDocument::courseNameElement(doc), name);
    const qsizetype bare = CourseDocument::serialize(doc).size();
    QDomElement text = CourseDocument::holesElement(doc).lastChildElement().firstChildElement(QStringLiteral("Text"));
    // When the bare course is already larger than `size`, no filler is added.
    text.appendChild(doc.createTextNode(QString(std::max<qsizetype>(0, size - bare), u'x')));
    return CourseDocument::serialize(doc);
}

// A settings file of about `size` bytes.
QByteArray settingsOfSize(qsizetype size)
{
    // Lines end in bare carriage returns. Each note line is 67 bytes or more (the key, '=', 60 n's
    // and '\r'), and the loop stops at the first length at or past `size`.
    QByteArray ini = "[Options]\rUseSounds=0\rUseMusic=1\r[Notes]\r";
    for (int i = 0; ini.size() < size; ++i)
        ini += "Note" + QByteArray::number(i) + '=' + QByteArray(60, 'n') + '\r';
    return ini;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // The flush pushes Qt's buffer to the file before the result counts, so true means every byte
    // was accepted.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

// Every file under `root` with the checksum of its content.
QMap<QString, QByteArray> checksums(const QString &root)
{
    QMap<QString, QByteArray> sums;
    // Hidden and system files are included so a leftover temporary file shows up. The keys are
    // relative paths, so two snapshots of one root compare directly.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be read gets a fixed mark instead of a hash, so it still takes part
        // in the comparison.
        sums[QDir(root).relativeFilePath(path)] =
            file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()
                                           : QByteArray("<unreadable>");
    }
    return sums;
}

// The designer without its window.
class Designer : public DesignState
{
protected:
    // The designer's callbacks to its window do nothing here.
    void FieldsChanged() override {}
    void HoleShown() override {}
};

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No proxy, so requests go straight to the loopback server.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // Registers frmManageCourses under WindowRegistry with a callable that does nothing.
        WindowRegistry::add(QStringLiteral("frmManageCourses"), [] {});
    }

    void failedWriteKeepsEveryFile_data()
    {
        // Each row names the writer under test, the size of both the files already there and the
        // new content, and the exact messages the player should be shown.
        QTest::addColumn<QString>("writer");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList course {QStringLiteral("Error saving course file.")};
        const QStringList best {QStringLiteral("Error Saving High Score")};
        const QStringList download {QStringLiteral("Error parsing course list.")};
        // The two sizes lie on either side of FileBuffer: 5000 bytes stays within Qt's buffer
        // until the flush, while 40000 bytes sends content to the disk during the write itself.
        for (const qsizetype size : {qsizetype(5000), qsizetype(40000)}) {
            const char *side = size < FileBuffer ? "under 16 KB" : "over 16 KB";
            QTest::addRow("settings, %s", side) << "settings" << size << none;
            QTest::addRow("designer save, %s", side) << "designer save" << size << course;
            QTest::addRow("new course, %s", side) << "new course" << size << course;
            QTest::addRow("best score, %s", side) << "best score" << size << best;
            QTest::addRow("download, %s", side) << "download" << size << download;
        }
    }
    void failedWriteKeepsEveryFile()
    {
        QFETCH(QString, writer);
        QFETCH(qsizetype, size);
        QFETCH(QStringList, messages);

        TempFolders temp;
        RecordingDialogs dialogs;
        dialogs.onAsk = [](const DialogRequest &) { QTest::qWait(50); }; // a real message runs the event loop
        ManualClock clock;
        // Reset after the folders are redirected and before the settings object and course are set
        // up for this row.
        RunState::reset();
        const QString courses = temp.folders.documents + QStringLiteral("/Quillmere Rira-Vira/Courses");
        QVERIFY(QDir().mkpath(courses));
        const QString iniPath = temp.folders.applicationSupport + QStringLiteral("/Vira.ini");
        const QString coursePath = courses + QStringLiteral("/Hill Side.vmg");
        // The old settings and the old course are written before any limit, each about `size`
        // bytes, so later writes of that size cross the limit of size / 2.
        QVERIFY(writeFile(iniPath, settingsOfSize(size)));
        const QByteArray oldCourse = courseOfSize(QStringLiteral("Hill Side"), size);
        QVERIFY(writeFile(coursePath, oldCourse));
        Module1::myINI = std::make_shared<iniClass>(iniPath);
        QDomDocument loaded;
        // `loaded` is kept for the best-score row, which puts it into Module1::xmlCourse.
        QVERIFY(CourseDocument::parse(oldCourse, loaded));
        // What the save is about to write is on the side of Qt's buffer the row says.
        const QByteArray fresh = courseOfSize(QStringLiteral("Hill Side Two"), size);
        // Checks the row's premise, so a change to the template or the settings filler cannot
        // quietly move a row to the other side of the buffer.
        QCOMPARE(fresh.size() < FileBuffer, size < FileBuffer);
        QCOMPARE(settingsOfSize(size).size() < FileBuffer, size < FileBuffer);

        TestServer server;
        QVERIFY(server.listen());
        // The course list names one course whose URL points back at this server's /course.vmg,
        // which answers with `fresh`.
        server.routes[QStringLiteral("/vellmark/more/deze/courses/courses.xml")] = {
            200, "<Courses><Course><Name>Hill Side</Name><URL>" + server.url(QStringLiteral("/course.vmg")).toUtf8()
                     + "</URL></Course></Courses>"};
        server.routes[QStringLiteral("/course.vmg")] = {200, fresh};
        CourseDownload::setServerBase(server.base());
        frmDownload *window = nullptr;
        if (writer == QLatin1String("download")) {
            // The course list arrives while the disk still has room.
            frmDownload::Show();
            window = frmDownload::existing();
            QVERIFY(window);
            // Waits up to five seconds for the list to show its one course, all before the limit
            // is set.
            QTRY_COMPARE_WITH_TIMEOUT(window->ListBox1->count(), 1, 5000);
            window->ListBox1->setCurrentRow(0);
        }

        // The snapshot is taken after every set-up write, so only the writes made under the limit
        // can change it.
        const QMap<QString, QByteArray> before = checksums(temp.root());
        Designer designer;
        bool saved = false;
        {
            // The limit is half of `size`, for example 2500 bytes on the 5000 row, so a rewrite of
            // any of these files is cut off part-way. The limit is lifted when this block ends,
            // before anything is checked.
            FileSizeLimit limit(rlim_t(size / 2));
            // Without the limit the row would test nothing, so it must take effect.
            QVERIFY(limit.ok);
            if (writer == QLatin1String("settings")) {
                // Setting a preference is the settings row's write; the row expects no message for
                // it.
                Module1::myINI->SetPreference(QStringLiteral("Options"), QStringLiteral("UseSounds"), QStringLiteral("1"));
            } else if (writer == QLatin1String("designer save") || writer == QLatin1String("new course")) {
                QVERIFY(CourseDocument::parse(fresh, designer.XMLCourseDoc));
                designer.EditField2Text = QStringLiteral("Hill Side Two");
                designer.isDirty = true;
                // Only the designer-save row gives the existing file's name; the new-course row
                // leaves SaveName empty.
                if (writer == QLatin1String("designer save"))
                    designer.SaveName = QStringLiteral("Hill Side.vmg");
                saved = designer.mSave();
            } else if (writer == QLatin1String("best score")) {
                Module1::xmlCourse = loaded;
                Module1::fGameCourse = coursePath;
                // Hole 19, par 61 and 40 AddStroke calls with 1 to 18 in turn put Module1 in a
                // state where the final score form stores a best score, which the next line
                // checks.
                Module1::CurrentHole = 19;
                Module1::Par4Course = 61;
                Module1::PlayerCount = 1;
                for (int s = 0; s < 40; ++s)
                    Module1::gPlayers[1]->AddStroke(1 + s % 18);
                frmFinalScore *final = frmFinalScore::Open(false);
                // The best-score write happens while the form is opened and closed inside the
                // limit; if it would not store one, the row would test nothing.
                QVERIFY(final->storesBestScore());
                final->close();
                delete final;
            } else {
                // Clicking PushButton2 is the download row's write. The wait that follows keeps
                // every request finishing inside the limit.
                window->PushButton2->click();
                QTRY_COMPARE_WITH_TIMEOUT(window->requestsUnderWay(), 0, 5000);
            }
        }

        // With the limit lifted, every file is byte for byte as it was and no new file, such as a
        // temporary one, has appeared.
        QCOMPARE(checksums(temp.root()), before);
        // The exact list is compared, so any extra message, such as a success, fails the row.
        QCOMPARE(dialogs.messages(), messages);
        if (writer == QLatin1String("designer save") || writer == QLatin1String("new course")) {
            // A failed designer save returns false, leaves the designer dirty and keeps the
            // SaveName it had, empty for a new course.
            QVERIFY(!saved);
            QVERIFY(designer.isDirty);
            QCOMPARE(designer.SaveName, writer == QLatin1String("new course") ? QString() : QStringLiteral("Hill Side.vmg"));
        }

    }

    void cleanup()
    {
        // The download row's window is closed, and deferred deletions are processed now so no
        // window survives into the next row.
        if (frmDownload *window = frmDownload::existing())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The server base, the settings object and the run state are cleared so the next row
        // starts from the same footing.
        CourseDownload::setServerBase({});
        Module1::myINI.reset();
        RunState::reset();
    }
};

// QTEST_MAIN creates a QApplication here because widgets are included, and the forms this test
// opens need one.
QTEST_MAIN(TestFullDisk)
#include "tst_full_disk.moc"
