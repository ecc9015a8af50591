// The course manager: its list of course files (good ones listed, bad ones
// named once), and what Add, Edit, Play, Delete, Upload and the ways out do.
#include "ui/Menus.h"
#include "app/Module1.h"
#include "ui/WindowRegistry.h"
#include "WindowCatalog.h"
#include "app/iniClass.h"
#include "course/CourseDocument.h"
#include "designer/window/DesignerTextField.h"
#include "designer/window/frmDesign.h"
#include "party/frmPlayers.h"
#include "platform/Dialogs.h"
#include "support/ListRows.h"
#include "support/TestSupport.h"
#include "windows/frmAbout.h"
#include "manager/frmManageCourses.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Windows delete themselves later. existing() only turns null once deferred deletes are processed,
// so every such check flushes first.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Builds a course file from the new-course template with only its name changed. Returns empty if
// the template fails to parse.
QByteArray courseBytes(const QString &name)
{
    QDomDocument doc;
    if (!CourseDocument::parse(CourseDocument::newCourseText(), doc))
        return {};
    CourseDocument::putValue(CourseDocument::courseNameElement(doc), name);
    return CourseDocument::serialize(doc);
}

// Reads the course name back from a file, or returns empty if it does not parse. listing uses it
// to prove each row's file holds that row's name.
QString nameInFile(const QString &path)
{
    QDomDocument doc;
    if (!CourseDocument::parseFile(path, doc))
        return {};
    return CourseDocument::courseName(doc);
}

} // namespace

