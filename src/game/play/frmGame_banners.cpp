// The score banner across the field when a golfer's hole ends, its sound,
// the replay and turn offers that come with it, and the slide of a hole in
// one. The choice of banner is ScoreBanner.
#include "game/play/frmGame.h"

#include "app/Module1.h"
#include "assets/Assets.h"
#include "game/play/RoundRules.h"
#include "game/play/ScoreBanner.h"
#include "game/play/cPictureButton.h"

#include <QTimer>

// Reads the current golfer's strokes on the hole and the hole's par, lets ScoreBanner pick the
// banner, its cheer and whether it offers a replay or slides, then shows the banner and readies
// the turn button and score card.
void frmGame::ShowScore()
{
    // From now on the TV replays the whole hole.
    TurboReplay = false;

    const int hole = Module1::CurrentHole;
    const int player = Module1::CurrentPlayer;
    int strokes = 0;
    // A player index outside gPlayers or an empty slot leaves strokes at 0; a hole outside 1 to 18
    // leaves par at 0.
    if (player >= 1 && size_t(player) < Module1::gPlayers.size() && Module1::gPlayers[size_t(player)])
        strokes = Module1::gPlayers[size_t(player)]->GetHoleScore(hole);
    const int par = (hole >= 1 && size_t(hole) < mHolePar.size()) ? mHolePar[size_t(hole)] : 0;

    const ScoreBanner::Choice choice = ScoreBanner::choose(strokes, par);
    const PicturePtr banner = ScoreBanner::picture(choice);
    if (Module1::UseSounds) {
        SoundPtr sound;
        if (choice.sound == ScoreBanner::Cheer::Applause)
            sound = Assets::applause();
        else if (choice.sound == ScoreBanner::Cheer::Bird3)
            sound = Assets::bird3();
        if (sound) {
            sound->Volume = Module1::SoundVolume;
            sound->Play();
        }
    }
    if (choice.offersReplay) {
        cTVButton1->setEnabled(true);
        cTVButton1->Refresh();
    }

    // The banner sprite is made once and reused for later holes.
    if (!field.sScore)
        field.sScore = std::make_shared<Sprite>();
    Sprite &sprite = *field.sScore;
    sprite.Image = banner;
    sprite.X = ScoreBanner::X;
    sprite.Y = ScoreBanner::Y;
    sprite.Priority = ScoreBanner::Priority;
    field.SpriteSurface1.Attach(field.sScore);
    field.SpriteSurface1.Update();
    field.SpriteSurface1.Present();

    // A sliding banner is moved up to its start height after being presented; Timer2 then moves it
    // down.
    if (choice.slides) {
        sprite.Y = ScoreBanner::SlideStartY;
        Timer2->setInterval(ScoreBanner::SlideDown);
        Timer2->start();
    }

    // Only the last golfer sees "Next Hole": with PlayerCount 3, player 3 does, players 1 and 2
    // see "Next Golfer".
    cBallButton1->Caption = player == Module1::PlayerCount ? QStringLiteral("Next Hole") : QStringLiteral("Next Golfer");
    cBallButton1->setEnabled(true);
    cBallButton1->Refresh();

    UpdateScoreCard(player);
}

void frmGame::Timer2_Action()
{
    if (!field.sScore) {
        Timer2->stop();
        return;
    }
    int y = field.sScore->Y;
    int period = Timer2->interval();
    // slideStep updates both the height and the period in place; the timer's interval is reset
    // only when the period changed.
    ScoreBanner::slideStep(y, period);
    field.sScore->Y = y;
    if (period != Timer2->interval())
        Timer2->setInterval(period);
    field.SpriteSurface1.Update();
}
