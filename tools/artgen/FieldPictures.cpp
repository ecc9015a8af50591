// The playing field: the grass, the hard and soft hazards with their tool
// icons, still water, the hills and the holiday rocks.
#include "Canvas.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace Art {

namespace {

// A smooth closed shape through points jittered around an ellipse.
QPainterPath blob(const QRectF &r, int points, double jitter, unsigned seed)
{
    // Each point's radius is scaled by k = 1 - jitter * noise.unit(). For example, with jitter
    // 0.18 a unit value of 0.5 gives k = 0.91, so that point sits at 91% of the ellipse radius.
    Noise noise(seed);
    std::vector<QPointF> ring;
    for (int i = 0; i < points; ++i) {
        // The angles are spaced evenly. With 9 points, each step is 40 degrees.
        const double a = 2 * M_PI * i / points;
        const double k = 1.0 - jitter * noise.unit();
        ring.emplace_back(r.center().x() + qCos(a) * r.width() / 2 * k, r.center().y() + qSin(a) * r.height() / 2 * k);
    }
    QPainterPath path;
    // The midpoint between ring point i and the next one. The indices wrap modulo points, so the
    // last point pairs with the first. This means points must be positive.
    auto mid = [&](int i) { return (ring[i % points] + ring[(i + 1) % points]) / 2; };
    path.moveTo(mid(0));
    // Each curve runs from one midpoint to the next with the ring point between them as its
    // control. The outline therefore passes only through midpoints and has no corners. When i =
    // points, ring[0] is the control and mid(points) equals mid(0), so the path ends where it
    // began.
    for (int i = 1; i <= points; ++i)
        path.quadTo(ring[i % points], mid(i));
    path.closeSubpath();
    return path;
}

// ---- Hard hazards ------------------------------------------------------------

void boulder(QPainter &p, const QRectF &r, const QColor &base, unsigned seed, bool shadow = true)
{
    // A nine-point outline with 18% jitter. The seed is the only input that varies the shape
    // between boulders of the same rect.
    const QPainterPath shape = blob(r, 9, 0.18, seed);
    // Every call in this file keeps the default, so each boulder gets its shadow.
    if (shadow)
        dropShadow(p, shape, 1.5, 1.5);
    // The outline width follows the height, with a floor of 0.8. A 30-high rock gets 30 * 0.05 =
    // 1.5.
    shaded(p, shape, base, qMax(0.8, r.height() * 0.05));
    // Cracks and speckles.
    Noise noise(seed + 11);
    // The save/restore pair limits the clip below to this boulder. Without it, whatever the caller
    // draws next would be trimmed to the rock.
    p.save();
    p.setClipPath(shape);
    p.setPen(QPen(shade(base, 62), qMax(0.6, r.height() * 0.035), Qt::SolidLine, Qt::RoundCap));
    const QPointF c = r.center();
    // Two crack segments share their middle point. Together they make one bent crack running from
    // just above the centre down and to the right.
    p.drawLine(c + QPointF(r.width() * 0.05, -r.height() * 0.1), c + QPointF(r.width() * 0.22, r.height() * 0.12));
    p.drawLine(c + QPointF(r.width() * 0.22, r.height() * 0.12), c + QPointF(r.width() * 0.16, r.height() * 0.32));
    p.setPen(Qt::NoPen);
    // The number of speckles is area / 40, truncated. The 36 x 30 round rock gets 1080 / 40 = 27,
    // and the 17 x 15 icon gets 255 / 40 = 6.
    for (int i = 0; i < int(r.width() * r.height() / 40); ++i) {
        p.setBrush(noise.unit() < 0.5 ? QColor(0, 0, 0, 40) : QColor(255, 255, 255, 60));
        p.drawEllipse(QPointF(r.left() + noise.unit() * r.width(), r.top() + noise.unit() * r.height()), 0.7, 0.7);
    }
    // Highlight on the lit side.
    p.setBrush(QColor(255, 255, 255, 70));
    // The highlight spans 18% to 48% of the width and 14% to 32% of the height.
    p.drawEllipse(QRectF(r.left() + r.width() * 0.18, r.top() + r.height() * 0.14, r.width() * 0.3, r.height() * 0.18));
    p.restore();
}

// Two overlapping boulders. The small one is drawn second, so it sits in front of the large one's
// lower right.
void rockPair(QPainter &p, const QRectF &r)
{
    // The large rock takes 78% of the width. The small rock starts at 60%, so the two overlap. The
    // fixed seeds 5 and 9 are shared by the full-size picture and the icon.
    boulder(p, QRectF(r.left(), r.top() + r.height() * 0.04, r.width() * 0.78, r.height() * 0.9), Pal::stone, 5);
    boulder(p, QRectF(r.left() + r.width() * 0.6, r.top() + r.height() * 0.38, r.width() * 0.36, r.height() * 0.56),
            shade(Pal::stone, 92), 9);
}

// A single boulder filling r, in its own colour and with fixed seed 21.
void roundRock(QPainter &p, const QRectF &r)
{
    boulder(p, r, QColor(0xa8, 0x9a, 0x86), 21);
}

void stump(QPainter &p, const QRectF &r)
{
    // Low jitter (0.08) keeps the bark ring nearly round.
    QPainterPath bark = blob(r, 10, 0.08, 31);
    dropShadow(p, bark, 1.5, 1.5);
    shaded(p, bark, Pal::woodDark, qMax(0.8, r.width() * 0.04));
    // The cut face is inset by 12% on each side. A 28-wide stump gives a face 28 - 2 * 3.36 =
    // 21.28 wide.
    const QRectF top = r.adjusted(r.width() * 0.12, r.height() * 0.12, -r.width() * 0.12, -r.height() * 0.12);
    // A different seed from the bark, so the face outline does not follow the bark's bumps.
    QPainterPath face = blob(top, 10, 0.06, 33);
    p.save();
    QRadialGradient g(top.center(), top.width() / 2);
    g.setColorAt(0, QColor(0xf0, 0xcf, 0x96));
    g.setColorAt(1, QColor(0xd2, 0xa2, 0x62));
    p.setBrush(g);
    p.setPen(QPen(shade(Pal::woodDark, 80), 0.8));
    p.drawPath(face);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xa8, 0x74, 0x3c), qMax(0.5, r.width() * 0.025)));
    // Growth rings at 1/4, 2/4 and 3/4 of the face radius. For a 21.28-wide face the horizontal
    // radii are 2.66, 5.32 and 7.98.
    for (int ring = 1; ring <= 3; ++ring) {
        const qreal k = ring / 4.0;
        p.drawEllipse(top.center(), top.width() / 2 * k, top.height() / 2 * k);
    }
    // A radial split running from the centre towards the right edge, 42% of the face width long.
    p.drawLine(top.center(), top.center() + QPointF(top.width() * 0.42, -top.height() * 0.1));
    p.restore();
}

