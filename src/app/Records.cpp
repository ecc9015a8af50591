/*
 * Keeps a golfer's strokes in a 19-slot array indexed directly by hole number, and gives text
 * forms for board coordinates and ball colours.
 */
#include "app/Records.h"

namespace {
void checkHole(int hole)
{
    // Slot 0 passes this check, so AddStroke(0) is accepted, but no total ever reads that slot.
    if (hole < 0 || hole > 18)
        throw std::out_of_range("hole index out of range");
}
}

void cPlayer::AddStroke(int hole)
{
    checkHole(hole);
    myHoleScore[size_t(hole)] += 1;
}

int cPlayer::GetHoleScore(int hole) const
{
    checkHole(hole);
    return myHoleScore[size_t(hole)];
}

int cPlayer::GetTotalScore() const
{
    // Sums holes 1 to 18, leaving slot 0 out of both nines.
    return GetFrontNine() + GetBackNine();
}

int cPlayer::GetFrontNine() const
{
    int sum = 0;
    for (int h = 1; h <= 9; ++h)
        sum += myHoleScore[size_t(h)];
    return sum;
}

int cPlayer::GetBackNine() const
{
    int sum = 0;
    for (int h = 10; h <= 18; ++h)
        sum += myHoleScore[size_t(h)];
    return sum;
}

void cPlayer::ClearScore()
{
    // Only holes 1 to 18 are reset; slot 0 keeps whatever it held.
    for (int h = 1; h <= 18; ++h)
        myHoleScore[size_t(h)] = 0;
}

QString cboard::toStringStart() const
{
    // For StartX 12 and StartY -3 this gives "12,-3".
    return QString::number(StartX) + u',' + QString::number(StartY);
}

QString cboard::toStringEnd() const
{
    return QString::number(EndX) + u',' + QString::number(EndY);
}

namespace BallColors {

QString name(int code)
{
    static const char *names[Count] = {"White", "Yellow", "Blue", "Red", "Pink", "Purple", "Aqua", "Black", "Orange"};
    // Codes outside 0 to 8 fall back to the first entry.
    if (code < 0 || code >= Count)
        return QStringLiteral("White");
    return QString::fromLatin1(names[code]);
}

QString pictureName(int code)
{
    static const char *pictures[Count] = {"pball", "pballyellow", "pballblue", "pballred", "pballPink",
                                          "pballpurple", "pballaqua", "pballBlack", "pballorange"};
    if (code < 0 || code >= Count)
        return QStringLiteral("pball");
    return QString::fromLatin1(pictures[code]);
}

}
