/*
 * Runs one putt from release to rest and answers every sprite collision the ball makes on the way.
 * PuttReleased resets the per-shot flags in `shot`. AnimateBall then calls beginShot, calls step
 * on a fixed period until it returns false, and calls endShot. Each step's surface Update runs the
 * collision pass, which SpriteSurface1_Collision sends to the handler of the object's family.
 * Those handlers change the ball's speed and angle and the `shot` flags that the next steps and
 * collisions read. Between shots, AnimateMiscObjects and Timer7_Action cycle the animated objects
 * through frames cut from their pictures and cached in m_frames.
 */
#include "game/physics/BallMotion.h"

#include "game/physics/Bounce.h"
#include "net/NetCommands.h"
#include "net/NetworkSink.h"
#include "game/physics/PhysicsHost.h"

#include "app/Module1.h"
#include "assets/Assets.h"
#include "assets/ObjectKinds.h"
#include "game/render/PlayingField.h"
#include "platform/Numbers.h"
#include "platform/Services.h"
#include "platform/SpriteSurface.h"

#include <QThread>
#include <cmath>

namespace Hard = ObjectKinds::Hard;
namespace Soft = ObjectKinds::Soft;
namespace Anima = ObjectKinds::Anima;

namespace {

// Does nothing while sounds are off or the sound is missing. Otherwise the current volume setting
// is applied before each play, so a changed setting takes effect on the next sound.
void play(const SoundPtr &sound)
{
    if (!Module1::UseSounds || !sound)
        return;
    sound->Volume = Module1::SoundVolume;
    sound->Play();
}

// Matches by pointer identity with a linear search and returns -1 when the sprite is not in the
// list. The collision dispatch uses this to tell which family a sprite belongs to.
int indexOf(const std::vector<SpritePtr> &list, const Sprite *sprite)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == sprite)
            return int(i);
    }
    return -1;
}

// Bounds-checked, so the -1 from indexOf, or a sprite list longer than its record list, gives
// nullptr rather than an out-of-range read.
const cboard *recordAt(const std::vector<std::shared_ptr<cboard>> &list, int i)
{
    if (i < 0 || size_t(i) >= list.size())
        return nullptr;
    return list[size_t(i)].get();
}

// Player numbers start at 1, so slot 0 of gPlayers is never returned. A number outside 1 to size-1
// gives nullptr.
cPlayer *currentPlayer()
{
    const int p = Module1::CurrentPlayer;
    if (p < 1 || p >= int(Module1::gPlayers.size()))
        return nullptr;
    return Module1::gPlayers[size_t(p)].get();
}

bool holeInRange(int hole)
{
    // Accepts 19 values, 0 to 18 inclusive.
    return hole >= 0 && hole <= 18;
}

// A new picture of the given size with `source` drawn whole at (0, 0).
PicturePtr copyInto(int width, int height, const PicturePtr &source)
{
    // Without a source the result is a blank picture of the requested size.
    PicturePtr picture = Picture::create(width, height);
    if (source)
        picture->drawPicture(*source, 0, 0);
    return picture;
}

// The animated types: cell size and last frame.
struct AnimatedType
{
    int width, height, lastFrame;
};

// Only the five animated shapes return true. For any other shape `type` is left as it was, which
// is why callers start it at zeros.
bool animatedType(int shape, AnimatedType &type)
{
    switch (shape) {
    case Anima::Spinner: type = {40, 40, 6}; return true;
    case Anima::Water: type = {100, 100, 12}; return true;
    case Anima::Kicker: type = {40, 40, 4}; return true;
    case Anima::Gopher: type = {20, 25, 20}; return true;
    case Anima::LaserBox: type = {20, 20, 2}; return true;
    default: return false;
    }
}

// The top-left corner of a frame's cell in its type's picture.
QPoint cellOf(int shape, int frame)
{
    switch (shape) {
    // Three 40-pixel columns per row, one cell per frame: frame 5 gives (40, 40) and frame 6 gives
    // (80, 40).
    case Anima::Spinner: return {((frame - 1) % 3) * 40, ((frame - 1) / 3) * 40};
    case Anima::Water: {
        // Each cell holds for three frames, laid out in two 100-pixel columns: frame 7 is cell 2
        // at (0, 100) and frame 12 is cell 3 at (100, 100).
        const int cell = (frame - 1) / 3;
        return {(cell % 2) * 100, (cell / 2) * 100};
    }
    // Two columns: frame 3 gives (0, 40).
    case Anima::Kicker: return {((frame - 1) % 2) * 40, ((frame - 1) / 2) * 40};
    case Anima::Gopher: {
        // The gopher rests in its first cell (frames 1 and 9 to 20), comes up
        // through cells 2 to 5 and goes back down.
        int cell = 0;
        // Frames 2 to 5 map to cells 1 to 4, and frames 6 to 8 back down to cells 3 to 1. For
        // example, frame 7 gives cell 2 at x 40.
        if (frame >= 2 && frame <= 5)
            cell = frame - 1;
        else if (frame >= 6 && frame <= 8)
            cell = 9 - frame;
        return {cell * 20, 0};
    }
    default: return {0, 0};
    }
}

}

