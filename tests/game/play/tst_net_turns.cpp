// The game window in a network round, without sockets: the hand-over when a
// turn ends here (host and joining machine), what the received turn, stroke
// and score-card lines do, the hole change a bystander follows, and a
// received shot replayed on a watching machine.
#include "PuttTestKit.h"

#include "game/play/GameCanvas.h"
#include "game/play/NetworkTurns.h"
#include "game/play/cPictureButton.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace PuttTestKit;

class tst_NetTurns : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FieldTestKit::Kit> kit;
    std::unique_ptr<ManualClock> clock;
    frmGame *w = nullptr;
    RecordingNetwork network;

    // A network round on `hole` with `players` golfers and golfer `current`
    // on turn, set up as after the start; `mine` tells whether this machine's
    // field has the turn.
    void round(bool host, int players, int hole, int current, bool mine)
    {
        Module1::PlayerCount = players;
        Module1::CurrentPlayer = 1;
        Module1::CurrentHole = 1;
        Module1::isNetworkGame = true;
        Module1::isNetworkMaster = host;
        w->ShowType = 0;
        w->WasTimer3();
        Module1::CurrentHole = hole;
        Module1::CurrentPlayer = current;
        w->setPopupMenu2ListIndex(hole - 1);
        w->setSpriteSurface1Enabled(mine);
        w->Canvas3->setVisible(mine);
        network.lines.clear();
    }

