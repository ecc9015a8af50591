/*
 * Picks the score banner's content from a golfer's strokes and par, and paints it. choose()
 * returns a Choice naming the result picture and its position, any stroke digits and their
 * positions, the sound and the replay flag. picture() turns that choice into a 500 x 50 banner by
 * drawing the digits from the digit strip and then the result picture. slideStep() moves a sliding
 * banner one tick and reverses its direction through the period value.
 */
#include "game/play/ScoreBanner.h"

#include "assets/Assets.h"

#include <QString>
#include <cstdint>

namespace ScoreBanner {

namespace {

// Fills the fields every result shares; callers set digits and slides themselves.
Choice picture(Result result, QPoint at, Cheer sound, bool replay)
{
    Choice choice;
    choice.result = result;
    choice.at = at;
    choice.sound = sound;
    choice.offersReplay = replay;
    return choice;
}

PicturePtr resultPicture(Result result)
{
    switch (result) {
    case Result::HoleInOne: return Assets::HoleInOne();
    case Result::Eagle: return Assets::pEagle();
    case Result::Birdie: return Assets::pbirdie();
    case Result::Par: return Assets::pPar();
    case Result::Bogey: return Assets::pbogey();
    case Result::Strokes: return Assets::Strokes();
    }
    // Reached only for a value outside the listed cases; picture() then draws no result picture.
    return nullptr;
}

} // namespace

Choice choose(int s, int par)
{
    // Par and its neighbours in 64 bits: a par at the edge of 32 bits has
    // neighbours beyond it, which no stroke count matches.
    const int64_t p = par;
    if (s < 10) {
        if (s == 1) {
            // One stroke is a hole in one whatever the par, and only this result slides.
            Choice choice = picture(Result::HoleInOne, {100, 0}, Cheer::Applause, true);
            choice.slides = true;
            return choice;
        }
        if (s == p)
            return picture(Result::Par, {100, 0}, Cheer::None, true);
        if (s == p - 1)
            return picture(Result::Birdie, {100, 0}, Cheer::Bird3, true);
        if (s == p - 2)
            return picture(Result::Eagle, {100, 0}, Cheer::Bird3, true);
        if (s == p + 1)
            return picture(Result::Bogey, {100, 0}, Cheer::None, false);
        Choice choice = picture(Result::Strokes, {177, 0}, Cheer::None, false);
        // Below 10 strokes the count is a single digit at 142, with "strokes" at 177 (the 30 px
        // digit plus a 5 px gap). A negative count shows 0.
        choice.digits = {s < 0 ? 0 : s};
        choice.digitsAt = {{142, 0}};
        return choice;
    }
    if (s == p)
        return picture(Result::Par, {200, 10}, Cheer::None, false);
    if (s == p - 1)
        return picture(Result::Birdie, {200, 10}, Cheer::Bird3, true);
    if (s == p + 1)
        return picture(Result::Bogey, {200, 10}, Cheer::None, false);
    // Every digit of the count, side by side; each further digit moves the
    // first one 15 px left and "strokes" 15 px right, as from one digit to two.
    const QString text = QString::number(s);
    // Example: 12 strokes on par 4 gives first = 127, the digits 1 and 2 at 127 and 157, and
    // "strokes" at 127 + 60 + 5 = 192.
    const int first = 142 - 15 * int(text.size() - 1);
    Choice choice = picture(Result::Strokes, {first + DigitWidth * int(text.size()) + 5, 0}, Cheer::None, false);
    for (qsizetype i = 0; i < text.size(); ++i) {
        choice.digits.push_back(text.at(i).digitValue());
        choice.digitsAt.push_back({first + DigitWidth * int(i), 0});
    }
    return choice;
}

PicturePtr picture(const Choice &choice)
{
    PicturePtr banner = Picture::create(Width, Height);
    if (!choice.digits.empty()) {
        const PicturePtr strip = Assets::Numbers();
        // Stops at the shorter of the two lists, and draws no digits when the strip is missing.
        for (size_t i = 0; strip && !strip->isNull() && i < choice.digits.size() && i < choice.digitsAt.size(); ++i) {
            const QPoint at = choice.digitsAt[i];
            // Digit d is cut from the strip's cell that starts at x = 30 d.
            banner->drawPicture(*strip, QRect(at, QSize(DigitWidth, DigitHeight)),
                                QRect(DigitWidth * choice.digits[i], 0, DigitWidth, DigitHeight));
        }
    }
    const PicturePtr result = resultPicture(choice.result);
    if (result && !result->isNull())
        banner->drawPicture(*result, choice.at.x(), choice.at.y());
    return banner;
}

void slideStep(int &y, int &period)
{
    // Example going down: y 350 becomes 355, which is past 350, so the period turns to SlideUp.
    // Going up, y 10 becomes 5 and the direction turns back down.
    if (period == SlideDown) {
        y += 5;
        if (y > 350)
            period = SlideUp;
    } else {
        y -= 5;
        if (y < 10)
            period = SlideDown;
    }
}

}