BallMotion::BallMotion(PlayingField &field, PhysicsHost &host, NetworkSink &network)
    : m_field(field), m_host(host), m_network(network)
{
    // Starting the timer now makes the first idle animation wait more than 6 ticks.
    MiscObjectTimer = Clock::instance().ticks();
    m_field.SpriteSurface1.setCollisionHandler([this](Sprite *a, Sprite *b) { SpriteSurface1_Collision(a, b); });
    // The other machines of a network round hear of an out-of-bounds stroke
    // as they do of a water penalty.
    m_field.onOutOfBoundsStroke = [this] { sendUpdateStrokes(); };
    // Put back inside onto water, the ball goes back to where the shot began.
    m_field.onBallClamped = [this] { keepOutOfWater(); };
}

BallMotion::~BallMotion()
{
    // The three handlers capture `this`. Clearing them keeps the field from calling into a
    // destroyed object.
    m_field.SpriteSurface1.setCollisionHandler(nullptr);
    m_field.onOutOfBoundsStroke = nullptr;
    m_field.onBallClamped = nullptr;
}

// ---- The shot ----------------------------------------------------------------

void BallMotion::PuttReleased(double speed, double angle, bool turbo)
{
    // The real (fractional) position restarts from the sprite's whole-pixel position, so each shot
    // starts exactly where the ball is drawn.
    ShotState &s = shot;
    s.hitCup = false;
    s.hitSand = false;
    if (cBall *ball = Module1::myBall.get()) {
        ball->Speed = speed;
        ball->Angle = angle;
        if (m_field.sBall) {
            ball->RealX = m_field.sBall->X;
            ball->RealY = m_field.sBall->Y;
        }
    }
    // -1 means that no wall, rock or spinner has been hit yet this shot, so none is skipped on
    // first contact.
    s.lastWallHit = -1;
    s.lastrockhit = -1;
    s.hitSpinner = -1;
    s.hitboard = false;
    s.DoingTurbo = turbo;
    s.inshot = true;
    // A put-back before the first step returns to where this shot starts,
    // not to where the previous shot last stood.
    if (m_field.sBall) {
        s.myLastBallx = m_field.sBall->X;
        s.myLastBallY = m_field.sBall->Y;
        s.myShotStartX = m_field.sBall->X;
        s.myShotStartY = m_field.sBall->Y;
    }
    // A wall the last shot ended against must not be skipped by this one.
    s.onBoard = -1;
    s.LastAnimHit = -1;
    s.droppedInCup = false;
}

// Blocks until the shot ends. Each pass animates the field objects, takes a step when one is due,
// and yields to the music.
void BallMotion::AnimateBall()
{
    Clock &clock = Clock::instance();
    beginShot();
    for (;;) {
        // Read on every pass. A shot keeps the mode that PuttReleased gave it.
        const int64_t period = shot.DoingTurbo ? TurboPeriod : NormalPeriod;
        AnimateMiscObjects();
        // A step is due once more than one period has passed since m_lastStep. step refreshes
        // m_lastStep itself.
        if (clock.microseconds() - m_lastStep > period) {
            if (!step())
                break;
        }
        Module1::YieldToMusic();
        // Asleep until just before the next step is due, then the clock
        // decides; the last stretch is spent yielding to other threads.
        clock.sleepUntil(m_lastStep + period + 1, Clock::wakeEarly(period));
        QThread::yieldCurrentThread();
    }
    endShot();
}

void BallMotion::beginShot()
{
    SpriteSurface &surface = m_field.SpriteSurface1;
    // The turbo and power bar sprites are closed before the ball moves.
    if (m_host.isShowingTurbo()) {
        if (m_field.sTurbo)
            m_field.sTurbo->Close();
        surface.Update();
    }
    if (m_field.sPBar)
        m_field.sPBar->Close();
    // Grass index 0, or an index beyond the list, keeps the current backdrop.
    const int g = m_field.mGrassIndex;
    if (g >= 1 && g < int(m_field.mGrass.size()) && m_field.mGrass[size_t(g)])
        surface.setBackdrop(m_field.mGrass[size_t(g)]);
    surface.Update();

    // mHistory holds this shot's path only. mHoleHistory is not cleared, so it keeps growing
    // across the shots of the hole.
    history.mHistory.clear();
    shot.doingReplay = false;
    m_host.setIdleAnimationRunning(false);

    Clock &clock = Clock::instance();
    // Stamped now, so the first step comes one full period after the release.
    m_lastStep = clock.microseconds();
    m_startTicks = clock.ticks();
}

