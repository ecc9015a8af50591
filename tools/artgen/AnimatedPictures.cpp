// The animated objects: spinner pad, animated water, kicker, gopher, pipes and
// the laser posts and boxes, with their tool icons.
#include "Canvas.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace Art {

namespace {

// Frame k (from 0) of a strip with `columns` cells of w x h.
QRectF cell(int k, int columns, qreal w, qreal h)
{
    // Frames are laid out row by row, left to right: with k = 4, columns = 3 and 40 x 40 cells,
    // the cell starts at (40, 40), the middle of the second row.
    return QRectF((k % columns) * w, (k / columns) * h, w, h);
}

// ---- Spinner pad ---------------------------------------------------------------

void spinnerPad(QPainter &p, const QRectF &r, qreal turnDegrees)
{
    const QPointF c = r.center();
    // One pixel under half the width, so the disc's outline and the drop shadow offset of 1.2
    // still mostly fit inside r.
    const qreal R = r.width() / 2 - 1;
    QPainterPath disc;
    disc.addEllipse(c, R, R);
    dropShadow(p, disc, 1.2, 1.2, 100);
    shaded(p, disc, Pal::purple, qMax(0.8, R * 0.06));
    p.save();
    p.translate(c);
    // The arms are 120 degrees apart, so a turn of 120 looks the same as a turn of 0; the caller's
    // six frames at 20 degrees (0 to 100) therefore run straight back into frame 0.
    p.rotate(turnDegrees);
    // Three curved arms.
    for (int arm = 0; arm < 3; ++arm) {
        // Each arm saves and restores, so its rotation is arm * 120 on top of the turn rather than
        // adding up from arm to arm.
        p.save();
        p.rotate(arm * 120);
        QPainterPath swirl;
        // The swirl leaves from just above the centre, bends out to about (0.8R, 0.42R) and comes
        // back just below the centre, giving a curved blade rather than a straight spoke.
        swirl.moveTo(0, -R * 0.12);
        swirl.cubicTo(R * 0.45, -R * 0.2, R * 0.78, R * 0.05, R * 0.8, R * 0.42);
        swirl.cubicTo(R * 0.55, R * 0.12, R * 0.3, R * 0.05, 0, R * 0.12);
        swirl.closeSubpath();
        shaded(p, swirl, Pal::gold, qMax(0.6, R * 0.04));
        p.restore();
    }
    // Restored before the hub so the hub is placed in the untransformed coordinates around c.
    p.restore();
    // The hub is 0.44R across and a darker purple (shade 80 is darker(125)), drawn last so it
    // covers the inner ends of the three arms.
    shadedEllipse(p, QRectF(c.x() - R * 0.22, c.y() - R * 0.22, R * 0.44, R * 0.44), shade(Pal::purple, 80),
                  qMax(0.6, R * 0.04));
}

// ---- Animated water ----------------------------------------------------------------

QPainterPath pondShape(const QRectF &r)
{
    // Four cubic segments go round from the top middle to the right, the bottom, the left and
    // back. Each turning point sits about 3% inside the rect, which gives a rounded, slightly
    // uneven pond.
    QPainterPath shape;
    const qreal w = r.width(), h = r.height();
    shape.moveTo(r.left() + w * 0.5, r.top() + h * 0.03);
    shape.cubicTo(r.left() + w * 0.85, r.top() + h * 0.0, r.right(), r.top() + h * 0.25, r.right() - w * 0.03, r.top() + h * 0.5);
    shape.cubicTo(r.right() - w * 0.05, r.top() + h * 0.8, r.left() + w * 0.8, r.bottom(), r.left() + w * 0.5, r.bottom() - h * 0.03);
    shape.cubicTo(r.left() + w * 0.18, r.bottom(), r.left(), r.top() + h * 0.78, r.left() + w * 0.03, r.top() + h * 0.5);
    shape.cubicTo(r.left() + w * 0.02, r.top() + h * 0.2, r.left() + w * 0.22, r.top() + h * 0.05, r.left() + w * 0.5, r.top() + h * 0.03);
    shape.closeSubpath();
    return shape;
}

void animatedWater(QPainter &p, const QRectF &r, int frame)
{
    // The pond is inset 1, but the rim stroke below is 5 wide and reaches 2.5 past the pond edge.
    // The caller's own inset of 2 and 3 keeps that overhang and its outline inside each 100 x 100
    // cell.
    const QPainterPath shape = pondShape(r.adjusted(1, 1, -1, -1));
    p.save();
    // Pebble rim.
    QPainterPathStroker stroker;
    stroker.setWidth(5);
    // Uniting the stroke with the shape gives a solid stone disc. The water is then painted over
    // its middle, so only a band of about 2.5 shows round the edge; merged turns the overlap into
    // one outline.
    const QPainterPath rim = stroker.createStroke(shape).united(shape);
    shaded(p, merged(rim), QColor(0xbc, 0xb4, 0xa2), 1.2);
    QRadialGradient g(r.center() + QPointF(r.width() * 0.06, r.height() * 0.08), r.width() * 0.55);
    g.setColorAt(0, Pal::waterDeep);
    g.setColorAt(1, Pal::water);
    p.setBrush(g);
    p.setPen(QPen(shade(Pal::waterDeep, 70), 1.0));
    p.drawPath(shape);
    // Clipping to the water keeps the ripples and sparkles off the rim. The restore at the end
    // drops the clip again.
    p.setClipPath(shape);
    // Ripples spreading from two points, a quarter step further each frame.
    const QPointF sources[] = {r.center() + QPointF(-r.width() * 0.12, -r.height() * 0.08),
                               r.center() + QPointF(r.width() * 0.18, r.height() * 0.16)};
    for (int s = 0; s < 2; ++s) {
        for (int ring = 0; ring < 3; ++ring) {
            // The % binds before the division. For frame 1, source 0, ring 0 this gives (0 + 1/4)
            // / 3 ≈ 0.083; the largest value is (2 + 3/4) / 3 ≈ 0.917. Source 1 is two frames
            // ahead, so the two sets of rings are half a cycle apart. After frame 3 each ring sits
            // where the next ring started, so the loop has no jump.
            const qreal phase = (ring + (frame + s * 2) % 4 / 4.0) / 3.0;
            // The radius grows from 0.05 to 0.38 of the width while alpha falls from 200 towards
            // 0, so each ring fades as it spreads; the ellipse height is 0.7 of its width.
            const qreal rad = r.width() * (0.05 + 0.33 * phase);
            p.setPen(QPen(QColor(0xdc, 0xf2, 0xff, int(200 * (1 - phase))), 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(sources[s], rad, rad * 0.7);
        }
    }
    // Sparkles that move with the frames.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xfc, 0xff, 220));
    // A fixed seed gives every frame the same six positions. Both coordinates are drawn before the
    // skip test, so the noise stream stays in step whatever the frame.
    Noise noise(900);
    for (int i = 0; i < 6; ++i) {
        const QPointF at(r.left() + r.width() * noise.range(0.2, 0.8), r.top() + r.height() * noise.range(0.2, 0.8));
        // Even frames show sparkles 0, 2 and 4 and odd frames show 1, 3 and 5, so the sparkles
        // blink in turn.
        if ((i + frame) % 2)
            continue;
        // An eight-point star: four tips 2.5 from the centre, with waist points at 0.7 between
        // them.
        QPainterPath star;
        star.moveTo(at + QPointF(0, -2.5));
        star.lineTo(at + QPointF(0.7, -0.7));
        star.lineTo(at + QPointF(2.5, 0));
        star.lineTo(at + QPointF(0.7, 0.7));
        star.lineTo(at + QPointF(0, 2.5));
        star.lineTo(at + QPointF(-0.7, 0.7));
        star.lineTo(at + QPointF(-2.5, 0));
        star.lineTo(at + QPointF(-0.7, -0.7));
        star.closeSubpath();
        p.drawPath(star);
    }
    p.restore();
}

// ---- Kicker ------------------------------------------------------------------------

void arrow(QPainter &p, QPointF from, QPointF to, qreal width, const QColor &colour)
{
    // u is the unit direction from `from` to `to` and n its normal. The shaft is 0.6 * width wide,
    // and the head is 1.5 * width wide and 0.9 * width long, ending exactly at `to`.
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u = d / len, n(-u.y(), u.x());
    QPainterPath a;
    a.moveTo(from + n * width * 0.3);
    a.lineTo(to - u * width * 0.9 + n * width * 0.3);
    a.lineTo(to - u * width * 0.9 + n * width * 0.75);
    a.lineTo(to);
    a.lineTo(to - u * width * 0.9 - n * width * 0.75);
    a.lineTo(to - u * width * 0.9 - n * width * 0.3);
    a.lineTo(from - n * width * 0.3);
    a.closeSubpath();
    shaded(p, a, colour, qMax(0.5, width * 0.1));
}

void kickerPad(QPainter &p, const QRectF &r, int frame)
{
    // Inset 2 on each side so the outline and the 1.2 drop shadow stay within the cell.
    const QRectF pad = r.adjusted(2, 2, -2, -2);
    QPainterPath shape;
    shape.addRoundedRect(pad, pad.width() * 0.2, pad.width() * 0.2);
    dropShadow(p, shape, 1.2, 1.2, 100);
    shaded(p, shape, QColor(0x4a, 0x52, 0x5e), qMax(0.8, pad.width() * 0.03));
    const QPointF c = pad.center();
    // q is a quarter of the pad, so the four quarter centres lie at c ± q; for a 40 cell the pad
    // is 36 wide and q is 9.
    const qreal q = pad.width() / 4;
    // pulse is 0 for frame 0, 1 for frames 1 and 3, and 0.5 for frame 2. Odd frames also switch to
    // the lighter orange.
    const qreal pulse = (frame % 2 ? 1.0 : 0.0) + (frame == 2 ? 0.5 : 0.0);
    const QColor hot = frame % 2 ? QColor(0xff, 0xa6, 0x2a) : QColor(0xf2, 0x6a, 0x22);
    // reach is 0.75q at pulse 0, 0.81q at 0.5 and 0.87q at 1, so the arrows push out as the pad
    // pulses.
    const qreal reach = q * (0.75 + 0.12 * pulse);
    // Each quarter points the way it kicks: top-left left, bottom-left down,
    // top-right up, bottom-right right.
    arrow(p, c + QPointF(-q, -q) + QPointF(q * 0.45, 0), c + QPointF(-q, -q) - QPointF(reach, 0), q * 0.6, hot);
    arrow(p, c + QPointF(-q, q) - QPointF(0, q * 0.45), c + QPointF(-q, q) + QPointF(0, reach), q * 0.6, hot);
    arrow(p, c + QPointF(q, -q) + QPointF(0, q * 0.45), c + QPointF(q, -q) - QPointF(0, reach), q * 0.6, hot);
    arrow(p, c + QPointF(q, q) - QPointF(q * 0.45, 0), c + QPointF(q, q) + QPointF(reach, 0), q * 0.6, hot);
    // The centre spring shrinks as the arrows reach out: 0.55q at pulse 0 and 0.45q at pulse 1.
    const qreal spring = q * (0.55 - 0.1 * pulse);
    shadedEllipse(p, QRectF(c.x() - spring, c.y() - spring, 2 * spring, 2 * spring), Pal::red, qMax(0.6, q * 0.08));
}

// ---- Gopher -----------------------------------------------------------------------

const QColor gopherFur(0xa8, 0x70, 0x3c);

void gopherHead(QPainter &p, QPointF c, qreal s)
{
    // Ears, head, muzzle, eyes, nose and teeth; s is the head's half width.
    shadedEllipse(p, QRectF(c.x() - s * 1.0, c.y() - s * 0.95, s * 0.6, s * 0.6), gopherFur, qMax(0.5, s * 0.09));
    shadedEllipse(p, QRectF(c.x() + s * 0.4, c.y() - s * 0.95, s * 0.6, s * 0.6), gopherFur, qMax(0.5, s * 0.09));
    shadedEllipse(p, QRectF(c.x() - s, c.y() - s * 0.8, 2 * s, s * 1.8), gopherFur, qMax(0.5, s * 0.09));
    shadedEllipse(p, QRectF(c.x() - s * 0.55, c.y() + s * 0.05, s * 1.1, s * 0.75), QColor(0xf0, 0xd6, 0xb0), qMax(0.4, s * 0.07));
    eye(p, c + QPointF(-s * 0.4, -s * 0.22), s * 0.24);
    eye(p, c + QPointF(s * 0.4, -s * 0.22), s * 0.24);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe0, 0x70, 0x80));
    p.drawEllipse(c + QPointF(0, s * 0.18), s * 0.18, s * 0.13);
    p.setBrush(Pal::offWhite);
    p.setPen(QPen(Pal::outline, qMax(0.4, s * 0.06)));
    // The teeth are a 0.32s wide block hanging below the nose, over the lower edge of the muzzle.
    p.drawRect(QRectF(c.x() - s * 0.16, c.y() + s * 0.45, s * 0.32, s * 0.3));
    p.restore();
}

void gopherFrame(QPainter &p, const QRectF &r, int frame)
{
    // frame 0: only the hole; 4: the gopher fully up.
    const qreal cx = r.center().x();
    // An 8 pixel high mound along the bottom of the cell, with the dark hole ellipse inside it.
    const QRectF mound(r.left() + 0.5, r.bottom() - 9, r.width() - 1, 8);
    shadedEllipse(p, mound, QColor(0x8a, 0x5c, 0x30), 0.9);
    QRectF hole(cx - 6.5, r.bottom() - 7.5, 13, 5);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x24, 0x16, 0x0a));
    p.drawEllipse(hole);
    if (frame > 0) {
        // Each frame lifts the head 4.2 more. In a 25 high cell the head centre is at 16.8 for
        // frame 1 and at 4.2 for frame 4.
        const qreal rise = frame * 4.2;
        const qreal headY = r.bottom() - 4 - rise;
        QPainterPath clip;
        // The clip keeps everything above the hole's centre line plus the hole itself, so the
        // gopher's lower part only shows through the opening. merged sets winding fill; without it
        // the overlap of rect and ellipse would cancel out and be cut away.
        clip.addRect(QRectF(r.left(), r.top(), r.width(), hole.center().y() - r.top()));
        clip.addEllipse(hole);
        p.setClipPath(merged(clip));
        // The body shows only from frame 3, and the paws only in frame 4.
        if (frame >= 3) {
            // Body and paws.
            shadedEllipse(p, QRectF(cx - 6, headY + 3, 12, 16), gopherFur, 0.8);
            if (frame == 4) {
                shadedEllipse(p, QRectF(cx - 6, headY + 7, 4.5, 3.5), QColor(0xf0, 0xd6, 0xb0), 0.6);
                shadedEllipse(p, QRectF(cx + 1.5, headY + 7, 4.5, 3.5), QColor(0xf0, 0xd6, 0xb0), 0.6);
            }
        }
        gopherHead(p, QPointF(cx, headY), 6);
        // Clipping is switched off before the lip so the lip can be drawn over the gopher.
        p.setClipping(false);
    }
    // Front lip of the hole over the gopher.
    p.setPen(QPen(QColor(0x5a, 0x3a, 0x1a), 1.0));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: a start of 180 and a span of 180 trace the lower half
    // of the hole, its front edge.
    p.drawArc(hole, 180 * 16, 180 * 16);
    p.restore();
}

