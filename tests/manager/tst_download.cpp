// The course download window against a small HTTP server of the test's own
// on 127.0.0.1: the course list, storing a course, failed and refused
// requests, hostile names, and replies that come too late.
#include "app/Module1.h"
#include "app/iniClass.h"
#include "ui/WindowRegistry.h"
#include "WindowCatalog.h"
#include "course/CourseDocument.h"
#include "platform/Dialogs.h"
#include "platform/Services.h"
#include "platform/AtomicFile.h"
#include "support/ListRows.h"
#include "support/SecondCopy.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "manager/CourseDownload.h"
#include "windows/LinkOpener.h"
#include "manager/frmDownload.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <optional>

namespace {

// The only path the window asks for when it opens; courseList checks that the server saw exactly
// this one request. Every test keys its list route on it.
const QString ListPath = QStringLiteral("/vellmark/more/deze/courses/courses.xml");

// Builds a course file from the new-course template with its name set. Returns empty if the
// template fails to parse. The same bytes serve as the served body and as the expected stored
// contents, so comparisons are byte for byte against one serialization.
QByteArray courseBytes(const QString &name)
{
    QDomDocument doc;
    if (!CourseDocument::parse(CourseDocument::newCourseText(), doc))
        return {};
    CourseDocument::putValue(CourseDocument::courseNameElement(doc), name);
    return CourseDocument::serialize(doc);
}

// A file that cannot be opened gives "<missing>" rather than an empty array. It therefore never
// compares equal to course bytes by accident.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Another copy of the game storing a downloaded course. Arguments: the
// courses folder, the moment (ISO date and time), the row's text and the
// course's name. It tells "stored " and the file's name.
int otherCopysStoreRole(const QStringList &args)
{
    QString name;
    // This runs in the separate process that SecondCopy starts. args[1] is parsed back from ISO
    // text so both copies use the same moment and so the same stamp. Any result other than Stored
    // gives exit code 1, which the parent can see.
    const auto result = CourseDownload::storeCourse(args[0], QDateTime::fromString(args[1], Qt::ISODate), args[2],
                                                    courseBytes(args[3]), &name);
    if (result != CourseDownload::StoreResult::Stored)
        return 1;
    // The other copy reports the name it got, so the parent can check that each copy was told its
    // own file.
    SecondCopy::tell("stored " + name.toUtf8());
    return 0;
}

// The hook is set for one scope only. The destructor clears it, so it is gone before the next test
// even if a failing QCOMPARE leaves the scope early.
struct Faults
{
    explicit Faults(AtomicFile::FaultHook hook) { AtomicFile::setFaultHook(std::move(hook)); }
    ~Faults() { AtomicFile::setFaultHook({}); }
};

} // namespace

