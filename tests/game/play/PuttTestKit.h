#pragma once
// The game window ready for putting in tests: the field's test art plus the
// banner pictures and sound effects, a round set up on a fixture course, and
// a putt made through the window's own mouse handlers. Header-only.
#include "game/play/frmGame.h"

#include "../render/FieldTestKit.h"
#include "app/Module1.h"
#include "net/NetworkSink.h"
#include "support/TestSupport.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace PuttTestKit {

inline QRgb digitColour(int d) { return qRgb(10 + 20 * d, 200, 50); }

// The result banners and the digit strip, our own: solid blocks whose colour
// names them.
inline void writeBannerArt(FieldTestKit::Kit &kit)
{
    QImage strip(300, 45, QImage::Format_RGB32);
    for (int d = 0; d < 10; ++d)
        for (int y = 0; y < 45; ++y)
            for (int x = 0; x < 30; ++x)
                strip.setPixel(30 * d + x, y, digitColour(d));
    kit.writePicture(QStringLiteral("Numbers"), strip);
    kit.writeSolid(QStringLiteral("HoleInOne"), 300, 50, qRgb(250, 200, 0));
    kit.writeSolid(QStringLiteral("pEagle"), 300, 50, qRgb(0, 90, 200));
    kit.writeSolid(QStringLiteral("pbirdie"), 300, 50, qRgb(0, 160, 200));
    kit.writeSolid(QStringLiteral("pPar"), 300, 50, qRgb(0, 120, 0));
    kit.writeSolid(QStringLiteral("pbogey"), 300, 50, qRgb(120, 0, 0));
    kit.writeSolid(QStringLiteral("Strokes"), 150, 45, qRgb(90, 0, 90));
    Assets::resetForTests();
}

// The banner pictures and the sounds of a putt and a banner, our own.
inline void writePlayArt(FieldTestKit::Kit &kit)
{
    writeBannerArt(kit);
    kit.writeSolid(QStringLiteral("DuffShot"), 600, 290, qRgb(200, 100, 0));
    for (const char *sound : {"Putt", "Swing", "applause", "bird3", "InCup", "OverCup"})
        kit.writeWave(QString::fromLatin1(sound));
    Assets::resetForTests();
}

// Network lines made readable: the separator as '|', no carriage return.
struct RecordingNetwork : NetworkSink
{
    void writeHostSocket(int k, const QString &line) override { lines << QStringLiteral("%1:").arg(k) + readable(line); }
    void writeClientSocket(const QString &line) override { lines << QStringLiteral("client:") + readable(line); }
    static QString readable(QString line) { return line.replace(QChar(187), u'|').remove(QChar(13)); }
    QStringList lines;
};

// A round at one machine for `players` golfers, as the party start leaves it,
// with the deferred set-up run.
inline void startRound(frmGame *w, int players)
{
    Module1::PlayerCount = players;
    Module1::CurrentPlayer = 1;
    Module1::CurrentHole = 1;
    Module1::playTestHole = false;
    Module1::isNetworkGame = false;
    Module1::isNetworkMaster = false;
    for (int i = 1; i <= 4; ++i) {
        Module1::gPlayers[size_t(i)]->ClearScore();
        Module1::gPlayers[size_t(i)]->UsedTurbo = false;
    }
    w->ShowType = 0;
    w->WasTimer3();
}

inline QPoint ballCorner() { return {frmGame::instance()->field.sBall->X, frmGame::instance()->field.sBall->Y}; }
// The ball's centre: where the aim line starts and the putt is measured from.
inline QPoint ballCentre() { return ballCorner() + QPoint(5, 5); }

// Press on the ball, drag to its centre + (dx, dy) in a few moves, release
// there. Returns what the press returned.
inline bool putt(frmGame *w, int dx, int dy)
{
    const QPoint ball = ballCentre();
    const bool taken = w->Event_MouseDown(ball.x(), ball.y());
    if (!taken)
        return false;
    for (int step = 1; step <= 3; ++step)
        w->Event_MouseDrag(ball.x() + dx * step / 3, ball.y() + dy * step / 3);
    w->Event_MouseUp(ball.x() + dx, ball.y() + dy);
    return true;
}

// The swing's three frames; the last one runs the ball to rest.
inline void swing(frmGame *w)
{
    for (int i = 0; i < 3; ++i)
        w->Timer6_Action();
}

// The drag that sends the ball straight at the cup, fast enough to reach it
// and slow enough there to drop; with `layUp`, at that speed instead.
inline QPoint aimAtCup(frmGame *w, double layUp = 0)
{
    const QPointF ball = ballCorner();
    const QPointF target(w->field.sHole->X + 1, w->field.sHole->Y + 1); // ball centred on the cup
    const QPointF toCup = target - ball;
    const double length = std::hypot(toCup.x(), toCup.y());
    // Friction takes 0.029 a step: v0^2 = 0.058 L + v^2 at the cup.
    const double speed = layUp > 0 ? layUp : std::min(5.5, std::sqrt(0.058 * length + 1.5 * 1.5));
    const double drag = speed * 30;
    return {int(std::lround(-toCup.x() / length * drag)), int(std::lround(-toCup.y() / length * drag))};
}

// One putt and its roll, through the press, drag and release handlers: true
// when the putt was taken and the ball came to rest.
inline bool puttAndRoll(frmGame *w, const QPoint &drag)
{
    if (!putt(w, drag.x(), drag.y()) || !w->inshot)
        return false;
    swing(w);
    return !w->inshot && Module1::myBall->Speed <= 0;
}

}
