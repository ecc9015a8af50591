// The party window: the modes and the controls each shows, the saved party
// restored and saved through "Vira.ini", the course list with a bad file
// among good ones, the network set-up's waiting state, and "Play" starting a
// round at one machine with the chosen names and colours.
#include "PartyTestKit.h"

#include "../course/CourseTestKit.h"

#include "game/play/frmGame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTimer>
#include <QAbstractItemView>
#include <QtTest>

using namespace PartyTestKit;

namespace {

// Uses the widget's own hidden flag rather than isVisible, so a row counts as shown even before
// the window is on screen or while a parent is hidden.
bool shown(const QWidget *widget) { return !widget->isHidden(); }

// The number of player rows whose label, name and colour button all show;
// -1 when a row shows only some of them, or a later row shows after a hidden one.
int rowsShown(const frmPlayers *w)
{
    // Example: rows 1 and 2 shown, 3 hidden, 4 shown. The loop reaches i = 4 with rows still 2, so
    // rows != i - 1 and the result is -1 rather than 3.
    int rows = 0;
    for (int i = 1; i <= frmPlayers::Rows; ++i) {
        const bool label = shown(w->StaticText2[i]);
        // The label is the reference for the row: if the name field or colour button disagrees
        // with it, the row is half shown.
        if (label != shown(w->EditField1[i]) || label != shown(w->BevelButton4[i]))
            return -1;
        // A shown row must directly follow the last shown one, so any gap in the rows fails here.
        if (label && rows != i - 1)
            return -1;
        if (label)
            rows = i;
    }
    return rows;
}

// Lists the course pop-up's texts in row order, so tests can compare the whole list, built-in rows
// included.
QStringList courseRows(const frmPlayers *w)
{
    QStringList rows;
    for (int r = 0; r < w->PopupMenu2->count(); ++r)
        rows << w->PopupMenu2->itemText(r);
    return rows;
}

// Any other text, the empty string included, clicks nothing, which leaves the window in the mode
// it opened in.
void clickMode(frmPlayers *w, const QString &mode)
{
    if (mode == QLatin1String("Vira"))
        w->BevelButton1->click();
    else if (mode == QLatin1String("Host"))
        w->BevelButton2->click();
    else if (mode == QLatin1String("Join"))
        w->BevelButton3->click();
}

} // namespace

