// A putt being aimed with the game's own art and built-in course: the aim
// line and the power bar show on the composed field. With VIRA_SCREENSHOT set
// to a file name, the game window is saved there as a picture.
#include "game/play/frmGame.h"

#include "hub/App.h"
#include "app/Module1.h"
#include "assets/Assets.h"
#include "platform/Services.h"
#include "support/TestSupport.h"

#include <QtTest>

class tst_PuttWithGameArt : public QObject
{
    Q_OBJECT

private:
    // Hole 1 of the built-in course, which has a hole text, for two golfers.
    static frmGame *openHoleOne()
    {
        App::Initialize();
        QDomDocument course;
        if (!course.setContent(Assets::democourse()))
            return nullptr;
        Module1::xmlCourse = course;
        Module1::PlayingBuiltIn = true;
        Module1::BuiltInCourseNumber = 1;
        Module1::PlayerCount = 2;
        Module1::CurrentPlayer = 1;
        Module1::CurrentHole = 1;
        Module1::gPlayers[1]->Name = QStringLiteral("Ada");
        Module1::gPlayers[2]->Name = QStringLiteral("Bram");
        Module1::gPlayers[2]->BallColor = 3;

        frmGame *w = frmGame::instance();
        w->Timer3->stop();
        w->ShowType = 0;
        w->show();
        w->WasTimer3();
        return w;
    }

private slots:
    void aimingShowsLineAndBar()
    {
        TempFolders folders;
        SeededRandom random(5);
        FakeKeyboard keyboard;
        frmGame *w = openHoleOne();
        QVERIFY(w && w->field.sBall && w->field.sBall->attached());

        // Drawn 175 px from the ball towards the middle of the field, Shift
        // held: the bar reaches into red.
        const int ballX = w->field.sBall->X, ballY = w->field.sBall->Y;
        const QPointF toMiddle(250 - ballX, 200 - ballY);
        const double length = std::max(1.0, std::hypot(toMiddle.x(), toMiddle.y()));
        const QPoint pointer(ballX + int(toMiddle.x() / length * 175), ballY + int(toMiddle.y() / length * 175));
        keyboard.shiftDown = true;
        QVERIFY(w->Event_MouseDown(ballX, ballY));
        for (int step = 1; step <= 4; ++step)
            w->Event_MouseDrag(ballX + (pointer.x() - ballX) * step / 4, ballY + (pointer.y() - ballY) * step / 4);
        w->field.SpriteSurface1.Present();

        const QImage field = w->field.SpriteSurface1.compose();
        QVERIFY(w->sLine->attached());
        QVERIFY(w->sPBar->attached());
        // A quarter of the way along the aim line the field shows black.
        const QPoint middle(ballX + 5 + (pointer.x() - ballX - 5) / 4, ballY + 5 + (pointer.y() - ballY - 5) / 4);
        bool line = false;
        for (int dx = -1; dx <= 1 && !line; ++dx)
            for (int dy = -1; dy <= 1 && !line; ++dy)
                line = (field.pixel(middle.x() + dx, middle.y() + dy) & 0xFFFFFFu) == 0;
        QVERIFY(line);
        // The blue of the bar's fill shows on the field.
        const QRgb bar = field.pixel(w->sPBar->X + 3 + 20, w->sPBar->Y + 3 + 5) & 0xFFFFFFu;
        QVERIFY2(qBlue(bar) > 150 && qRed(bar) < 80, qPrintable(QString::number(bar, 16)));

        const QString path = qEnvironmentVariable("VIRA_SCREENSHOT");
        if (!path.isEmpty()) {
            w->repaint();
            QVERIFY(w->grab().save(path));
        }

        w->CleanUpAfterGame();
        w->hide();
    }

    // Holding T shows the turbo indicator above the hole-text box, which
    // covers the same corner of the field.
    void turboIndicatorOverTheHoleText()
    {
        TempFolders folders;
        SeededRandom random(5);
        FakeKeyboard keyboard;
        frmGame *w = openHoleOne();
        QVERIFY(w && w->sText && w->sText->attached());

        keyboard.keys.insert(Qt::Key_T);
        w->Timer4_Action();
        QVERIFY(w->isShowingTurbo);
        const QImage field = w->field.SpriteSurface1.compose();
        const QImage turbo = w->sTurbo->Image->drawable();
        int compared = 0;
        for (int y = 0; y < turbo.height(); y += 3)
            for (int x = 0; x < turbo.width() && w->sTurbo->X + x < field.width(); x += 3) {
                const QRgb own = turbo.pixel(x, y);
                if (qAlpha(own) < 255)
                    continue;
                QCOMPARE(field.pixel(w->sTurbo->X + x, w->sTurbo->Y + y) & 0xFFFFFFu, own & 0xFFFFFFu);
                ++compared;
            }
        QVERIFY(compared > 0);

        w->CleanUpAfterGame();
        w->hide();
    }
};

QTEST_MAIN(tst_PuttWithGameArt)
#include "tst_putt_with_game_art.moc"