// ---- Pipes ------------------------------------------------------------------------

void pipe(QPainter &p, const QRectF &r, const QColor &colour, bool in)
{
    const QPointF c = r.center();
    // Inset 0.8 so the outline stays inside the rect; the drop shadow adds 1 down and right.
    const qreal R = r.width() / 2 - 0.8;
    QPainterPath ringShape;
    ringShape.addEllipse(c, R, R);
    dropShadow(p, ringShape, 1, 1, 100);
    shaded(p, ringShape, colour, qMax(0.7, R * 0.08));
    // The hole's gradient centre is shifted down and right, so the inside looks deeper towards the
    // upper left.
    QRadialGradient hole(c + QPointF(R * 0.15, R * 0.15), R * 0.62);
    hole.setColorAt(0, QColor(0x08, 0x08, 0x10));
    hole.setColorAt(1, QColor(0x3a, 0x3a, 0x44));
    p.save();
    p.setBrush(hole);
    p.setPen(QPen(Pal::outline, qMax(0.5, R * 0.06)));
    p.drawEllipse(c, R * 0.58, R * 0.58);
    // Four small arrows on the rim: inwards for an entrance, outwards for an exit.
    p.setPen(Qt::NoPen);
    p.setBrush(Pal::offWhite);
    for (int i = 0; i < 4; ++i) {
        // The angles are 45, 135, 225 and 315 degrees, one arrow on each diagonal.
        const qreal a = M_PI / 4 + i * M_PI / 2;
        const QPointF u(qCos(a), qSin(a)), n(-u.y(), u.x());
        // mid lies at 0.8R, in the band between the 0.58R hole and the rim. Each triangle is 2s
        // long and 2s wide at its base.
        const QPointF mid = c + u * R * 0.8;
        const qreal s = R * 0.17;
        // An entrance points the tip towards the centre and an exit points it away; the base sits
        // on the opposite side of mid.
        const QPointF tip = in ? mid - u * s : mid + u * s;
        const QPointF back = in ? mid + u * s : mid - u * s;
        p.drawPolygon(QPolygonF{tip, back + n * s, back - n * s});
    }
    p.restore();
}