// Returns false, ending the loop, when the ball or its sprite is missing, the speed is spent, or
// the time limit has passed. Friction is 0.029 per step, or a net 0.009 in turbo. For example, a
// normal putt at speed 3 moves 103 times and stops on the 104th call.
bool BallMotion::step()
{
    cBall *ball = Module1::myBall.get();
    Sprite *sprite = m_field.sBall.get();
    if (!ball || !sprite)
        return false;
    Clock &clock = Clock::instance();
    ShotState &s = shot;

    m_lastStep = clock.microseconds();
    // hitboard was set by wallSection during the previous step's collision pass. The extra 0.5
    // (net 0.17 in turbo) is charged once, here.
    if (s.hitboard) {
        ball->Speed = ball->Speed - 0.5;
        if (s.DoingTurbo)
            ball->Speed = ball->Speed + 0.33;
    }
    s.hitboard = false;
    ball->Speed = ball->Speed - 0.029;
    if (s.DoingTurbo)
        ball->Speed = ball->Speed + 0.02;
    // Forcing speed to -1 ends the shot on this call, however fast the ball still is.
    if (clock.ticks() - m_startTicks >= TimeLimitTicks)
        ball->Speed = -1;
    if (ball->Speed <= 0)
        return false;

    ball->RealX = ball->RealX + ball->Speed * std::cos(ball->Angle);
    ball->RealY = ball->RealY + ball->Speed * std::sin(ball->Angle);
    // The sprite's position before this move is what putBallBack returns to when a collision in
    // this step's Update sends the ball back.
    s.myLastBallx = sprite->X;
    s.myLastBallY = sprite->Y;
    sprite->X = Numbers::saturate(ball->RealX);
    sprite->Y = Numbers::saturate(ball->RealY);
    // Each step appends one x, y pair to both histories.
    history.mHistory.push_back(sprite->X);
    history.mHistory.push_back(sprite->Y);
    history.mHoleHistory.push_back(sprite->X);
    history.mHoleHistory.push_back(sprite->Y);

    // This may move the ball or count an out-of-bounds stroke through onOutOfBoundsStroke and
    // onBallClamped.
    m_field.Check4BallOffBoard();

    // The collision pass inside this call runs the section handlers, so hitboard and onBoard
    // reflect this step's contacts by the next line.
    m_field.SpriteSurface1.Update();
    // onBoard survives only across consecutive wall-touching steps. That keeps the heading-away
    // skip in wallSection from outliving the contact.
    if (!s.hitboard)
        s.onBoard = -1;
    // Reset on every step, so sand slows the ball at most once per step however many sand sprites
    // overlap it.
    s.hitonesand = false;
    return true;
}

// Finishes the shot in a fixed order: fix the path's end, clear inshot so collisions stop, restart
// the idle animation, then notify the network and the host.
void BallMotion::endShot()
{
    recordRestingSpot();
    shot.inshot = false;
    m_host.setIdleAnimationRunning(true);

    if (Module1::isNetworkGame && m_host.fieldEnabled())
        sendPlayData();

    cPlayer *player = currentPlayer();
    // At 99 strokes or more, the ball sprite is moved to x -100 before the score is shown.
    if (player && holeInRange(Module1::CurrentHole) && player->GetHoleScore(Module1::CurrentHole) >= 99) {
        m_host.showMessage(QStringLiteral("Too many strokes!"), 0);
        if (m_field.sBall)
            m_field.sBall->X = -100;
        m_host.ShowScore();
    }

    m_host.showGolferStance();
    if (shot.DoingTurbo)
        m_host.offerTurboReplay();
    m_field.SpriteSurface1.Present();
}

void BallMotion::recordRestingSpot()
{
    // A rule that moved the ball after the last recorded step (water, out of
    // bounds, a wall or hazard putting it back) would leave the path ending
    // off the spot where the ball rests; that spot becomes its last position,
    // so the replays, the movie and the other machines end where it rests.
    // A ball in the cup keeps its path as the cup recorded it.
    const Sprite *sprite = m_field.sBall.get();
    std::vector<int> &path = history.mHistory;
    // With fewer than two entries no step was recorded, so there is no last position to compare
    // with.
    if (!sprite || shot.droppedInCup || path.size() < 2)
        return;
    // Nothing is added when the path already ends on the resting spot, so no duplicate pair
    // appears.
    if (path[path.size() - 2] == sprite->X && path[path.size() - 1] == sprite->Y)
        return;
    path.push_back(sprite->X);
    path.push_back(sprite->Y);
    history.mHoleHistory.push_back(sprite->X);
    history.mHoleHistory.push_back(sprite->Y);
}