// init gives each test fresh folders, ini, players, board and ball, and a dialog recorder; cleanup
// closes or deletes every window a test may leave.
class TestManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolders> m_folders;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    QString m_courses;
    QStringList m_shown; // windows opened by name that the test stands in for

    // Writes a course file, broken text, or a folder: "course:Name",
    // "text:anything", "dir".
    QString put(const QString &fileName, const QString &what)
    {
        // fileName is joined as given, so "../" names reach outside the courses folder.
        const QString path = m_courses + u'/' + fileName;
        if (what == QLatin1String("dir")) {
            QDir().mkpath(path);
            return path;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // "course:" is 7 characters and "text:" is 5. Anything that is neither "dir" nor a course
        // is written as text after its first five characters. An open failure returns empty, which
        // listing's QVERIFY catches.
        if (what.startsWith(QLatin1String("course:")))
            file.write(courseBytes(what.mid(7)));
        else
            file.write(what.mid(5).toUtf8());
        return path;
    }

    // A new manager whose list has been filled.
    frmManageCourses *open()
    {
        // The list is filled while Timer1 runs. Waiting up to 2 s for it to stop means the rows
        // are in place.
        frmManageCourses::Show();
        frmManageCourses *w = frmManageCourses::existing();
        if (w)
            (void)QTest::qWaitFor([w] { return !w->Timer1->isActive(); }, 2000);
        return w;
    }

    static void select(frmManageCourses *w, int row) { w->ListBox1->setCurrentRow(row); }

    void verifyManagerOpen(bool open)
    {
        flushDeletes();
        // Flushes first, so a window that closed itself no longer counts as open.
        QCOMPARE(frmManageCourses::existing() != nullptr, open);
    }

private slots:
    void initTestCase()
    {
        WindowCatalog::registerAll();
        // Both windows are replaced by recorders, so ways out only note which name was asked for.
        for (const char *name : {"frmQuillmere", "frmDownload"}) {
            const QString n = QString::fromLatin1(name);
            WindowRegistry::add(n, [this, n] { m_shown << n; });
        }
    }

    void init()
    {
        m_folders = std::make_unique<TempFolders>();
        m_courses = m_folders->folders.documents + QStringLiteral("/Quillmere Rira-Vira/Courses");
        QDir().mkpath(m_courses);
        const QString settings = m_folders->folders.applicationSupport + QStringLiteral("/QuillmereDeze");
        QDir().mkpath(settings);
        Module1::myINI = std::make_shared<iniClass>(settings + QStringLiteral("/Vira.ini"));
        Module1::sep = QString(QChar(187));
        // Four players, a tee box and a ball are made fresh, so Play and the designer find objects
        // from this test, not an earlier one.
        for (size_t i = 1; i <= 4; ++i)
            Module1::gPlayers[i] = std::make_shared<cPlayer>();
        Module1::myTeeBox = std::make_shared<cboard>();
        Module1::myBall = std::make_shared<cBall>();
        Module1::openedGameForm = false;
        m_dialogs = std::make_unique<RecordingDialogs>();
        m_shown.clear();
    }

    void cleanup()
    {
        // Any of these three may still be open after a test. The designer is deleted directly, and
        // flushDeletes then finishes the closed ones.
        for (QWidget *w : std::initializer_list<QWidget *> {frmManageCourses::existing(), frmPlayers::existing(),
                                                            frmAbout::existing()})
            if (w)
                w->close();
        delete frmDesign::existing();
        flushDeletes();
        Module1::myINI.reset();
        m_dialogs.reset();
        m_folders.reset();
    }

    void opening()
    {
        // Cleared so the comparison below shows that opening set it.
        Module1::GlobalErrorMSG.clear();
        frmManageCourses *w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Course Manager"));
        QCOMPARE(w->centralWidget()->size(), QSize(360, 384));
        QCOMPARE(Module1::GlobalErrorMSG, QStringLiteral("Managing Courses"));
        // The manager uses the game's menu bar and handles mnuQuillmere itself.
        QCOMPARE(w->menuBarKind(), std::optional<Menus::Bar>(Menus::Bar::Game));
        QVERIFY(w->handlesMenu(QStringLiteral("mnuQuillmere")));
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    }

    // Which items become rows, and the one message naming the items that
    // are no course; the items after a bad one are still listed.
    void listing_data()
    {
        QTest::addColumn<QStringList>("items"); // "fileName=what", see put()
        QTest::addColumn<QStringList>("expectedRows");
        QTest::addColumn<QString>("expectedMessage");
        QTest::newRow("empty folder") << QStringList {} << QStringList {} << QString();
        // b.vmg is not course XML and d.vmg is a folder. Both are named once, in order, with icon
        // 1. c.VmG shows the extension is matched in any case, and e.vmg shows listing goes on
        // after a bad item.
        QTest::newRow("good and bad")
            << QStringList {"a.vmg=course:Alpha", "b.vmg=text:<html>Not Found</html>", "c.VmG=course:Gamma",
                            "d.vmg=dir", "e.vmg=course:Epsilon"}
            << QStringList {"Alpha", "Gamma", "Epsilon"} << QStringLiteral("Error loading b.vmg, d.vmg");
        // Only names ending in ".vmg" are listed, including the bare name ".vmg".
        QTest::newRow("other names ignored")
            << QStringList {"a.vmg.txt=course:Hidden", "notes.txt=text:x", ".vmg=course:Dot"}
            << QStringList {"Dot"} << QString();
        // An empty course name makes the file count as bad.
        QTest::newRow("empty course name")
            << QStringList {"a.vmg=text:<VMKDeze><CourseName/><Holes/></VMKDeze>", "b.vmg=course:Beta"}
            << QStringList {"Beta"} << QStringLiteral("Error loading a.vmg");
        // Duplicate names are both listed; rows are not made unique.
        QTest::newRow("same name twice") << QStringList {"x.vmg=course:Same", "y.vmg=course:Same"}
                                         << QStringList {"Same", "Same"} << QString();
    }
    void listing()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, expectedRows);
        QFETCH(QString, expectedMessage);
        for (const QString &item : items) {
            const qsizetype eq = item.indexOf(u'=');
            QVERIFY(!put(item.left(eq), item.mid(eq + 1)).isEmpty());
        }
        frmManageCourses *w = open();
        QCOMPARE(rows(w->ListBox1), expectedRows);
        // One file entry per row, with no selection after listing.
        QCOMPARE(w->files().size(), size_t(expectedRows.size()));
        QCOMPARE(w->selectedRow(), -1);
        if (expectedMessage.isEmpty()) {
            QVERIFY(m_dialogs->requests.empty());
        } else {
            QCOMPARE(m_dialogs->messages(), QStringList {expectedMessage});
            QCOMPARE(m_dialogs->requests.front().icon, 1);
        }
        // Each row keeps its own file.
        for (size_t i = 0; i < w->files().size(); ++i)
            QCOMPARE(nameInFile(w->files()[i].path), expectedRows.at(qsizetype(i)));
    }

    void missingFolderListsNothing()
    {
        // Removing the parent of the courses folder gives an empty list and no message.
        QDir(m_folders->folders.documents + QStringLiteral("/Quillmere Rira-Vira")).removeRecursively();
        frmManageCourses *w = open();
        QCOMPARE(w->ListBox1->count(), 0);
        QVERIFY(m_dialogs->requests.empty());
    }

    void nothingSelected_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("edit") << "PushButton3" << "Please select a course to edit.";
        QTest::newRow("double-click") << "double-click" << "Please select a course to edit.";
        QTest::newRow("play") << "PushButton7" << "Please select a course to play.";
        QTest::newRow("delete") << "PushButton4" << "Please select a course to delete.";
    }
    void nothingSelected()
    {
        QFETCH(QString, button);
        QFETCH(QString, message);
        const QString path = put(QStringLiteral("a.vmg"), QStringLiteral("course:Alpha"));
        frmManageCourses *w = open();
        if (button == QLatin1String("double-click")) {
            // The point is expected to hit no row, so the double-click asks for a selection. It is
            // handled through events, so the test waits until the message is recorded.
            QTest::mouseDClick(w->ListBox1->viewport(), Qt::LeftButton, {}, QPoint(100, 140));
            QTRY_VERIFY(!m_dialogs->requests.empty());
        } else {
            w->findChild<QPushButton *>(button)->click();
        }
        QCOMPARE(m_dialogs->messages(), QStringList {message});
        QCOMPARE(m_dialogs->requests.front().icon, 0);
        // Nothing was deleted and no designer or party window opened; the manager stays.
        QVERIFY(QFile::exists(path));
        QVERIFY(!frmDesign::existing() && !frmPlayers::existing());
        verifyManagerOpen(true);
    }

    void addOpensNewCourse()
    {
        frmManageCourses *w = open();
        // Add opens the designer on a new, never-saved course at hole index 0, and the manager
        // closes.
        w->PushButton2->click();
        frmDesign *d = frmDesign::existing();
        QVERIFY(d && d->isVisible());
        QCOMPARE(CourseDocument::courseName(d->XMLCourseDoc), QStringLiteral("New Course"));
        QCOMPARE(d->EditField2->text(), QStringLiteral("New Course"));
        QVERIFY(d->SaveName.isEmpty());
        QCOMPARE(d->pmHoleNumber->currentIndex(), 0);
        verifyManagerOpen(false);
    }

    void editOpensChosenFile()
    {
        put(QStringLiteral("a.vmg"), QStringLiteral("course:Alpha"));
        // The leading blanks are kept all the way into the designer's field and document.
        put(QStringLiteral("b.vmg"), QStringLiteral("course:  Beta Course"));
        frmManageCourses *w = open();
        select(w, 1);
        w->PushButton3->click();
        frmDesign *d = frmDesign::existing();
        QVERIFY(d && d->isVisible());
        // SaveName holds the bare file name, not its path.
        QCOMPARE(d->SaveName, QStringLiteral("b.vmg"));
        QCOMPARE(d->EditField2->text(), QStringLiteral("  Beta Course"));
        QCOMPARE(CourseDocument::courseName(d->XMLCourseDoc), QStringLiteral("  Beta Course"));
        QCOMPARE(d->pmHoleNumber->currentIndex(), 0);
        QVERIFY(m_dialogs->requests.empty());
        verifyManagerOpen(false);
    }

    // A file that went bad (or away) after it was listed: the designer closes
    // again and the manager stays with its list.
    void editUnreadableFile_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("no longer XML") << false;
        QTest::newRow("gone") << true;
    }
    void editUnreadableFile()
    {
        QFETCH(bool, remove);
        const QString path = put(QStringLiteral("a.vmg"), QStringLiteral("course:Alpha"));
        frmManageCourses *w = open();
        // After listing, the file is removed or replaced by cut-off XML, so the rows still show
        // "Alpha".
        if (remove)
            QVERIFY(QFile::remove(path));
        else
            put(QStringLiteral("a.vmg"), QStringLiteral("text:<VMKDeze><CourseName>Alpha"));
        select(w, 0);
        w->PushButton3->click();
        // The message names the row's text, and the list is not reloaded afterwards.
        QCOMPARE(m_dialogs->messages(), QStringList {QStringLiteral("Error opening Alpha")});
        QCOMPARE(m_dialogs->requests.front().icon, 2);
        verifyManagerOpen(true);
        QVERIFY(!frmDesign::existing());
        QCOMPARE(rows(w->ListBox1), QStringList {QStringLiteral("Alpha")});
    }

    // The party window lists the folder anew; "Play" finds the chosen file
    // there even when the rows no longer line up.
    void playSelectsSameFile()
    {
        put(QStringLiteral("m.vmg"), QStringLiteral("course:Middle"));
        const QString chosen = put(QStringLiteral("z.vmg"), QStringLiteral("course:Zed"));
        frmManageCourses *w = open();
        QCOMPARE(rows(w->ListBox1), (QStringList {"Middle", "Zed"}));
        // Added after listing, a.vmg sorts first in the party window's fresh list. The manager's
        // row 1 (Zed) is therefore row 2 there.
        put(QStringLiteral("a.vmg"), QStringLiteral("course:Added Since")); // now first
        select(w, 1);
        w->PushButton7->click();
        frmPlayers *p = frmPlayers::existing();
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->courseRow(), 2);
        // Play matches on the file path, not the row index.
        QCOMPARE(p->fVMG.at(p->courseRow()), chosen);
        QCOMPARE(p->PopupMenu2->currentText(), QStringLiteral("Zed"));
        verifyManagerOpen(false);
    }

    // A course the party window refuses: its message, then the party window
    // opens on the course that is loaded.
    void playARefusedCourse()
    {
        // Hole 1 loses everything, its par too.
        QString text = QString::fromUtf8(courseBytes(QStringLiteral("Par-less")));
        // Removes everything from the first "<Par" up to the first "</Hole>" after it, keeping the
        // closing tag. par > 0 checks the tag was found.
        const qsizetype par = text.indexOf(QStringLiteral("<Par"));
        QVERIFY(par > 0);
        text.remove(par, text.indexOf(QStringLiteral("</Hole>"), par) - par);
        put(QStringLiteral("w.vmg"), QStringLiteral("text:") + text);
        frmManageCourses *w = open();
        select(w, 0);
        w->PushButton7->click();
        QCOMPARE(m_dialogs->messages().size(), 1);
        // One message, naming the file and hole 1.
        QVERIFY(m_dialogs->messages().front().startsWith(QStringLiteral("Error loading course.\nw.vmg: Hole 1:")));
        frmPlayers *p = frmPlayers::existing();
        QVERIFY(p && p->isVisible());
        // The party window falls back to the course it has loaded, and its selected row is that
        // course's row.
        QCOMPARE(p->PopupMenu2->currentText(), QStringLiteral("Quillmere Rira-Vira Course"));
        QCOMPARE(p->courseRow(), p->loadedCourseRow());
        verifyManagerOpen(false);
    }

    void playFileNoLongerListed()
    {
        const QString path = put(QStringLiteral("a.vmg"), QStringLiteral("course:Alpha"));
        frmManageCourses *w = open();
        // Removed after listing, so Play cannot find the file in the party window's own list.
        QVERIFY(QFile::remove(path));
        select(w, 0);
        w->PushButton7->click();
        QCOMPARE(m_dialogs->messages(), QStringList {QStringLiteral("Error in frmManageCourses.PushButton7.Action")});
        QCOMPARE(m_dialogs->requests.front().icon, 1);
        // Any party window that was begun is gone once deferred deletes run, and the manager
        // stays.
        flushDeletes();
        QVERIFY(!frmPlayers::existing());
        verifyManagerOpen(true);
    }

    void deleteRemovesChosenFileAndRelists()
    {
        const QString a = put(QStringLiteral("a.vmg"), QStringLiteral("course:Alpha"));
        const QString b = put(QStringLiteral("b.vmg"), QStringLiteral("course:Beta"));
        frmManageCourses *w = open();
        select(w, 0);
        w->PushButton4->click();
        // Deleting relists by running Timer1 again; its stop means the new list is in place.
        QTRY_VERIFY(!w->Timer1->isActive());
        QVERIFY(!QFile::exists(a));
        QVERIFY(QFile::exists(b));
        QCOMPARE(rows(w->ListBox1), QStringList {QStringLiteral("Beta")});
        QCOMPARE(w->selectedRow(), -1);
        QVERIFY(m_dialogs->requests.empty());
        verifyManagerOpen(true);
    }

    // Only a regular course file or a link directly in the courses folder.
    void deleteCourseFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("kind"); // file, dir, link, none
        QTest::addColumn<bool>("deleted");
        QTest::newRow("regular") << "a.vmg" << "file" << true;
        QTest::newRow("mixed case") << "a.VMG" << "file" << true;
        QTest::newRow("folder") << "d.vmg" << "dir" << false;
        // A link is removed even though its target lies outside, and the target stays.
        QTest::newRow("link") << "l.vmg" << "link" << true;
        // A name without the course extension is not deleted even though the file exists.
        QTest::newRow("not a course name") << "a.txt" << "file" << false;
        // Refused even though this file exists: it is created below, one folder up.
        QTest::newRow("outside") << "../outside.vmg" << "none" << false;
        QTest::newRow("missing") << "gone.vmg" << "none" << false;
    }
    void deleteCourseFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, kind);
        QFETCH(bool, deleted);
        // A course file beside the courses folder serves both as the link's target and as the
        // "outside" row.
        const QString outside = m_courses + QStringLiteral("/../outside.vmg");
        QFile target(outside);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write(courseBytes(QStringLiteral("Outside")));
        target.close();
        const QString path = m_courses + u'/' + fileName;
        if (kind == QLatin1String("file"))
            put(fileName, QStringLiteral("course:C"));
        else if (kind == QLatin1String("dir"))
            put(fileName, QStringLiteral("dir"));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(outside, path));
        QCOMPARE(frmManageCourses::deleteCourseFile(m_courses, fileName), deleted);
        if (kind != QLatin1String("none"))
            QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !deleted);
        QVERIFY(QFile::exists(outside)); // a link's target stays
    }

    void uploadNotice_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("aboutShown");
        // The action button reads "OK" and the cancel button "About...", which opens the About
        // window.
        QTest::newRow("OK") << int(DialogButton::Action) << false;
        QTest::newRow("About...") << int(DialogButton::Cancel) << true;
    }
    void uploadNotice()
    {
        QFETCH(int, answer);
        QFETCH(bool, aboutShown);
        frmManageCourses *w = open();
        m_dialogs->answers.push_back(DialogButton(answer));
        w->PushButton6->click();
        QCOMPARE(m_dialogs->requests.size(), size_t(1));
        const DialogRequest &r = m_dialogs->requests.front();
        QCOMPARE(r.message, QStringLiteral("To submit a course for others to use, please email the course to the "
                                           "contact email found in the About Box."));
        QCOMPARE(r.icon, 3);
        QCOMPARE(r.actionCaption, QStringLiteral("OK"));
        QCOMPARE(r.cancelCaption, QStringLiteral("About..."));
        QVERIFY(r.alternateCaption.isEmpty());
        QCOMPARE(frmAbout::existing() != nullptr && frmAbout::existing()->isVisible(), aboutShown);
        verifyManagerOpen(true);
    }

    // "Exit" is the application's: enabled while the manager is in front,
    // and Ctrl+Q quits from here as from every other screen.
    void exitQuitsFromTheManager()
    {
        frmManageCourses *w = open();
        QVERIFY(w);
        // The window must be active, so that the menu refresh enables FileQuit for it.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        Menus::refresh();
        QVERIFY(Menus::item(QStringLiteral("FileQuit"))->isEnabled());
        QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
        verifyManagerOpen(false);
        QVERIFY(m_shown.isEmpty()); // it quit, rather than going back to the hub
    }

    void waysOut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Return to Quillmere") << "PushButton1" << "frmQuillmere";
        QTest::newRow("menu item") << "mnuQuillmere" << "frmQuillmere";
        QTest::newRow("Download Courses") << "PushButton5" << "frmDownload";
    }
    void waysOut()
    {
        QFETCH(QString, way);
        QFETCH(QString, shown);
        frmManageCourses *w = open();
        // Names starting with "mnu" are menu items; the rest are buttons.
        if (way.startsWith(QLatin1String("mnu")))
            QVERIFY(w->invokeMenu(way));
        else
            w->findChild<QPushButton *>(way)->click();
        // Each way shows exactly one window, through its recorder, and closes the manager.
        QCOMPARE(m_shown, QStringList {shown});
        verifyManagerOpen(false);
        // The next visit is a new window with a fresh list.
        put(QStringLiteral("new.vmg"), QStringLiteral("course:Fresh"));
        QCOMPARE(rows(open()->ListBox1), QStringList {QStringLiteral("Fresh")});
    }
};

// QTEST_MAIN creates the application and runs every private slot in order, with init and cleanup
// around each.
QTEST_MAIN(TestManager)
#include "tst_manager.moc"
