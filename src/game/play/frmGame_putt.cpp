// The putt on the game window: the press that starts it, the drag that aims
// it (aim line and power bar follow the pointer), the release that sends the
// ball off, and the key watcher that shows the turbo indicator while T is
// held and cancels the putt on Esc (on key events, see watchKeys). The rules
// themselves are PuttInput.
#include "game/play/frmGame.h"

#include "app/Module1.h"
#include "assets/Assets.h"
#include "game/play/PuttInput.h"
#include "game/play/cPictureButton.h"
#include "net/NetCommands.h"
#include "platform/Services.h"

#include <QTimer>

namespace {

cPlayer *currentPlayer()
{
    const int n = Module1::CurrentPlayer;
    if (n < 1 || size_t(n) >= Module1::gPlayers.size())
        return nullptr;
    return Module1::gPlayers[size_t(n)].get();
}

bool ballAtRest() { return !Module1::myBall || Module1::myBall->Speed <= 0; }

void playEffect(const SoundPtr &sound)
{
    if (!Module1::UseSounds || !sound)
        return;
    sound->Volume = Module1::SoundVolume;
    sound->Play();
}

void closeSprite(const SpritePtr &sprite)
{
    if (sprite)
        sprite->Close();
}

}

bool frmGame::Event_MouseDown(int x, int y)
{
    // Another machine has the turn in a network round.
    if (!SpriteSurface1Enabled())
        return false;
    // An out-of-bounds banner still showing goes at any press.
    closeSprite(sOOB);
    if (!PuttInput::insideField(x, y))
        return false;

    if (!cBallButton1->isEnabled() && ballAtRest()) {
        myMouseDown = true;
        didDrag = PuttInput::Pressed;
        if (sPBar && field.sBall) {
            sPBar->Y = PuttInput::powerBarY(field.sBall->Y);
            field.SpriteSurface1.Attach(sPBar);
        }
        DownX = x;
        DownY = y;
        golferframe = 1;
        drawGolfer();
        if (Module1::isNetworkGame)
            network().writeClientSocket(NetworkSink::commandLine(NetCommand::AniGolfer));
        return true;
    }
    // The turn is over: a click on the field passes it on.
    if (!inshot && cBallButton1->isEnabled())
        cBallButton1->Push();
    return false;
}

void frmGame::Event_MouseDrag(int x, int y)
{
    if (inshot)
        return;
    // Once the next putt is aimed, the last one's replay is no longer offered.
    if (cTVButton1->isEnabled()) {
        cTVButton1->setEnabled(false);
        cTVButton1->Refresh();
    }
    if (didDrag == PuttInput::Cancelled)
        return;
    if (x != DownX || y != DownY)
        didDrag = PuttInput::Dragging;
    if (!field.sBall)
        return;
    const int ballX = field.sBall->X;
    const int ballY = field.sBall->Y;
    SpriteSurface &surface = field.SpriteSurface1;

    if (sLine) {
        sLine->Priority = 9;
        // The drag's pictures are drawn afresh into the same two pictures.
        m_aimLine = PuttInput::aimLinePicture(ballX, ballY, x, y, m_aimLine);
        sLine->Image = m_aimLine;
        sLine->X = 0;
        sLine->Y = 0;
        surface.Attach(sLine);
    }

    const double distance = PuttInput::dragDistance(ballX, ballY, x, y, Keyboard::instance().shift());
    if (sPBar)
        sPBar->Image = m_powerBar =
            PuttInput::powerBarPicture(PuttInput::powerUnits(distance), Assets::pPbar(), m_powerBar);

    // The hole's animated objects keep moving while the golfer aims.
    AnimateMiscObjects();
    surface.Update();
}

void frmGame::Event_MouseUp(int x, int y)
{
    myMouseDown = false;
    SpriteSurface &surface = field.SpriteSurface1;

    if (didDrag == PuttInput::Dragging && field.sBall && Module1::myBall) {
        didDrag = PuttInput::Pressed;
        const PuttInput::Shot shot =
            PuttInput::release(field.sBall->X, field.sBall->Y, x, y, Keyboard::instance().shift(),
                               isShowingTurbo, Random::instance());
        // Speed, angle and start point of the ball; the shot state starts afresh.
        motion.PuttReleased(shot.speed, shot.angle, shot.turbo);

        cPlayer *player = currentPlayer();
        if (player)
            player->AddStroke(Module1::CurrentHole);
        if (Module1::isNetworkGame)
            network().writeClientSocket(NetworkSink::commandLine(NetCommand::UpdateStrokes));
        UpdatePlayerInfo();

        if (shot.duff) {
            // The stroke counts, the ball stays, the turbo shot is kept.
            closeSprite(sPBar);
            closeSprite(sLine);
            mDuffShot();
            Module1::myBall->Speed = 0;
            inshot = false;
            golferframe = 0;
            drawGolfer();
        } else {
            if (shot.turbo) {
                if (player)
                    player->UsedTurbo = true;
                playEffect(Assets::Swing());
            } else {
                playEffect(Assets::Putt());
            }
            inshot = true;
            hitSpinner = -1;
            golferframe = 2;
            Timer6->start();
        }
    } else {
        // A press without a drag, or a cancelled one: no putt.
        didDrag = PuttInput::Pressed;
        golferframe = 0;
        drawGolfer();
    }

    if (isShowingTurbo) {
        closeSprite(sTurbo);
        surface.Update();
        TurboReplay = true;
    }
    closeSprite(sPBar);
    closeSprite(sLine);
    surface.Update();
    surface.Present();
}

void frmGame::watchKeys()
{
    Timer4_Action();
    Keyboard &keyboard = Keyboard::instance();
    if (!keyboard.keyDown(Qt::Key_T) && !keyboard.keyDown(Qt::Key_Escape))
        Timer4->stop();
    else if (!Timer4->isActive())
        Timer4->start();
}

void frmGame::Timer4_Action()
{
    SpriteSurface &surface = field.SpriteSurface1;
    const cPlayer *player = currentPlayer();
    Keyboard &keyboard = Keyboard::instance();

    // Without a golfer (no round yet) there is no turbo shot to offer.
    const bool usedTurbo = !player || player->UsedTurbo;
    const bool atRest = ballAtRest();
    // The T key is looked at only while it can matter.
    const bool turboKey = !usedTurbo && atRest && keyboard.keyDown(Qt::Key_T);
    switch (PuttInput::watchTurbo(usedTurbo, atRest, turboKey, isShowingTurbo)) {
    case PuttInput::TurboIndicator::Show:
        if (const PicturePtr turbo = Assets::turbo(); turbo && sTurbo && field.sBall) {
            sTurbo->Image = p2tx(turbo);
            sTurbo->X = PuttInput::turboX(field.sBall->X, field.sBall->Y);
            sTurbo->Y = PuttInput::TurboY;
            // Above the hole-text box (7), which covers the same corner.
            sTurbo->Priority = 20;
            surface.Attach(sTurbo);
            surface.Update();
            isShowingTurbo = true;
        }
        break;
    case PuttInput::TurboIndicator::Hide:
        closeSprite(sTurbo);
        surface.Update();
        isShowingTurbo = false;
        break;
    case PuttInput::TurboIndicator::Keep:
        break;
    }

    if (PuttInput::escCancels(didDrag, didDrag == PuttInput::Dragging && keyboard.keyDown(Qt::Key_Escape))) {
        didDrag = PuttInput::Cancelled;
        golferframe = 0;
        drawGolfer();
        closeSprite(sPBar);
        closeSprite(sLine);
        surface.Update();
    }
}