// Bricks in two courses along a bar; `horizontal` bars run left to right.
void bricks(QPainter &p, const QRectF &r, bool horizontal)
{
    p.save();
    QPainterPath bar;
    // The whole bar is filled with mortar first. Bricks are then laid over it with gaps, and the
    // gaps read as joints.
    bar.addRoundedRect(r, 1.5, 1.5);
    p.fillPath(bar, QColor(0x8c, 0x80, 0x74)); // mortar
    // Swapping length and thickness lets one loop serve both orientations.
    const qreal length = horizontal ? r.width() : r.height();
    const qreal thick = horizontal ? r.height() : r.width();
    const qreal course = thick / 2;
    // Each brick is three courses long, but at least 6. A 10-thick bar has 5-pixel courses and
    // 15-long bricks; the 8-thick icon has 4 and 12.
    const qreal brickLength = qMax(6.0, course * 3.0);
    for (int row = 0; row < 2; ++row) {
        // The second course starts half a brick early, so its joints fall midway between those of
        // the first course.
        for (qreal s = (row ? -brickLength / 2 : 0); s < length; s += brickLength) {
            // a and b clip the brick to the bar and pull in each end by 0.5, leaving a 1-pixel
            // joint. On a 60-long bar, row 1 starts at s = -7.5, giving a = 0.5 and b = 7 for the
            // first piece.
            const qreal a = qMax<qreal>(0, s) + 0.5, b = qMin(length, s + brickLength) - 0.5;
            // Slivers under 1 pixel at either end are skipped rather than drawn as specks.
            if (b - a < 1)
                continue;
            // The brick is course - 1 deep and offset by 0.5, leaving half a pixel of mortar above
            // and below it.
            QRectF brick = horizontal ? QRectF(r.left() + a, r.top() + row * course + 0.5, b - a, course - 1)
                                      : QRectF(r.left() + row * course + 0.5, r.top() + a, course - 1, b - a);
            QLinearGradient g(brick.topLeft(), brick.bottomRight());
            g.setColorAt(0, shade(Pal::brick, 118));
            g.setColorAt(1, shade(Pal::brick, 82));
            p.fillRect(brick, g);
        }
    }
    // The outline is drawn last so it lies over the brick edges.
    p.setPen(outlinePen(1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bar);
    p.restore();
}

// A log lying along its bar, its cut end at the far side.
void log(QPainter &p, const QRectF &r, bool horizontal)
{
    p.save();
    QPainterPath body;
    const qreal thick = horizontal ? r.height() : r.width();
    // A corner radius of half the thickness makes both ends fully round.
    body.addRoundedRect(r, thick / 2, thick / 2);
    // The gradient runs across the thickness, from light through the base wood colour to dark, so
    // the log reads as a cylinder.
    QLinearGradient g = horizontal ? QLinearGradient(r.topLeft(), r.bottomLeft()) : QLinearGradient(r.topLeft(), r.topRight());
    g.setColorAt(0, shade(Pal::wood, 125));
    g.setColorAt(0.5, Pal::wood);
    g.setColorAt(1, Pal::woodDark);
    p.setPen(outlinePen(1.0));
    p.setBrush(g);
    p.drawPath(body);
    // Bark lines.
    p.setClipPath(body);
    p.setPen(QPen(QColor(0x6a, 0x42, 0x20, 170), 0.7));
    // Every log and log icon starts from the same seed 41.
    Noise noise(41);
    const qreal length = horizontal ? r.width() : r.height();
    // One bark line per 6 pixels of length. The 80-long log gets 13 and the 20-long icon gets 3.
    for (int i = 0; i < int(length / 6); ++i) {
        // Each line starts 2 to length - 8 along the log and sits 25% to 75% across its thickness,
        // which keeps it off the curved edges. It is 4 to 9 long, and the clip trims any overrun.
        const qreal s = noise.range(2, length - 8), off = noise.range(0.25, 0.75) * thick, len = noise.range(4, 9);
        if (horizontal)
            p.drawLine(QPointF(r.left() + s, r.top() + off), QPointF(r.left() + s + len, r.top() + off));
        else
            p.drawLine(QPointF(r.left() + off, r.top() + s), QPointF(r.left() + off, r.top() + s + len));
    }
    // The body clip set above is still active at this point, so it must be turned off before the
    // cut end is drawn.
    p.setClipping(false);
    // The cut end with its rings.
    const QRectF end = horizontal ? QRectF(r.right() - thick * 0.8, r.top() + 0.5, thick * 0.75, thick - 1)
                                  : QRectF(r.left() + 0.5, r.bottom() - thick * 0.8, thick - 1, thick * 0.75);
    p.setPen(QPen(Pal::outline, 0.8));
    p.setBrush(QColor(0xec, 0xc8, 0x8c));
    p.drawEllipse(end);
    p.setPen(QPen(QColor(0xb0, 0x7c, 0x44), 0.6));
    p.setBrush(Qt::NoBrush);
    // A single inner ring with radii of 22% of the end's width and height.
    p.drawEllipse(end.center(), end.width() * 0.22, end.height() * 0.22);
    p.restore();
}

// A wooden bridge; `alongY` bridges carry the ball up and down.
// The deck spans [deckFrom, deckTo] across the bridge, railings fill the rest.
void bridge(QPainter &p, const QRectF &r, bool alongY, qreal deckFrom, qreal deckTo)
{
    p.save();
    // across and along swap with the orientation. The rect lambda maps a range across (a0 to a1)
    // and a range along (l0 to l1) back to real coordinates, so the rest of the function does not
    // depend on direction.
    const qreal across = alongY ? r.width() : r.height();
    const qreal along = alongY ? r.height() : r.width();
    auto rect = [&](qreal a0, qreal a1, qreal l0, qreal l1) {
        return alongY ? QRectF(r.left() + a0, r.top() + l0, a1 - a0, l1 - l0) : QRectF(r.left() + l0, r.top() + a0, l1 - l0, a1 - a0);
    };
    // Deck of planks laid across the path.
    const QRectF deck = rect(deckFrom - 1, deckTo + 1, 0, along);
    // A dark base under the deck. It shows through the gaps between planks. The deck reaches 1
    // pixel past each lane edge to tuck under the railings.
    p.fillRect(deck, QColor(0x8a, 0x5a, 0x30));
    // Plank width is along / 14, but at least 3. The 100-long bridge gets about 7.14, and the
    // 20-long icon gets 3.
    const qreal plank = qMax(3.0, along / 14);
    for (qreal s = 0; s < along; s += plank) {
        // Each board is inset by 0.4 at both ends, leaving 0.8 of dark base between boards. qMin
        // shortens the last board to the bridge's end.
        QRectF board = rect(deckFrom - 1, deckTo + 1, s + 0.4, qMin(along, s + plank) - 0.4);
        QLinearGradient g(board.topLeft(), board.bottomRight());
        g.setColorAt(0, QColor(0xd6, 0x9c, 0x5c));
        g.setColorAt(1, QColor(0xb4, 0x7a, 0x40));
        p.fillRect(board, g);
    }
    p.setPen(QPen(QColor(0x5a, 0x36, 0x18), 0.6));
    // Railings: a beam on posts on each side.
    auto railing = [&](qreal a0, qreal a1) {
        // The beam runs the full length of the railing lane, inset by half a pixel.
        const QRectF beam = rect(a0 + 0.5, a1 - 0.5, 0.5, along - 0.5);
        shadedRoundRect(p, beam, 2.5, Pal::woodDark, 1.0);
        // Five posts at quarters of the length, kept at least 3 from either end. For along = 100
        // they sit at 3, 25, 50, 75 and 97.
        const qreal postStep = along / 4;
        for (int i = 0; i <= 4; ++i) {
            const qreal s = qBound<qreal>(3, i * postStep, along - 3);
            const QPointF c = alongY ? QPointF(r.left() + (a0 + a1) / 2, r.top() + s) : QPointF(r.left() + s, r.top() + (a0 + a1) / 2);
            // The post radius is 36% of the railing's width. On bridge1 each railing is 12 wide,
            // giving 4.32.
            const qreal rad = (a1 - a0) * 0.36;
            shadedEllipse(p, QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), QColor(0x9a, 0x64, 0x34), 0.8);
        }
    };
    // The railings take the space outside the deck. For bridge1 (54 across, deck 12 to 42) each
    // railing is 12 wide.
    railing(0, deckFrom);
    railing(deckTo, across);
    p.setPen(outlinePen(1.0));
    p.setBrush(Qt::NoBrush);
    // The rectangle is inset by half a pixel so the 1-pixel outline falls fully inside the image.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

// ---- Soft hazards --------------------------------------------------------------

void sandTrap(QPainter &p, const QRectF &r, unsigned seed)
{
    // Seven points with 32% jitter make a more irregular outline than the boulders.
    const QPainterPath shape = blob(r, 7, 0.32, seed);
    p.save();
    // The gradient centre is offset towards the top left. A radius of 0.7 of the longer side
    // covers the whole trap.
    QRadialGradient g(r.left() + r.width() * 0.4, r.top() + r.height() * 0.4, qMax(r.width(), r.height()) * 0.7);
    g.setColorAt(0, shade(Pal::sand, 108));
    g.setColorAt(0.7, Pal::sand);
    g.setColorAt(1, QColor(0xd4, 0xb4, 0x70));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x9a, 0x76, 0x3a), qMax(0.8, r.height() * 0.03)));
    p.drawPath(shape);
    // The clip is set only after the outline is drawn, so the full rim stays visible while the
    // hollow, grains and rake marks stay inside.
    p.setClipPath(shape);
    // A hollow: its top-left inner wall lies in shade, its bottom-right catches the light.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x8a, 0x66, 0x2a, 90), qMax(2.0, r.height() * 0.12)));
    // For the 67 x 43 trap the outline is shifted by (2.68, 2.58) and stroked 5.16 wide. The qMax
    // floors keep the effect visible on the 20-pixel icons.
    p.drawPath(shape.translated(qMax(1.5, r.width() * 0.04), qMax(1.5, r.height() * 0.06)));
    p.setPen(QPen(QColor(0xff, 0xf8, 0xe0, 110), qMax(1.5, r.height() * 0.08)));
    p.drawPath(shape.translated(-qMax(1.0, r.width() * 0.03), -qMax(1.0, r.height() * 0.04)));
    Noise noise(seed + 3);
    p.setPen(Qt::NoPen);
    // The grain count is area / 9. The 67 x 43 trap gets 2881 / 9 = 320 grains, and the 19 x 13
    // icon gets 27.
    for (int i = 0; i < int(r.width() * r.height() / 9); ++i) {
        p.setBrush(noise.unit() < 0.6 ? QColor(0x9a, 0x7a, 0x40, 80) : QColor(255, 255, 240, 110));
        p.drawEllipse(QPointF(r.left() + noise.unit() * r.width(), r.top() + noise.unit() * r.height()), 0.55, 0.55);
    }
    // Rake marks.
    p.setPen(QPen(QColor(0xb8, 0x98, 0x58, 120), 0.8));
    // Three S-shaped strokes at 40%, 60% and 80% of the height, from 20% to 80% of the width. They
    // are still clipped to the trap.
    for (int i = 1; i < 4; ++i) {
        const qreal y = r.top() + r.height() * (0.2 + 0.2 * i);
        QPainterPath rake;
        rake.moveTo(r.left() + r.width() * 0.2, y);
        rake.cubicTo(r.left() + r.width() * 0.4, y - r.height() * 0.06, r.left() + r.width() * 0.6, y + r.height() * 0.06,
                     r.left() + r.width() * 0.8, y);
        p.drawPath(rake);
    }
    p.restore();
}

