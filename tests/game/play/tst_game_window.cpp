// The game window's round flow on a fixture course: the set-up of a round,
// turns from golfer to golfer and hole to hole, the back nine, the end of the
// round, test play, the clean-up, the golfer and the hidden hole selector.
#include "game/play/frmGame.h"
#include "game/play/frmFinalScore.h"
#include "game/play/cPictureButton.h"

#include "../render/FieldTestKit.h"
#include "ui/Menus.h"
#include "app/Module1.h"
#include "game/play/GameCanvas.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {

// Records every host and client write as readable text, so a test can compare the exact order of
// network messages. Host lines carry the slot number and a colon; client lines carry "client:".
struct RecordingNetwork : NetworkSink
{
    // A write of "IsYourTurn" to slot 2 is stored as "2:IsYourTurn|" once readable has rewritten
    // the separator.
    void writeHostSocket(int k, const QString &line) override { lines << QStringLiteral("%1:").arg(k) + readable(line); }
    void writeClientSocket(const QString &line) override { lines << QStringLiteral("client:") + readable(line); }
    // Takes the line by value so it can edit its own copy. Each QChar(187) becomes '|' and each
    // character 13 is dropped, so expectations can be written as plain strings.
    static QString readable(QString line) { return line.replace(QChar(187), u'|').remove(QChar(13)); }
    QStringList lines;
};

// Looks up a menu action by its Latin-1 name, for checking check marks, labels and enabled states.
QAction *item(const char *name) { return Menus::item(QString::fromLatin1(name)); }

}

// Every test drives the one frmGame instance held in w. Whatever a test changes on it or in
// Module1 is reset in cleanup before the next test.
class tst_GameWindow : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and reset in cleanup, so the dialogs, audio and course it records belong to
    // a single test.
    std::unique_ptr<FieldTestKit::Kit> kit;
    // The frmGame singleton shared by all tests; it is never deleted here.
    frmGame *w = nullptr;

    // A round at one machine for `players` golfers, set up as the party start
    // leaves it, with the deferred set-up run.
    void startRound(int players, int hole = 1)
    {
        // The globals are set before WasTimer3 because the set-up reads them. The network and
        // test-play flags are cleared, so every round started here is local.
        Module1::PlayerCount = players;
        Module1::CurrentPlayer = 1;
        Module1::CurrentHole = hole;
        Module1::playTestHole = false;
        Module1::isNetworkGame = false;
        Module1::isNetworkMaster = false;
        // ShowType 0 is normal play; testPlayReturnsToTheDesigner uses 1 together with
        // playTestHole.
        w->ShowType = 0;
        // Runs the deferred set-up directly, since initTestCase stops Timer3.
        w->WasTimer3();
        // For a later start hole the selector index is moved to hole - 1 (hole 4 gives index 3),
        // which builds that hole. On hole 1 the index of 0 that the set-up leaves is kept.
        if (hole != 1)
            w->setPopupMenu2ListIndex(hole - 1);
    }

    // Joins the recorded dialog lines, then the messages of the dialog requests, with '|'. An
    // empty result means no dialog appeared.
    QString messages() const
    {
        QStringList all = kit->dialogs.lines;
        for (const DialogRequest &request : kit->dialogs.requests)
            all << request.message;
        return all.join(u'|');
    }

    // Null-safe: a missing sprite counts as detached.
    static bool attached(const SpritePtr &sprite) { return sprite && sprite->attached(); }