// ---- Laser posts and boxes ----------------------------------------------------------

void laserPost(QPainter &p, const QRectF &r, bool lit)
{
    const QPointF c = r.center();
    const qreal R = r.width() / 2 - 1;
    QPainterPath base;
    base.addEllipse(c, R, R);
    dropShadow(p, base, 1, 1, 100);
    // A lit post has a bluish grey base and an unlit one a flat grey.
    shaded(p, base, lit ? QColor(0x8c, 0x94, 0xa4) : QColor(0x84, 0x84, 0x84), 1.0);
    p.save();
    if (lit) {
        QRadialGradient glow(c, R * 0.75);
        glow.setColorAt(0, QColor(0xff, 0xe0, 0xe0));
        glow.setColorAt(0.35, QColor(0xff, 0x30, 0x30));
        glow.setColorAt(1, QColor(0xa0, 0x10, 0x10));
        p.setBrush(glow);
    } else {
        p.setBrush(QColor(0x55, 0x55, 0x58));
    }
    p.setPen(QPen(Pal::outline, 0.8));
    p.drawEllipse(c, R * 0.5, R * 0.5);
    p.setPen(Qt::NoPen);
    // A white highlight up and to the left of the lens, stronger when lit (alpha 190 against 90).
    p.setBrush(QColor(255, 255, 255, lit ? 190 : 90));
    p.drawEllipse(c + QPointF(-R * 0.18, -R * 0.2), R * 0.14, R * 0.14);
    p.restore();
}