// Seven leafy puffs ring a central one. Their combined outline gets a shadow and shading, then
// each puff gets a soft highlight and a few berries are scattered over the top.
void bush(QPainter &p, const QRectF &r)
{
    Noise noise(55);
    const QColor leaf(0x3e, 0x96, 0x34);
    QPainterPath outlineShape;
    struct Puff { QPointF c; qreal rad; };
    std::vector<Puff> puffs;
    const QPointF c = r.center();
    // R is half the width. Puff positions and sizes are all fractions of R.
    const qreal R = r.width() * 0.5;
    // Seven puffs evenly spaced around a circle at 0.52R from the centre, turned by 0.3 radians.
    // Each has a radius of 0.34R to 0.44R.
    for (int i = 0; i < 7; ++i) {
        const qreal a = 2 * M_PI * i / 7 + 0.3;
        puffs.push_back({c + QPointF(qCos(a), qSin(a)) * R * 0.52, R * noise.range(0.34, 0.44)});
    }
    // The centre puff fills the middle the ring leaves open.
    puffs.push_back({c, R * 0.5});
    // All eight puffs go into one path, which drives both the shadow and the shading.
    for (const Puff &puff : puffs)
        outlineShape.addEllipse(puff.c, puff.rad, puff.rad);
    outlineShape = merged(outlineShape);
    dropShadow(p, outlineShape, 2, 2, 120);
    shaded(p, outlineShape, leaf, qMax(0.9, r.width() * 0.03));
    p.save();
    p.setPen(Qt::NoPen);
    for (const Puff &puff : puffs) {
        // Each highlight is centred up and to the left of its puff and fades to fully transparent
        // at the puff's radius.
        QRadialGradient g(puff.c - QPointF(puff.rad * 0.35, puff.rad * 0.35), puff.rad);
        g.setColorAt(0, QColor(0x8c, 0xd0, 0x5e, 200));
        g.setColorAt(1, QColor(0x8c, 0xd0, 0x5e, 0));
        p.setBrush(g);
        p.drawEllipse(puff.c, puff.rad * 0.9, puff.rad * 0.9);
    }
    // A few red berries.
    for (int i = 0; i < 4; ++i) {
        // Berry positions come from the same noise stream after the seven radii, so changing the
        // puff count would move the berries. They land within ±0.5R of the centre.
        const QPointF b = c + QPointF(noise.range(-0.5, 0.5) * R, noise.range(-0.5, 0.5) * R);
        // A berry's diameter is 0.14R. On the 34-wide bush that is 2.38.
        shadedEllipse(p, QRectF(b.x() - R * 0.07, b.y() - R * 0.07, R * 0.14, R * 0.14), Pal::red, 0.5);
    }
    p.restore();
}

