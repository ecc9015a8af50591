// The golfer: the sheet of poses for the four players with its mask, and the
// two-cell cartoon of a missed swing.
#include "Canvas.h"

#include <QtMath>

namespace Art {

namespace {

struct Outfit { QColor shirt, trousers, shoes; };
// Indexed by player. Each entry colours one row of the pose sheet, and the shirt colour also
// colours the cap.
const Outfit outfits[4] = {
    {Pal::red, QColor(0x2d, 0x3e, 0x6b), QColor(0x3a, 0x2a, 0x20)},
    {Pal::blue, QColor(0xc8, 0xb0, 0x7a), QColor(0x4a, 0x34, 0x24)},
    {Pal::gold, QColor(0x44, 0x4a, 0x52), QColor(0x2c, 0x2c, 0x30)},
    {Pal::purple, QColor(0xe4, 0xe0, 0xd2), QColor(0x6a, 0x3c, 0x22)},
};

struct PoseShape
{
    qreal bend;     // how far the upper body drops (knees bent)
    qreal hands;    // angle of the arms from straight down; positive towards the viewer's left
    qreal club;     // angle of the club from straight down
    qreal lookDown; // eyes lowered towards the ball
    bool blur;      // swing marks
};
// Indexed by pose, one per sheet column. Pose 0 stands upright with arms and club straight down.
// Poses 2 and 4 swing the hands and club to opposite sides.
const PoseShape poses[5] = {
    {0.0, 0.0, 0.0, 0.0, false},
    {2.0, 0.0, 0.0, 1.5, false},
    {1.5, 48.0, 140.0, 1.0, false},
    {2.0, -8.0, -8.0, 1.5, false},
    {0.5, -58.0, -142.0, -0.5, false},
};

// The angle is measured from straight down, and positive angles turn towards negative x. 0 degrees
// gives (0, length). 90 degrees with length 18 gives (-18, 0).
QPointF polar(QPointF from, qreal degrees, qreal length)
{
    const qreal a = qDegreesToRadians(degrees);
    return from + QPointF(-qSin(a) * length, qCos(a) * length);
}

}

void golfer(QPainter &p, QPointF origin, int pose, int player, qreal scale)
{
    // Out-of-range indices are clamped to the nearest pose or outfit rather than read past the
    // arrays.
    const PoseShape &s = poses[qBound(0, pose, 4)];
    const Outfit &o = outfits[qBound(0, player, 3)];
    p.save();
    p.translate(origin);
    // All coordinates below are in unscaled figure units. Origin and scale place the figure.
    p.scale(scale, scale);

    // bend lowers the hips, torso and head by b while the feet stay at y 67. The knees push
    // outward by 0.6b on each side, so b = 2 moves them 1.2 apart from the straight line.
    const qreal b = s.bend;
    // Legs and shoes.
    const QPointF hipL(25, 46 + b), hipR(33, 46 + b), footL(21.5, 67), footR(36.5, 67);
    const QPointF kneeL = (hipL + footL) / 2 + QPointF(-b * 0.6, 0), kneeR = (hipR + footR) / 2 + QPointF(b * 0.6, 0);
    // Legs are drawn before the torso, which then covers their hip ends.
    limb(p, hipL, kneeL, 6.5, o.trousers, 1.0);
    limb(p, kneeL, footL, 6.0, o.trousers, 1.0);
    limb(p, hipR, kneeR, 6.5, o.trousers, 1.0);
    limb(p, kneeR, footR, 6.0, o.trousers, 1.0);
    shadedEllipse(p, QRectF(footL.x() - 5.5, footL.y() - 1, 8, 4.5), o.shoes, 0.9);
    // The left shoe reaches further left (-5.5 to +2.5) and the right shoe further right (-2.5 to
    // +5.5), so the toes point outward.
    shadedEllipse(p, QRectF(footR.x() - 2.5, footR.y() - 1, 8, 4.5), o.shoes, 0.9);

    // Torso: a soft trapezoid from the shoulders to the hips.
    QPainterPath torso;
    // The shoulder line runs from x 20 to 38 and bows up to 23.5 in the middle. The hips narrow to
    // 21.5 to 36.5.
    torso.moveTo(20, 27 + b);
    torso.quadTo(29, 23.5 + b, 38, 27 + b);
    torso.lineTo(36.5, 49 + b);
    torso.quadTo(29, 51 + b, 21.5, 49 + b);
    torso.closeSubpath();
    shaded(p, torso, o.shirt, 1.1);
    // Collar and belt.
    p.save();
    p.setPen(QPen(shade(o.shirt, 70), 0.9));
    // The two collar lines meet in a V at (29, 29 + b).
    p.drawLine(QPointF(26.5, 25.6 + b), QPointF(29, 29 + b));
    p.drawLine(QPointF(31.5, 25.6 + b), QPointF(29, 29 + b));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x2a, 0x1e));
    p.drawRect(QRectF(21.8, 46 + b, 14.4, 2.2));
    p.setBrush(Pal::gold);
    p.drawRect(QRectF(28, 46.2 + b, 2.2, 1.8));
    p.restore();

    // Arms meet at the hands, which hold the club.
    const QPointF pivot(29, 30 + b);
    // The hands hang 18 from a pivot below the neck. For pose 2 (48 degrees) the offset is about
    // (-13.4, 12.0).
    const QPointF hands = polar(pivot, s.hands, 18);
    const QPointF shoulderL(21.5, 28.5 + b), shoulderR(36.5, 28.5 + b);
    // The club's angle is absolute, not relative to the arms. The club is 21 long.
    const QPointF clubEnd = polar(hands, s.club, 21);
    if (s.blur) {
        p.save();
        p.setPen(QPen(QColor(0xf0, 0xf0, 0xe8, 170), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i)
            p.drawArc(QRectF(pivot.x() - 30 - i * 3, pivot.y() - 14 - i * 3, 60 + i * 6, 60 + i * 6), (200 + i * 6) * 16, 50 * 16);
        p.restore();
    }
    // Club: shaft, grip and putter head.
    limb(p, hands, clubEnd, 1.4, QColor(0xb8, 0xbc, 0xc4), 0.6);
    // The grip covers the first 6 units of the shaft.
    limb(p, hands, polar(hands, s.club, 6), 2.4, QColor(0x2a, 0x2a, 0x2e), 0.5);
    {
        const QPointF along = clubEnd - hands;
        const qreal len = std::hypot(along.x(), along.y());
        // clubEnd is always 21 from hands, so len is never zero. u points along the club and n
        // across it.
        const QPointF u = along / len, n(-u.y(), u.x());
        QPainterPath head;
        // The head is 7 wide across the shaft. It starts 0.5 before the shaft's end and reaches
        // 2.5 beyond it.
        head.moveTo(clubEnd - n * 3.5 - u * 0.5);
        head.lineTo(clubEnd + n * 3.5 - u * 0.5);
        head.lineTo(clubEnd + n * 3.5 + u * 2.5);
        head.lineTo(clubEnd - n * 3.5 + u * 2.5);
        head.closeSubpath();
        shaded(p, head, QColor(0xa8, 0xac, 0xb6), 0.7);
    }
    auto arm = [&](QPointF shoulder) {
        // The elbow is pushed 1 unit outward from the midpoint. The forearm goes down first so the
        // sleeve covers the joint. The arms come after the club so they lie over the grip.
        const QPointF elbow = (shoulder + hands) / 2 + (shoulder.x() < 29 ? QPointF(-1, 0) : QPointF(1, 0));
        limb(p, elbow, hands, 3.6, Pal::skin, 0.9);
        limb(p, shoulder, elbow, 4.6, o.shirt, 0.9);
    };
    arm(shoulderL);
    arm(shoulderR);
    shadedEllipse(p, QRectF(hands.x() - 2.8, hands.y() - 2.8, 5.6, 5.6), QColor(0xf2, 0xf0, 0xea), 0.8); // glove

    // Head with cap.
    const QPointF head(29, 16 + b);
    shadedEllipse(p, QRectF(head.x() - 7.5, head.y() - 7.5, 15, 15.5), Pal::skin, 1.0);
    QPainterPath cap;
    cap.moveTo(head + QPointF(-7.8, -2.6));
    cap.cubicTo(head + QPointF(-7.5, -11.5), head + QPointF(7.5, -11.5), head + QPointF(7.8, -2.6));
    cap.closeSubpath();
    shaded(p, cap, o.shirt, 1.0);
    shadedEllipse(p, QRectF(head.x() - 9, head.y() - 4.2, 18, 3.2), shade(o.shirt, 80), 0.8);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Pal::ink);
    // lookDown lowers the eyes. Pose 4's -0.5 raises them.
    const qreal eyeY = head.y() + 2 + s.lookDown;
    // The pupils shift 0.8 right when hands exceeds 20 degrees (pose 2) and 0.5 left below -20
    // (pose 4). Otherwise they stay centred.
    const qreal look = s.hands > 20 ? 0.8 : (s.hands < -20 ? -0.5 : 0.0);
    p.drawEllipse(QPointF(head.x() - 2.8 + look, eyeY), 1.05, 1.25);
    p.drawEllipse(QPointF(head.x() + 2.8 + look, eyeY), 1.05, 1.25);
    p.setBrush(QColor(0xf0, 0x90, 0x88, 150));
    p.drawEllipse(QPointF(head.x() - 4.6, eyeY + 2.2), 1.4, 0.9);
    p.drawEllipse(QPointF(head.x() + 4.6, eyeY + 2.2), 1.4, 0.9);
    p.setPen(QPen(Pal::ink, 0.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The smile runs from 200 to 340 degrees, the lower part of the ellipse.
    p.drawArc(QRectF(head.x() - 2.2 + look, eyeY + 1.2, 4.4, 2.8), 200 * 16, 140 * 16);
    p.restore();

    // This restore undoes the translate and scale made at the start.
    p.restore();
}

namespace {

// A comic burst with a word in it.
void burst(QPainter &p, const QPointF &c, qreal r, const QString &word, const QColor &fill)
{
    QPainterPath star;
    // 28 vertices alternate between radius r and 0.72r. Each radius also varies by up to ±8%
    // through sin(i * 1.7).
    const int points = 14;
    for (int i = 0; i <= 2 * points; ++i) {
        const qreal a = M_PI * i / points;
        const qreal rr = (i % 2 ? r * 0.72 : r) * (1 + 0.08 * qSin(i * 1.7));
        // Stretching by 1.35 across and 0.8 down makes the burst wider than it is tall.
        const QPointF pt = c + QPointF(qCos(a) * rr * 1.35, qSin(a) * rr * 0.8);
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    shaded(p, star, fill, 2.2);
    // The word box is 2.4r wide and r tall, with a font of 0.48r.
    bannerText(p, QRectF(c.x() - r * 1.2, c.y() - r * 0.5, r * 2.4, r), word, font(r * 0.48, true),
               QColor(0xff, 0xf6, 0xd0), Pal::orange, 1.8);
}

void duffCell(QPainter &p, const QRectF &r, bool second)
{
    // At scale 3.1 the 58 x 74 figure becomes about 180 x 229 pixels.
    const qreal scale = 3.1;
    // In the second cell the golfer stands 10 pixels further right.
    const QPointF origin(r.left() + (second ? 40 : 30), r.top() + 50);
    // Ground shadow, tee and the ball that never moves.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x30, 0x08, 120));
    // The shadow is centred on the figure's middle (x 29), just below the feet at y 67.
    p.drawEllipse(QPointF(origin.x() + 29 * scale, origin.y() + 69 * scale), 26 * scale, 4 * scale);
    p.restore();
    const QPointF ballAt(origin.x() + (second ? 62 : 60) * scale, origin.y() + 66 * scale);
    // The tee runs from 2 to 14 pixels below the ball's centre.
    limb(p, ballAt + QPointF(0, 2), ballAt + QPointF(0, 14), 3, QColor(0xe8, 0xc0, 0x40), 1);
    golfBall(p, ballAt, 9);
    if (!second) {
        // Pose 4 for player 0.
        golfer(p, origin, 4, 0, scale);
        // The club swings clean over the ball.
        p.save();
        p.setPen(QPen(QColor(0xf8, 0xf8, 0xf0, 200), 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i)
            p.drawArc(QRectF(origin.x() - 20 + i * 8, origin.y() + 10 + i * 8, 230 - i * 16, 170 - i * 16), 190 * 16, 150 * 16);
        p.restore();
        burst(p, QPointF(r.right() - 70, r.top() + 46), 38, QStringLiteral("WHIFF!"), Pal::gold);
    } else {
        // The second cell shows pose 0, standing upright.
        golfer(p, origin, 0, 0, scale);
        // Dizzy stars round the golfer's head.
        const QPointF head(origin.x() + 29 * scale, origin.y() + 6 * scale);
        for (int i = 0; i < 3; ++i) {
            const qreal a = i * 2.1 + 0.4;
            // Three stars at angles 0.4, 2.5 and 4.6 radians, on a flat ellipse 34 wide and 10
            // tall around a point above the cap.
            const QPointF c = head + QPointF(qCos(a) * 34, qSin(a) * 10);
            shaded(p, star(c, 8.0, 3.5), Pal::gold, 1.2);
        }
        // "Duff" and "Shot!" go in two stacked boxes, each with its own font size.
        bannerText(p, QRectF(r.left() + 150, r.top() + 10, 150, 60), QStringLiteral("Duff"), font(40, true),
                   QColor(0xff, 0xe2, 0x9a), Pal::red, 2.4);
        bannerText(p, QRectF(r.left() + 150, r.top() + 62, 150, 50), QStringLiteral("Shot!"), font(36, true),
                   QColor(0xff, 0xe2, 0x9a), Pal::red, 2.4);
    }
}

}

void addGolferPictures(Jobs &jobs)
{
    // Five poses (columns) for four players (rows), 58 x 74 cells; the mask is
    // black where the golfer shows.
    QImage sheet = canvas(290, 296);
    {
        // The painter lives in this inner scope, so it is destroyed before keyed and maskOf read
        // the sheet.
        QPainter p(&sheet);
        prepare(p);
        // The 290 x 296 sheet is exactly 5 columns of 58 by 4 rows of 74. Each call passes its
        // cell's top-left and relies on golfer's default scale.
        for (int player = 0; player < 4; ++player)
            for (int pose = 0; pose < 5; ++pose)
                golfer(p, QPointF(58 * pose, 74 * player), pose, player);
    }
    // The picture and its mask both come from the same painted sheet.
    jobs.push_back({QStringLiteral("All-Vira.bmp"), keyed(sheet)});
    jobs.push_back({QStringLiteral("All-Mask.bmp"), maskOf(sheet)});

    // The missed swing: two 300 x 290 cells side by side.
    QImage duff = canvas(600, 290);
    {
        // As with the sheet, this scope ends the painter before keyed reads the image.
        QPainter p(&duff);
        prepare(p);
        // The two 300-wide cells. The second gets the standing golfer and the title.
        duffCell(p, QRectF(0, 0, 300, 290), false);
        duffCell(p, QRectF(300, 0, 300, 290), true);
    }
    jobs.push_back({QStringLiteral("DuffShot.bmp"), keyed(duff)});
}

}