// init creates the folders, dialog recorder, clock and server fresh for every test function.
// cleanup tears them down again, so no test sees another's files, messages or routes.
class TestDownload : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolders> m_folders;
    // Messages are recorded here instead of shown. Tests read their texts and icons, and onAsk
    // decides what happens while one is "open".
    std::unique_ptr<RecordingDialogs> m_dialogs;
    // A fixed moment, so every stored file gets the same stamp prefix. Two downloads in one test
    // therefore fall in "the same second".
    std::unique_ptr<ManualClock> m_clock;
    // A local HTTP server with per-path routes. A route can be held until release(), which lets
    // tests time a reply against other actions.
    std::unique_ptr<TestServer> m_server;
    QString m_courses;
    // Names of windows shown through WindowRegistry that the test replaces with a recorder.
    QStringList m_shown;

    // A course list; each entry is {name, address} (an address of "-" is
    // left out: the entry breaks off after its name).
    static QByteArray listOf(const QList<QPair<QString, QString>> &entries)
    {
        // Names and addresses are HTML-escaped, so a name containing "&" or "<" still gives
        // well-formed XML. For example, {"Two", "-"} yields a Course element with a Name and no
        // URL.
        QByteArray xml = "<?xml version=\"1.0\"?>\n<Courses>\n";
        for (const auto &[name, address] : entries) {
            xml += "  <Course>\n    <Name>" + name.toHtmlEscaped().toUtf8() + "</Name>\n";
            if (address != QLatin1String("-"))
                xml += "    <URL>" + address.toHtmlEscaped().toUtf8() + "</URL>\n";
            xml += "  </Course>\n";
        }
        return xml + "</Courses>\n";
    }

    // Opens the window and waits until the course list has been handled.
    frmDownload *open()
    {
        // Waits up to 5 s for the list reply to be handled and ignores a timeout; the caller's
        // assertions then fail instead. Returns null if no window was made.
        frmDownload::Show();
        frmDownload *w = frmDownload::existing();
        if (w)
            (void)QTest::qWaitFor([w] { return w->requestsUnderWay() == 0; }, 5000);
        return w;
    }

    // Fails the test if a reply of the window is still under way after 5 s.
    void waitForReplies(frmDownload *w) { QTRY_COMPARE_WITH_TIMEOUT(w->requestsUnderWay(), 0, 5000); }

    QStringList courseFiles() const
    {
        // Folders and hidden entries count too, sorted by name. A stray temporary file or folder
        // left by storing would therefore show up in every comparison.
        return QDir(m_courses).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

public:
    // QTEST_MAIN calls initMain before the tests run. When this binary is started in the "store"
    // role, otherCopysStoreRole runs; anotherCopyTakesTheNameMeanwhile starts it that way.
    static void initMain() { SecondCopy::playRoleIfAsked({{"store", &otherCopysStoreRole}}); }

private slots:
    void initTestCase()
    {
        // Straight to the test's own server, whatever the environment says.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // The real windows are registered first, then frmManageCourses is replaced. Pressing
        // PushButton1 therefore only records the name.
        WindowCatalog::registerAll();
        WindowRegistry::add(QStringLiteral("frmManageCourses"), [this] { m_shown << QStringLiteral("frmManageCourses"); });
    }

    void init()
    {
        // A reply ended twice makes Qt say so: that fails the test.
        QTest::failOnWarning("QNetworkReplyImplPrivate::error: Internal problem, this method must only be called once.");
        // Created up front so the store and courseFiles have a folder to work in. It lies under
        // the temporary documents folder, never the real one.
        m_folders = std::make_unique<TempFolders>();
        m_courses = m_folders->folders.documents + QStringLiteral("/Quillmere Rira-Vira/Courses");
        QDir().mkpath(m_courses);
        m_dialogs = std::make_unique<RecordingDialogs>();
        // A message runs the event loop while it is open, as a real one does.
        m_dialogs->onAsk = [](const DialogRequest &) { QTest::qWait(100); };
        m_clock = std::make_unique<ManualClock>();
        m_clock->dateTime = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)); // stamp "37953"
        m_server = std::make_unique<TestServer>();
        // Every request goes to this server's base, including the list, course files and
        // redirects.
        QVERIFY(m_server->listen());
        CourseDownload::setServerBase(m_server->base());
        // transferTimeout lowers this setting. It is static, so it is reset here before each test.
        frmDownload::setTransferTimeout(CourseDownload::DefaultTransferTimeoutMs);
        m_shown.clear();
    }

    void cleanup()
    {
        // The window is closed and its deferred deletion flushed, so existing() is null for the
        // next test. This happens before the server is reset, so the window goes before the server
        // it talks to.
        if (frmDownload *w = frmDownload::existing())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CourseDownload::setServerBase({});
        // serverBaseFromIni installs an ini. Dropping it keeps later tests from reading that file.
        Module1::myINI.reset();
        m_server.reset();
        m_clock.reset();
        m_dialogs.reset();
        m_folders.reset();
    }

    void addresses()
    {
        // With no base set, both addresses fall back to the built-in host. The list lives under
        // courses/ and the web page sits beside that folder as courses.html.
        CourseDownload::setServerBase({});
        QCOMPARE(CourseDownload::courseListUrl(), QUrl("http://www.quillmere.example/vellmark/more/deze/courses/courses.xml"));
        QCOMPARE(CourseDownload::webPageUrl(), QUrl("http://www.quillmere.example/vellmark/more/deze/courses.html"));
    }

    void window()
    {
        // An empty but valid list, so opening raises no message.
        m_server->routes[ListPath] = {200, listOf({})};
        frmDownload *w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmere Rira-Vira Course Downloads"));
        QCOMPARE(w->centralWidget()->size(), QSize(349, 190));
        // Without a close button, PushButton1 is the window's way out.
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));

        // While it exists, the recorder catches opened links instead of starting a browser.
        LinkOpener::Recorder links;
        w->PushButton3->click();
        QCOMPARE(links.opened, QList<QUrl> {CourseDownload::webPageUrl()});

        // No row is selected yet, so Download only reminds, with icon 0.
        w->PushButton2->click();
        QCOMPARE(m_dialogs->messages(), QStringList {QStringLiteral("Please choose a course to download.")});
        QCOMPARE(m_dialogs->requests.front().icon, 0);

        // The window shows the manager through the registry and deletes itself later. Flushing
        // deferred deletes makes that visible to existing().
        w->PushButton1->click();
        QCOMPARE(m_shown, QStringList {QStringLiteral("frmManageCourses")});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmDownload::existing());
    }

    // The course list as served: rows, addresses and the one message.
    void courseList_data()
    {
        // An icon of -1 marks rows where no message is expected.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("expectedRows");
        QTest::addColumn<QStringList>("expectedAddresses");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");

        // Blanks around name and address are trimmed, and an unknown child element is ignored.
        QTest::newRow("entries, trimmed") << 200
            << QByteArray("<Courses><Course><Name>  Desert Dunes </Name><URL> http://h/a.vmg </URL></Course>"
                          "<Course><Name>Big Bear</Name><URL>http://h/b.vmg</URL><Extra>x</Extra></Course></Courses>")
            << QStringList {"Desert Dunes", "Big Bear"} << QStringList {"http://h/a.vmg", "http://h/b.vmg"}
            << QString() << -1;
        QTest::newRow("no entries") << 200 << listOf({}) << QStringList {} << QStringList {} << QString() << -1;
        // The second entry lacks its URL. Rows up to and including it are kept, with an empty
        // address for it, "Three" is dropped, and the parse error comes with icon 2.
        QTest::newRow("entry broken after its name") << 200
            << listOf({{"One", "http://h/1.vmg"}, {"Two", "-"}, {"Three", "http://h/3.vmg"}})
            << QStringList {"One", "Two"} << QStringList {"http://h/1.vmg", ""}
            << QStringLiteral("Error parsing course list.") << 2;
        QTest::newRow("not XML") << 200 << QByteArray("<html><body>Oops") << QStringList {} << QStringList {}
                                 << QStringLiteral("Error parsing course list.") << 2;
        // An empty body is its own case: "No data available" with icon 1, not the parse error.
        QTest::newRow("empty") << 200 << QByteArray() << QStringList {} << QStringList {}
                               << QStringLiteral("No data available") << 1;
        // Any status other than 200 discards the body even when it is a valid list. The message
        // carries the code.
        QTest::newRow("error status") << 404 << listOf({{"One", "http://h/1.vmg"}}) << QStringList {} << QStringList {}
                                      << QStringLiteral("Error communicating with website. Code - 404") << 2;
    }
    void courseList()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, expectedRows);
        QFETCH(QStringList, expectedAddresses);
        QFETCH(QString, message);
        QFETCH(int, icon);
        m_server->routes[ListPath] = {status, body};
        frmDownload *w = open();
        QCOMPARE(m_server->requested, QStringList {ListPath});
        QCOMPARE(rows(w->ListBox1), expectedRows);
        // myURLs runs parallel to the rows, index for index.
        QCOMPARE(w->myURLs, expectedAddresses);
        if (message.isEmpty()) {
            QVERIFY(m_dialogs->requests.empty());
        } else {
            QCOMPARE(m_dialogs->messages(), QStringList {message});
            QCOMPARE(m_dialogs->requests.front().icon, icon);
        }
    }

    // One download of row 0: what is stored, under which name, and what is said.
    void download_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("headers");
        // The stored file must equal the served body byte for byte, and its name is the stamp, the
        // row text and ".vmg".
        QTest::addColumn<QString>("expectedFile"); // empty: nothing stored
        QTest::addColumn<QString>("message");

        const QByteArray course = courseBytes(QStringLiteral("Desert Dunes"));
        const QString done = QStringLiteral("Download complete.");
        const QString parse = QStringLiteral("Error parsing course list.");
        QTest::newRow("good course") << "Desert Dunes" << 200 << course << QByteArray() << "37953Desert Dunes.vmg" << done;
        // The name is cut to 21 characters, "Big Bear Lake Putting"; the blank before "Tour" does
        // not end up in the file name.
        QTest::newRow("long name cut") << "Big Bear Lake Putting Tour" << 200 << course << QByteArray()
                                       << "37953Big Bear Lake Putting.vmg" << done;
        // The emoji is two UTF-16 units straddling the cut. It is dropped whole instead of leaving
        // half a surrogate pair, so 21 letters remain.
        QTest::newRow("no half character at the cut") << "ABCDEFGHIJKLMNOPQRSTU\U0001F600X" << 200 << course
                                                      << QByteArray() << "37953ABCDEFGHIJKLMNOPQRSTU.vmg" << done;
        QTest::newRow("error status") << "Desert Dunes" << 500 << course << QByteArray() << ""
                                      << "Error communicating with website. Code - 500";
        // A body that is not a course gives the same parse message as a broken list, and nothing
        // is stored.
        QTest::newRow("not a course") << "Desert Dunes" << 200 << QByteArray("<html>Moved</html>") << QByteArray() << ""
                                      << parse;
        // One byte over maxBodyBytes is refused with the parse message.
        QTest::newRow("too large") << "Desert Dunes" << 200 << QByteArray(CourseDownload::maxBodyBytes() + 1, ' ')
                                   << QByteArray() << "" << parse;
        // Well-formed XML that lacks the parts of a full course is refused too.
        QTest::newRow("XML but no course") << "Desert Dunes" << 200 << QByteArray("<VMKDeze><CourseName>X</CourseName></VMKDeze>")
                                           << QByteArray() << "" << parse;
        // "../" cannot climb out: only "x" remains. The check at the end of download confirms the
        // parent folder is unchanged.
        QTest::newRow("parent folder") << "../x" << 200 << course << QByteArray() << "37953x.vmg" << done;
        QTest::newRow("separators") << "a/b\\c:d" << 200 << course << QByteArray() << "37953abcd.vmg" << done;
        // Tab, newline and U+0085 are all removed from the name.
        QTest::newRow("control characters") << "Tab\tLine\nNel\u0085End" << 200 << course << QByteArray()
                                            << "37953TabLineNelEnd.vmg" << done;
    }
    void download()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, headers);
        QFETCH(QString, expectedFile);
        QFETCH(QString, message);
        m_server->routes[ListPath] = {200, listOf({{name, m_server->url("/c/one.vmg")}})};
        m_server->routes[QStringLiteral("/c/one.vmg")] = {status, body, headers};
        // A snapshot of the folder above Courses, to prove a hostile name wrote nothing beside it.
        const QStringList outsideBefore = QDir(m_courses + QStringLiteral("/..")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        frmDownload *w = open();
        // The list raised no message, so the one message checked below comes from the download.
        QVERIFY(m_dialogs->requests.empty());
        w->ListBox1->setCurrentRow(0);
        w->PushButton2->click();
        waitForReplies(w);
        QCOMPARE(m_dialogs->messages(), QStringList {message});
        // Success shows icon 0; every failure row shows icon 2.
        QCOMPARE(m_dialogs->requests.front().icon, message == QLatin1String("Download complete.") ? 0 : 2);
        QCOMPARE(courseFiles(), expectedFile.isEmpty() ? QStringList {} : QStringList {expectedFile});
        if (!expectedFile.isEmpty()) {
            QFile stored(m_courses + u'/' + expectedFile);
            QVERIFY(stored.open(QIODevice::ReadOnly));
            QCOMPARE(stored.readAll(), body); // exactly as received
        }
        QCOMPARE(QDir(m_courses + QStringLiteral("/..")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outsideBefore);
    }

    // Servers that make a download end early: each reply is given up once,
    // with one message, and Qt never reports its end twice.
    void endedEarly_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<qint64>("declared"); // the announced length, when longer than the body
        QTest::addColumn<QString>("message"); // how the one message starts
        const QString parse = QStringLiteral("Error parsing course list.");
        // 1 MB is sent under an announced 200 MB, so the download never completes on its own. It
        // must end with the parse message, like the too-large row of download.
        QTest::newRow("a 200 MB body") << 200 << QByteArray(1024 * 1024, ' ') << QByteArray() << qint64(200) * 1024 * 1024
                                       << parse;
        QTest::newRow("a 200 MB body, length unknown")
            << 200 << QByteArray(1024 * 1024, ' ') << QByteArray() << qint64(-200) * 1024 * 1024 << parse;
        // The route redirects to itself. Only the start of the message is fixed, because the error
        // code is whatever the network layer reports.
        QTest::newRow("a redirect loop") << 302 << QByteArray() << QByteArray("Location: /c/one.vmg\r\n") << qint64(-1)
                                         << QStringLiteral("Error communicating with website. Code - ");
    }
    void endedEarly()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, headers);
        QFETCH(qint64, declared);
        QFETCH(QString, message);
        m_server->routes[ListPath] = {200, listOf({{"Big", m_server->url("/c/one.vmg")}})};
        // false means the reply is not held; declared sets the announced length.
        m_server->routes[QStringLiteral("/c/one.vmg")] = {status, body, headers, false, declared};
        frmDownload *w = open();
        // When the message shows, the transfer has ended: no reply of the
        // window is left, and nothing is read while the message is open.
        int repliesAtMessage = -1;
        // duringMessage is the context of the connections below. They are cut when it leaves
        // scope, before the locals they capture by reference.
        int readsDuringMessage = 0;
        QObject duringMessage;
        // At the moment a message shows, this counts the replies still parented to TCPSocket1. It
        // also hooks them, so any read or progress after that moment is counted.
        m_dialogs->onAsk = [&](const DialogRequest &) {
            const QList<QNetworkReply *> replies = w->TCPSocket1->findChildren<QNetworkReply *>();
            repliesAtMessage = int(replies.size());
            for (QNetworkReply *reply : replies) {
                connect(reply, &QNetworkReply::readyRead, &duringMessage, [&] { ++readsDuringMessage; });
                connect(reply, &QNetworkReply::downloadProgress, &duringMessage, [&] { ++readsDuringMessage; });
            }
            QTest::qWait(100);
        };
        w->ListBox1->setCurrentRow(0);
        w->PushButton2->click();
        waitForReplies(w);
        QTest::qWait(200); // anything a second end would still bring
        const QStringList shown = m_dialogs->messages();
        // Exactly one message proves the reply was given up once.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(repliesAtMessage == 0, "the reply was still open while its message was shown");
        QCOMPARE(readsDuringMessage, 0);
        QVERIFY2(shown[0].startsWith(message), qPrintable(shown[0]));
        QVERIFY(courseFiles().isEmpty());
    }

    // A name already taken gets the next free one; the old file stays as it was.
    void existingNameKept()
    {
        m_server->routes[ListPath] = {200, listOf({{"Desert Dunes", m_server->url("/c/one.vmg")}})};
        m_server->routes[QStringLiteral("/c/one.vmg")] = {200, courseBytes(QStringLiteral("Desert Dunes"))};
        // The file takes the name the download would get, with different contents, so both
        // renaming and preservation are checked.
        QFile old(m_courses + QStringLiteral("/37953Desert Dunes.vmg"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("mine");
        old.close();
        frmDownload *w = open();
        w->ListBox1->setCurrentRow(0);
        w->PushButton2->click();
        waitForReplies(w);
        // The clock is fixed, so the second download has the same stamp and takes " 3".
        w->PushButton2->click(); // the same second again
        waitForReplies(w);
        // Sorted by name: a blank sorts before ".", so " 2" and " 3" come before the plain name.
        QCOMPARE(courseFiles(), (QStringList {"37953Desert Dunes 2.vmg", "37953Desert Dunes 3.vmg", "37953Desert Dunes.vmg"}));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("mine"));
    }

    // Another copy stores a download of the same row in the same second,
    // after this one picked the free name and before its file is in place:
    // both files are kept, each copy told its own file's name.
    void anotherCopyTakesTheNameMeanwhile()
    {
        const QDateTime now = m_clock->dateTime;
        // Empty until the hook starts the other copy; this also makes the hook fire only once.
        std::optional<SecondCopy::Copy> other;
        {
            // At the rename step, the other copy is started and waited for. It stores into the
            // free name this copy has already picked, just before this copy moves its file there.
            const Faults faults([&](AtomicFile::Step step) {
                if (step == AtomicFile::Step::Rename && !other) {
                    other.emplace(QStringLiteral("store"), QStringList {m_courses, now.toString(Qt::ISODate),
                                                                        QStringLiteral("Desert Dunes"), QStringLiteral("Theirs")});
                    other->finish();
                }
                return 0;
            });
            QString stored;
            QCOMPARE(CourseDownload::storeCourse(m_courses, now, QStringLiteral("Desert Dunes"), courseBytes(QStringLiteral("Mine")), &stored),
                     CourseDownload::StoreResult::Stored);
            // Confirms the rename step was reached and the other copy really ran.
            QVERIFY(other);
            // The other copy kept the plain name, and this one moved on to " 2" rather than
            // overwriting.
            QCOMPARE(courseFiles(), (QStringList {"37953Desert Dunes 2.vmg", "37953Desert Dunes.vmg"}));
            QCOMPARE(other->nextLine(), QByteArray("stored 37953Desert Dunes.vmg"));
            QCOMPARE(stored, QStringLiteral("37953Desert Dunes 2.vmg"));
        }
        // Checked after the hook's scope ends: neither file was overwritten by the other's course.
        QCOMPARE(contents(m_courses + QStringLiteral("/37953Desert Dunes.vmg")), courseBytes(QStringLiteral("Theirs")));
        QCOMPARE(contents(m_courses + QStringLiteral("/37953Desert Dunes 2.vmg")), courseBytes(QStringLiteral("Mine")));
    }

    // The file is named after the row the request was made for, even when
    // another row is selected by the time the reply arrives.
    void nameFromRequestedRow()
    {
        m_server->routes[ListPath] = {200, listOf({{"First", m_server->url("/c/1.vmg")}, {"Second", m_server->url("/c/2.vmg")}})};
        // true holds the reply until release(), so the selection can change while the request is
        // open.
        m_server->routes[QStringLiteral("/c/1.vmg")] = {200, courseBytes(QStringLiteral("First")), {}, true};
        frmDownload *w = open();
        w->ListBox1->setCurrentRow(0);
        w->PushButton2->click();
        // Waits until the request has reached the server, so the row change below really comes
        // after the request.
        QTRY_COMPARE(m_server->heldCount(), 1);
        w->ListBox1->setCurrentRow(1);
        m_server->release();
        waitForReplies(w);
        QCOMPARE(courseFiles(), QStringList {QStringLiteral("37953First.vmg")});
    }

    // Addresses that are no web address are never requested: list entries
    // and redirects. An entry that broke off before its address is a broken
    // list.
    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("redirect"); // where the entry's address redirects to; empty: none
        QTest::addColumn<QString>("message");
        const QString refused =
            QStringLiteral("This course cannot be downloaded: its address is not an http or https address.");
        // Each of these address rows is refused before any request, so the server sees only the
        // list.
        QTest::newRow("file:") << "file:///etc/hostname" << "" << refused;
        QTest::newRow("no scheme") << "www.quillmere.example/c.vmg" << "" << refused;
        QTest::newRow("ftp") << "ftp://127.0.0.1/c.vmg" << "" << refused;
        QTest::newRow("http without a host") << "http:///c.vmg" << "" << refused;
        // An entry with no URL already fails the list on opening. Downloading it repeats the parse
        // message instead of requesting an empty address.
        QTest::newRow("broken entry") << "-" << "" << "Error parsing course list.";
        QTest::newRow("redirect to file:") << "/c/one.vmg" << "file:///etc/hostname" << refused;
        QTest::newRow("redirect to ftp") << "/c/one.vmg" << "ftp://127.0.0.1/c.vmg" << refused;
    }
    void refusedAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, redirect);
        QFETCH(QString, message);
        // Relative rows become addresses on this server, whose route below answers with a redirect
        // to the row's target.
        if (address.startsWith(u'/'))
            address = m_server->url(address);
        m_server->routes[ListPath] = {200, listOf({{"Bad", address}})};
        // This route is set for every row but is only requested in the redirect rows.
        m_server->routes[QStringLiteral("/c/one.vmg")] = {302, {}, "Location: " + redirect.toUtf8() + "\r\n"};
        frmDownload *w = open();
        // Drops whatever message the list raised on opening, so only the download's message is
        // compared.
        m_dialogs->clear();
        w->ListBox1->setCurrentRow(0);
        w->PushButton2->click();
        waitForReplies(w);
        // One request (the list) for direct rows, two for redirects. The redirect's target is
        // never fetched.
        QCOMPARE(m_server->requested.size(), redirect.isEmpty() ? 1 : 2);
        QCOMPARE(m_dialogs->messages(), QStringList {message});
        QCOMPARE(m_dialogs->requests.front().icon, 2);
        QVERIFY(courseFiles().isEmpty());
    }

    // The server's base as "Vira.ini" may name it.
    void serverBaseFromSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QUrl>("base"); // empty: not usable
        QTest::newRow("host and port") << "http://127.0.0.1:8080" << QUrl("http://127.0.0.1:8080");
        QTest::newRow("name, no port") << "http://courses.example.org" << QUrl("http://courses.example.org");
        // Blanks are trimmed, and scheme and host come back lower case.
        QTest::newRow("https, blanks around") << "  https://Courses.Example.org:8443 " << QUrl("https://courses.example.org:8443");
        QTest::newRow("upper-case scheme") << "HTTP://h:81" << QUrl("http://h:81");
        // A lone trailing slash is dropped; any longer path, as in "with a path", makes the
        // setting unusable.
        QTest::newRow("a lone slash") << "http://h:81/" << QUrl("http://h:81");
        QTest::newRow("IPv6") << "http://[::1]:8000" << QUrl("http://[::1]:8000");
        QTest::newRow("empty") << "" << QUrl();
        QTest::newRow("with a path") << "http://h:81/courses" << QUrl();
        QTest::newRow("with a query") << "http://h:81?x=1" << QUrl();
        QTest::newRow("with a fragment") << "http://h:81#top" << QUrl();
        // Any user details make the setting unusable.
        QTest::newRow("with user details") << "http://me:secret@h:81" << QUrl();
        QTest::newRow("ftp") << "ftp://h:21" << QUrl();
        QTest::newRow("file") << "file:///srv/courses" << QUrl();
        QTest::newRow("no scheme") << "h:81" << QUrl();
        QTest::newRow("host only") << "courses.example.org" << QUrl();
        // The port is out of range, so the setting is unusable.
        QTest::newRow("bad port") << "http://h:99999" << QUrl();
        QTest::newRow("no host") << "http://:81" << QUrl();
    }
    void serverBaseFromSetting()
    {
        QFETCH(QString, setting);
        QFETCH(QUrl, base);
        QCOMPARE(CourseDownload::baseFromSetting(setting), base);
    }

    // Each opening looks the server up in "Vira.ini"; what is not usable
    // there leaves the maker's server; the tests' own base wins over both.
    void serverBaseFromIni()
    {
        // The ini lives in the temporary root, and cleanup resets myINI again.
        const QString iniPath = m_folders->root() + QStringLiteral("/Vira.ini");
        Module1::myINI = std::make_shared<iniClass>(iniPath);
        auto setting = [&](const QString &value) {
            QFile ini(iniPath);
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Rewritten from scratch with "\r" line ends: an unrelated [Options] section, then
            // CourseServer under [Network].
            ini.write("[Options]\rUseSounds=0\r[Network]\rCourseServer=" + value.toUtf8() + "\r");
        };
        const QUrl maker("http://www.quillmere.example");
        // Without a test base, serverBase consults the ini. No file exists yet, so the built-in
        // server is used.
        CourseDownload::setServerBase({});
        QCOMPARE(CourseDownload::serverBase(), maker); // no key yet
        // A base with a path is not usable, so the built-in server stays.
        setting(m_server->base().toString() + QStringLiteral("/deeper"));
        QCOMPARE(CourseDownload::serverBase(), maker);

        // A usable base in the ini: the window, with no test base set, asks the test server for
        // its list.
        setting(m_server->base().toString());
        m_server->routes[ListPath] = {200, listOf({{"From the ini", m_server->url("/c/one.vmg")}})};
        frmDownload *w = open();
        QCOMPARE(m_server->requested, QStringList {ListPath});
        QCOMPARE(rows(w->ListBox1), QStringList {"From the ini"});
        LinkOpener::Recorder links;
        w->PushButton3->click();
        // The web page is derived from the same base as the list.
        QCOMPARE(links.opened, QList<QUrl> {QUrl(m_server->url(QStringLiteral("/vellmark/more/deze/courses.html")))});
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The next opening reads it again.
        setting(QStringLiteral("http://127.0.0.1:1"));
        // The new value is seen at once, so nothing from the earlier reading is kept.
        QCOMPARE(CourseDownload::serverBase(), QUrl("http://127.0.0.1:1"));
        // A test base wins over a usable ini setting.
        CourseDownload::setServerBase(m_server->base());
        QCOMPARE(CourseDownload::serverBase(), m_server->base());
    }

    // A reply that arrives after the window closed writes and shows nothing.
    void replyAfterClose()
    {
        m_server->routes[ListPath] = {200, listOf({{"Late", m_server->url("/c/late.vmg")}})};
        // Held, so the reply can be released only after the window has closed.
        m_server->routes[QStringLiteral("/c/late.vmg")] = {200, courseBytes(QStringLiteral("Late")), {}, true};
        frmDownload *w = open();
        w->ListBox1->setCurrentRow(0);
        w->PushButton2->click();
        QTRY_COMPARE(m_server->heldCount(), 1);
        // The window closes while its request is held; then the reply is let through and given 200
        // ms to arrive.
        w->PushButton1->click();
        m_server->release();
        QTest::qWait(200);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmDownload::existing());
        // The late reply showed no message, stored no file and opened nothing beyond the one
        // manager window.
        QVERIFY(m_dialogs->requests.empty());
        QVERIFY(courseFiles().isEmpty());
        QCOMPARE(m_shown, QStringList {QStringLiteral("frmManageCourses")});
    }

    // A server that never answers does not hang the window.
    void transferTimeout()
    {
        // The list route is held and never released. The 300 ms transfer timeout must cancel it,
        // and the message carries OperationCanceledError's number.
        frmDownload::setTransferTimeout(300);
        m_server->routes[ListPath] = {200, listOf({}), {}, true};
        frmDownload *w = open();
        QCOMPARE(w->ListBox1->count(), 0);
        QCOMPARE(m_dialogs->messages(), QStringList {QStringLiteral("Error communicating with website. Code - %1")
                                                          .arg(int(QNetworkReply::OperationCanceledError))});
        QCOMPARE(m_dialogs->requests.front().icon, 2);
    }

    // Nobody listening: Qt's error code.
    void unreachableServer()
    {
        QTcpServer closed;
        // Port 0 picks a free port. Closing right away leaves nobody listening there, so the
        // connection is refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        CourseDownload::setServerBase(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        // Only the message matters here; the window itself is not used.
        open();
        QCOMPARE(m_dialogs->messages(), QStringList {QStringLiteral("Error communicating with website. Code - %1")
                                                          .arg(int(QNetworkReply::ConnectionRefusedError))});
    }
};

QTEST_MAIN(TestDownload)
#include "tst_download.moc"