void BallMotion::sendPlayData()
{
    // The whole path of this shot goes out as one PlayData line. The master writes it to each host
    // socket 1 to PlayerCount; any other machine writes it to its client socket.
    const QString line = NetworkSink::commandLine(NetCommand::PlayData, {ShotHistory::text(history.mHistory)});
    if (Module1::isNetworkMaster) {
        for (int k = 1; k <= Module1::PlayerCount; ++k)
            m_network.writeHostSocket(k, line);
    } else {
        m_network.writeClientSocket(line);
    }
}

void BallMotion::sendUpdateStrokes()
{
    // Does nothing outside a network game.
    if (Module1::isNetworkGame)
        m_network.writeClientSocket(NetworkSink::commandLine(NetCommand::UpdateStrokes));
}

// ---- Collisions ----------------------------------------------------------------

void BallMotion::SpriteSurface1_Collision(Sprite *sprite1, Sprite *sprite2)
{
    const ShotState &s = shot;
    cBall *ball = Module1::myBall.get();
    if (!ball || !sprite1 || !sprite2)
        return;
    // Dragging, replays and a held mouse button all run surface updates that must not change the
    // shot.
    if (s.didDrag == 1 || s.doingReplay || s.myMouseDown)
        return;
    // A negative speed (set by a water penalty or the time limit) means the shot is over, so later
    // contacts in the same pass are ignored.
    if (ball->Speed < 0)
        return;
    // In a network game, contacts count only while the your-turn mark is shown.
    if (Module1::isNetworkGame && !m_host.yourTurnMarkVisible())
        return;
    // A ball at rest between shots takes no collision (the idle animation
    // updates the field all the time), and neither does one that has dropped.
    if (!s.inshot || s.droppedInCup)
        return;

    Sprite *ballSprite = m_field.sBall.get();
    // As the first sprite, the ball reacts only to the cup. As the second, the other sprite's
    // family is found by searching boards, rocks, sand, hills and misc in that order, and the
    // first list that holds it decides.
    if (sprite1 == ballSprite) {
        if (sprite2 == m_field.sHole.get())
            cupSection();
        return;
    }
    if (sprite2 != ballSprite)
        return;
    if (indexOf(m_field.sBoards, sprite1) >= 0) {
        wallSection(sprite1);
        return;
    }
    if (indexOf(m_field.sRocks, sprite1) >= 0) {
        hardHazardSection(sprite1);
        return;
    }
    if (indexOf(m_field.sSand, sprite1) >= 0) {
        softHazardSection(sprite1);
        return;
    }
    if (indexOf(m_field.sHills, sprite1) >= 0) {
        hillSection(sprite1);
        return;
    }
    if (indexOf(m_field.sMisc, sprite1) >= 0)
        miscSection(sprite1);
}

void BallMotion::putBallBack()
{
    // Restores both the real and the drawn position to where the ball stood before the current
    // step, so it no longer overlaps what it hit.
    cBall *ball = Module1::myBall.get();
    ball->RealX = shot.myLastBallx;
    ball->RealY = shot.myLastBallY;
    if (m_field.sBall) {
        m_field.sBall->X = shot.myLastBallx;
        m_field.sBall->Y = shot.myLastBallY;
    }
}

// Water can be a soft-hazard record or an animated misc object. For the animated kind, every frame
// is tested at the sprite's own position and group.
bool BallMotion::ballTouchesWater()
{
    Sprite *ball = m_field.sBall.get();
    if (!ball)
        return false;
    // Bounded by the shorter of the sprite list and its record list.
    for (size_t i = 0; i < m_field.sSand.size() && i < m_field.mySand.size(); ++i) {
        Sprite *water = m_field.sSand[i].get();
        if (water && m_field.mySand[i] && m_field.mySand[i]->Shape == Soft::Water
            && SpriteSurface::overlaps(*water, *ball))
            return true;
    }
    for (size_t i = 0; i < m_field.sMisc.size() && i < m_field.myMisc.size(); ++i) {
        Sprite *water = m_field.sMisc[i].get();
        if (!water || !m_field.myMisc[i] || m_field.myMisc[i]->Shape != Anima::Water)
            continue;
        if (SpriteSurface::overlaps(*water, *ball))
            return true;
        // Its frames change while the ball rests: none of them may reach it.
        AnimatedType type {0, 0, 0};
        animatedType(Anima::Water, type);
        Sprite frame;
        frame.X = water->X;
        frame.Y = water->Y;
        frame.Group = water->Group;
        for (int f = 1; f <= type.lastFrame; ++f) {
            frame.Image = framePicture(Anima::Water, f);
            if (SpriteSurface::overlaps(frame, *ball))
                return true;
        }
    }
    return false;
}

void BallMotion::keepOutOfWater()
{
    // No putt could ever leave a ball resting in water: each would touch it
    // at once and be put back where it was. Such a ball goes back to where
    // the shot began.
    if (!m_field.sBall || !ballTouchesWater())
        return;
    // Only the drawn position moves. waterPenalty copies it into the real position itself.
    m_field.sBall->X = shot.myShotStartX;
    m_field.sBall->Y = shot.myShotStartY;
}

