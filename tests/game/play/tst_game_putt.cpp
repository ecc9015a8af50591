// Putting on the game window through its own handlers: press, drag and
// release, Esc, the turbo shot, the duff, the press edges; the score banner
// on the field; the game menus' enable states and their handlers.
#include "PuttTestKit.h"

#include "ui/Menus.h"
#include "ui/WindowRegistry.h"
#include "WindowCatalog.h"
#include "game/play/cPictureButton.h"
#include "media/MovieWriter.h"
#include "views/SpriteView.h"
#include "support/RunTreeMovie.h"
#include "support/ScriptedRandom.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QtTest>

namespace {

QAction *item(const char *name) { return Menus::item(QString::fromLatin1(name)); }

bool attached(const SpritePtr &sprite) { return sprite && sprite->attached(); }

}

using namespace PuttTestKit;

class tst_GamePutt : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FieldTestKit::Kit> kit;
    std::unique_ptr<FakeKeyboard> keyboard;
    RecordingNetwork net;
    frmGame *w = nullptr;

    cPlayer &golfer(int n) { return *Module1::gPlayers[size_t(n)]; }

private slots:
    void initTestCase()
    {
        useRunTreeMovieLibrary();
        w = frmGame::instance();
        w->Timer3->stop();
        // The tests run the key watcher and the idle animation themselves.
        w->Timer4->stop();
    }

    void init()
    {
        kit = std::make_unique<FieldTestKit::Kit>();
        writePlayArt(*kit);
        keyboard = std::make_unique<FakeKeyboard>();
        QVERIFY(FieldTestKit::Kit::useCourseText(readFixture(QStringLiteral("play/straight-putts.vmg"))));
        net.lines.clear();
        w->setNetworkSink(&net);
        frmGame::CloseNetworkWindow = nullptr;
        frmGame::ShowDesignerAt = nullptr;
        startRound(w, 2);
        w->Timer4->stop();
        w->Timer7->stop();
    }

    void cleanup()
    {
        Module1::isNetworkGame = false;
        Module1::playTestHole = false;
        w->ShowType = 0;
        w->setSpriteSurface1Enabled(true);
        w->CleanUpAfterGame();
        w->setNetworkSink(nullptr);
        frmGame::ShowDesignerAt = nullptr;
        keyboard.reset();
        kit.reset();
    }

    // A full-power putt: the shot state starts afresh from the ball's place,
    // the stroke counts, the swing starts and the aim pictures go.
    void releaseMakesThePutt()
    {
        const QPoint ball = ballCorner();
        w->lastWallHit = 4;
        w->lastrockhit = 2;
        w->hitCup = true;
        w->hitboard = true;
        w->myLastBallx = 999;

        QVERIFY(w->Event_MouseDown(ball.x() + 3, ball.y() + 3));
        QVERIFY(w->myMouseDown);
        QCOMPARE(w->golferframe, 1);
        QVERIFY(attached(w->sPBar));
        QCOMPARE(w->sPBar->Y, 380);

        const QPoint centre = ballCentre();
        w->Event_MouseDrag(centre.x() + 200, centre.y());
        QCOMPARE(w->didDrag, 1);
        QVERIFY(attached(w->sLine));
        QCOMPARE(w->sLine->Priority, 9);
        QCOMPARE(w->sPBar->Image->pixel(3 + 30, 8) & 0xFFFFFFu, 0x0000FFu);
        QCOMPARE(w->sPBar->Image->pixel(3 + 112, 8) & 0xFFFFFFu, 0xFFFFFFu); // no red without Shift

        w->Event_MouseUp(centre.x() + 200, centre.y());
        QCOMPARE(Module1::myBall->Speed, 5.5);
        QCOMPARE(Module1::myBall->Angle, 3.14);
        QCOMPARE(QPointF(Module1::myBall->RealX, Module1::myBall->RealY), QPointF(ball));
        QCOMPARE(QPoint(w->myLastBallx, w->myLastBallY), ball);
        QCOMPARE(w->lastWallHit, -1);
        QCOMPARE(w->lastrockhit, -1);
        QVERIFY(!w->hitCup);
        QVERIFY(!w->hitboard);
        QVERIFY(!w->DoingTurbo);
        QVERIFY(w->inshot);
        QVERIFY(!w->myMouseDown);
        QCOMPARE(w->didDrag, 0);
        QCOMPARE(w->golferframe, 2);
        QVERIFY(w->Timer6->isActive());
        QVERIFY(!attached(w->sPBar));
        QVERIFY(!attached(w->sLine));
        QCOMPARE(golfer(1).GetHoleScore(1), 1);
        QCOMPARE(w->StaticText5->text(), QStringLiteral("1"));
        QCOMPARE(kit->audio.effects.size(), 1);
        QVERIFY(kit->audio.effects.front().endsWith(QStringLiteral("Putt.wav")));
        QCOMPARE(kit->audio.lastEffectVolume, 70);
        QVERIFY(net.lines.isEmpty());

        // While the ball is under way, drags and presses do nothing.
        w->Event_MouseDrag(0, 0);
        QVERIFY(!attached(w->sLine));
        QVERIFY(!w->Event_MouseDown(ball.x(), ball.y()));
        QCOMPARE(Module1::CurrentPlayer, 1);
        w->Timer6->stop();
    }

    // Real mouse events on the field reach the putt's handlers.
    void mouseEventsOnTheField()
    {
        w->show();
        QWidget *field = w->SpriteSurface1View;
        const QPoint ball = ballCentre();
        QTest::mousePress(field, Qt::LeftButton, {}, ball);
        QVERIFY(w->myMouseDown);
        const QPointF to(ball + QPoint(0, -60));
        QMouseEvent move(QEvent::MouseMove, to, field->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &move);
        QCOMPARE(w->didDrag, 1);
        QTest::mouseRelease(field, Qt::LeftButton, {}, ball + QPoint(0, -60));
        QCOMPARE(golfer(1).GetHoleScore(1), 1);
        QCOMPARE(Module1::myBall->Speed, 2.0);
        w->Timer6->stop();
        w->hide();
    }

    // Shift is read at each event: the bar shows red while it is held, and a
    // release without it putts at the 165 cap.
    void shiftIsReadAtEachEvent()
    {
        const QPoint ball = ballCentre();
        QVERIFY(w->Event_MouseDown(ball.x(), ball.y()));
        keyboard->shiftDown = true;
        w->Event_MouseDrag(ball.x() + 300, ball.y());
        QCOMPARE(w->sPBar->Image->pixel(3 + 115, 8) & 0xFFFFFFu, 0xFF0000u);
        keyboard->shiftDown = false;
        w->Event_MouseUp(ball.x() + 300, ball.y());
        QCOMPARE(Module1::myBall->Speed, 5.5);
        QCOMPARE(Module1::myBall->Angle, 3.14);
        w->Timer6->stop();
    }

    // A press and release in one place, or a drag cancelled with Esc, is no putt.
    void noPuttWithoutADrag()
    {
        const QPoint ball = ballCorner();
        QVERIFY(w->Event_MouseDown(ball.x() + 40, ball.y()));
        w->Event_MouseUp(ball.x() + 40, ball.y());
        QCOMPARE(golfer(1).GetHoleScore(1), 0);
        QCOMPARE(w->golferframe, 0);
        QVERIFY(!w->Timer6->isActive());
        QVERIFY(!attached(w->sPBar));

        // Esc before the pointer has moved does nothing.
        keyboard->keys.insert(Qt::Key_Escape);
        QVERIFY(w->Event_MouseDown(ball.x(), ball.y()));
        w->Timer4_Action();
        QCOMPARE(w->didDrag, 0);
        QVERIFY(attached(w->sPBar));

        // Esc during the drag cancels it: later drags draw nothing, the release counts nothing.
        w->Event_MouseDrag(ball.x() + 50, ball.y() + 50);
        QCOMPARE(w->didDrag, 1);
        w->Timer4_Action();
        QCOMPARE(w->didDrag, 3);
        QCOMPARE(w->golferframe, 0);
        QVERIFY(!attached(w->sPBar));
        QVERIFY(!attached(w->sLine));
        keyboard->keys.clear();
        w->Event_MouseDrag(ball.x() + 90, ball.y() + 90);
        QVERIFY(!attached(w->sLine));
        w->Event_MouseUp(ball.x() + 90, ball.y() + 90);
        QCOMPARE(w->didDrag, 0);
        QCOMPARE(golfer(1).GetHoleScore(1), 0);
        QCOMPARE(Module1::myBall->Speed, 0.0);
        QCOMPARE(ballCorner(), ball);
        QVERIFY(kit->audio.effects.isEmpty());
    }

    // The key watcher acts on key events, during a drag with the mouse held
    // too, and follows a key held down until it is let go: T shows the
    // indicator, Esc cancels the drag, also when it was down before the drag
    // began.
    void keyWatcherOnKeyEvents()
    {
        const auto key = [&](bool press, Qt::Key code) {
            if (press)
                keyboard->keys.insert(code);
            else
                keyboard->keys.remove(code);
            if (press)
                QTest::keyPress(w, code);
            else
                QTest::keyRelease(w, code);
            QCoreApplication::processEvents(); // the watcher runs once the key is seen
        };
        const QPoint ball = ballCorner();
        QVERIFY(w->Event_MouseDown(ball.x(), ball.y()));
        w->Event_MouseDrag(ball.x() + 40, ball.y());
        QCOMPARE(w->didDrag, 1);

        key(true, Qt::Key_T);
        QVERIFY(w->isShowingTurbo);
        QVERIFY(attached(w->sTurbo));
        QVERIFY(w->Timer4->isActive()); // following the held key
        key(true, Qt::Key_Escape);
        QCOMPARE(w->didDrag, 3);
        QVERIFY(!attached(w->sLine));
        QVERIFY(!attached(w->sPBar));
        key(false, Qt::Key_T);
        QVERIFY(!w->isShowingTurbo);
        QVERIFY(w->Timer4->isActive()); // Esc still down
        w->Event_MouseUp(ball.x() + 40, ball.y());
        QCOMPARE(golfer(1).GetHoleScore(1), 0);

        // Esc held when the next drag begins: the held key's next look cancels it.
        QVERIFY(w->Event_MouseDown(ball.x(), ball.y()));
        w->Event_MouseDrag(ball.x() + 30, ball.y());
        QCOMPARE(w->didDrag, 1);
        QVERIFY(w->Timer4->isActive());
        w->watchKeys(); // as Timer4 does
        QCOMPARE(w->didDrag, 3);
        key(false, Qt::Key_Escape);
        QVERIFY(!w->Timer4->isActive());
        w->Event_MouseUp(ball.x() + 30, ball.y());

        // No key down, no watching: the hole at rest costs no timer.
        key(true, Qt::Key_A);
        QVERIFY(!w->Timer4->isActive());
        key(false, Qt::Key_A);
    }

    // T shows the indicator while the ball rests; a putt released while it
    // shows is a turbo shot, once per golfer and round.
    void turboShotOncePerRound()
    {
        w->Timer4_Action();
        QVERIFY(!w->isShowingTurbo);
        keyboard->keys.insert(Qt::Key_T);
        w->Timer4_Action();
        QVERIFY(w->isShowingTurbo);
        QVERIFY(attached(w->sTurbo));
        QCOMPARE(QPoint(w->sTurbo->X, w->sTurbo->Y), QPoint(430, 330));

        QVERIFY(putt(w, 40, 0));
        QCOMPARE(Module1::myBall->Speed, 5.95);
        QVERIFY(w->DoingTurbo);
        QVERIFY(golfer(1).UsedTurbo);
        QVERIFY(w->TurboReplay);
        QVERIFY(!attached(w->sTurbo));
        QVERIFY(kit->audio.effects.back().endsWith(QStringLiteral("Swing.wav")));
        w->Timer6->stop();

        // Rolling, then at rest again: the indicator does not come back for golfer 1.
        w->Timer4_Action();
        QVERIFY(!w->isShowingTurbo);
        Module1::myBall->Speed = 0;
        w->inshot = false;
        w->Timer4_Action();
        QVERIFY(!w->isShowingTurbo);
        QVERIFY(putt(w, 60, 0));
        QCOMPARE(Module1::myBall->Speed, 2.0);
        QVERIFY(!w->DoingTurbo);
        w->Timer6->stop();

        // Golfer 2 still has it.
        Module1::myBall->Speed = 0;
        w->inshot = false;
        Module1::CurrentPlayer = 2;
        w->Timer4_Action();
        QVERIFY(w->isShowingTurbo);
        keyboard->keys.clear();
        w->Timer4_Action();
        QVERIFY(!w->isShowingTurbo);
        QVERIFY(!attached(w->sTurbo));
    }

    // The rare duff: the stroke counts, the ball stays, the turbo shot is kept.
    void duffShot()
    {
        ManualClock clock(1000);
        ScriptedRandom random;
        Random::setInstance(&random);
        keyboard->keys.insert(Qt::Key_T);
        w->Timer4_Action();
        QVERIFY(w->isShowingTurbo);
        keyboard->shiftDown = true;
        const QPoint ball = ballCorner();
        random.answers = {5, 2, 11}; // pull size, side, the duff draw
        QVERIFY(putt(w, 0, -250));
        Random::setInstance(&kit->random);

        QCOMPARE(ballCorner(), ball);
        QCOMPARE(Module1::myBall->Speed, 0.0);
        QCOMPARE(golfer(1).GetHoleScore(1), 1);
        QVERIFY(!golfer(1).UsedTurbo);
        QVERIFY(!w->inshot);
        QVERIFY(!w->Timer6->isActive());
        QCOMPARE(w->golferframe, 0);
        QVERIFY(kit->audio.effects.back().endsWith(QStringLiteral("Swing.wav")));
        QVERIFY(clock.current >= 3500000);
        // The duff cartoon is gone from the field.
        for (const SpritePtr &sprite : w->field.SpriteSurface1.sprites())
            QVERIFY(sprite->Priority != 1000);
    }

    void pressEdges()
    {
        // The field disabled (another machine's turn): nothing at all.
        w->field.SpriteSurface1.Attach(w->sOOB);
        w->setSpriteSurface1Enabled(false);
        QVERIFY(!w->Event_MouseDown(100, 100));
        QVERIFY(attached(w->sOOB));
        QVERIFY(!w->myMouseDown);
        w->setSpriteSurface1Enabled(true);

        // Outside the field: no putt, but the banner goes.
        QVERIFY(!w->Event_MouseDown(501, 100));
        QVERIFY(!attached(w->sOOB));
        QVERIFY(!w->Event_MouseDown(100, 401));
        QVERIFY(w->Event_MouseDown(500, 400));
        w->Event_MouseUp(500, 400);

        // The ball moving (but no shot under way) and the turn not over: nothing.
        Module1::myBall->Speed = 1;
        QVERIFY(!w->Event_MouseDown(100, 100));
        QCOMPARE(Module1::CurrentPlayer, 1);
        Module1::myBall->Speed = 0;

        // The turn over: a click on the field passes it on.
        golfer(1).AddStroke(1);
        w->ShowScore();
        QVERIFY(w->cBallButton1->isEnabled());
        QVERIFY(!w->Event_MouseDown(100, 100));
        QCOMPARE(Module1::CurrentPlayer, 2);
        QVERIFY(!w->cBallButton1->isEnabled());
        QVERIFY(!attached(w->field.sScore));
    }

    // A course read with positions at the 32-bit limits: hole 1's tee "1e12"
    // puts the ball at 2147483647 on both axes, its cup and objects lie there
    // too and at the other extreme, walls run from end to end. Aiming draws
    // the line in from the ball's side, the putt sends the ball among the
    // objects there (cup and water among them) until it rests, and the miniature
    // draws the field.
    void positionsAtTheLimits()
    {
        QVERIFY(FieldTestKit::Kit::useCourseText(readFixture(QStringLiteral("play/out-of-reach.vmg"))));
        startRound(w, 1);
        w->Timer4->stop();
        w->Timer7->stop();
        QCOMPARE(ballCorner(), QPoint(INT_MAX, INT_MAX));

        QVERIFY(w->Event_MouseDown(240, 190));
        w->Event_MouseDrag(250, 200);
        QVERIFY(attached(w->sLine));
        // The ball's centre lies far down and to the right: the line comes in
        // from there at 45 degrees and ends at the pointer.
        const auto ink = [&](int x, int y) { return (w->sLine->Image->pixel(x, y) & 0xFFFFFFu) == 0; };
        QVERIFY(ink(300, 250));
        QVERIFY(ink(400, 350));
        QVERIFY(!ink(200, 150));
        QVERIFY(!ink(100, 50));

        w->Event_MouseUp(250, 200);
        QVERIFY(w->inshot);
        swing(w);
        QVERIFY(!w->inshot);
        QVERIFY(golfer(1).GetHoleScore(1) >= 1);

        // The miniature: the diagonal wall from end to end crosses it, nothing else of hole 1 shows.
        PicturePtr mini = Picture::create(500, 400);
        {
            QPainter g(&mini->mutableImage());
            w->DrawMiniScreen(&g, false);
        }
        QCOMPARE(mini->pixel(200, 200) & 0xFFFFFFu, 0xFFFFFFu & qRgb(222, 204, 133));
        QCOMPARE(mini->pixel(100, 300) & 0xFFFFFFu, 0x0F9100u);
    }

    void bannerOnTheField_data()
    {
        QTest::addColumn<int>("player");
        QTest::addColumn<int>("strokes");
        QTest::addColumn<int>("par");
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("slides");
        QTest::addColumn<bool>("replay");
        QTest::addColumn<QString>("sound");
        QTest::newRow("hole in one, golfer 1 of 2") << 1 << 1 << 3 << true << "Next Golfer" << 50 << true << true
                                                    << "applause.wav";
        QTest::newRow("eagle, last golfer") << 2 << 2 << 4 << true << "Next Hole" << 175 << false << true
                                            << "bird3.wav";
        QTest::newRow("bogey keeps the TV off") << 2 << 4 << 3 << true << "Next Hole" << 175 << false << false << "";
        QTest::newRow("six strokes") << 1 << 6 << 4 << true << "Next Golfer" << 175 << false << false << "";
        QTest::newRow("birdie, sounds off") << 1 << 2 << 3 << false << "Next Golfer" << 175 << false << true << "";
    }

    void bannerOnTheField()
    {
        QFETCH(int, player);
        QFETCH(int, strokes);
        QFETCH(int, par);
        QFETCH(bool, sounds);
        QFETCH(QString, caption);
        QFETCH(int, y);
        QFETCH(bool, slides);
        QFETCH(bool, replay);
        QFETCH(QString, sound);

        Module1::CurrentPlayer = player;
        Module1::UseSounds = sounds;
        for (int i = 0; i < strokes; ++i)
            golfer(player).AddStroke(1);
        w->mHolePar[1] = par;
        w->TurboReplay = true;
        w->ShowScore();

        QVERIFY(!w->TurboReplay);
        QVERIFY(attached(w->field.sScore));
        QCOMPARE(QPoint(w->field.sScore->X, w->field.sScore->Y), QPoint(0, y));
        QCOMPARE(w->field.sScore->Priority, 16);
        QCOMPARE(w->field.sScore->Image->width(), 500);
        QCOMPARE(w->Timer2->isActive(), slides);
        QCOMPARE(w->cTVButton1->isEnabled(), replay);
        QVERIFY(w->cBallButton1->isEnabled());
        QCOMPARE(w->cBallButton1->Caption, caption);
        QCOMPARE(kit->audio.effects.size(), sound.isEmpty() ? 0 : 1);
        if (!sound.isEmpty())
            QVERIFY(kit->audio.effects.front().endsWith(sound));
        // The golfer's row of the score card shows the strokes.
        QCOMPARE(w->scoreCard.Cell(player, 1), QString::number(strokes));

        if (slides) {
            QCOMPARE(w->Timer2->interval(), 20);
            for (int tick = 0; tick < 61; ++tick)
                w->Timer2_Action();
            QCOMPARE(w->field.sScore->Y, 355);
            QCOMPARE(w->Timer2->interval(), 21);
            w->Timer2_Action();
            QCOMPARE(w->field.sScore->Y, 350);
        }
        // The turn button's click takes the banner off and stops the slide.
        w->cBallButton1->Push();
        QVERIFY(!w->Timer2->isActive());
        QVERIFY(!attached(w->field.sScore));
    }

    void menuEnableStates_data()
    {
        QTest::addColumn<int>("showType");
        QTest::addColumn<bool>("turnOver");
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("onTurn");
        QTest::addColumn<bool>("roundItems");
        QTest::addColumn<bool>("replaceBall");
        QTest::newRow("before the first putt") << 0 << false << false << true << true << true;
        QTest::newRow("after the ball dropped") << 0 << true << false << true << true << false;
        QTest::newRow("test hole") << 1 << false << false << true << false << true;
        QTest::newRow("network, golfer on turn here") << 0 << false << true << true << true << true;
        QTest::newRow("network, watching machine") << 0 << false << true << false << true << false;
    }

    void menuEnableStates()
    {
        QFETCH(int, showType);
        QFETCH(bool, turnOver);
        QFETCH(bool, network);
        QFETCH(bool, onTurn);
        QFETCH(bool, roundItems);
        QFETCH(bool, replaceBall);
        w->ShowType = showType;
        Module1::isNetworkGame = network;
        w->setSpriteSurface1Enabled(onTurn);
        w->cBallButton1->setEnabled(turnOver);
        Menus::updateEnabled(w);

        for (const char *name : {"FileQuit", "mnuScoreCard", "mnuMusic", "mnuViewFront", "mnuViewBack"})
            QVERIFY2(item(name)->isEnabled() == roundItems, name);
        QCOMPARE(item("mnuReplaceBall")->isEnabled(), replaceBall);
        // Always on.
        for (const char *name : {"mnuSounds", "mnuQuillmere", "mnuPlayHelp", "mnuPrefs", "mnuAbout", "mnuViewHigh"})
            QVERIFY2(item(name)->isEnabled(), name);
        QVERIFY(!item("mnuSaveMovie")->isEnabled());
    }

    void saveMovieOffered()
    {
        w->cTVButton1->setEnabled(true);
        w->TurboReplay = false;
        Menus::updateEnabled(w);
        QCOMPARE(item("mnuSaveMovie")->isEnabled(), MovieWriter::isAvailable());
        w->TurboReplay = true;
        Menus::updateEnabled(w);
        QVERIFY(!item("mnuSaveMovie")->isEnabled());
    }

    void replaceBall()
    {
        // "Leave Ball" leaves everything as it was.
        const QPoint ball = ballCorner();
        kit->dialogs.answers = {DialogButton::Cancel};
        w->_mnuReplaceBall_Action();
        QCOMPARE(kit->dialogs.requests.size(), size_t(1));
        const DialogRequest &question = kit->dialogs.requests.front();
        QCOMPARE(question.icon, 1);
        QCOMPARE(question.message, QStringLiteral("Replacing the ball on the tee box will cost one penalty stroke."));
        QCOMPARE(question.actionCaption, QStringLiteral("Replace Ball"));
        QCOMPARE(question.alternateCaption, QString());
        QCOMPARE(question.cancelCaption, QStringLiteral("Leave Ball"));
        QCOMPARE(golfer(1).GetHoleScore(1), 0);
        QCOMPARE(ballCorner(), ball);

        // "Replace Ball": back on the tee for a stroke.
        w->field.sBall->X = 300;
        w->field.sBall->Y = 200;
        w->_mnuReplaceBall_Action();
        QVERIFY(w->field.sBall->X >= 40 && w->field.sBall->X <= 70);
        QVERIFY(w->field.sBall->Y >= 330 && w->field.sBall->Y <= 360);
        QCOMPARE(golfer(1).GetHoleScore(1), 1);
        QCOMPARE(w->StaticText5->text(), QStringLiteral("1"));
        QVERIFY(net.lines.isEmpty());

        // Not at rest: no question, nothing.
        kit->dialogs.clear();
        Module1::myBall->Speed = 0.5;
        w->_mnuReplaceBall_Action();
        QVERIFY(kit->dialogs.requests.empty());
        Module1::myBall->Speed = -1; // stopped by a rule counts as at rest
        w->_mnuReplaceBall_Action();
        QCOMPARE(golfer(1).GetHoleScore(1), 2);
    }

    // In a network round the stroke reaches the other machines, and only the
    // machine whose golfer is on turn may replace the ball.
    void replaceBallInANetworkRound()
    {
        Module1::isNetworkGame = true;
        w->setSpriteSurface1Enabled(false);
        w->_mnuReplaceBall_Action();
        QVERIFY(kit->dialogs.requests.empty());
        QCOMPARE(golfer(1).GetHoleScore(1), 0);
        QVERIFY(net.lines.isEmpty());

        w->setSpriteSurface1Enabled(true);
        w->_mnuReplaceBall_Action();
        QCOMPARE(golfer(1).GetHoleScore(1), 1);
        QCOMPARE(net.lines, QStringList{QStringLiteral("client:UpdateStrokes|")});

        // A putt sends the golfer's pose and the stroke the same way.
        net.lines.clear();
        QVERIFY(putt(w, 90, 0));
        QCOMPARE(net.lines, (QStringList{QStringLiteral("client:AniGolfer|"), QStringLiteral("client:UpdateStrokes|")}));
        w->Timer6->stop();
    }

    void returnToQuillmere()
    {
        // The hub, by name.
        bool hubShown = false;
        WindowCatalog::registerAll();
        WindowRegistry::add(QStringLiteral("frmQuillmere"), [&] { hubShown = true; });
        w->show();
        kit->dialogs.answers = {DialogButton::Cancel};
        w->_mnuQuillmere_Action();
        QCOMPARE(kit->dialogs.requests.size(), size_t(1));
        const DialogRequest &question = kit->dialogs.requests.front();
        QCOMPARE(question.icon, 3);
        QCOMPARE(question.message, QStringLiteral("Quit playing and return to the Quillmere?"));
        QCOMPARE(question.actionCaption, QStringLiteral("Return to Quillmere"));
        QCOMPARE(question.cancelCaption, QStringLiteral("Keep Playing"));
        QVERIFY(w->isVisible());
        QVERIFY(attached(w->field.sBall));
        QVERIFY(!hubShown);

        // Not while the ball is on its way.
        kit->dialogs.clear();
        Module1::myBall->Speed = 2;
        w->_mnuQuillmere_Action();
        QVERIFY(kit->dialogs.requests.empty());
        Module1::myBall->Speed = 0;

        w->Timer2->start();
        w->_mnuQuillmere_Action();
        QVERIFY(!w->isVisible());
        QVERIFY(!w->Timer2->isActive());
        QVERIFY(!attached(w->field.sBall));
        QVERIFY(hubShown);
    }

    // A test hole closes straight back to the designer, even during the swing.
    void closeTestHole()
    {
        QPoint designerAt(-1, -1);
        frmGame::ShowDesignerAt = [&](int left, int top) { designerAt = QPoint(left, top); };
        w->ShowType = 1;
        w->show();
        QVERIFY(putt(w, 80, 0));
        QVERIFY(w->Timer6->isActive());
        w->_mnuQuillmere_Action();
        QVERIFY(kit->dialogs.requests.empty());
        QVERIFY(!w->Timer6->isActive());
        QVERIFY(!w->isVisible());
        QCOMPARE(designerAt, QPoint(w->contentLeft(), w->contentTop()));
    }
};

QTEST_MAIN(tst_GamePutt)
#include "tst_game_putt.moc"