private slots:
    // Fetches the singleton once for the whole run.
    void initTestCase()
    {
        w = frmGame::instance();
        w->Timer3->stop(); // the tests run the set-up themselves
    }

    // Gives each test a fresh kit and loads the fixture course, failing at once if the course text
    // is not accepted.
    void init()
    {
        kit = std::make_unique<FieldTestKit::Kit>();
        QVERIFY(FieldTestKit::Kit::useCourseText(readFixture(QStringLiteral("play/round.vmg"))));
        // The hooks are cleared because tests set them to lambdas that capture their own locals by
        // reference. A hook left set would reach a finished test's stack.
        frmGame::CloseNetworkWindow = nullptr;
        frmGame::ShowDesignerAt = nullptr;
        w->setNetworkSink(nullptr);
    }

    // Undoes everything a test may have set. The final score window is closed and deleted so
    // frmFinalScore::existing() starts empty, and CleanUpAfterGame runs while the kit still
    // exists.
    void cleanup()
    {
        frmGame::CloseNetworkWindow = nullptr;
        frmGame::ShowDesignerAt = nullptr;
        w->setNetworkSink(nullptr);
        Module1::isNetworkGame = false;
        Module1::isNetworkMaster = false;
        Module1::playTestHole = false;
        w->ShowType = 0;
        if (frmFinalScore *finalScore = frmFinalScore::existing()) {
            finalScore->close();
            delete finalScore;
        }
        w->CleanUpAfterGame();
        kit.reset();
    }

    // Event_Open fills the hidden hole selector with one entry per hole, so index 17 reads "Hole
    // #18". It also places Canvas3 and sets FirstTextLoadBug.
    void openingFillsTheSelectorOnce()
    {
        w->Event_Open();
        QCOMPARE(w->PopupMenu2->count(), 18);
        QCOMPARE(w->PopupMenu2->itemText(17), QStringLiteral("Hole #18"));
        QCOMPARE(w->Canvas3->pos(), QPoint(542, 288));
        QVERIFY(w->FirstTextLoadBug);
    }

    void setUpLaysOutHoleOneForTwoGolfers()
    {
        Module1::gPlayers[2]->AddStroke(1); // last round's strokes do not show once cleared ...
        Module1::gPlayers[2]->ClearScore(); // ... by the party start
        // Two golfers from hole 1. The positions below come from hole 1 of the fixture course.
        startRound(2);

        QVERIFY(Module1::openedGameForm);
        QCOMPARE(w->PopupMenu2ListIndex(), 0);
        QCOMPARE(QPoint(w->field.sHole->X, w->field.sHole->Y), QPoint(425, 70));
        QCOMPARE(QPoint(w->sMat->X, w->sMat->Y), QPoint(40, 330));
        // The ball is placed within 30 px of the mat's corner, from (40, 330) to (70, 360), so
        // only a range is checked.
        QVERIFY(w->field.sBall->X >= 40 && w->field.sBall->X <= 70);
        QVERIFY(w->field.sBall->Y >= 330 && w->field.sBall->Y <= 360);
        // Counts of walls, sand and clipart laid out for hole 1 of the fixture.
        QCOMPARE(int(w->myBoards.size()), 7);
        QCOMPARE(int(w->mySand.size()), 2);
        QCOMPARE(int(w->myClipart.size()), 2);
        QVERIFY(attached(w->sText));

        // The labels show hole 1, par 3, 0 strokes and the current golfer's name.
        QCOMPARE(w->StaticText7->text(), QStringLiteral("1"));
        QCOMPARE(w->StaticText2->text(), QStringLiteral("3"));
        QCOMPARE(w->StaticText5->text(), QStringLiteral("0"));
        QCOMPARE(w->StaticText6->text(), QStringLiteral("Player 1"));

        // Row 0 plus one row per golfer, so two golfers give 3 rows, and row 2, column 0 holds the
        // second name.
        QCOMPARE(w->scoreCard.ListCount(), 3);
        QCOMPARE(w->scoreCard.Cell(2, 0), QStringLiteral("Player 2"));
        // The front and back totals add up to the course par of 61, the same value as Par4Course
        // in lastHoleEndsTheRound.
        QCOMPARE(w->frontNine + w->backNine, 61);
        QVERIFY(item("mnuViewFront")->isChecked());
        QVERIFY(!item("mnuViewBack")->isChecked());
        // The label reads "Return to Quillmere" in normal play and "Close" in test play.
        QCOMPARE(item("mnuQuillmere")->text(), QStringLiteral("Return to Quillmere"));

        QVERIFY(!w->cTVButton1->isHidden());
        QVERIFY(w->SpriteSurface1Enabled());
        QVERIFY(!w->cBallButton1->isEnabled());
        // The grass is picked from 1 to 4, and the play surface's backdrop is that grass image.
        QVERIFY(w->mGrassIndex >= 1 && w->mGrassIndex <= 4);
        QCOMPARE(w->field.SpriteSurface1.backdrop(), w->mGrass[size_t(w->mGrassIndex)]);
        QCOMPARE(messages(), QString());
    }

    // One row for each of 1 to 4 golfers. With a single golfer the loop below does not run, and
    // the first push already moves to the next hole.
    void turnsPassGolferByGolferThenHole_data()
    {
        QTest::addColumn<int>("players");
        for (int n = 1; n <= 4; ++n)
            QTest::addRow("%d golfers", n) << n;
    }

    void turnsPassGolferByGolferThenHole()
    {
        QFETCH(int, players);
        // Starts on hole 4, and golfer 1 takes one stroke there. AddStroke's argument is the hole,
        // as GetHoleScore(18) shows elsewhere.
        startRound(players, 4);
        Module1::gPlayers[1]->AddStroke(4);

        // Each push of the ball button passes the turn to the next golfer on the same hole. The
        // hole, the selector index 3 and the grass stay; only the name and the stroke count
        // change.
        for (int next = 2; next <= players; ++next) {
            const int grass = w->mGrassIndex;
            w->cBallButton1->Push();
            QCOMPARE(Module1::CurrentPlayer, next);
            QCOMPARE(Module1::CurrentHole, 4);
            QCOMPARE(w->PopupMenu2ListIndex(), 3);
            QCOMPARE(w->mGrassIndex, grass); // one grass for every golfer of a hole
            QCOMPARE(w->StaticText6->text(), QStringLiteral("Player %1").arg(next));
            QCOMPARE(w->StaticText5->text(), QStringLiteral("0"));
            QVERIFY(w->field.sBall->X >= 60 && w->field.sBall->X <= 90); // back on the tee
        }

        // After the last golfer: hole 5 for golfer 1, its music and a new grass.
        w->cBallButton1->Push();
        // Lets the music change that the hole change asked for run, so LastMusicIndex reflects
        // hole 5.
        Module1::YieldToMusic();
        QCOMPARE(Module1::CurrentPlayer, 1);
        QCOMPARE(Module1::CurrentHole, 5);
        QCOMPARE(w->PopupMenu2ListIndex(), 4);
        QCOMPARE(w->StaticText7->text(), QStringLiteral("5"));
        QCOMPARE(w->StaticText2->text(), QStringLiteral("3"));
        QCOMPARE(w->StaticText6->text(), QStringLiteral("Player 1"));
        QCOMPARE(Module1::LastMusicIndex, 5);
        QCOMPARE(w->field.SpriteSurface1.backdrop(), w->mGrass[size_t(w->mGrassIndex)]);
        // The new hole starts with an empty history, and both buttons are disabled at the start of
        // the turn.
        QVERIFY(w->mHoleHistory.empty());
        QVERIFY(!w->cBallButton1->isEnabled());
        QVERIFY(!w->cTVButton1->isEnabled());
        // Golfer 1's stroke on hole 4 is still on the card: row 1, column 4.
        QCOMPARE(w->scoreCard.Cell(1, 4), QStringLiteral("1"));
        QCOMPARE(messages(), QString());
    }

    void holesSevenAndFourteenPlayTheOpeningTrack()
    {
        // One golfer from hole 6, so each push moves on one hole. Hole 7 gives track 0 and hole 8
        // gives track 1.
        startRound(1, 6);
        w->cBallButton1->Push();
        Module1::YieldToMusic();
        QCOMPARE(Module1::CurrentHole, 7);
        QCOMPARE(Module1::LastMusicIndex, 0);
        w->cBallButton1->Push();
        Module1::YieldToMusic();
        QCOMPARE(Module1::LastMusicIndex, 1);
    }

    void backNineFromHoleTen()
    {
        // Golfer 1 has one stroke on hole 2, and golfer 2 has two strokes on hole 9.
        startRound(2, 9);
        Module1::gPlayers[1]->AddStroke(2);
        Module1::gPlayers[2]->AddStroke(9);
        Module1::gPlayers[2]->AddStroke(9);

        // The first push only passes hole 9 to golfer 2, so the card still shows the front nine.
        w->cBallButton1->Push();
        QCOMPARE(Module1::CurrentHole, 9);
        QVERIFY(item("mnuViewFront")->isChecked());

        // The second push moves to hole 10. The card switches to the back nine, with column 1
        // headed "10" and column 10 the front-nine total: par 30, golfer 1 at 1, golfer 2 at 2.
        w->cBallButton1->Push();
        QCOMPARE(Module1::CurrentHole, 10);
        QCOMPARE(w->PopupMenu2ListIndex(), 9);
        QVERIFY(!item("mnuViewFront")->isChecked());
        QVERIFY(item("mnuViewBack")->isChecked());
        QCOMPARE(w->scoreCard.heading[1], QStringLiteral("10"));
        QCOMPARE(w->scoreCard.heading[10], QStringLiteral("Front"));
        QCOMPARE(w->scoreCard.Cell(0, 10), QStringLiteral("30"));
        QCOMPARE(w->scoreCard.Cell(1, 10), QStringLiteral("1")); // every golfer's row
        QCOMPARE(w->scoreCard.Cell(2, 10), QStringLiteral("2"));
        QCOMPARE(w->StaticText7->text(), QStringLiteral("10"));
        QCOMPARE(w->StaticText2->text(), QStringLiteral("4"));

        // The next round starts on the front nine again.
        w->CleanUpAfterGame();
        // After a clean-up, a new round from hole 1 shows the front nine again.
        startRound(2);
        QVERIFY(item("mnuViewFront")->isChecked());
        QVERIFY(!item("mnuViewBack")->isChecked());
        QCOMPARE(w->scoreCard.heading[1], QStringLiteral("1"));
    }

    void lastHoleEndsTheRound()
    {
        // The final score's title is built from this window's title plus " - Final Score".
        w->setWindowTitle(QStringLiteral("Fixture Links"));
        w->show();
        startRound(1, 18);
        // 70 strokes spread over holes 1 to 18 by 1 + s % 18, so the total shown is "70".
        for (int s = 0; s < 70; ++s)
            Module1::gPlayers[1]->AddStroke(1 + s % 18);

        // One golfer on hole 18, so this push ends the round.
        w->cBallButton1->Push();

        QCOMPARE(Module1::CurrentHole, 19);
        // CurrentHole steps to 19 but the selector stays on the last built hole.
        QCOMPARE(w->PopupMenu2ListIndex(), 17); // no hole 19 is built
        QCOMPARE(Module1::Par4Course, 61);
        // The round's sprites are detached from the hidden window. The wall check allows for an
        // empty wall list.
        QVERIFY(w->isHidden());
        QVERIFY(!attached(w->field.sBall));
        QVERIFY(!attached(w->field.sHole));
        QVERIFY(w->field.sBoards.empty() || !attached(w->field.sBoards.front()));
        frmFinalScore *finalScore = frmFinalScore::existing();
        QVERIFY(finalScore);
        QCOMPARE(finalScore->windowTitle(), QStringLiteral("Fixture Links - Final Score"));
        QCOMPARE(finalScore->StaticText5->text(), QStringLiteral("70"));
        QVERIFY(!finalScore->networkRound());
    }

    // Neither window has a close box: a close asked of the window manager
    // mid-round is refused and the round goes on; the final score stays up
    // until its own button.
    void closesFromTheWindowManagerAreRefused()
    {
        w->show();
        startRound(2, 18);
        Module1::gPlayers[1]->AddStroke(18);
        // A refused close returns false. The stroke on hole 18 and the enabled play surface show
        // the round went on.
        QVERIFY(!closeFromWindowManager(w));
        QVERIFY(w->isVisible());
        QCOMPARE(Module1::CurrentHole, 18);
        QVERIFY(attached(w->field.sBall));
        QVERIFY(w->SpriteSurface1Enabled());
        QCOMPARE(Module1::gPlayers[1]->GetHoleScore(18), 1);

        // Makes golfer 2, the last one, current, so the push ends the round and opens the final
        // score.
        Module1::CurrentPlayer = 2;
        w->cBallButton1->Push();
        frmFinalScore *finalScore = frmFinalScore::existing();
        QVERIFY(finalScore);
        // The final score refuses the close too: gFinalScoreIsUp stays true and existing() still
        // returns the same window.
        QVERIFY(!closeFromWindowManager(finalScore));
        QVERIFY(Module1::gFinalScoreIsUp);
        QCOMPARE(frmFinalScore::existing(), finalScore);
    }

    // The course's par of the final score is summed in 64 bits.
    void hugeParsReachTheFinalScore()
    {
        QString text = readFixture(QStringLiteral("play/round.vmg"));
        // Replaces the first "<Par>3</Par>", 12 characters, with a par of 2147483647. The course
        // total becomes 2147483647 + 58 = 2147483705, beyond the range of a 32-bit int.
        text.replace(text.indexOf(QStringLiteral("<Par>3</Par>")), 12, QStringLiteral("<Par>2147483647</Par>"));
        QVERIFY(FieldTestKit::Kit::useCourseText(text));
        w->show();
        startRound(1, 18);
        Module1::gPlayers[1]->AddStroke(18);
        w->cBallButton1->Push();

        QCOMPARE(qint64(Module1::Par4Course), qint64(2147483647) + 58);
        frmFinalScore *finalScore = frmFinalScore::existing();
        QVERIFY(finalScore);
        QCOMPARE(finalScore->StaticText2->text(), QStringLiteral("2147483705"));
    }

    void finalScoreKnowsANetworkRoundAfterTheCleanUp()
    {
        // A joining machine: the clean-up closes the network window, which
        // clears the global flag before the final score opens.
        RecordingNetwork network;
        // Network output is recorded for the whole test; cleanup detaches the sink again.
        w->setNetworkSink(&network);
        int closes = 0;
        // The hook counts its calls and clears isNetworkGame. After the clean-up, the final score
        // can only learn it was a network round from what it was given before that.
        frmGame::CloseNetworkWindow = [&] {
            ++closes;
            Module1::isNetworkGame = false;
        };
        // A joining machine, on hole 18 with golfer 2 of 2 current.
        Module1::PlayerCount = 2;
        Module1::CurrentPlayer = 2;
        Module1::CurrentHole = 18;
        Module1::isNetworkGame = true;
        Module1::isNetworkMaster = false;
        w->WasTimer3();
        // On a joining machine the set-up hides the TV button and disables the play surface.
        QVERIFY(w->cTVButton1->isHidden());
        QVERIFY(!w->SpriteSurface1Enabled());
        QVERIFY(network.lines.isEmpty()); // a joining machine sends nothing at the set-up

        // Golfer 2 is set as current again before the push, so the push ends the round on hole 18.
        Module1::CurrentPlayer = 2;
        w->cBallButton1->Push();
        QCOMPARE(closes, 1);
        frmFinalScore *finalScore = frmFinalScore::existing();
        QVERIFY(finalScore);
        // The final score still knows the round was a network one, shows "Thanks" and does not
        // store a best score.
        QVERIFY(finalScore->networkRound());
        QCOMPARE(finalScore->StaticText4->text(), QStringLiteral("Thanks"));
        QVERIFY(!finalScore->storesBestScore());
    }

    void hostSetUpGivesTheFirstTurn()
    {
        RecordingNetwork network;
        w->setNetworkSink(&network);
        // A host with three golfers, starting with golfer 1 on hole 1.
        Module1::PlayerCount = 3;
        Module1::CurrentPlayer = 1;
        Module1::CurrentHole = 1;
        Module1::isNetworkGame = true;
        Module1::isNetworkMaster = true;
        w->WasTimer3();
        const QString names = QStringLiteral("SetNames|1|Player 1|2|Player 2|3|Player 3|");
        QStringList expected;
        // Each of slots 1 to 3 gets, in this order: the names, the golfer count, "NotYourTurn" and
        // the current golfer. After every slot is served, slot 1 alone gets "IsYourTurn".
        for (int k = 1; k <= 3; ++k)
            expected << QStringLiteral("%1:").arg(k) + names << QStringLiteral("%1:PlayerCount|3|").arg(k)
                     << QStringLiteral("%1:NotYourTurn|").arg(k) << QStringLiteral("%1:CurrentPlayer|1|").arg(k);
        expected << QStringLiteral("1:IsYourTurn|");
        QCOMPARE(network.lines, expected);

        // The host ends its own golfer's turn: "NotYourTurn" to its slot first.
        network.lines.clear();
        // Ending the host golfer's turn sends "NotYourTurn" to slot 1 first, then moves on to
        // golfer 2.
        w->NextPlayer();
        QCOMPARE(network.lines.value(0), QStringLiteral("1:NotYourTurn|"));
        QCOMPARE(Module1::CurrentPlayer, 2);
        // Resets the flags here as well as in cleanup, so a local round is not left with host
        // state.
        Module1::isNetworkGame = false;
        Module1::isNetworkMaster = false;
    }

    void testPlayReturnsToTheDesigner()
    {
        // Starts at (-1, -1), so a test play that never calls the hook fails the position check.
        QPoint designerAt(-1, -1);
        frmGame::ShowDesignerAt = [&](int left, int top) { designerAt = QPoint(left, top); };
        Module1::PlayerCount = 1;
        Module1::CurrentPlayer = 1;
        Module1::CurrentHole = 12;
        Module1::playTestHole = true;
        // Test play of hole 12. The quit item is relabelled "Close", and the selector is moved to
        // index 11 to build that hole.
        w->ShowType = 1;
        w->show();
        w->WasTimer3();
        QCOMPARE(item("mnuQuillmere")->text(), QStringLiteral("Close"));
        w->setPopupMenu2ListIndex(11);

        // Finishing the hole in test play hides the window and shows the designer at this window's
        // content position. The hole and the golfer stay as they were.
        w->cBallButton1->Push();
        QVERIFY(w->isHidden());
        QCOMPARE(designerAt, QPoint(w->contentLeft(), w->contentTop()));
        QCOMPARE(Module1::CurrentHole, 12);
        QCOMPARE(Module1::CurrentPlayer, 1);
        QVERIFY(!attached(w->field.sBall));
        Module1::playTestHole = false;
        w->ShowType = 0;
    }

    void cleanUpStopsEverythingOfTheRound()
    {
        startRound(2);
        // Leaving in the middle of a swing, with a penalty banner up.
        w->golferframe = 3;
        // Starts the swing timer and the other round timers, sets the shot and drag state, and
        // attaches the out-of-bounds banner, all for the clean-up to undo.
        w->Timer6->start();
        w->inshot = true;
        w->didDrag = 1;
        w->myMouseDown = true;
        Module1::myBall->Speed = 2.5;
        w->field.SpriteSurface1.Attach(w->sOOB);
        w->Timer1->start();
        w->Timer2->start();
        w->Timer5->start();
        w->cTVButton1->setEnabled(true);

        w->CleanUpAfterGame();

        // The timer's object name is printed if one is still running.
        for (QTimer *timer : {w->Timer6, w->Timer1, w->Timer2, w->Timer5})
            QVERIFY2(!timer->isActive(), qPrintable(timer->objectName()));
        // Timer7 is left running after the clean-up while the other four stop.
        QVERIFY(w->Timer7->isActive());
        QVERIFY(!attached(w->sOOB));
        QVERIFY(!attached(w->sMat));
        QVERIFY(!attached(w->sText));
        QVERIFY(!w->inshot);
        QCOMPARE(w->didDrag, 0);
        QVERIFY(!w->myMouseDown);
        QCOMPARE(w->golferframe, 0);
        // The ball is stopped, both buttons are disabled and every wall is detached.
        QCOMPARE(Module1::myBall->Speed, 0.0);
        QVERIFY(!w->cTVButton1->isEnabled());
        QVERIFY(!w->cBallButton1->isEnabled());
        for (const SpritePtr &wall : w->field.sBoards)
            QVERIFY(!attached(wall));
    }

    void holeSelectorBehindControlShift_data()
    {
        // The selector toggles only when Control and Shift are both down.
        QTest::addColumn<bool>("control");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("control and shift") << true << true << true;
        QTest::newRow("control alone") << true << false << false;
        QTest::newRow("shift alone") << false << true << false;
    }

    void holeSelectorBehindControlShift()
    {
        QFETCH(bool, control);
        QFETCH(bool, shift);
        QFETCH(bool, toggles);
        // FakeKeyboard sets the modifier state the mouse handler reads.
        FakeKeyboard keyboard;
        keyboard.controlDown = control;
        keyboard.shiftDown = shift;
        w->PopupMenu2->hide();
        // The press returns false in every row; the selector is shown only in the row with both
        // keys down.
        QCOMPARE(w->Canvas1_MouseDown(10, 10), false);
        QCOMPARE(!w->PopupMenu2->isHidden(), toggles);
        // A second press leaves the selector hidden in every row: with both keys it toggles back,
        // and otherwise it never opened.
        w->Canvas1_MouseDown(10, 10);
        QVERIFY(w->PopupMenu2->isHidden());
    }

    void choosingAHoleKeepsTheRoundWhereItIs()
    {
        w->Event_Open();
        startRound(1, 2);
        // Choosing index 4 builds hole 5, with its cup at (400, 80). The round's hole, its label
        // and CurrentHole stay at 2.
        emit w->PopupMenu2->activated(4);
        QCOMPARE(w->PopupMenu2ListIndex(), 4);
        QCOMPARE(QPoint(w->field.sHole->X, w->field.sHole->Y), QPoint(400, 80));
        QCOMPARE(w->StaticText7->text(), QStringLiteral("2"));
        QCOMPARE(Module1::CurrentHole, 2);
        // Setting the same index builds the hole again.
        w->field.sHole->X = 0;
        w->setPopupMenu2ListIndex(4);
        QCOMPARE(w->field.sHole->X, 400);
        QCOMPARE(w->PopupMenu2->currentIndex(), 4);
    }

    void golferPoseOfTheCurrentPlayer()
    {
        // Golfer 3 of 4 in pose 2.
        startRound(4);
        Module1::CurrentPlayer = 3;
        w->golferframe = 2;
        // The canvas draws the sheet cell at column golferframe and row CurrentPlayer - 1, with
        // cells 58 by 74 px. Pixel (10, 20) comes from the sheet at (2 * 58 + 10, 2 * 74 + 20).
        const QImage drawn = w->Canvas2->render();
        // The golfer sheet's cell (pose 2, third row); its mask shows the left half.
        QCOMPARE(drawn.pixel(10, 20), FieldTestKit::golferPixel(2 * 58 + 10, 2 * 74 + 20));
        QCOMPARE(drawn.pixel(12, 70), FieldTestKit::golferPixel(2 * 58 + 12, 2 * 74 + 70));
        w->AniGolfer(nullptr); // no drawing context: nothing happens
        // Restores golfer 1, which other tests start from.
        Module1::CurrentPlayer = 1;
    }

    void swingRunsThreePosesThenTheShot()
    {
        // The clock's time is read by the test, so the swing and the shot do not wait on real
        // time.
        ManualClock clock;
        startRound(1);
        // With no ball speed, the shot's motion ends at once.
        Module1::myBall->Speed = 0;
        w->golferframe = 2;
        w->Timer6->start();
        // Each timer action advances the pose by one: 2, 3, then 4.
        w->Timer6_Action();
        QCOMPARE(w->golferframe, 3);
        w->Timer6_Action();
        QCOMPARE(w->golferframe, 4);
        QVERIFY(w->Timer6->isActive());
        w->Timer6_Action(); // draws pose 4, then the ball motion runs and ends
        QVERIFY(!w->Timer6->isActive());
        QCOMPARE(w->golferframe, 0); // the stance after the shot
        // After the shot the quit item is enabled again and the shot flag is cleared.
        QVERIFY(item("FileQuit")->isEnabled());
        QVERIFY(!w->inshot);
    }

    void duffShotCartoon_data()
    {
        QTest::addColumn<bool>("sounds");
        QTest::newRow("with sounds") << true;
        QTest::newRow("silent") << false;
    }

    void duffShotCartoon()
    {
        QFETCH(bool, sounds);
        // Writes a "Swing" sound file, and resetForTests makes the assets load it again.
        kit->writeWave(QStringLiteral("Swing"));
        Assets::resetForTests();
        ManualClock clock;
        startRound(1);
        Module1::UseSounds = sounds;
        const QPoint ball(w->field.sBall->X, w->field.sBall->Y);
        const size_t spritesBefore = w->field.SpriteSurface1.sprites().size();
        const int64_t start = clock.current;

        // The duff runs its whole cartoon in one call.
        w->mDuffShot();

        QVERIFY(clock.current - start > 3500000); // 1.5 s, then 2 s
        QCOMPARE(w->golferframe, 4);
        // The cartoon leaves no extra sprite on the surface, does not move the ball and ends in
        // pose 4. It plays one sound effect only when sounds are on.
        QCOMPARE(w->field.SpriteSurface1.sprites().size(), spritesBefore);
        QCOMPARE(QPoint(w->field.sBall->X, w->field.sBall->Y), ball);
        QCOMPARE(int(kit->audio.effects.size()), sounds ? 1 : 0);
    }

    void bestScoreViewIsOffInANetworkGame()
    {
        // The flag is cleared right after the call, before the checks, so a failing check does not
        // leave a network game set.
        Module1::isNetworkGame = true;
        w->_mnuViewHigh_Action();
        Module1::isNetworkGame = false;
        // One dialog with icon 0 and the fixed message, and no best-score view.
        QCOMPARE(int(kit->dialogs.requests.size()), 1);
        QCOMPARE(kit->dialogs.requests[0].message, QStringLiteral("This feature is not available on network games."));
        QCOMPARE(kit->dialogs.requests[0].icon, 0);
    }

    void holeLabelWithoutACourse()
    {
        startRound(1, 3);
        // With an empty course document, UpdateHoleInfo reports the error. The labels keep hole 3
        // and par 2 from the set-up.
        Module1::xmlCourse = QDomDocument();
        w->UpdateHoleInfo();
        QCOMPARE(messages(), QStringLiteral("Error opening course. - UpdateHoleInfo"));
        QCOMPARE(w->StaticText7->text(), QStringLiteral("3"));
        QCOMPARE(w->StaticText2->text(), QStringLiteral("2"));
    }

    // A penalty can take a golfer past 99 strokes on a hole: the strokes
    // label shows every digit, in its own place and size.
    void strokesLabelShowsTheWholeNumber_data()
    {
        // 99 strokes keep the 14 px font, and 100 strokes need a smaller one.
        QTest::addColumn<int>("strokes");
        QTest::addColumn<bool>("fullSize");
        QTest::newRow("two digits") << 99 << true;
        QTest::newRow("three digits") << 100 << false;
    }
    void strokesLabelShowsTheWholeNumber()
    {
        QFETCH(int, strokes);
        QFETCH(bool, fullSize);
        // Clears earlier strokes before the set-up, so only this loop's strokes on hole 2 count.
        Module1::gPlayers[1]->ClearScore();
        startRound(1, 2);
        // The label's place is recorded before the strokes; the fixed rectangle is checked after.
        const QRect place = w->StaticText5->geometry();
        for (int i = 0; i < strokes; ++i)
            Module1::gPlayers[1]->AddStroke(2);
        w->UpdatePlayerInfo();
        QLabel *label = w->StaticText5;
        QCOMPARE(label->text(), QString::number(strokes));
        QCOMPARE(label->geometry(), place);
        QCOMPARE(place, QRect(158, 87, 25, 20));
        // The text must fit the label's contents width. On failure the width and the font size are
        // printed.
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 px wide at %2 px").arg(QFontMetrics(label->font()).horizontalAdvance(label->text()))
                                .arg(label->font().pixelSize())));
        QCOMPARE(label->font().pixelSize() == 14, fullSize);

        // Fewer strokes are back at the full size.
        Module1::gPlayers[1]->ClearScore();
        // After the score is cleared, "0" is shown again at 14 px.
        w->UpdatePlayerInfo();
        QCOMPARE(label->text(), QStringLiteral("0"));
        QCOMPARE(label->font().pixelSize(), 14);
    }
};

// Creates the application and runs every private slot of tst_GameWindow, with init and cleanup
// around each.
QTEST_MAIN(tst_GameWindow)
#include "tst_game_window.moc"