void BallMotion::wallSection(Sprite *wall)
{
    ShotState &s = shot;
    const int i = indexOf(m_field.sBoards, wall);
    const cboard *record = recordAt(m_field.myBoards, i);
    if (!record)
        return;
    cBall *ball = Module1::myBall.get();
    // The wall that just reflected the ball lets it leave in peace, but only
    // while it heads away from it: once something has turned the ball back
    // into the wall (a rock or log against it, a second wall of a corner),
    // the wall reflects it again. Skipped regardless, a wall let such a ball
    // sink into its band and out through the far side.
    if ((i == s.onBoard || i == s.lastWallHit)
        && Bounce::headingAway(*record, double(s.myLastBallx) + 5, double(s.myLastBallY) + 5, ball->Angle))
        return;
    // A wall of zero length has no direction to mirror about: the ball
    // goes straight back.
    if (Bounce::isDegenerateWall(*record))
        ball->Angle = Bounce::straightBack(ball->Angle);
    else
        ball->Angle = Bounce::reflect(ball->Angle, Bounce::wallNormal(*record));
    // Remembering this wall lets the next step's contact with it be skipped while the ball heads
    // away.
    s.onBoard = i;
    s.lastWallHit = i;
    play(Assets::HitWall());
    s.hitSand = false;
    s.hitCup = false;
    s.lastrockhit = -1;
    // Charges the extra wall slowdown on the next step, in step.
    s.hitboard = true;
    s.hitSpinner = -1;
    // Without this, the ball would start the next step inside the wall band.
    putBallBack();
}

void BallMotion::cupSection()
{
    ShotState &s = shot;
    // hitCup blocks a second cup reaction until a wall, rock or sand contact clears it.
    if (s.hitCup)
        return;
    cBall *ball = Module1::myBall.get();
    s.hitSpinner = -1;
    // Faster than 4.25 the ball rolls over and loses 2.5 (net 1.75 in turbo): a ball at 6 leaves
    // at 3.5.
    if (ball->Speed > 4.25) {
        play(Assets::OverCup());
        ball->Speed = ball->Speed - 2.5;
        if (s.DoingTurbo)
            ball->Speed = ball->Speed + 0.75;
        s.hitCup = true;
        s.lastrockhit = -1;
        return;
    }
    play(Assets::InCup());
    s.hitSand = false;
    ball->Speed = 0;
    Sprite *sprite = m_field.sBall.get();
    // Summed in 64 bits and narrowed, so a cup placed near the int limit cannot overflow.
    sprite->X = Numbers::narrow(int64_t(m_field.sHole->X) + 2);
    sprite->Y = Numbers::narrow(int64_t(m_field.sHole->Y) + 2);
    // Only mHistory gets the cup spot. droppedInCup then stops recordRestingSpot from adding
    // another pair, and stops any further collision.
    history.mHistory.push_back(sprite->X);
    history.mHistory.push_back(sprite->Y);
    s.hitCup = true;
    s.droppedInCup = true;
    m_field.SpriteSurface1.Update();
    m_host.ShowScore();
}