void laserBox(QPainter &p, const QRectF &r, int state) // 0 and 1: lit frames, 2: switched off
{
    // The inset is larger on the right and bottom to leave room for the drop shadow at offset 1.
    const QRectF box = r.adjusted(1, 1, -1.5, -1.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 2.5, 2.5);
    dropShadow(p, shape, 1, 1, 100);
    shaded(p, shape, state == 2 ? QColor(0x6a, 0x6a, 0x6c) : QColor(0x5a, 0x64, 0x7a), 1.0);
    p.save();
    // The beam window is 3 inside the box on each side, leaving a frame for the rivets.
    const QRectF window = box.adjusted(3, 3, -3, -3);
    if (state == 2) {
        p.setBrush(QColor(0x30, 0x30, 0x34));
        p.setPen(QPen(Pal::outline, 0.7));
        p.drawRect(window);
    } else {
        QLinearGradient beam(window.topLeft(), window.bottomRight());
        const QColor bright(0xff, 0x4a, 0x3a), dim(0xb0, 0x14, 0x14);
        // Frames 0 and 1 swap the bright and dim ends of the gradient and draw the light streak on
        // opposite diagonals, so the beam flickers when the two frames alternate.
        beam.setColorAt(0, state == 0 ? bright : dim);
        beam.setColorAt(0.5, QColor(0xff, 0xd0, 0xc0));
        beam.setColorAt(1, state == 0 ? dim : bright);
        p.setBrush(beam);
        p.setPen(QPen(Pal::outline, 0.7));
        p.drawRect(window);
        p.setPen(QPen(QColor(0xff, 0xf0, 0xe8, 200), 1.0));
        if (state == 0)
            p.drawLine(window.topLeft() + QPointF(1, 1), window.bottomRight() - QPointF(1, 1));
        else
            p.drawLine(window.bottomLeft() + QPointF(1, -1), window.topRight() + QPointF(-1, 1));
    }
    // Rivets.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd8, 0xdc, 0xe4));
    // The rivets sit 1.5 inside each box corner, on the frame around the window.
    for (const QPointF &corner : {box.topLeft() + QPointF(1.5, 1.5), box.topRight() + QPointF(-1.5, 1.5),
                                  box.bottomLeft() + QPointF(1.5, -1.5), box.bottomRight() + QPointF(-1.5, -1.5)})
        p.drawEllipse(corner, 0.7, 0.7);
    p.restore();
}

}