// Each test builds its own Home from PartyTestKit, opens the party window through it and checks
// widgets and Module1 globals directly. Window-close and hook state is undone in cleanup.
class tst_PartyWindow : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after every test function. The hooks are reset so that a lambda from one
    // test, which may capture that test's locals by reference, is never called by a later test.
    void cleanup()
    {
        Home::close();
        frmPlayers::ChooseBallColor = nullptr;
        frmPlayers::HostAddresses = nullptr;
        // A round started by Play leaves the game window up, so it is hidden before the next test
        // opens a party window.
        if (frmGame *game = frmGame::existing())
            game->hide();
    }

    // ---- Modes ---------------------------------------------------------------------------------

    void modes_data()
    {
        QTest::addColumn<int>("countRow");   // player-count row chosen in the Vira mode first
        QTest::addColumn<QString>("clicks"); // mode buttons clicked, in order
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("countAfter");
        QTest::addColumn<bool>("countEnabled");
        QTest::addColumn<bool>("courseEnabled");
        QTest::addColumn<bool>("address");
        QTest::addColumn<bool>("ipLink");
        QTest::addColumn<int>("networkCount"); // Module1::NetworkPlayerCount (0 before the clicks; the Vira mode leaves it)

        // The first row makes no clicks, so it checks the window as opened: the Vira mode, with
        // count row 3 giving four rows.
        QTest::newRow("new window, four golfers") << 3 << "" << "Play" << 4 << 3 << true << true << false << false << 0;
        QTest::newRow("vira, one golfer") << 0 << "Vira" << "Play" << 1 << 0 << true << true << false << false << 0;
        // Hosting from one golfer moves the count to row 1 and sets NetworkPlayerCount to 2, the
        // smallest hosted game. In the host rows NetworkPlayerCount is always the count row plus
        // one.
        QTest::newRow("host from one golfer") << 0 << "Host" << "Host" << 1 << 1 << true << true << false << true << 2;
        QTest::newRow("host with four") << 3 << "Host" << "Host" << 1 << 3 << true << true << false << true << 4;
        QTest::newRow("host twice") << 2 << "Host,Host" << "Host" << 1 << 2 << true << true << false << true << 3;
        // Joining forces count row 1 and disables both pop-ups; only the own row and the address
        // show.
        QTest::newRow("join") << 3 << "Join" << "Join" << 1 << 1 << false << false << true << true << 2;
        // Back in the Vira mode after Join, the count row of 1 set by Join stays, so two rows show
        // again.
        QTest::newRow("join, then vira") << 3 << "Join,Vira" << "Play" << 2 << 1 << true << true << false << false << 2;
        QTest::newRow("join, then host") << 3 << "Join,Host" << "Host" << 1 << 1 << true << true << false << true << 2;
        QTest::newRow("host from one, then vira") << 0 << "Host,Vira" << "Play" << 2 << 1 << true << true << false << false << 2;
    }

    void modes()
    {
        QFETCH(int, countRow);
        QFETCH(QString, clicks);
        QFETCH(QString, caption);
        QFETCH(int, rows);
        QFETCH(int, countAfter);
        QFETCH(bool, countEnabled);
        QFETCH(bool, courseEnabled);
        QFETCH(bool, address);
        QFETCH(bool, ipLink);
        QFETCH(int, networkCount);

        Home home;
        frmPlayers *w = home.open();
        QVERIFY(w);
        w->PopupMenu1->setCurrentIndex(countRow);
        // Cleared after opening, so the expected value comes only from the clicks and not from
        // whatever the window set while opening.
        Module1::NetworkPlayerCount = 0;
        for (const QString &mode : clicks.split(u',', Qt::SkipEmptyParts))
            clickMode(w, mode);

        // With no clicks, the split yields an empty list, value(0) is an empty string and the
        // window's opening mode, Vira, is expected. Otherwise the last mode clicked decides.
        const QString last = clicks.split(u',', Qt::SkipEmptyParts).value(0).isEmpty()
            ? QStringLiteral("Vira")
            : clicks.split(u',').last();
        QCOMPARE(w->BevelButton1->isChecked(), last == QLatin1String("Vira"));
        QCOMPARE(w->BevelButton2->isChecked(), last == QLatin1String("Host"));
        QCOMPARE(w->BevelButton3->isChecked(), last == QLatin1String("Join"));
        // CheckBox2 is checked in both network modes and CheckBox1 only in Join.
        QCOMPARE(w->CheckBox2->isChecked(), last != QLatin1String("Vira"));
        QCOMPARE(w->CheckBox1->isChecked(), last == QLatin1String("Join"));
        QCOMPARE(w->PushButton1->text(), caption);
        QCOMPARE(rowsShown(w), rows);
        QCOMPARE(w->PopupMenu1->currentIndex(), countAfter);
        QCOMPARE(w->PopupMenu1->isEnabled(), countEnabled);
        QCOMPARE(w->PopupMenu2->isEnabled(), courseEnabled);
        QCOMPARE(w->StaticText3->isEnabled(), courseEnabled);
        QCOMPARE(shown(w->EditField2), address);
        QCOMPARE(shown(w->StaticText4), address);
        QCOMPARE(shown(w->StaticText5), ipLink);
        QCOMPARE(Module1::NetworkPlayerCount, networkCount);
        // Before Play no mode shows the cancel button or any tee mark; those belong to the network
        // set-up's waiting state.
        QVERIFY(!shown(w->PushButton3));
        for (int i = 1; i <= frmPlayers::Rows; ++i)
            QVERIFY(!shown(w->Canvas3[i]));
    }

    // Choosing the one-golfer row while hosting is pushed back to row 1 (two golfers), and only
    // the host's own row shows.
    void hostKeepsTwoGolfersAtLeast()
    {
        Home home;
        frmPlayers *w = home.open();
        w->BevelButton2->click();
        w->PopupMenu1->setCurrentIndex(0);
        QCOMPARE(w->PopupMenu1->currentIndex(), 1);
        QCOMPARE(Module1::NetworkPlayerCount, 2);
        QCOMPARE(rowsShown(w), 1);
    }

    // ---- The saved party -----------------------------------------------------------------------

    void noSavedParty()
    {
        // With an empty store the defaults hold: count row 3, names "Player #1" to "#4", colour 0,
        // the loopback address and the standard built-in course.
        Home home;
        frmPlayers *w = home.open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Configure Vira Party"));
        QCOMPARE(w->PopupMenu1->currentIndex(), 3);
        QCOMPARE(rowsShown(w), 4);
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(w->EditField1[i]->text(), QStringLiteral("Player #%1").arg(i));
            QCOMPARE(Module1::gPlayers[size_t(i)]->BallColor, 0);
        }
        QCOMPARE(w->EditField2->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(courseRows(w), QStringList({"Quillmere Rira-Vira Pro", "Quillmere Rira-Vira Course"}));
        // Row 1 is the standard built-in course, which is built-in course number 1; row 0, the pro
        // course, is number 2.
        QCOMPARE(w->courseRow(), 1);
        QVERIFY(w->courseLoaded());
        QVERIFY(Module1::PlayingBuiltIn);
        QCOMPARE(Module1::BuiltInCourseNumber, 1);
        QVERIFY(home.dialogs.requests.empty());
    }

    // A stored party is restored as stored, with two exceptions checked below: control characters
    // and the separator are dropped from names, and an empty stored name falls back to the
    // default.
    void savedPartyRestoredAndSaved()
    {
        Home home;
        home.store("Party", "Players", "1");
        home.store("Party", "Name1", "  Ann  ");
        home.store("Party", "Name2", "");                         // empty counts as absent
        home.store("Party", "Name3", QStringLiteral("Cy\t\u00BBx")); // control character and separator
        home.store("Party", "BallColor1", "2");
        home.store("Party", "BallColor3", "5");
        home.store("Party", "BallColor4", "12"); // no colour: kept, shown white
        home.store("Network", "IP", " 10.0.0.7 ");
        home.store("Course", "LastPlayed", "0");

        frmPlayers *w = home.open();
        QVERIFY(w);
        // Players "1" is the count row, so two rows show.
        QCOMPARE(w->PopupMenu1->currentIndex(), 1);
        QCOMPARE(rowsShown(w), 2);
        QCOMPARE(w->EditField1[1]->text(), QStringLiteral("  Ann  "));
        QCOMPARE(w->EditField1[2]->text(), QStringLiteral("Player #2"));
        // The tab and the separator character are removed from "Cy\t»x", leaving "Cyx"; the spaces
        // around "  Ann  " are kept.
        QCOMPARE(w->EditField1[3]->text(), QStringLiteral("Cyx"));
        QCOMPARE(w->EditField1[4]->text(), QStringLiteral("Player #4"));
        // Index 0 is padding so the array matches the 1-based golfers; golfer 4 keeps 12 in the
        // model, though its button property reads 0 below.
        const int colours[] = {0, 2, 0, 5, 12};
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(Module1::gPlayers[size_t(i)]->BallColor, colours[i]);
        QCOMPARE(w->BevelButton4[3]->property("ballColor").toInt(), 5);
        QCOMPARE(w->BevelButton4[4]->property("ballColor").toInt(), 0);
        QCOMPARE(w->EditField2->text(), QStringLiteral(" 10.0.0.7 "));
        // LastPlayed "0" selects the pro course row, which is built-in number 2.
        QCOMPARE(w->courseRow(), 0);
        QCOMPARE(Module1::BuiltInCourseNumber, 2);

        // Change the party, then close: everything is written, the names
        // and the address as typed, all four rows whatever the count.
        w->PopupMenu1->setCurrentIndex(2);
        w->EditField1[2]->setText(QStringLiteral(" Bo"));
        // The hook stands in for the colour menu and answers 8 whatever the row or position.
        frmPlayers::ChooseBallColor = [](int, const QPoint &) { return 8; };
        w->BevelButton4_MouseDown(2, {});
        w->setCourseRow(1);
        // Closing the window is what writes the party to the store; nothing is checked as written
        // before this.
        Home::close();

        QCOMPARE(home.stored("Party", "Players"), QStringLiteral("2"));
        QCOMPARE(home.stored("Party", "Name1"), QStringLiteral("  Ann  "));
        QCOMPARE(home.stored("Party", "Name2"), QStringLiteral(" Bo"));
        // The cleaned name is what is saved, not the stored original with its tab and separator.
        QCOMPARE(home.stored("Party", "Name3"), QStringLiteral("Cyx"));
        QCOMPARE(home.stored("Party", "Name4"), QStringLiteral("Player #4"));
        QCOMPARE(home.stored("Party", "BallColor2"), QStringLiteral("8"));
        // The out-of-range colour 12 is written back unchanged, since the model kept it.
        QCOMPARE(home.stored("Party", "BallColor4"), QStringLiteral("12"));
        QCOMPARE(home.stored("Network", "IP"), QStringLiteral(" 10.0.0.7 "));
        // Row 1 was chosen, so the store now holds "1".
        QCOMPARE(home.stored("Course", "LastPlayed"), QStringLiteral("1"));

        // And the next window restores what was saved.
        w = home.open();
        // A second window opened from the same Home reads back what the first one saved.
        QCOMPARE(w->PopupMenu1->currentIndex(), 2);
        QCOMPARE(w->EditField1[2]->text(), QStringLiteral(" Bo"));
        QCOMPARE(Module1::gPlayers[2]->BallColor, 8);
        QCOMPARE(w->courseRow(), 1);
    }

    void storedRowsOutOfRange_data()
    {
        QTest::addColumn<QString>("players");
        QTest::addColumn<QString>("lastPlayed");
        QTest::addColumn<int>("countRow");
        QTest::addColumn<int>("courseRow");

        // Two rows only: the pro course (0) and the standard course (1).
        QTest::newRow("absent") << "" << "" << 3 << 1;
        // Each row gives the stored Players and LastPlayed texts and the count row and course row
        // expected. A stored value outside its range falls back to the default (3 and 1) rather
        // than being clamped: "-1" gives count row 3, not 0.
        QTest::newRow("in range") << "2" << "0" << 2 << 0;
        QTest::newRow("negative") << "-1" << "-1" << 3 << 1;
        QTest::newRow("past the rows") << "4" << "2" << 3 << 1;
        QTest::newRow("huge") << "99999999999" << "99999999999" << 3 << 1;
        // Only the leading integer is read: "1.9" gives 1 and "0.5" gives 0.
        QTest::newRow("fraction dropped") << "1.9" << "0.5" << 1 << 0;
        // Text with no leading digits reads as 0, which is in range for both lists.
        QTest::newRow("no leading number reads 0") << "abc" << "x" << 0 << 0;
    }

    void storedRowsOutOfRange()
    {
        QFETCH(QString, players);
        QFETCH(QString, lastPlayed);
        QFETCH(int, countRow);
        QFETCH(int, courseRow);

        Home home;
        if (!players.isEmpty())
            home.store("Party", "Players", players);
        if (!lastPlayed.isEmpty())
            home.store("Course", "LastPlayed", lastPlayed);
        frmPlayers *w = home.open();
        QVERIFY(w);
        QCOMPARE(w->PopupMenu1->currentIndex(), countRow);
        // In the Vira mode the rows shown follow the count row: row k shows k + 1 golfers.
        QCOMPARE(rowsShown(w), countRow + 1);
        QCOMPARE(w->courseRow(), courseRow);
        // Row 0 is built-in course 2 and row 1 is built-in course 1.
        QCOMPARE(Module1::BuiltInCourseNumber, courseRow == 0 ? 2 : 1);
        // Out-of-range stored values are corrected without any message.
        QVERIFY(home.dialogs.requests.empty());
    }

    void ballColourMenu()
    {
        Home home;
        frmPlayers *w = home.open();
        int answer = -1;
        frmPlayers::ChooseBallColor = [&answer](int, const QPoint &) { return answer; };

        // The answer is what the hook returns to BevelButton4_MouseDown, which is stored as golfer
        // 3's colour and on the button's ballColor property.
        answer = 8; // "Orange"
        QVERIFY(!w->BevelButton4_MouseDown(3, {}));
        QCOMPARE(Module1::gPlayers[3]->BallColor, 8);
        QCOMPARE(w->BevelButton4[3]->property("ballColor").toInt(), 8);

        // A dismissed menu (-1) leaves the earlier colour in place.
        answer = -1; // dismissed
        w->BevelButton4_MouseDown(3, {});
        QCOMPARE(Module1::gPlayers[3]->BallColor, 8);

        // An answer that is none of the colours resets the golfer to colour 0 rather than keeping
        // the previous choice.
        answer = 42; // none of the nine
        w->BevelButton4_MouseDown(3, {});
        QCOMPARE(Module1::gPlayers[3]->BallColor, 0);
    }

    // ---- Return and Escape ---------------------------------------------------------------------

    // A key an open list uses is the list's alone: Return chooses the row
    // picked with the arrow keys, Escape closes the list, and neither presses
    // "Play" or "Quillmere". With no list open Return presses "Play" and
    // Escape "Quillmere".
    void keysOfAnOpenList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("key");
        // Four list cases times three keys give twelve rows; "none" checks the keys with no list
        // open.
        for (const char *list : {"player count", "course", "ball colour", "none"}) {
            QTest::addRow("%s, Return", list) << QString::fromLatin1(list) << int(Qt::Key_Return);
            QTest::addRow("%s, Enter", list) << QString::fromLatin1(list) << int(Qt::Key_Enter);
            QTest::addRow("%s, Escape", list) << QString::fromLatin1(list) << int(Qt::Key_Escape);
        }
    }
    void keysOfAnOpenList()
    {
        QFETCH(QString, list);
        QFETCH(int, key);
        // Return and Enter both choose; Escape only dismisses.
        const bool choose = key != Qt::Key_Escape;
        Home home;
        frmPlayers *w = home.open();
        // The window must be active for Return and Escape to reach its buttons once no list is
        // open.
        QApplication::setActiveWindow(w);
        w->PopupMenu1->setCurrentIndex(1);
        // The spies count clicks on Play and on PushButton2 however they come, from a key or from
        // code.
        QSignalSpy play(w->PushButton1, &QAbstractButton::clicked);
        QSignalSpy back(w->PushButton2, &QAbstractButton::clicked);

        // The colour menu runs its own event loop inside BevelButton4_MouseDown. The keys are
        // therefore sent from a zero-time timer queued before the call, which fires inside that
        // loop; menuShown proves it did.
        if (list == QLatin1String("ball colour")) {
            const int colour = Module1::gPlayers[1]->BallColor;
            bool menuShown = false;
            QTimer::singleShot(0, w, [&] {
                QWidget *menu = QApplication::activePopupWidget();
                menuShown = menu != nullptr;
                if (!menu)
                    return;
                QTest::keyClick(menu, Qt::Key_Down);
                // Two Downs from no selection land on the second colour, which the model stores as
                // 1, as checked after the call.
                QTest::keyClick(menu, Qt::Key_Down); // the second colour
                QTest::keyClick(menu, Qt::Key(key));
                // If the key did not close the menu, it is closed here so that
                // BevelButton4_MouseDown returns and the test can report a failure instead of
                // hanging.
                if (QApplication::activePopupWidget() == menu) // not closed: let the test go on
                    menu->close();
            });
            w->BevelButton4_MouseDown(1, w->BevelButton4[1]->mapToGlobal(QPoint(5, 5)));
            QVERIFY(menuShown);
            QCOMPARE(Module1::gPlayers[1]->BallColor, choose ? 1 : colour);
        } else if (list != QLatin1String("none")) {
            // The player-count and course pop-ups behave alike, so one path serves both.
            QComboBox *box = list == QLatin1String("course") ? w->PopupMenu2 : w->PopupMenu1;
            QVERIFY(box->count() > 1);
            // Starting at row 0 makes one Down move to row 1, so the current index shows whether
            // the key chose the row or dismissed the list.
            box->setCurrentIndex(0);
            box->setFocus();
            box->showPopup();
            // The pop-up list lives in its own window; that window's visibility tells whether the
            // list is open.
            QWidget *popup = box->view()->window();
            QVERIFY(popup->isVisible());
            QTest::keyClick(box->view(), Qt::Key_Down);
            QTest::keyClick(box->view(), Qt::Key(key));
            QVERIFY(!popup->isVisible());
            QCOMPARE(box->currentIndex(), choose ? 1 : 0);
        }
        // Whichever key was used, no pop-up is left open and neither button has been pressed.
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(play.count(), 0);
        QCOMPARE(back.count(), 0);
        QVERIFY(w->isVisible());

        // The list closed, the same key acts for the window.
        w->EditField1[1]->setFocus();
        QTest::keyClick(w->EditField1[1], Qt::Key(key));
        QCOMPARE(play.count(), choose ? 1 : 0);
        QCOMPARE(back.count(), choose ? 0 : 1);
    }

    // ---- The course list -----------------------------------------------------------------------

    void courseListWithBadFiles()
    {
        // The listing mixes a good file, a truncated one, a good one with an upper-case extension,
        // one with an empty course name and a text file.
        Home home;
        const QString alpha = home.addCourse(QStringLiteral("alpha.vmg"), QStringLiteral("Alpha Links"));
        home.addFile(QStringLiteral("broken.vmg"), "<VMKDeze><CourseName>Half");
        const QString charlie = home.addCourse(QStringLiteral("charlie.VMG"), QStringLiteral("Charlie Park"));
        home.addFile(QStringLiteral("nameless.vmg"),
                     CourseDocument::newCourseText().replace("<CourseName>New Course</CourseName>", "<CourseName/>").toUtf8());
        home.addFile(QStringLiteral("notes.txt"), "not a course");
        home.store("Course", "LastPlayed", "1");

        frmPlayers *w = home.open();
        QVERIFY(w);
        // Readable courses come first, then the two built-in rows. The upper-case ".VMG" file is
        // listed, and notes.txt has no row.
        QCOMPARE(courseRows(w), QStringList({"Alpha Links", "Charlie Park", "Quillmere Rira-Vira Pro",
                                             "Quillmere Rira-Vira Course"}));
        // fVMG holds only the files that got a row, in the same order as the first rows.
        QCOMPARE(w->fVMG.size(), 2);
        QCOMPARE(QFileInfo(w->fVMG.at(0)).fileName(), QStringLiteral("alpha.vmg"));
        QCOMPARE(QFileInfo(w->fVMG.at(1)).fileName(), QStringLiteral("charlie.VMG"));

        // The unreadable files are named once, and the listing went on.
        QCOMPARE(int(home.dialogs.requests.size()), 1);
        QCOMPARE(home.dialogs.requests.front().icon, 1);
        QVERIFY(home.dialogs.requests.front().message.contains(QStringLiteral("broken.vmg")));
        QVERIFY(home.dialogs.requests.front().message.contains(QStringLiteral("nameless.vmg")));

        // The saved last course was restored and loaded.
        QCOMPARE(w->courseRow(), 1);
        // Row 1 is now a file course, so the built-in flag is off and the built-in number is 0.
        QVERIFY(!Module1::PlayingBuiltIn);
        QCOMPARE(Module1::BuiltInCourseNumber, 0);
        QCOMPARE(QFileInfo(Module1::fGameCourse).fileName(), QStringLiteral("charlie.VMG"));
        QCOMPARE(CourseDocument::courseName(Module1::xmlCourse), QStringLiteral("Charlie Park"));

        // Selecting a row by its file, however the path is spelled.
        QVERIFY(w->selectCourseFile(home.coursesDir + QStringLiteral("/./alpha.vmg")));
        QCOMPARE(w->courseRow(), 0);
        QCOMPARE(CourseDocument::courseName(Module1::xmlCourse), QStringLiteral("Alpha Links"));
        QCOMPARE(w->courseRowOfFile(alpha), 0);
        QCOMPARE(w->courseRowOfFile(charlie), 1);
        // A file with no row cannot be selected; the result is false and the chosen row stays.
        QVERIFY(!w->selectCourseFile(home.coursesDir + QStringLiteral("/broken.vmg")));
        QCOMPARE(w->courseRow(), 0);
    }

    // A course that does not load is not left showing: the pop-up goes back
    // to the course that is loaded, without loading it again, and "Play"
    // plays that one.
    void aCourseThatFailsToLoadIsNotShown_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message"); // its first line
        QTest::addColumn<int>("icon");
        // "chosen" loads the file with a hole missing its par by picking its row. "broken since"
        // rewrites it as unparsable after the listing. "last played" loads it from the stored
        // LastPlayed at opening.
        QTest::newRow("a hole without its par, chosen") << "chosen" << "Error loading course." << 2;
        QTest::newRow("no longer parses, chosen") << "broken since" << "Error in frmPlayers.LoadCourse" << 1;
        QTest::newRow("a hole without its par, last played") << "last played" << "Error loading course." << 2;
    }

    void aCourseThatFailsToLoadIsNotShown()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        QFETCH(int, icon);
        Home home;
        home.addCourse(QStringLiteral("alpha.vmg"), QStringLiteral("Alpha Links"));
        using namespace CourseTestKit;
        // The third hole's par is empty, so loading fails on hole 3, while the file still parses
        // well enough to be listed as "Test Links".
        const QString parless = course({emptyHoleV2(), emptyHoleV2(), hole("", "10,10", "400,300", "")});
        const QString bad = home.addFile(QStringLiteral("bad.vmg"), parless.toUtf8());
        if (how == QLatin1String("last played"))
            home.store("Course", "LastPlayed", "1");

        frmPlayers *w = home.open();
        QVERIFY(w);
        QCOMPARE(courseRows(w), QStringList({"Alpha Links", "Test Links", "Quillmere Rira-Vira Pro",
                                             "Quillmere Rira-Vira Course"}));
        if (how != QLatin1String("last played")) {
            // Listing the file raises no message; the missing par is only found when the course is
            // loaded.
            QVERIFY(home.dialogs.requests.empty());
            // Alpha is loaded first so that there is a loaded course for the pop-up to go back to.
            QVERIFY(w->setCourseRow(0));
            QCOMPARE(CourseDocument::courseName(Module1::xmlCourse), QStringLiteral("Alpha Links"));
            if (how == QLatin1String("broken since"))
                QVERIFY(home.addFile(QStringLiteral("bad.vmg"), "<VMKDeze><CourseName>Half") == bad);
            // Kept to prove that the return to the loaded row does not load the course again.
            const QDomDocument loaded = Module1::xmlCourse;
            QSignalSpy changes(w->PopupMenu2, &QComboBox::currentIndexChanged);
            w->PopupMenu2->setCurrentIndex(1); // as the player chooses it
            // Only the player's change is signalled; the way back to row 0 emits no
            // currentIndexChanged.
            QCOMPARE(changes.count(), 1);      // the way back runs no change handler
            QVERIFY(Module1::xmlCourse == loaded); // ... and loads nothing again
        }
        QCOMPARE(int(home.dialogs.requests.size()), 1);
        QCOMPARE(home.dialogs.requests.front().message.section(u'\n', 0, 0), message);
        QCOMPARE(home.dialogs.requests.front().icon, icon);
        // The reason under the message names the file, which the row does not
        // (the saved row may have moved to another file since): then which
        // hole, what is missing.
        const QString reason = home.dialogs.requests.front().message.section(u'\n', 1);
        QVERIFY2(reason.startsWith(QStringLiteral("bad.vmg: ")), qPrintable(reason));
        if (icon == 2)
            QVERIFY2(reason.startsWith(QStringLiteral("bad.vmg: Hole 3:")), qPrintable(reason));

        // When the stored row fails at opening, the pop-up falls to row 3, the standard built-in
        // course; otherwise it goes back to alpha's row 0.
        const int loadedRow = how == QLatin1String("last played") ? 3 : 0;
        QCOMPARE(w->courseRow(), loadedRow);
        QCOMPARE(w->loadedCourseRow(), loadedRow);
        // The pop-up text and the loaded course agree, whichever case ran.
        QCOMPARE(CourseDocument::courseName(Module1::xmlCourse), w->PopupMenu2->currentText());

        // "Play" plays the course the pop-up shows; the party keeps it.
        w->PushButton1->click();
        QCOMPARE(int(home.dialogs.requests.size()), 1);
        // The party window is deleted later, so deferred deletions are run before checking that it
        // is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmPlayers::existing());
        QCOMPARE(frmGame::existing()->windowTitle(), CourseDocument::courseName(Module1::xmlCourse));
        // The row saved as LastPlayed is the loaded row, not the one that failed.
        QCOMPARE(home.stored("Course", "LastPlayed"), QString::number(loadedRow));
    }

    // No close box: the window manager's close is refused (nothing saved);
    // a close by the program goes on.
    void refusesTheWindowManagersClose()
    {
        Home home;
        frmPlayers *w = home.open();
        QVERIFY(w);
        // A change is made so that a save would show in the store.
        w->PopupMenu1->setCurrentIndex(1);
        QVERIFY(!closeFromWindowManager(w));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frmPlayers::existing(), w);
        // A null value means nothing at all was written by the refused close.
        QVERIFY(home.stored("Party", "Players").isNull());
        Home::close();
        QVERIFY(!frmPlayers::existing());
        // The program's close saves the party, so count row 1 is stored as "1".
        QCOMPARE(home.stored("Party", "Players"), QStringLiteral("1"));
    }

    // ---- Network set-up ------------------------------------------------------------------------

    void hostingWaitsAndCancels()
    {
        Home home;
        frmPlayers *w = home.open();
        w->BevelButton2->click();
        // Count row 2 asks for three golfers.
        w->PopupMenu1->setCurrentIndex(2);
        w->PushButton1->click();
        QVERIFY(Module1::isNetworkGame);
        QVERIFY(Module1::isNetworkMaster);
        // Waiting locks the mode and count groups and the course choice until the set-up ends.
        QVERIFY(w->isWaiting());
        QVERIFY(!w->GroupBox1->isEnabled());
        QVERIFY(!w->GroupBox2->isEnabled());
        QVERIFY(!w->PopupMenu2->isEnabled());
        QVERIFY(!w->StaticText3->isEnabled());

        // What the network window shows as golfers connect...
        w->showTeeMark(1, true);
        w->showPlayerRow(2, true);
        w->showTeeMark(2, true);
        // ...goes again on Cancel, and the course can be chosen again.
        w->PushButton3->click();
        QVERIFY(!w->isWaiting());
        QVERIFY(w->PushButton1->isEnabled());
        QVERIFY(!shown(w->PushButton3));
        QVERIFY(w->GroupBox1->isEnabled());
        QVERIFY(w->GroupBox2->isEnabled());
        QVERIFY(w->PopupMenu2->isEnabled());
        QVERIFY(w->StaticText3->isEnabled());
        // Cancel hides the row the network window showed, leaving only the host's own row.
        QCOMPARE(rowsShown(w), 1);
        for (int i = 1; i <= 4; ++i)
            QVERIFY(!shown(w->Canvas3[i]));

        // Then the Vira mode and Play: a round at this machine.
        w->BevelButton1->click();
        // Play from the Vira mode clears both network flags set by the earlier hosting.
        w->PushButton1->click();
        QVERIFY(!Module1::isNetworkGame);
        QVERIFY(!Module1::isNetworkMaster);
        QVERIFY(frmGame::existing() && frmGame::existing()->isVisible());
        QVERIFY(!frmPlayers::existing());
    }

    void joining()
    {
        Home home;
        frmPlayers *w = home.open();
        w->BevelButton3->click();

        // An address of spaces only counts as empty: an icon-0 message, and no waiting starts.
        w->EditField2->setText(QStringLiteral("   "));
        w->PushButton1->click();
        QCOMPARE(home.dialogs.messages(), QStringList {"Please enter an IP Address."});
        QCOMPARE(home.dialogs.requests.back().icon, 0);
        QVERIFY(!w->isWaiting());

        // The address is accepted with its surrounding spaces and stored exactly as typed.
        w->EditField2->setText(QStringLiteral(" 10.1.2.3 "));
        w->PushButton1->click();
        QVERIFY(w->isWaiting());
        QVERIFY(Module1::isNetworkGame);
        QVERIFY(!Module1::isNetworkMaster);
        w->PushButton3->click();
        QVERIFY(!w->isWaiting());
        // Cancel keeps the Join mode, so the course pop-up stays disabled.
        QVERIFY(!w->PopupMenu2->isEnabled()); // still the Join mode

        Home::close();
        QCOMPARE(home.stored("Network", "IP"), QStringLiteral(" 10.1.2.3 "));
    }

    void helpSpotAndIpLink()
    {
        Home home;
        frmPlayers *w = home.open();
        // The hook replaces the machine's own addresses, so the message text is fixed.
        frmPlayers::HostAddresses = [] { return QStringList {"192.168.1.5", "10.0.0.2"}; };
        const QString ports = QStringLiteral("Quillmere Rira-Vira uses ports 2001, 2002, 2003 and 2004 for network play.\r\r");

        // In the Vira mode the help spot opens help page 0; in the host mode, page 5.
        w->Canvas2_MouseUp();
        QCOMPARE(Module1::helpPlayIndex, 0);

        w->BevelButton2->click();
        w->StaticText5_MouseUp();
        // In the host mode the link adds the host addresses, each followed by "\r".
        QCOMPARE(home.dialogs.requests.back().message,
                 ports + QStringLiteral("Possible Host IPs are:\r192.168.1.5\r10.0.0.2\r"));
        QCOMPARE(home.dialogs.requests.back().icon, 0);
        w->Canvas2_MouseUp();
        QCOMPARE(Module1::helpPlayIndex, 5);

        w->BevelButton3->click();
        w->StaticText5_MouseUp();
        // In the Join mode the link gives only the ports line.
        QCOMPARE(home.dialogs.requests.back().message, ports);
    }

    // ---- Play ----------------------------------------------------------------------------------

    void playStartsTheRound_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<int>>("colours");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("one golfer") << QStringList {"  Ann  "} << QList<int> {3} << QStringList {"Ann"};
        // At Play, names are trimmed and lose the separator and control characters: "C»y\t"
        // becomes "Cy". The saved party keeps the names as typed.
        QTest::newRow("four golfers") << QStringList {" Zed", " Bo", QStringLiteral("C\u00BBy\t"), "Di "}
                                      << QList<int> {1, 2, 7, 8} << QStringList {"Zed", "Bo", "Cy", "Di"};
    }

    void playStartsTheRound()
    {
        QFETCH(QStringList, typed);
        QFETCH(QList<int>, colours);
        QFETCH(QStringList, names);
        const int count = int(typed.size());

        Home home;
        // What an earlier round left behind.
        for (size_t i = 1; i <= 4; ++i) {
            Module1::gPlayers[i]->Name = QStringLiteral("old");
            // One stroke leaves a total of 1, which the golfers left out of the round still show
            // afterwards.
            Module1::gPlayers[i]->AddStroke(3);
            Module1::gPlayers[i]->UsedTurbo = true;
        }
        Module1::CurrentPlayer = 2;
        Module1::CurrentHole = 12;
        Module1::isNetworkGame = true;
        Module1::isNetworkMaster = true;
        Module1::playTestHole = true;
        Module1::myTeeBox->Complete = true;

        frmPlayers *w = home.open();
        QVERIFY(w);
        // The count row is one less than the number of golfers.
        w->PopupMenu1->setCurrentIndex(count - 1);
        int choice = 0;
        // choice is captured by reference and changed before each row's click; cleanup clears the
        // hook afterwards.
        frmPlayers::ChooseBallColor = [&choice](int, const QPoint &) { return choice; };
        for (int i = 1; i <= count; ++i) {
            w->EditField1[i]->setText(typed.at(i - 1));
            choice = colours.at(i - 1);
            w->BevelButton4_MouseDown(i, {});
        }
        w->PushButton1->click();

        // Play starts a fresh round at this machine: first golfer, first hole, no network, no test
        // hole and no finished tee box.
        QCOMPARE(Module1::PlayerCount, count);
        QCOMPARE(Module1::CurrentPlayer, 1);
        QCOMPARE(Module1::CurrentHole, 1);
        QVERIFY(!Module1::isNetworkGame);
        QVERIFY(!Module1::isNetworkMaster);
        QVERIFY(!Module1::playTestHole);
        QVERIFY(!Module1::myTeeBox->Complete);
        for (int i = 1; i <= 4; ++i) {
            const cPlayer &golfer = *Module1::gPlayers[size_t(i)];
            if (i <= count) {
                QCOMPARE(golfer.Name, names.at(i - 1));
                QCOMPARE(golfer.BallColor, colours.at(i - 1));
                QCOMPARE(golfer.GetTotalScore(), 0);
                QVERIFY(!golfer.UsedTurbo);
            } else { // golfers who do not play are left alone
                QCOMPARE(golfer.Name, QStringLiteral("old"));
                QCOMPARE(golfer.GetTotalScore(), 1);
            }
        }

        // The party window closed (saving the party), the game window shows
        // the course and sets the round up from its one-shot timer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmPlayers::existing());
        // The party was saved as the window closed, with the count stored as its row, count - 1.
        QCOMPARE(home.stored("Party", "Players"), QString::number(count - 1));
        frmGame *game = frmGame::existing();
        QVERIFY(game);
        QVERIFY(game->isVisible());
        QCOMPARE(game->ShowType, 0);
        QCOMPARE(game->windowTitle(), CourseDocument::courseName(Module1::xmlCourse));
        // The central widget has the game's fixed content size.
        QCOMPARE(game->centralWidget()->size(), QSize(frmGame::ContentWidth, frmGame::ContentHeight));
        QTRY_VERIFY(Module1::openedGameForm);
        // The round's set-up runs from the game window's timer, so the first golfer's name is
        // waited for rather than read at once.
        QTRY_COMPARE(game->StaticText6->text(), names.at(0));
        QCOMPARE(game->PopupMenu2ListIndex(), 0);
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn. Every _data function
// feeds its rows to the test of the same name, and cleanup runs after each test.
QTEST_MAIN(tst_PartyWindow)
#include "tst_party_window.moc"