// Returns false only when the ball is inside a bridge's lane and rolls over. Every other case,
// including a repeated rock or a missing record, returns true.
bool BallMotion::hardHazardSection(Sprite *rock)
{
    ShotState &s = shot;
    const int i = indexOf(m_field.sRocks, rock);
    s.hitSpinner = -1;
    if (i == s.lastrockhit)
        return true;
    const cboard *record = recordAt(m_field.myRocks, i);
    if (!record)
        return true;
    cBall *ball = Module1::myBall.get();
    // 64 bits: an object read from a course may lie anywhere in 32.
    const int64_t X = m_field.sBall->X;
    const int64_t Y = m_field.sBall->Y;
    const int64_t sx = record->StartX;
    const int64_t sy = record->StartY;
    const int shape = record->Shape;

    if (shape == Hard::BrickAcross || shape == Hard::BrickUpright || shape == Hard::LogAcross
        || shape == Hard::LogUpright) {
        const bool horizontal = shape == Hard::BrickAcross || shape == Hard::LogAcross;
        // When the sprite has no image, a length of 10 pixels is used.
        int length = 10;
        if (rock->Image && !rock->Image->isNull())
            length = horizontal ? rock->Image->width() : rock->Image->height();
        double n = Bounce::barNormal(horizontal, s.myLastBallx, s.myLastBallY, sx, sy, length, ball->Angle);
        // Logs add up to ±0.30 rad of random spread to the mirror direction, so log bounces vary.
        if (shape == Hard::LogAcross || shape == Hard::LogUpright)
            n = n + Random::instance().inRange(-30, 30) / 100.0;
        ball->Angle = Bounce::reflect(ball->Angle, n);
    } else if (shape == Hard::BridgeUpDown) {
        double n;
        // With sx 100, an X of 112 to 132 is in the lane. An X of 100 or less, or of 149 or more,
        // mirrors about 3.14.
        if (sx + 12 <= X && X <= sx + 32)
            return false; // in the lane: the ball rolls over the bridge
        if (X <= sx || X >= sx + 49)
            n = 3.14;
        else if (Y < sy - 6 || Y > sy + 94)
            n = (sx + 12 <= s.myLastBallx && s.myLastBallx <= sx + 32) ? 3.14 : 1.57;
        else
            n = 3.14;
        ball->Angle = Bounce::reflect(ball->Angle, n);
    } else if (shape == Hard::BridgeLeftRight) {
        double n;
        if (sy + 12 < Y && Y < sy + 32)
            return false;
        if (Y < sy || Y > sy + 42)
            n = 1.57;
        else if (X <= sx || X >= sx + 94)
            n = (sy + 12 < s.myLastBallY && s.myLastBallY < sy + 32) ? 1.57 : 3.14;
        else
            n = 1.57;
        ball->Angle = Bounce::reflect(ball->Angle, n);
    } else {
        // Other hard shapes turn the ball about π rad with up to ±0.9 rad of random spread.
        ball->Angle = ball->Angle + 3.14 + Random::instance().inRange(-9, 9) / 10.0;
    }

    putBallBack();
    // Each hit costs 0.4 of speed, or a net 0.133 in turbo.
    ball->Speed = ball->Speed - 0.4;
    if (s.DoingTurbo)
        ball->Speed = ball->Speed + 0.267;
    // Bridges never set lastrockhit, so every bridge contact reflects. Another rock ignores
    // repeated contacts until a different hazard clears lastrockhit.
    if (shape == Hard::BridgeUpDown || shape == Hard::BridgeLeftRight) {
        s.lastrockhit = -1;
        play(Assets::HitWall());
    } else {
        s.lastrockhit = i;
        play(Assets::HitRock());
    }
    s.lastWallHit = -1;
    s.hitSand = false;
    s.hitCup = false;
    s.hitonesand = false;
    return true;
}

void BallMotion::softHazardSection(Sprite *sand)
{
    ShotState &s = shot;
    const int i = indexOf(m_field.sSand, sand);
    const cboard *record = recordAt(m_field.mySand, i);
    if (!record)
        return;
    // Water takes the penalty even after sand slowed the ball this step.
    if (record->Shape == Soft::Water) {
        s.hitSpinner = -1;
        s.lastrockhit = -1;
        s.lastWallHit = -1;
        waterPenalty();
        return;
    }
    if (s.hitonesand)
        return;
    s.hitSpinner = -1;
    s.lastrockhit = -1;
    s.lastWallHit = -1;
    // The sand sound plays on entry only; hitSand stays set until a wall, rock, hill, cup or misc
    // contact clears it.
    if (!s.hitSand) {
        play(Assets::Sound1());
        s.hitSand = true;
    }
    s.hitonesand = true;
    cBall *ball = Module1::myBall.get();
    // Sand costs 0.1 per step, or a net 0.025 in turbo.
    ball->Speed = ball->Speed - 0.1;
    if (s.DoingTurbo)
        ball->Speed = ball->Speed + 0.075;
}

void BallMotion::waterPenalty()
{
    play(Assets::drip());
    putBallBack();
    // Put back onto water (a pipe's exit in it): back to the shot's start.
    keepOutOfWater();
    // Keeps the real position equal to the drawn one that putBallBack and keepOutOfWater left.
    if (Module1::myBall && m_field.sBall) {
        Module1::myBall->RealX = m_field.sBall->X;
        Module1::myBall->RealY = m_field.sBall->Y;
    }
    // The stroke is added only for a valid current player and hole, but the network notice is sent
    // either way.
    if (cPlayer *player = currentPlayer(); player && holeInRange(Module1::CurrentHole))
        player->AddStroke(Module1::CurrentHole);
    sendUpdateStrokes();
    if (m_field.UpdatePlayerInfo)
        m_field.UpdatePlayerInfo();

    // The water banner: rows 47 to 93 of the out-of-bounds picture.
    if (SpritePtr banner = m_field.sOOB) {
        banner->Image = PlayingField::bannerBand(PlayingField::WaterBand);
        banner->X = 10;
        banner->Y = 150;
        banner->Priority = 16;
        m_field.SpriteSurface1.Attach(banner);
    }
    // -1 makes the next step end the shot and makes the collision handler ignore any further
    // contact in this pass.
    Module1::myBall->Speed = -1;
    m_field.SpriteSurface1.Update();
    m_field.Timer1.setSingleShot(true);
    // A single shot after 3.5 seconds, on the field's timer.
    m_field.Timer1.start(3500);
}

