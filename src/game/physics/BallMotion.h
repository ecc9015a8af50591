#pragma once
// The ball in motion on the game window's playing field: the shot loop paced
// by the microsecond clock, the collision handler of the field, the put-backs
// and penalties, and the idle animation of the hole's animated objects.
//
// The class is plain code over a PlayingField: tests drive it step by step
// (beginShot / step / endShot) with ManualClock and SeededRandom installed,
// the game window calls AnimateBall from its swing timer and Timer7_Action
// from its idle timer. Constructing it makes it the field's collision handler.
//
// Everything runs on the event loop. Nothing here waits for a sound: effects
// are queued to the audio output, which plays them on its own thread.
#include "game/physics/ShotState.h"

#include "platform/Picture.h"

#include <QString>
#include <cstdint>
#include <map>
#include <utility>

class PlayingField;
class PhysicsHost;
class NetworkSink;
class Sprite;

class BallMotion
{
public:
    BallMotion(PlayingField &field, PhysicsHost &host, NetworkSink &network);
    ~BallMotion();
    BallMotion(const BallMotion &) = delete;
    BallMotion &operator=(const BallMotion &) = delete;

    // ---- The shot ----------------------------------------------------------
    ShotState shot;
    ShotHistory history;

    // The putt's release, as far as the shot state goes: the ball gets its
    // speed and angle and starts from its sprite's position, the shot state is
    // reset and inshot is set. Counting the stroke and starting the swing stay
    // with the putting code.
    void PuttReleased(double speed, double angle, bool turbo);

    // One whole shot, from the end of the swing until the ball is at rest
    // (15 seconds at most); holds the event loop meanwhile.
    void AnimateBall();

    // The same shot in pieces, for tests and tools: beginShot prepares the
    // field and the clocks, step runs one physics step (false when the ball
    // has come to rest and did not move), endShot does the after-shot work.
    void beginShot();
    bool step();
    void endShot();

    // Step periods in microseconds.
    static constexpr int64_t NormalPeriod = 15000;
    static constexpr int64_t TurboPeriod = 3333;
    // A shot ends after this many ticks (1/60 s), wherever the ball is.
    static constexpr int64_t TimeLimitTicks = 900;

    // ---- Collisions --------------------------------------------------------
    // The field's collision event: one overlapping pair, the object first and
    // the ball second, except the cup (the ball first, the cup second).
    void SpriteSurface1_Collision(Sprite *sprite1, Sprite *sprite2);

    // Puts the ball back to its sprite position before the current step.
    void putBallBack();
    // Whether the ball sprite, where it stands now, touches still or animated
    // water (any frame of animated water), by the test the collisions use.
    bool ballTouchesWater();
    // Still or animated water: drip, put back, a penalty stroke, the banner,
    // the shot ends.
    void waterPenalty();

    // ---- Idle animation ------------------------------------------------------
    // One animation step of every animated object, when more than 6 ticks have
    // passed since the last one; otherwise nothing.
    void AnimateMiscObjects();
    // The idle timer's action: the animation step, then an update of the field
    // (the collision pass; drawn only when something on it changed).
    void Timer7_Action();
    // Tick clock at the end of the last animation step (the window sets it when it opens).
    int64_t MiscObjectTimer = 0;

    PlayingField &field() { return m_field; }

private:
    void wallSection(Sprite *wall);
    void cupSection();
    // False when the collision event ends here (a ball in a bridge's lane).
    bool hardHazardSection(Sprite *rock);
    void softHazardSection(Sprite *sand);
    void hillSection(Sprite *hill);
    void miscSection(Sprite *object);
    void laserPost();
    void laserBox(int index, Sprite *box);
    void sendUpdateStrokes();
    void sendPlayData();
    void keepOutOfWater();
    void recordRestingSpot();
    PicturePtr framePicture(int shape, int frame);

    PlayingField &m_field;
    PhysicsHost &m_host;
    NetworkSink &m_network;
    int64_t m_lastStep = 0;
    int64_t m_startTicks = 0;
    // Animation frames by (type, frame): every frame's picture is cut once and
    // handed to every object of the type showing it.
    std::map<std::pair<int, int>, PicturePtr> m_frames;
};
