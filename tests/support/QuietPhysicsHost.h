#pragma once
// What the ball physics asks of the game window, answered quietly: for tests
// and benchmarks that roll the ball without a window.
#include "game/physics/PhysicsHost.h"

struct QuietPhysicsHost : PhysicsHost
{
    void ShowScore() override {}
    void showMessage(const QString &, int) override {}
    void setIdleAnimationRunning(bool) override {}
    bool isShowingTurbo() const override { return false; }
    void showGolferStance() override {}
    void offerTurboReplay() override {}
    bool fieldEnabled() const override { return true; }
    bool yourTurnMarkVisible() const override { return true; }
};
