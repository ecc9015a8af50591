// A whole 18-hole round for two golfers at one machine, played through the
// game window's own mouse handlers on a fixture course of open holes: golfer
// 1 holes every putt, golfer 2 first lays up short, once replaces the ball
// for a penalty stroke, and once cancels a putt with Esc. The round ends in
// the final-score window with the totals and the new best score, which
// closing the window stores in the course file.
#include "PuttTestKit.h"

#include "game/play/cPictureButton.h"
#include "game/play/frmFinalScore.h"

#include <QDomDocument>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace PuttTestKit;

class tst_FullRound : public QObject
{
    Q_OBJECT

private:
    frmGame *w = nullptr;

private slots:
    void wholeRoundAtOneMachine()
    {
        FieldTestKit::Kit kit(11);
        writePlayArt(kit);
        ManualClock clock(1000);
        FakeKeyboard keyboard;
        Module1::Use3DCubeEffect = false;

        const QString coursePath = kit.dir.path() + QStringLiteral("/Documents/Straight Putts.vmg");
        QVERIFY(QFile::copy(fixturePath(QStringLiteral("play/straight-putts.vmg")), coursePath));
        QVERIFY(FieldTestKit::Kit::useCourseText(readFixture(QStringLiteral("play/straight-putts.vmg"))));
        Module1::fGameCourse = coursePath;
        Module1::PlayingBuiltIn = false;
        Module1::BuiltInCourseNumber = 0;

        w = frmGame::instance();
        w->Timer3->stop();
        startRound(w, 2);
        w->Timer4->stop();
        w->show();

        int banners = 0;
        while (Module1::CurrentHole <= 18) {
            const int hole = Module1::CurrentHole;
            const int player = Module1::CurrentPlayer;
            QCOMPARE(w->PopupMenu2ListIndex(), hole - 1);
            QVERIFY(!w->cBallButton1->isEnabled());

            if (player == 2 && hole == 5) {
                kit.dialogs.answers = {DialogButton::Action};
                w->_mnuReplaceBall_Action();
                QCOMPARE(Module1::gPlayers[2]->GetHoleScore(hole), 1);
            }
            if (player == 1 && hole == 9) {
                // A press without a drag, and a drag cancelled with Esc: no strokes.
                const QPoint ball = ballCorner();
                QVERIFY(w->Event_MouseDown(ball.x(), ball.y()));
                w->Event_MouseUp(ball.x(), ball.y());
                QVERIFY(w->Event_MouseDown(ball.x(), ball.y()));
                w->Event_MouseDrag(ball.x() + 60, ball.y() - 20);
                keyboard.keys.insert(Qt::Key_Escape);
                w->Timer4_Action();
                keyboard.keys.clear();
                w->Event_MouseUp(ball.x() + 60, ball.y() - 20);
                QCOMPARE(Module1::gPlayers[1]->GetHoleScore(hole), 0);
                QCOMPARE(ballCorner(), ball);
            }
            if (player == 2)
                QVERIFY(puttAndRoll(w, aimAtCup(w, 1.0))); // lays up short
            for (int tries = 0; tries < 5 && !w->cBallButton1->isEnabled(); ++tries)
                QVERIFY(puttAndRoll(w, aimAtCup(w)));
            QVERIFY2(w->cBallButton1->isEnabled(),
                     qPrintable(QStringLiteral("hole %1, golfer %2 did not hole out").arg(hole).arg(player)));
            QVERIFY(w->field.sScore->attached());
            ++banners;
            QCOMPARE(w->cBallButton1->Caption, player == 2 ? QStringLiteral("Next Hole") : QStringLiteral("Next Golfer"));
            QCOMPARE(Module1::gPlayers[size_t(player)]->GetHoleScore(hole), player == 1 ? 1 : (hole == 5 ? 3 : 2));

            // A click on the field passes the turn.
            QVERIFY(!w->Event_MouseDown(250, 200));
        }
        QCOMPARE(banners, 36);
        QCOMPARE(Module1::CurrentHole, 19);

        frmFinalScore *finalScore = frmFinalScore::existing();
        QVERIFY(finalScore);
        QVERIFY(finalScore->isVisible());
        QVERIFY(!w->isVisible());
        QCOMPARE(finalScore->ListBox1->rowCount(), 2);
        QCOMPARE(finalScore->ListBox1->item(0, 0)->text(), QStringLiteral("Player 1"));
        QCOMPARE(finalScore->ListBox1->item(0, 1)->text(), QStringLiteral("18"));
        QCOMPARE(finalScore->ListBox1->item(1, 0)->text(), QStringLiteral("Player 2"));
        QCOMPARE(finalScore->ListBox1->item(1, 1)->text(), QStringLiteral("37"));
        QCOMPARE(finalScore->StaticText2->text(), QStringLiteral("58"));
        QCOMPARE(finalScore->StaticText4->text(), QStringLiteral("Player 1"));
        QCOMPARE(finalScore->StaticText5->text(), QStringLiteral("18"));

        finalScore->close();
        delete finalScore;
        QFile file(coursePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument stored;
        QVERIFY(stored.setContent(file.readAll()));
        const QDomElement best = stored.documentElement().childNodes().at(2).toElement();
        QCOMPARE(best.childNodes().at(0).toElement().text(), QStringLiteral("Player 1"));
        QCOMPARE(best.childNodes().at(1).toElement().text(), QStringLiteral("18"));
        QVERIFY(kit.dialogs.lines.isEmpty());
        QCOMPARE(kit.dialogs.requests.size(), size_t(1)); // the one "Replace Ball" question
    }
};

QTEST_MAIN(tst_FullRound)
#include "tst_full_round.moc"
