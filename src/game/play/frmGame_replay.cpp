// The TV button's replay and the cube between two holes.
//
// The replay runs the real ball sprite along the recorded path on the field
// and shows the hole with a white ball in the TV's screen, a frame every
// 10 ms. After a turbo shot it shows that shot straight on the TV's surface;
// otherwise it shows every shot of the golfer on the hole as the TV's face.
// Nothing is recorded, counted or sent meanwhile: doingReplay keeps the
// field's collision handling out. Afterwards the ball stands where it stood
// before, so the next putt starts from there; only a remote golfer's shot
// leaves it where that golfer's ball came to rest.
#include "game/play/frmGame.h"

#include "app/Module1.h"
#include "game/play/Replay.h"
#include "game/play/cPictureButton.h"
#include "game/play/CubeTransition.h"
#include "views/CubeView.h"
#include "platform/Services.h"

#include <QPainter>
#include <QTimer>
#include <utility>

namespace {

// Frames of the replay follow each other this far apart, drawing included.
constexpr int64_t FramePeriod = 10000;

// Where the score banner waits while a replay or export runs.
constexpr int BannerAsideX = 600;

}

void frmGame::cTVButton1_Click() { replayOnTV(BallAfterReplay::WhereItStood); }

void frmGame::replayOnTV(BallAfterReplay after)
{
    doingReplay = true;
    const int bannerX = field.sScore ? field.sScore->X : 0;
    if (field.sScore)
        field.sScore->X = BannerAsideX;
    const bool turboShot = TurboReplay;
    // A copy: nothing during the replay may change the path it walks.
    const std::vector<int> list = turboShot ? mHistory : mHoleHistory;
    ReplayBall ball(*this, after, list);

    TVReplayScreen tv;
    {
        QPainter g(&tv.board());
        DrawMiniScreen(&g, false);
    }

    Clock &clock = Clock::instance();
    int64_t t = clock.microseconds();

    ReplayPath::forEachPosition(list, [&](int x, int y) {
        AnimateMiscObjects();
        ball.moveTo(x, y);
        field.SpriteSurface1.Update();

        tv.drawFrame(x, y);
        if (turboShot) {
            cTVButton1->drawOnSurface(tv.screen(), 0, 0);
        } else {
            cTVButton1->pMini = tv.face();
            cTVButton1->Refresh();
            cTVButton1->repaint();
        }

        Module1::WaitPast(t, FramePeriod);
        t = clock.microseconds();
        Module1::YieldToMusic();
    });
    ball.end();
    field.SpriteSurface1.Present();

    if (!turboShot) {
        cTVButton1->pMini = nullptr;
        cTVButton1->Refresh();
    }

    doingReplay = false;
    if (field.sScore)
        field.sScore->X = bannerX;
    Timer5->setSingleShot(true);
    Timer5->start();
    if (ReplayShown)
        ReplayShown();
}

frmGame::ReplayBall::ReplayBall(frmGame &game, BallAfterReplay after, const std::vector<int> &path) : m_game(game)
{
    if (const size_t pairs = path.size() / 2; after == BallAfterReplay::AtPathEnd && pairs > 0) {
        const int x = path[2 * pairs - 2], y = path[2 * pairs - 1];
        m_end = {x, y, double(x), double(y)};
        return;
    }
    // Where it stands now (also a remote shot without a position, which
    // never moves it).
    if (m_game.field.sBall) {
        m_end.x = m_game.field.sBall->X;
        m_end.y = m_game.field.sBall->Y;
    }
    if (Module1::myBall) {
        m_end.realX = Module1::myBall->RealX;
        m_end.realY = Module1::myBall->RealY;
    }
}

void frmGame::ReplayBall::moveTo(int x, int y)
{
    if (m_game.field.sBall) {
        m_game.field.sBall->X = x;
        m_game.field.sBall->Y = y;
    }
}

void frmGame::ReplayBall::end()
{
    if (std::exchange(m_ended, true))
        return;
    if (m_game.field.sBall) {
        m_game.field.sBall->X = m_end.x;
        m_game.field.sBall->Y = m_end.y;
    }
    if (Module1::myBall) {
        Module1::myBall->RealX = m_end.realX;
        Module1::myBall->RealY = m_end.realY;
    }
}

void frmGame::Timer5_Action()
{
    // The TV's face in its up state, over whatever the replay left on it; a
    // button disabled since then keeps its disabled face.
    if (!cTVButton1->isEnabled()) {
        cTVButton1->Refresh();
        return;
    }
    const QImage face = TVReplayScreen::upFace();
    if (!face.isNull())
        cTVButton1->drawOnSurface(face, 0, 0);
}

void frmGame::DrawNextHoleWithCube()
{
    const auto holePicture = [this] {
        PicturePtr picture = Picture::create(500, 400);
        QPainter g(&picture->mutableImage());
        DrawMiniScreen(&g, true);
        return picture;
    };

    // The finished hole, on the grass the caller chose for the next one.
    const PicturePtr oldHole = holePicture();
    Mod3D::setYieldHook(Module1::YieldToMusic);
    // The front face alone: nothing of an earlier turn can show instead.
    mod3D->SetFrontFace(oldHole);
    View3D1->move(0, 0);
    View3D1->show();
    View3D1->raise();
    View3D1->repaint();

    // The new hole is built underneath while the finished one shows.
    setPopupMenu2ListIndex(Module1::CurrentHole - 1);
    const PicturePtr newHole = holePicture();

    const int direction = Random::instance().inRange(1, 4) - 1;
    mod3D->Run(oldHole, newHole, direction, true, 1.0);

    // Out of the window, still visible; the field with the new hole shows.
    View3D1->move(770, 0);
    View3D1->repaint();
}
