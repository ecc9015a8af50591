#pragma once
// The small records every part of the game passes around: a golfer, a placed
// course object (also the tee and the cup), and the rolling ball.
#include <QString>
#include <array>
#include <stdexcept>

class cPlayer
{
public:
    virtual ~cPlayer() = default;

    QString Name;
    bool UsedTurbo = false;
    int BallColor = 0;

    // Holes 0 to 18 (0 is never used by the game); anything else throws
    // std::out_of_range and leaves the record unchanged.
    virtual void AddStroke(int hole);
    virtual int GetHoleScore(int hole) const;
    virtual int GetTotalScore() const;
    virtual int GetFrontNine() const;
    virtual int GetBackNine() const;
    virtual void ClearScore();

private:
    std::array<int, 19> myHoleScore {};
};

class cboard
{
public:
    virtual ~cboard() = default;

    int StartX = 0;
    int StartY = 0;
    int EndX = 0;
    int EndY = 0;
    bool Complete = false;
    int Shape = 0;

    virtual QString toStringStart() const;
    virtual QString toStringEnd() const;
};

class cBall : public cboard
{
public:
    double Speed = 0;
    double Angle = 0;
    double RealX = 0;
    double RealY = 0;
};

// Ball colour codes 0 to 8, in the order of the party window's colour menu.
namespace BallColors {
constexpr int Count = 9;
QString name(int code);        // "White", "Yellow", ...; "White" outside 0-8
QString pictureName(int code); // "pball", "pballyellow", ...; "pball" outside 0-8
}
