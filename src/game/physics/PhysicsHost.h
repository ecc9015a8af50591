#pragma once
// What the ball physics needs of the game window beyond the playing field.
// The game window implements it; every call runs on the event loop, most of
// them inside the ball-motion loop.
#include <QString>

class PhysicsHost
{
public:
    virtual ~PhysicsHost() = default;

    // The score banner for the current player's hole, and the "Next Golfer" /
    // "Next Hole" offer (frmGame.ShowScore).
    virtual void ShowScore() = 0;
    // The modal message box (Module1::ShowMessageBox in the game).
    virtual void showMessage(const QString &message, int icon) = 0;

    // The idle animation timer (Timer7): off for a shot, repeating afterwards.
    virtual void setIdleAnimationRunning(bool running) = 0;
    // The turbo indicator is shown (the shot being played is a turbo shot).
    virtual bool isShowingTurbo() const = 0;
    // golferframe = 0 and the golfer drawn in his stance (AniGolfer on Canvas2).
    virtual void showGolferStance() = 0;
    // After a turbo shot: the TV button enabled and redrawn to offer its replay.
    virtual void offerTurboReplay() = 0;

    // Network round: the playing field is enabled only on the machine whose
    // player is on turn (SpriteSurface1.Enabled) ...
    virtual bool fieldEnabled() const = 0;
    // ... and only there is the your-turn mark (Canvas3) visible.
    virtual bool yourTurnMarkVisible() const = 0;
};