// Each add call takes a file name, image size and painting callback, and queues the keyed image as
// a job. The sizes given match the frame grids laid out in each callback.
void addAnimatedPictures(Jobs &jobs)
{
    // Spinner pad: six 40 x 40 frames, three across; a full turn of the
    // three-armed swirl every two cycles.
    add(jobs, QStringLiteral("RandomPad2.bmp"), 120, 80, [](QPainter &p) {
        // Six cells three across fill 120 x 80. Each cell is inset 1, so spinnerPad gets 38 x 38
        // and a radius of 18.
        for (int k = 0; k < 6; ++k)
            spinnerPad(p, cell(k, 3, 40, 40).adjusted(1, 1, -1, -1), k * 20);
    });
    // A 19 x 19 rect in a 20 x 20 image keeps the outline inside the last pixel.
    add(jobs, QStringLiteral("RandomPad20.bmp"), 20, 20, [](QPainter &p) { spinnerPad(p, QRectF(0, 0, 19, 19), 0); });

    // Animated water: four 100 x 100 frames, two across.
    add(jobs, QStringLiteral("water.bmp"), 200, 200, [](QPainter &p) {
        // This inset leaves room for the pond rim, which extends outside the rect that
        // animatedWater is given.
        for (int k = 0; k < 4; ++k)
            animatedWater(p, cell(k, 2, 100, 100).adjusted(2, 2, -3, -3), k);
    });

    // Kicker: four 40 x 40 frames, two across.
    add(jobs, QStringLiteral("pkicker.bmp"), 80, 80, [](QPainter &p) {
        for (int k = 0; k < 4; ++k)
            kickerPad(p, cell(k, 2, 40, 40), k);
    });
    // The rect starts one pixel outside the image, so after the pad's own inset of 2 it covers
    // about 1 to 18.
    add(jobs, QStringLiteral("pkicker20.bmp"), 20, 20, [](QPainter &p) { kickerPad(p, QRectF(-1, -1, 21, 21), 1); });

    // Gopher: five 20 x 25 frames in a row, from the bare hole to fully up.
    add(jobs, QStringLiteral("gopherpop.bmp"), 100, 25, [](QPainter &p) {
        // Five 20 x 25 cells in one row, frame k in cell k.
        for (int k = 0; k < 5; ++k)
            gopherFrame(p, cell(k, 5, 20, 25), k);
    });
    // The small pictures show only the head, with s chosen to fill the 20 and 16 pixel images.
    add(jobs, QStringLiteral("gopherpop20.bmp"), 20, 20, [](QPainter &p) { gopherHead(p, QPointF(10, 10.5), 8); });
    add(jobs, QStringLiteral("gopherpop16.bmp"), 16, 16, [](QPainter &p) { gopherHead(p, QPointF(8, 8.5), 6.5); });

    // Pipes.
    const QColor inColour(0x3a, 0xa0, 0x4a), outColour(0xf0, 0x8a, 0x22);
    // [=] copies the two local colours into each callback.
    add(jobs, QStringLiteral("PipeIn.bmp"), 25, 25, [=](QPainter &p) { pipe(p, QRectF(0, 0, 24, 24), inColour, true); });
    add(jobs, QStringLiteral("PipeOut.bmp"), 25, 25, [=](QPainter &p) { pipe(p, QRectF(0, 0, 24, 24), outColour, false); });
    add(jobs, QStringLiteral("PipeIn20.bmp"), 20, 20, [=](QPainter &p) { pipe(p, QRectF(0, 0, 19, 19), inColour, true); });
    add(jobs, QStringLiteral("PipeOut20.bmp"), 20, 20, [=](QPainter &p) { pipe(p, QRectF(0, 0, 19, 19), outColour, false); });

    // Laser posts and boxes, 20 x 20.
    add(jobs, QStringLiteral("LaserPost.bmp"), 20, 20, [](QPainter &p) { laserPost(p, QRectF(0, 0, 19, 19), true); });
    add(jobs, QStringLiteral("LaserPostGrey.bmp"), 20, 20, [](QPainter &p) { laserPost(p, QRectF(0, 0, 19, 19), false); });
    // The box gets the full 20 x 20 rect, since laserBox does its own inset.
    add(jobs, QStringLiteral("LaserBox.bmp"), 20, 20, [](QPainter &p) { laserBox(p, QRectF(0, 0, 20, 20), 0); });
    add(jobs, QStringLiteral("LaserBox2.bmp"), 20, 20, [](QPainter &p) { laserBox(p, QRectF(0, 0, 20, 20), 1); });
    add(jobs, QStringLiteral("LaserBoxGone.bmp"), 20, 20, [](QPainter &p) { laserBox(p, QRectF(0, 0, 20, 20), 2); });
}

}