void BallMotion::hillSection(Sprite *hill)
{
    cBall *ball = Module1::myBall.get();
    // A ball that is stopped or already ended is not pushed by the slope.
    if (!(ball->Speed > 0))
        return;
    const int i = indexOf(m_field.sHills, hill);
    const cboard *record = recordAt(m_field.myHills, i);
    if (!record)
        return;
    ShotState &s = shot;
    s.lastrockhit = -1;
    s.lastWallHit = -1;
    s.hitSand = false;
    s.hitonesand = false;
    // Adds the hill's slope vector to the velocity. At speed 2 and angle 0, a slope of (0, 0.1)
    // gives a speed of about 2.0025 and an angle of about 0.05 rad.
    double vx = ball->Speed * std::cos(ball->Angle);
    double vy = ball->Speed * std::sin(ball->Angle);
    const Bounce::Slope slope = Bounce::hillSlope(record->Shape);
    vx = vx + slope.x;
    vy = vy + slope.y;
    double speed = std::sqrt(vx * vx + vy * vy);
    // Tiny speeds are zeroed, so the next step ends the shot instead of creeping.
    if (speed < 0.001)
        speed = 0;
    ball->Speed = speed;
    ball->Angle = std::atan2(vy, vx);
}

void BallMotion::miscSection(Sprite *object)
{
    ShotState &s = shot;
    const int i = indexOf(m_field.sMisc, object);
    const cboard *record = recordAt(m_field.myMisc, i);
    if (!record)
        return;
    s.lastrockhit = -1;
    s.lastWallHit = -1;
    s.hitSand = false;
    s.hitonesand = false;

    cBall *ball = Module1::myBall.get();
    Sprite *ballSprite = m_field.sBall.get();
    const int64_t bx = ballSprite->X;
    const int64_t by = ballSprite->Y;
    const int64_t ox = object->X;
    const int64_t oy = object->Y;

    switch (record->Shape) {
    case Anima::Spinner: // spinner pad: its sound on entry only, a turn on every step
        // The spinner sound plays only when entering a different spinner, while the 0.01 to 0.15
        // rad turn is applied on every contact.
        if (s.hitSpinner != i)
            play(Assets::spinner());
        s.hitSpinner = i;
        ball->Angle = ball->Angle + Random::instance().inRange(1, 15) / 100.0;
        break;
    case Anima::Water: // animated water
        s.hitSpinner = i;
        waterPenalty();
        break;
    case Anima::Kicker: { // kicker
        // Bounce::kick decides whether the ball is in range to be kicked. When it is, one
        // coordinate is set, the angle is set and the speed becomes 5.
        const Bounce::Kick k = Bounce::kick(bx, by, ox, oy);
        if (!k.fires)
            break;
        play(Assets::kicker());
        s.hitSpinner = i;
        if (k.setX)
            ball->RealX = k.position;
        else
            ball->RealY = k.position;
        ball->Angle = k.angle;
        ball->Speed = 5;
        break;
    }
    case Anima::Gopher: // gopher
        play(Assets::gophersnd());
        s.hitSpinner = i;
        // Any turn up to 6.28 rad is possible. Setting the picture index to 10 puts the gopher in
        // its resting cell for frames 10 to 20 before it pops up again.
        ball->Angle = ball->Angle + Random::instance().inRange(1, 628) / 100.0;
        if (size_t(i) < m_field.myMiscPictIndex.size())
            m_field.myMiscPictIndex[size_t(i)] = 10;
        break;
    case Anima::PipeIn: { // pipe entrance
        // Only a ball well inside the entrance's 24-pixel square enters. Without any exit on the
        // hole, nothing happens.
        if (!(ox + 1 < bx && bx < ox + 24 && oy + 1 < by && by < oy + 24))
            break;
        std::vector<const cboard *> exits;
        for (size_t j = 0; j < m_field.sMisc.size() && j < m_field.myMisc.size(); ++j) {
            if (m_field.myMisc[j] && m_field.myMisc[j]->Shape == Anima::PipeOut)
                exits.push_back(m_field.myMisc[j].get());
        }
        if (exits.empty())
            break;
        play(Assets::InCup());
        Random &random = Random::instance();
        // Each exit is equally likely. The ball lands 7 pixels in from the exit's start and turns
        // 0.10 to 0.45 rad, either way with equal chance.
        const cboard *exit = exits[size_t(random.inRange(0, int(exits.size()) - 1))];
        ballSprite->X = Numbers::narrow(int64_t(exit->StartX) + 7);
        ballSprite->Y = Numbers::narrow(int64_t(exit->StartY) + 7);
        ball->RealX = ballSprite->X;
        ball->RealY = ballSprite->Y;
        const double d = random.inRange(10, 45) / 100.0;
        if (random.inRange(1, 2) == 1)
            ball->Angle = ball->Angle + d;
        else
            ball->Angle = ball->Angle - d;
        break;
    }
    case Anima::LaserPost:
        laserPost();
        break;
    case Anima::LaserBox:
        laserBox(i, object);
        break;
    default: // pipe exits and unknown kinds
        break;
    }
}