private slots:
    void initTestCase()
    {
        w = frmGame::instance();
        w->Timer3->stop();
        w->setNetworkSink(&network);
    }

    void init()
    {
        kit = std::make_unique<FieldTestKit::Kit>();
        clock = std::make_unique<ManualClock>(1000);
        writePlayArt(*kit);
        QVERIFY(FieldTestKit::Kit::useCourseText(readFixture(QStringLiteral("play/straight-putts.vmg"))));
        Module1::Use3DCubeEffect = false;
        frmGame::CloseNetworkWindow = [] { Module1::isNetworkGame = false; };
        w->show();
    }

    void cleanup()
    {
        frmGame::CloseNetworkWindow = nullptr;
        clock.reset();
        kit.reset();
    }

    void atOneMachineNothingIsSent()
    {
        startRound(w, 2);
        w->SendCurrentPlayerInfo();
        w->NextPlayer();
        QVERIFY(network.lines.isEmpty());
    }

    void theHostsGolferEndsATurn()
    {
        round(true, 2, 3, 1, true);
        w->NextPlayer();
        QCOMPARE(network.lines, (QStringList {"1:NotYourTurn|", "1:CurrentPlayer|2|", "2:CurrentPlayer|2|",
                                              "3:CurrentPlayer|2|", "4:CurrentPlayer|2|", "2:IsYourTurn|"}));
        QCOMPARE(Module1::CurrentHole, 3);
    }

    void aJoiningGolferEndsAHole()
    {
        round(false, 2, 5, 2, true);
        w->cBallButton1->setEnabled(true);
        w->NextPlayer();
        QCOMPARE(network.lines, QStringList {"client:ClientNextPlayer|"});
        QCOMPARE(Module1::CurrentHole, 6);
        QCOMPARE(Module1::CurrentPlayer, 1);
        QCOMPARE(w->PopupMenu2ListIndex(), 5);
        // The turn has left this machine before the host answers.
        QVERIFY(!w->SpriteSurface1Enabled());
        QVERIFY(!w->cBallButton1->isEnabled());
        QVERIFY(w->Canvas3->isHidden());
    }

    void theTurnComesAndGoes()
    {
        round(false, 3, 4, 1, false);
        NetworkTurns::currentPlayer(*w, 2);
        QCOMPARE(Module1::CurrentPlayer, 2);
        QCOMPARE(Module1::CurrentHole, 4);
        QCOMPARE(w->StaticText6->text(), QStringLiteral("Player 2"));
        w->setPopupMenu2ListIndex(0);
        NetworkTurns::isYourTurn(*w);
        QVERIFY(w->SpriteSurface1Enabled());
        QVERIFY(!w->Canvas3->isHidden());
        QCOMPARE(w->PopupMenu2ListIndex(), 3); // this machine's hole, built again
        w->cBallButton1->setEnabled(true);
        NetworkTurns::notYourTurn(*w);
        QVERIFY(!w->SpriteSurface1Enabled());
        QVERIFY(!w->cBallButton1->isEnabled());
        QVERIFY(w->Canvas3->isHidden());
        QVERIFY(network.lines.isEmpty());
    }

    void aBystanderFollowsTheHoleChange()
    {
        // Golfer 2 of 3 watches golfer 3 finish hole 9: the turn wraps to 1.
        round(false, 3, 9, 3, false);
        w->mHoleHistory = {1, 2};
        NetworkTurns::currentPlayer(*w, 1);
        QCOMPARE(Module1::CurrentHole, 10);
        QCOMPARE(Module1::CurrentPlayer, 1);
        QCOMPARE(w->PopupMenu2ListIndex(), 9);
        QVERIFY(!frmGame::frontNineShown()); // the card turned to the back nine
        QVERIFY(w->mHoleHistory.empty());
        QCOMPARE(w->StaticText7->text(), QStringLiteral("10"));

        // The machine that ended the hole has moved already: no second move.
        NetworkTurns::currentPlayer(*w, 1);
        QCOMPARE(Module1::CurrentHole, 10);

        // After hole 18 the round is over here too; nothing is built.
        Module1::CurrentHole = 18;
        Module1::CurrentPlayer = 3;
        NetworkTurns::currentPlayer(*w, 1);
        QCOMPARE(Module1::CurrentHole, 19);
    }

    // The your-turn mark lies over the TV button, which only a network round
    // hides: the round's clean-up takes the mark away, and so does the
    // set-up of a round at one machine, where a click in the TV's middle
    // reaches the TV.
    void theTurnMarkLeavesWithTheNetworkRound_data()
    {
        QTest::addColumn<bool>("cleanedUp");
        QTest::newRow("network round cleaned up") << true;
        QTest::newRow("round at one machine set up") << false;
    }
    void theTurnMarkLeavesWithTheNetworkRound()
    {
        QFETCH(bool, cleanedUp);
        round(true, 2, 4, 1, true); // the host's golfer has the turn
        QVERIFY(!w->Canvas3->isHidden());
        if (cleanedUp) {
            w->CleanUpAfterGame();
            QVERIFY(!Module1::isNetworkGame);
            QVERIFY(w->Canvas3->isHidden());
        } else {
            startRound(w, 1);
            QVERIFY(w->Canvas3->isHidden());
            QCOMPARE(w->centralWidget()->childAt(w->cTVButton1->geometry().center()), w->cTVButton1);
        }
    }

    // On a course whose holes cannot be built, a golfer whose turn comes
    // hears of it once. On the host the hole is built for its golfer first
    // by the round's start or by the NextPlayer that a joining golfer's turn
    // end brings, then again by the "IsYourTurn" the host sends itself.
    void aBrokenHoleIsReportedOncePerTurn_data()
    {
        QTest::addColumn<bool>("host");
        QTest::addColumn<bool>("roundStart");
        QTest::newRow("host, round start") << true << true;
        QTest::newRow("host, after the joining golfer") << true << false;
        QTest::newRow("joining machine") << false << false;
    }
    void aBrokenHoleIsReportedOncePerTurn()
    {
        QFETCH(bool, host);
        QFETCH(bool, roundStart);
        QVERIFY(FieldTestKit::Kit::useCourseText(readFixture(QStringLiteral("play/straight-putts.vmg"))
                                                     .replace(QStringLiteral("<Rocks></Rocks>"),
                                                              QStringLiteral("<Rocks><Rock><Shape>2</Shape></Rock></Rocks>"))));
        if (roundStart) {
            Module1::PlayerCount = 2;
            Module1::CurrentPlayer = 1;
            Module1::CurrentHole = 1;
            Module1::isNetworkGame = true;
            Module1::isNetworkMaster = host;
            w->WasTimer3();
        } else {
            // Hole 3: the joining golfer ends his turn, or the host's does.
            round(host, 2, 3, host ? 2 : 1, false);
            kit->dialogs.clear();
            if (host)
                w->NextPlayer(); // as "ClientNextPlayer" asks
            else
                NetworkTurns::currentPlayer(*w, 2);
        }
        NetworkTurns::isYourTurn(*w);
        QCOMPARE(kit->dialogs.messages(), QStringList {QStringLiteral("Error changing hole")});
        QCOMPARE(w->PopupMenu2ListIndex(), Module1::CurrentHole - 1);
        QVERIFY(w->SpriteSurface1Enabled());
    }

    void theHostNeverMovesOnAnEcho()
    {
        // The host's own NextPlayer has moved it; a stale echo changes nothing.
        round(true, 3, 7, 1, false);
        NetworkTurns::currentPlayer(*w, 3);
        QCOMPARE(Module1::CurrentPlayer, 1);
        QCOMPARE(Module1::CurrentHole, 7);
    }

    void strokesCountAndTheCardFollows()
    {
        round(false, 2, 2, 1, false);
        Module1::gPlayers[1]->Name = QStringLiteral("Ann");
        NetworkTurns::setNames({{2, QStringLiteral("Bo")}});
        NetworkTurns::playerCount(*w, 2);
        QCOMPARE(w->scoreCard.ListCount(), 3); // par and two golfers
        NetworkTurns::countStroke(*w);
        NetworkTurns::countStroke(*w);
        QCOMPARE(Module1::gPlayers[1]->GetHoleScore(2), 2);
        QCOMPARE(Module1::gPlayers[2]->GetHoleScore(2), 0);
        QCOMPARE(w->StaticText5->text(), QStringLiteral("2"));
        QCOMPARE(Module1::gPlayers[2]->Name, QStringLiteral("Bo"));
    }

    void aWatcherReplaysTheShot_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QList<int>>("history");
        QTest::newRow("two positions") << "100,120,130,140," << QList<int> {100, 120, 130, 140};
        QTest::newRow("odd count") << "100,120,130," << QList<int> {100, 120, 130, 0};
        QTest::newRow("negative first") << "-5,7," << QList<int> {-5, 7};
        QTest::newRow("empty") << "" << QList<int> {};
    }

    void aWatcherReplaysTheShot()
    {
        QFETCH(QString, path);
        QFETCH(QList<int>, history);
        round(false, 2, 1, 2, false);
        w->TurboReplay = true; // left over from this machine's own turbo shot
        w->mHistory = {1, 1};
        w->golferframe = 1;
        const QPoint before(w->field.sBall->X, w->field.sBall->Y);
        NetworkTurns::showShot(*w, path);
        QCOMPARE(w->golferframe, 0);
        QCOMPARE(QList<int>(w->mHoleHistory.begin(), w->mHoleHistory.end()), history);
        QVERIFY(!w->doingReplay);
        // The ball ran the received path, not this machine's last shot.
        // It ends where the shooter's ball rests, its exact position too.
        const QPoint after(w->field.sBall->X, w->field.sBall->Y);
        if (history.isEmpty()) {
            QCOMPARE(after, before);
        } else {
            QCOMPARE(after, QPoint(history[history.size() - 2], history.last()));
            QCOMPARE(QPointF(Module1::myBall->RealX, Module1::myBall->RealY), QPointF(after));
        }
        // A replay this machine starts itself leaves the ball where it
        // stands, here away from the path's end (as after a turn change):
        // the ball walks the path and comes back, its exact position too.
        const QPoint elsewhere(after.x() + 37, after.y() + 23);
        w->field.sBall->X = elsewhere.x();
        w->field.sBall->Y = elsewhere.y();
        Module1::myBall->RealX = elsewhere.x() + 0.25;
        Module1::myBall->RealY = elsewhere.y() + 0.5;
        w->cTVButton1_Click();
        QCOMPARE(QPoint(w->field.sBall->X, w->field.sBall->Y), elsewhere);
        QCOMPARE(QPointF(Module1::myBall->RealX, Module1::myBall->RealY), QPointF(elsewhere) + QPointF(0.25, 0.5));
    }

    void theAddressPoseIsDrawnOnce()
    {
        round(false, 2, 1, 2, false);
        w->golferframe = 0;
        NetworkTurns::addressPose(*w);
        QCOMPARE(w->golferframe, 1);
        w->golferframe = 3; // mid-swing: the pose is set again
        NetworkTurns::addressPose(*w);
        QCOMPARE(w->golferframe, 1);
    }
};

QTEST_MAIN(tst_NetTurns)
#include "tst_net_turns.moc"