// Still water as a tile: open water to its very edges in one even colour,
// with a few ripples kept well inside, so that tiles laid side by side or
// over each other read as one pond or one brook, with no seam, rim or
// repeated lily pad where they meet.
void pond(QPainter &p, const QRectF &r)
{
    p.save();
    p.fillRect(r, Pal::water);
    // Ripples are clipped 10 pixels inside every edge, so they never reach a seam. A 60 tile
    // leaves a 40 x 40 area.
    p.setClipRect(r.adjusted(10, 10, -10, -10));
    p.setBrush(Qt::NoBrush);
    // x, y, w and h are fractions of the tile that place each arc's rectangle. start and span are
    // in degrees.
    const struct { qreal x, y, w, h; int start, span; } ripples[] = {
        {0.20, 0.22, 0.34, 0.14, 20, 140}, {0.50, 0.56, 0.30, 0.12, 200, 140}, {0.24, 0.66, 0.22, 0.10, 30, 120},
    };
    for (const auto &w : ripples) {
        const QRectF arc(r.left() + r.width() * w.x, r.top() + r.height() * w.y, r.width() * w.w, r.height() * w.h);
        p.setPen(QPen(shade(Pal::waterDeep, 92), 1.4, Qt::SolidLine, Qt::RoundCap));
        // QPainter arc angles are in sixteenths of a degree, hence the * 16. A dark copy 1.2 lower
        // is drawn first, then the light arc over it. On the 60 tile the first ripple's rectangle
        // is (12, 13.2, 20.4, 8.4), covering 20 to 160 degrees.
        p.drawArc(arc.translated(0, 1.2), w.start * 16, w.span * 16);
        p.setPen(QPen(QColor(0xe6, 0xf6, 0xff, 170), 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(arc, w.start * 16, w.span * 16);
    }
    p.restore();
}

// ---- Hills -------------------------------------------------------------------

void hill(QPainter &p, const QRectF &r, QPointF down)
{
    // down is normalised, so diagonals get the same shading as straight slopes. (1, -1) becomes
    // about (0.707, -0.707). down must not be the zero vector.
    const qreal len = std::hypot(down.x(), down.y());
    down /= len;
    p.save();
    const QPointF c = r.center();
    // The gradient runs along down, from light uphill to dark downhill, with its ends 0.55 widths
    // either side of the centre.
    QLinearGradient g(c - down * r.width() * 0.55, c + down * r.width() * 0.55);
    g.setColorAt(0, QColor(0x9a, 0xdc, 0x6a));
    g.setColorAt(1, QColor(0x3a, 0x86, 0x2a));
    QPainterPath tile;
    tile.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setBrush(g);
    p.setPen(QPen(QColor(0x2e, 0x6a, 0x22), 1.0));
    p.drawPath(tile);
    // Chevrons on a 20-pixel grid, pointing downhill.
    p.setClipPath(tile);
    // side is down turned by 90 degrees. The arrowhead's arms spread along it.
    const QPointF side(-down.y(), down.x());
    for (qreal y = r.top(); y < r.bottom(); y += 20) {
        for (qreal x = r.left(); x < r.right(); x += 20) {
            // m is the centre of each 20-pixel cell, so an 80 tile gets 4 x 4 = 16 chevrons.
            const QPointF m(x + 10, y + 10);
            const QPointF tip = m + down * 6;
            const QPointF tail = m - down * 6;
            const qreal along = 0.8, across = 0.6; // head arms 37 degrees off the slope
            // Each arm goes back from the tip by 0.8 and sideways by ±0.6, scaled by 5. Since 0.8²
            // + 0.6² = 1, each arm is exactly 5 long.
            const QPointF a = tip + (-down * along + side * across) * 5, b = tip + (-down * along - side * across) * 5;
            // A thick dark stroke goes down first. A thin light copy offset by (-0.6, -0.6) then
            // lies over its upper-left edge. Both pens are set again in every cell because they
            // alternate.
            p.setPen(QPen(QColor(0x24, 0x5c, 0x18, 150), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF{a, tip, b});
            p.drawLine(tail, tip);
            p.setPen(QPen(QColor(0xd8, 0xf6, 0xb0, 150), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(tail - QPointF(0.6, 0.6), tip - QPointF(0.6, 0.6));
            p.drawPolyline(QPolygonF{a - QPointF(0.6, 0.6), tip - QPointF(0.6, 0.6), b - QPointF(0.6, 0.6)});
        }
    }
    p.restore();
}

// ---- Holiday rocks ---------------------------------------------------------------

void heartStone(QPainter &p, const QRectF &r)
{
    QPainterPath heart;
    const qreal w = r.width(), h = r.height();
    // The path starts at the top notch, 28% down. It curves out to the left lobe and down to the
    // bottom point, then mirrors that on the right back to the notch. Some control points lie
    // slightly outside r.
    heart.moveTo(r.left() + w / 2, r.top() + h * 0.28);
    heart.cubicTo(r.left() + w * 0.36, r.top() - h * 0.05, r.left() - w * 0.02, r.top() + h * 0.12, r.left() + w * 0.05, r.top() + h * 0.45);
    heart.cubicTo(r.left() + w * 0.1, r.top() + h * 0.7, r.left() + w * 0.38, r.top() + h * 0.82, r.left() + w / 2, r.bottom());
    heart.cubicTo(r.left() + w * 0.62, r.top() + h * 0.82, r.left() + w * 0.9, r.top() + h * 0.7, r.right() - w * 0.05, r.top() + h * 0.45);
    heart.cubicTo(r.right() + w * 0.02, r.top() + h * 0.12, r.left() + w * 0.64, r.top() - h * 0.05, r.left() + w / 2, r.top() + h * 0.28);
    dropShadow(p, heart, 1.5, 1.5);
    shaded(p, heart, QColor(0xe8, 0x4a, 0x6a), 1.2);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    // The highlight sits on the left lobe.
    p.drawEllipse(QRectF(r.left() + w * 0.18, r.top() + h * 0.2, w * 0.18, h * 0.16));
    p.restore();
}

void shamrock(QPainter &p, const QRectF &r)
{
    // The centre is raised by 5% of the height to leave room for the stem below.
    const QPointF c = r.center() + QPointF(0, -r.height() * 0.05);
    // s is 27% of the height. On the 30-high cell that is 8.1.
    const qreal s = r.height() * 0.27;
    QPainterPath leaves;
    for (int i = 0; i < 3; ++i) {
        // Three leaves 120 degrees apart. The first points straight up, since y grows downwards.
        const qreal a = -M_PI / 2 + i * 2 * M_PI / 3;
        const QPointF lc = c + QPointF(qCos(a), qSin(a)) * s * 0.95;
        // Each leaf is two circles of radius 0.62s, set 0.8 radians to either side of the leaf's
        // direction. Their overlap gives the leaf its notch.
        leaves.addEllipse(lc + QPointF(qCos(a + 0.8), qSin(a + 0.8)) * s * 0.4, s * 0.62, s * 0.62);
        leaves.addEllipse(lc + QPointF(qCos(a - 0.8), qSin(a - 0.8)) * s * 0.4, s * 0.62, s * 0.62);
    }
    leaves = merged(leaves);
    // The stem is drawn before the leaves so they cover its top end. It runs down and to the
    // right, to (0.9s, 1.9s) from the centre.
    limb(p, c, c + QPointF(s * 0.9, s * 1.9), 2.2, QColor(0x3a, 0x8c, 0x2c), 0.8);
    dropShadow(p, leaves, 1.5, 1.5);
    shaded(p, leaves, QColor(0x3c, 0xb0, 0x3c), 1.1);
}

void flagRock(QPainter &p, const QRectF &r)
{
    // Lower jitter (0.12) keeps the flag rock smoother than the boulders.
    const QPainterPath shape = blob(r, 9, 0.12, 77);
    dropShadow(p, shape, 1.5, 1.5);
    p.save();
    // Clipping to the rock makes the stripes, canton and shading take its outline.
    p.setClipPath(shape);
    const qreal stripe = r.height() / 7;
    // Seven stripes, red on even indices. Each is 0.5 taller than its step so neighbours overlap
    // and no hairline opens between them. A 28-high rock gives 4-pixel stripes.
    for (int i = 0; i < 7; ++i)
        p.fillRect(QRectF(r.left(), r.top() + i * stripe, r.width(), stripe + 0.5), i % 2 ? Pal::offWhite : Pal::red);
    // The canton covers the top four stripes and 45% of the width.
    const QRectF canton(r.left(), r.top(), r.width() * 0.45, stripe * 4);
    p.fillRect(canton, QColor(0x2c, 0x4c, 0xa8));
    p.setPen(Qt::NoPen);
    p.setBrush(Pal::offWhite);
    // Three rows of four dots. Odd rows shift 2.5 to the right.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawEllipse(QPointF(canton.left() + canton.width() * (0.16 + 0.22 * col) + (row % 2) * 2.5,
                                  canton.top() + canton.height() * (0.22 + 0.28 * row)), 1.0, 1.0);
    // The gradient lightens the top left and darkens towards the far edges over the whole picture.
    QRadialGradient light(r.left() + r.width() * 0.3, r.top() + r.height() * 0.25, r.width() * 0.8);
    light.setColorAt(0, QColor(255, 255, 255, 60));
    light.setColorAt(1, QColor(0, 0, 0, 70));
    p.fillRect(r, light);
    // The clip is removed before the outline is drawn, so the stroke is not halved by the rock's
    // own edge.
    p.restore();
    p.setPen(outlinePen(1.1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void pumpkin(QPainter &p, const QRectF &r)
{
    const QColor body(0xf0, 0x84, 0x1c);
    QPainterPath shape;
    const qreal w = r.width();
    // Two side lobes and a taller middle lobe overlap to form the body.
    shape.addEllipse(QRectF(r.left() + w * 0.02, r.top() + r.height() * 0.18, w * 0.5, r.height() * 0.8));
    shape.addEllipse(QRectF(r.left() + w * 0.48, r.top() + r.height() * 0.18, w * 0.5, r.height() * 0.8));
    shape.addEllipse(QRectF(r.left() + w * 0.22, r.top() + r.height() * 0.14, w * 0.56, r.height() * 0.84));
    shape = merged(shape);
    dropShadow(p, shape, 1.5, 1.5);
    shaded(p, shape, body, 1.1);
    p.save();
    p.setPen(QPen(shade(body, 70), 0.9));
    p.setBrush(Qt::NoBrush);
    // A short rib arc on the middle lobe, from 70 to 110 degrees, which is its top.
    p.drawArc(QRectF(r.left() + w * 0.22, r.top() + r.height() * 0.16, w * 0.56, r.height() * 0.8), 70 * 16, 40 * 16);
    // The stem runs from 20% down up to 1 pixel below the top, leaning 2 pixels right.
    limb(p, QPointF(r.center().x(), r.top() + r.height() * 0.2), QPointF(r.center().x() + 2, r.top() + 1), 2.6,
         QColor(0x4a, 0x7a, 0x2a), 0.7);
    // Friendly face.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x22, 0x08));
    const qreal fy = r.top() + r.height() * 0.48;
    // Each eye is an upward-pointing triangle 6 pixels tall, a size that does not scale with r.
    // The left eye spans -0.2w to -0.05w from the centre.
    QPolygonF leftEye{{r.center().x() - w * 0.2, fy + 3}, {r.center().x() - w * 0.12, fy - 3}, {r.center().x() - w * 0.05, fy + 3}};
    // The right eye is a shifted copy, not a mirrored one. Moving it 0.24w places it at +0.04w to
    // +0.19w.
    QPolygonF rightEye = leftEye.translated(w * 0.24, 0);
    p.drawPolygon(leftEye);
    p.drawPolygon(rightEye);
    QPainterPath mouth;
    // The mouth is a crescent. It goes out along a lower curve (control fy + 15) and back along a
    // shallower one (control fy + 10), and the area between them is filled.
    mouth.moveTo(r.center().x() - w * 0.22, fy + 6);
    mouth.quadTo(r.center().x(), fy + 15, r.center().x() + w * 0.22, fy + 6);
    mouth.quadTo(r.center().x(), fy + 10, r.center().x() - w * 0.22, fy + 6);
    p.drawPath(mouth);
    p.restore();
}

void present(QPainter &p, const QRectF &r)
{
    // The box fills the lower 68%, leaving room above for the bow.
    const QRectF box(r.left() + r.width() * 0.18, r.top() + r.height() * 0.3, r.width() * 0.64, r.height() * 0.68);
    QPainterPath shape;
    shape.addRoundedRect(box, 2, 2);
    dropShadow(p, shape, 1.5, 1.5);
    shaded(p, shape, QColor(0xd8, 0x2c, 0x3c), 1.1);
    p.save();
    // The clip keeps the ribbons inside the box's rounded corners.
    p.setClipPath(shape);
    // A 5-wide vertical ribbon through the centre and a 4-tall band 35% down.
    p.fillRect(QRectF(box.center().x() - 2.5, box.top(), 5, box.height()), Pal::gold);
    p.fillRect(QRectF(box.left(), box.top() + box.height() * 0.35, box.width(), 4), Pal::gold);
    p.restore();
    // Bow.
    const QPointF knot(box.center().x(), box.top());
    QPainterPath bow;
    // Two 10 x 8 loops meet at the knot on the box's top edge, one on each side.
    bow.addEllipse(QRectF(knot.x() - 10, knot.y() - 8, 10, 8));
    bow.addEllipse(QRectF(knot.x(), knot.y() - 8, 10, 8));
    shaded(p, merged(bow), Pal::gold, 1.0);
    // The knot is drawn last so it covers where the loops meet.
    shadedEllipse(p, QRectF(knot.x() - 2.5, knot.y() - 4.5, 5, 5), shade(Pal::gold, 90), 0.8);
}

}

void addFieldPictures(Jobs &jobs)
{
    // Grass: a square mini-golf carpet, large enough for all four turns of the field.
    {
        // The grass carpet is the one picture here painted directly into its own 500 x 500 image.
        QImage grass(500, 500, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&grass);
        lawn(p, grass.rect(), 50, 17);
        // The painter is ended before the image is read, since a QImage should not be used while a
        // QPainter is still active on it.
        p.end();
        jobs.push_back({QStringLiteral("Grass.bmp"), opaque(grass)});
    }

    // Hard hazards (bricks and logs 10 pixels thick; bridge lanes 12 to 32).
    add(jobs, QStringLiteral("rock3.bmp"), 48, 32, [](QPainter &p) { rockPair(p, QRectF(1, 1, 44, 28)); });
    // Hazard rects sit a pixel or so inside their images, leaving room for the drop shadow.
    add(jobs, QStringLiteral("Rock2.bmp"), 40, 34, [](QPainter &p) { roundRock(p, QRectF(1, 1, 36, 30)); });
    add(jobs, QStringLiteral("brick1.bmp"), 60, 10, [](QPainter &p) { bricks(p, QRectF(0, 0, 60, 10), true); });
    add(jobs, QStringLiteral("brick2.bmp"), 10, 60, [](QPainter &p) { bricks(p, QRectF(0, 0, 10, 60), false); });
    add(jobs, QStringLiteral("rock5.bmp"), 32, 32, [](QPainter &p) { stump(p, QRectF(1, 1, 28, 28)); });
    add(jobs, QStringLiteral("hLog.bmp"), 80, 10, [](QPainter &p) { log(p, QRectF(0, 0, 80, 10), true); });
    add(jobs, QStringLiteral("vLog.bmp"), 10, 80, [](QPainter &p) { log(p, QRectF(0, 0, 10, 80), false); });
    // bridge1 is 54 across, with a 30-wide lane from 12 to 42. bridge2 uses 13 to 41, a 28-wide
    // lane with 13-wide railings.
    add(jobs, QStringLiteral("bridge1.bmp"), 54, 100, [](QPainter &p) { bridge(p, QRectF(0, 0, 54, 100), true, 12, 42); });
    add(jobs, QStringLiteral("bridge2.bmp"), 100, 54, [](QPainter &p) { bridge(p, QRectF(0, 0, 100, 54), false, 13, 41); });
    // The p-prefixed files are 20 x 20 icons of the same hazards. Their rects keep each shape's
    // proportions within the square; for example, the brick icon bar is 8 thick and runs from y 6
    // to 14.
    add(jobs, QStringLiteral("prock3.bmp"), 20, 20, [](QPainter &p) { rockPair(p, QRectF(0.5, 3, 18, 13)); });
    add(jobs, QStringLiteral("pRock2.bmp"), 20, 20, [](QPainter &p) { roundRock(p, QRectF(1, 2, 17, 15)); });
    add(jobs, QStringLiteral("pbrick1.bmp"), 20, 20, [](QPainter &p) { bricks(p, QRectF(0, 6, 20, 8), true); });
    add(jobs, QStringLiteral("pbrick2.bmp"), 20, 20, [](QPainter &p) { bricks(p, QRectF(6, 0, 8, 20), false); });
    add(jobs, QStringLiteral("prock5.bmp"), 20, 20, [](QPainter &p) { stump(p, QRectF(1, 1, 17, 17)); });
    add(jobs, QStringLiteral("phLog.bmp"), 20, 20, [](QPainter &p) { log(p, QRectF(0, 6, 20, 8), true); });
    add(jobs, QStringLiteral("pvLog.bmp"), 20, 20, [](QPainter &p) { log(p, QRectF(6, 0, 8, 20), false); });
    // The small 16 x 20 and 20 x 16 bridges have a lane from 4 to 12.
    add(jobs, QStringLiteral("tbarbridge1.bmp"), 16, 20, [](QPainter &p) { bridge(p, QRectF(0, 0, 16, 20), true, 4, 12); });
    add(jobs, QStringLiteral("tbarbridge2.bmp"), 20, 16, [](QPainter &p) { bridge(p, QRectF(0, 0, 20, 16), false, 4, 12); });

    // Soft hazards and still water.
    add(jobs, QStringLiteral("Sand2.bmp"), 70, 46, [](QPainter &p) { sandTrap(p, QRectF(1, 1, 67, 43), 101); });
    // The sand icons below reuse these seeds: 101, 202 and 303.
    add(jobs, QStringLiteral("sand3.bmp"), 56, 56, [](QPainter &p) { sandTrap(p, QRectF(1, 1, 53, 53), 202); });
    add(jobs, QStringLiteral("sand4.bmp"), 90, 40, [](QPainter &p) { sandTrap(p, QRectF(1, 1, 87, 37), 303); });
    // sand5.bmp holds the bush picture.
    add(jobs, QStringLiteral("sand5.bmp"), 40, 40, [](QPainter &p) { bush(p, QRectF(2, 2, 34, 34)); });
    // On the 60 tile the ripples are clipped to the 40 x 40 middle.
    add(jobs, QStringLiteral("littlewater.bmp"), 60, 60, [](QPainter &p) { pond(p, QRectF(0, 0, 60, 60)); });
    add(jobs, QStringLiteral("pSand2.bmp"), 20, 20, [](QPainter &p) { sandTrap(p, QRectF(0.5, 3, 19, 13), 101); });
    add(jobs, QStringLiteral("psand3.bmp"), 20, 20, [](QPainter &p) { sandTrap(p, QRectF(1, 1, 18, 18), 202); });
    add(jobs, QStringLiteral("psand4.bmp"), 20, 20, [](QPainter &p) { sandTrap(p, QRectF(0.5, 5, 19, 10), 303); });
    add(jobs, QStringLiteral("psand5.bmp"), 20, 20, [](QPainter &p) { bush(p, QRectF(1, 1, 17, 17)); });

    // Hills: the slope runs towards the named side.
    const struct { const char *file; QPointF down; } hills[] = {
        {"HillNorth.bmp", {0, -1}}, {"HillSouth.bmp", {0, 1}}, {"HillEast.bmp", {1, 0}}, {"HillWest.bmp", {-1, 0}},
        {"HillNorthEast.bmp", {1, -1}}, {"HillSouthEast.bmp", {1, 1}}, {"HillSouthWest.bmp", {-1, 1}},
        {"HillNorthWest.bmp", {-1, -1}},
    };
    for (const auto &h : hills) {
        const QPointF down = h.down;
        // down is copied into the lambda, so the painting code does not refer back to the loop's
        // array element.
        add(jobs, QString::fromLatin1(h.file), 80, 80, [down](QPainter &p) { hill(p, QRectF(0, 0, 80, 80), down); });
    }

    // The holiday rocks, five 50 x 33 cells side by side.
    add(jobs, QStringLiteral("EasterEggs.bmp"), 250, 33, [](QPainter &p) {
        // Each picture's rect lies within its own 50-wide cell. The heart spans 6 to 44, the
        // shamrock 56 to 94, the flag 102 to 146, the pumpkin 155 to 195 and the present 204 to
        // 246.
        heartStone(p, QRectF(6, 2, 38, 29));
        shamrock(p, QRectF(56, 1, 38, 30));
        flagRock(p, QRectF(102, 2, 44, 28));
        pumpkin(p, QRectF(155, 2, 40, 29));
        present(p, QRectF(204, 1, 42, 31));
    });
}

}