// Switches every laser box on the hole off, not just nearby ones. The frame index -1 makes
// AnimateMiscObjects skip each box, and every post is greyed.
void BallMotion::laserPost()
{
    play(Assets::OverCup());
    const size_t count = std::min(m_field.sMisc.size(), m_field.myMisc.size());
    for (size_t j = 0; j < count; ++j) {
        if (m_field.myMisc[j] && m_field.myMisc[j]->Shape == Anima::LaserBox && m_field.sMisc[j]) {
            m_field.sMisc[j]->Image = copyInto(20, 20, Assets::LaserBoxGone());
            if (j < m_field.myMiscPictIndex.size())
                m_field.myMiscPictIndex[j] = -1;
        }
    }
    for (size_t j = 0; j < count; ++j) {
        if (m_field.myMisc[j] && m_field.myMisc[j]->Shape == Anima::LaserPost && m_field.sMisc[j])
            m_field.sMisc[j]->Image = copyInto(20, 20, Assets::LaserPostGrey());
    }
}

void BallMotion::laserBox(int index, Sprite *box)
{
    play(Assets::kicker());
    cBall *ball = Module1::myBall.get();
    // Reflects off the box, steps back out of it, and records the box in LastAnimHit.
    const double normal = Bounce::laserBoxNormal(ball->Angle, m_field.sBall->X, m_field.sBall->Y, box->X, box->Y);
    ball->Angle = Bounce::reflect(ball->Angle, normal);
    putBallBack();
    shot.LastAnimHit = index;
}

// ---- Idle animation ----------------------------------------------------------------

PicturePtr BallMotion::framePicture(int shape, int frame)
{
    // Frames are cached per shape and frame number, so each cell is cut once.
    const auto key = std::make_pair(shape, frame);
    if (auto found = m_frames.find(key); found != m_frames.end())
        return found->second;
    AnimatedType type {0, 0, 0};
    animatedType(shape, type);
    PicturePtr source;
    switch (shape) {
    case Anima::Spinner: source = Assets::RandomPad2(); break;
    case Anima::Water: source = Assets::water(); break;
    case Anima::Kicker: source = Assets::pkicker(); break;
    case Anima::Gopher: source = Assets::gopherpop(); break;
    case Anima::LaserBox: source = frame == 2 ? Assets::LaserBox2() : Assets::LaserBox(); break;
    default: break;
    }
    PicturePtr picture = Picture::create(type.width, type.height);
    // A missing source gives a blank frame that is not cached, so a later call retries.
    if (!source)
        return picture; // tried again next time
    // Laser boxes use two whole pictures; the other types cut a cell from one sheet.
    if (shape == Anima::LaserBox) {
        picture->drawPicture(*source, 0, 0);
    } else {
        const QPoint cell = cellOf(shape, frame);
        picture->drawPicture(*source, QRect(0, 0, type.width, type.height),
                             QRect(cell.x(), cell.y(), type.width, type.height));
    }
    m_frames[key] = picture;
    return picture;
}

void BallMotion::AnimateMiscObjects()
{
    Clock &clock = Clock::instance();
    // Runs only when more than 6 ticks have passed since the last run, whichever caller asks.
    if (clock.ticks() - MiscObjectTimer <= 6)
        return;
    std::vector<int> &frames = m_field.myMiscPictIndex;
    for (size_t i = 0; i < m_field.myMisc.size(); ++i) {
        const cboard *record = m_field.myMisc[i].get();
        AnimatedType type {0, 0, 0};
        if (!record || !animatedType(record->Shape, type) || i >= frames.size() || i >= m_field.sMisc.size())
            continue;
        int f = frames[i];
        if (record->Shape == Anima::LaserBox && f < 0)
            continue; // switched off by a laser post
        // An index out of range restarts at frame 1. For a spinner (last frame 6), index 6 shows
        // frame 6 and stores 1.
        if (f < 1 || f > type.lastFrame)
            f = 1;
        if (m_field.sMisc[i])
            m_field.sMisc[i]->Image = framePicture(record->Shape, f);
        frames[i] = f + 1 > type.lastFrame ? 1 : f + 1;
    }
    MiscObjectTimer = clock.ticks();
}

void BallMotion::Timer7_Action()
{
    AnimateMiscObjects();
    // The collision pass runs every time; the field is drawn only when it
    // looks different from the frame on screen.
    m_field.SpriteSurface1.Update(SpriteSurface::Presentation::WhenChanged);
}
