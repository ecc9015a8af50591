// The interface pictures: window and panel pictures, the cup and tee mat, the
// score banners and digits, the buttons and markers, help spots, the
// designer's category icons, the wall-frame icons and the balls.
#include "Canvas.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace Art {

namespace {

// Seven wall tones ordered from lightest to darkest. miniHole stacks all seven as offset outlines,
// wall16 draws one row per tone, designIcon reads index 3 and frameIcon reads indices 0, 3, 4 and
// 5. Shrinking the array would put those reads out of range.
const QColor wallColours[7] = {QColor(0xe0, 0xcf, 0x8b), QColor(0xd7, 0xc2, 0x6c), QColor(0xc6, 0xa8, 0x2d),
                               QColor(0xba, 0x95, 0x00), QColor(0x95, 0x77, 0x00), QColor(0x5a, 0x4b, 0x00),
                               QColor(0x32, 0x28, 0x00)};

// ---- Field pieces ------------------------------------------------------------------

void cup(QPainter &p, const QRectF &r)
{
    // The rim fills all of r. The hole and its gradient are laid over it afterwards, so the rim
    // only shows as the ring left around the hole.
    QPainterPath rim;
    rim.addEllipse(r);
    shaded(p, rim, QColor(0xe8, 0xe6, 0xde), 0.9);
    // The hole is inset by 16% of the size on every side, so it keeps the rim's aspect ratio. For
    // example, phole's 13 x 13 rim gives an inset of 2.08 and a hole 8.84 across.
    const QRectF hole = r.adjusted(r.width() * 0.16, r.height() * 0.16, -r.width() * 0.16, -r.height() * 0.16);
    // The gradient centre is pushed right by 15% and down by 20% of the hole, so the darkest spot
    // sits off centre. Points farther than 0.6 x the hole width take the end colour.
    QRadialGradient g(hole.center() + QPointF(hole.width() * 0.15, hole.height() * 0.2), hole.width() * 0.6);
    g.setColorAt(0, QColor(0x06, 0x06, 0x08));
    g.setColorAt(1, QColor(0x3a, 0x34, 0x30));
    // save and restore keep the gradient brush and thin outline pen from leaking into the caller's
    // painter state.
    p.save();
    p.setBrush(g);
    p.setPen(QPen(Pal::outline, 0.6));
    p.drawEllipse(hole);
    p.restore();
}

void teeMat(QPainter &p, const QRectF &r, bool markers)
{
    QPainterPath mat;
    // Both corner radii come from the width, which is 12% of it, so a square mat gets round
    // corners. For a 37 px mat they are about 4.4.
    mat.addRoundedRect(r, r.width() * 0.12, r.width() * 0.12);
    dropShadow(p, mat, 1.2, 1.2, 110);
    // The border width grows at 3% of the width but never drops below 0.8. A 37 px mat gets 1.11,
    // while the 13.5 px icon mat is held at 0.8.
    shaded(p, mat, QColor(0x2e, 0x7a, 0x3c), qMax(0.8, r.width() * 0.03));
    p.save();
    // The clip keeps the speckles inside the rounded mat. The restore that follows drops the clip
    // again before the stitching is drawn.
    p.setClipPath(mat);
    // Turf texture.
    Noise noise(606);
    p.setPen(Qt::NoPen);
    // The speckle count is the mat's area divided by 5, e.g. 37 x 37 gives 273 and 13.5 x 13.5
    // gives 36. Each pass draws three values in a fixed order: colour choice, then x, then y.
    // Reordering them changes the pattern.
    for (int i = 0; i < int(r.width() * r.height() / 5); ++i) {
        p.setBrush(noise.unit() < 0.5 ? QColor(0x1e, 0x5a, 0x28, 90) : QColor(0x7c, 0xc8, 0x7a, 80));
        p.drawRect(QRectF(r.left() + noise.unit() * r.width(), r.top() + noise.unit() * r.height(), 1, 1));
    }
    p.restore();
    // Stitched border.
    QPen stitch(QColor(0xe4, 0xf0, 0xd8), qMax(0.6, r.width() * 0.025), Qt::DashLine);
    p.save();
    p.setPen(stitch);
    p.setBrush(Qt::NoBrush);
    // The stitch runs 10% of the width inside the edge with half the outer corner radius, so it
    // follows the mat's shape.
    const qreal in = r.width() * 0.1;
    p.drawRoundedRect(r.adjusted(in, in, -in, -in), r.width() * 0.06, r.width() * 0.06);
    p.restore();
    // The markers are two gold dots, each 18% of the width across, centred a quarter of the width
    // in from either side and 22% down. On a 37 px mat each dot is about 6.7 px across.
    if (markers) {
        const qreal m = r.width() * 0.09;
        for (const QPointF &c : {QPointF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.22),
                                 QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.22)})
            shadedEllipse(p, QRectF(c.x() - m, c.y() - m, 2 * m, 2 * m), Pal::gold, 0.7);
    }
}

// ---- Banners -----------------------------------------------------------------------

// A ribbon across `r` with folded tails at both ends.
void ribbon(QPainter &p, const QRectF &r, const QColor &colour)
{
    // The tails are 0.55 x the height wide and start 0.22 x the height below the top. For the 42
    // px ribbons in pOOB that gives a tail of 23.1 and a drop of 9.24.
    const qreal tail = r.height() * 0.55, drop = r.height() * 0.22;
    // The tails are drawn before the band so that the band covers their inner ends.
    for (int side = 0; side < 2; ++side) {
        QPainterPath t;
        // x is the tail's inner end, 1.2 tails in from the edge, and out is the ribbon's outer
        // edge. With r starting at x 20 and a 42 px height, the left tail spans x 20 to 47.7.
        const qreal x = side ? r.right() - tail * 1.2 : r.left() + tail * 1.2;
        const qreal out = side ? r.right() : r.left();
        t.moveTo(x, r.top() + drop);
        t.lineTo(out, r.top() + drop);
        // This is the notch point, pulled 0.45 tails back inward at the vertical middle of the
        // tail's span, which gives the folded swallowtail cut.
        t.lineTo(out + (side ? -tail * 0.45 : tail * 0.45), r.top() + drop + (r.height() - drop) / 2);
        t.lineTo(out, r.bottom());
        t.lineTo(x, r.bottom());
        t.closeSubpath();
        shaded(p, t, shade(colour, 72), 1.4);
    }
    QPainterPath band;
    // The band starts 0.7 tails in from each end and stops a drop above the bottom. For r = (20,
    // 3, 440, 42) it runs from x 36.2 and is 407.7 wide and 32.8 tall, overlapping each tail's
    // inner part.
    band.addRoundedRect(QRectF(r.left() + tail * 0.7, r.top(), r.width() - tail * 1.4, r.height() - drop), 4, 4);
    // The drop shadow goes down before the band fill so the band covers it.
    dropShadow(p, band, 2, 2, 100);
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, shade(colour, 130));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, shade(colour, 78));
    p.setBrush(g);
    p.setPen(outlinePen(1.6));
    p.drawPath(band);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // A faint dashed inner line is drawn 3 px inside the band's bounding box as a stitched edge.
    p.drawRoundedRect(band.boundingRect().adjusted(3, 3, -3, -3), 3, 3);
    p.restore();
}

void scoreBanner(QPainter &p, const QSizeF &size, const QString &text, const QColor &colour, bool stars)
{
    // The ribbon's rectangle is inset 2 px on the left, 3 px on the right and 1 px top and bottom.
    // For 300 x 40 this gives (2, 1, 295, 38).
    const QRectF r(2, 1, size.width() - 5, size.height() - 2);
    ribbon(p, r, colour);
    // The text box keeps 20 px clear at each end and takes the top 78% of the height. That equals
    // the band's height, since the band stops 22% above the bottom, so the text centres on the
    // band and not on the tails.
    const QRectF textBox(r.left() + 20, r.top(), r.width() - 40, r.height() * 0.78);
    bannerText(p, textBox, text, font(r.height() * 0.62, true), QColor(0xff, 0xfc, 0xf0), QColor(0xff, 0xe6, 0x9a), 1.6);
    if (stars) {
        for (int side = 0; side < 2; ++side) {
            // The stars sit 38 px in from each end at 38% of the height. For a 300 px banner their
            // centres are at x 40 and 259.
            const QPointF c(side ? r.right() - 38 : r.left() + 38, r.top() + r.height() * 0.38);
            shaded(p, star(c, 8.0, 3.5), Pal::gold, 1.0);
        }
    }
}

// These two colours are the shared top and bottom colours of the headline text in the pictures
// below, so changing them restyles all of those pictures together.
QColor gameFaceTop() { return QColor(0xff, 0xee, 0x8a); }
QColor gameFaceBottom() { return Pal::orange; }

// ---- Scenes -------------------------------------------------------------------------

void windmillSmall(QPainter &p, QPointF foot, qreal h)
{
    // The tower is a trapezoid 0.44h wide at the foot, narrowing to 0.24h at 0.7h up.
    QPainterPath tower;
    tower.moveTo(foot + QPointF(-h * 0.22, 0));
    tower.lineTo(foot + QPointF(-h * 0.12, -h * 0.7));
    tower.lineTo(foot + QPointF(h * 0.12, -h * 0.7));
    tower.lineTo(foot + QPointF(h * 0.22, 0));
    tower.closeSubpath();
    shaded(p, tower, QColor(0xe8, 0xd8, 0xbc), 1.0);
    // The roof base at 0.68h sits just below the tower top at 0.7h, so the two shapes overlap and
    // leave no gap.
    QPainterPath roof;
    roof.moveTo(foot + QPointF(-h * 0.17, -h * 0.68));
    roof.lineTo(foot + QPointF(0, -h * 0.9));
    roof.lineTo(foot + QPointF(h * 0.17, -h * 0.68));
    roof.closeSubpath();
    shaded(p, roof, Pal::red, 1.0);
    // The sails pivot at the roof base. Each rectangle starts 0.04h out from the hub and is 0.5h
    // long, so the tips reach about 0.54h from the hub, above the nominal height h.
    const QPointF hub = foot + QPointF(0, -h * 0.68);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(hub);
        // Each sail is turned by a further 90 degrees from a 20 degree start, which gives an
        // X-shaped cross that is tilted off the axes.
        p.rotate(20 + i * 90);
        QPainterPath sail;
        sail.addRect(QRectF(h * 0.04, -h * 0.06, h * 0.5, h * 0.12));
        shaded(p, sail, QColor(0xf4, 0xf0, 0xe4), 0.9);
        p.restore();
    }
    // The 6 px hub disc is drawn after the sails to cover their inner ends.
    shadedEllipse(p, QRectF(hub.x() - 3, hub.y() - 3, 6, 6), Pal::woodDark, 0.8);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5a, 0x3a, 0x22));
    // The door is 0.12h wide and 0.2h tall and stands on the foot point.
    p.drawRoundedRect(QRectF(foot.x() - h * 0.06, foot.y() - h * 0.2, h * 0.12, h * 0.2), 2, 2);
    p.restore();
}

// Sky, hills and a lawn foreground; `ground` is where the lawn starts.
void scene(QPainter &p, const QRectF &r, qreal ground, unsigned seed)
{
    // The sky covers the band from r's top down to ground. The hills are anchored 8% of r's height
    // above ground.
    skyGradient(p, QRectF(r.left(), r.top(), r.width(), ground));
    rollingHills(p, r, ground - r.height() * 0.08, seed);
    // The lawn gradient runs from the ground line to r's bottom edge, so it stays light at the
    // horizon whatever r's height is.
    QLinearGradient g(QPointF(0, ground), r.bottomLeft());
    g.setColorAt(0, QColor(0x6c, 0xbe, 0x48));
    g.setColorAt(1, QColor(0x4a, 0x9c, 0x34));
    QPainterPath lawnShape;
    // The lawn's top edge is a curve from 6 px below ground at the left, through a control 4 px
    // above ground mid-width, to 4 px below ground at the right, which gives a gentle rise.
    lawnShape.moveTo(r.left(), ground + 6);
    lawnShape.quadTo(r.center().x(), ground - 4, r.right(), ground + 4);
    lawnShape.lineTo(r.bottomRight());
    lawnShape.lineTo(r.bottomLeft());
    lawnShape.closeSubpath();
    p.fillPath(lawnShape, g);
}

void titleArt(QPainter &p, const QRectF &r)
{
    // The ground sits at 62% of the height, and the windmill's foot is placed on that same line.
    // For a 160 px picture that is y 99.2.
    scene(p, r, r.height() * 0.62, 11);
    windmillSmall(p, QPointF(r.left() + 34, r.top() + r.height() * 0.62), 44);
    flag(p, QPointF(r.right() - 40, r.top() + r.height() * 0.8), 42, Pal::red);
    // The cup runs from right-48 to right-32, so it centres on the flag pole at right-40, with its
    // top 3 px above the pole's foot. Drawing it after the flag lets it overlap the pole's base.
    cup(p, QRectF(r.right() - 48, r.top() + r.height() * 0.8 - 3, 16, 7));
    golfBall(p, QPointF(r.center().x() + 30, r.top() + r.height() * 0.86), 8);
    // The two title lines overlap by 2 px: the first box spans y 6 to 46 and the second starts at
    // 44.
    bannerText(p, QRectF(r.left(), r.top() + 6, r.width(), 40), QStringLiteral("Quillmere"), font(34, true),
               gameFaceTop(), gameFaceBottom(), 2.4);
    bannerText(p, QRectF(r.left(), r.top() + 44, r.width(), 26), QStringLiteral("Rira-Vira"), font(22, true),
               QColor(0xf4, 0xfc, 0xff), QColor(0xa8, 0xd8, 0xff), 2.0);
}

void cardPanel(QPainter &p, const QRectF &r)
{
    QPainterPath card;
    card.addRoundedRect(r, 8, 8);
    // The shadow is laid down first so the card drawn over it hides all but the offset edge.
    dropShadow(p, card, 3, 3, 90);
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xfb, 0xf7, 0xe8));
    g.setColorAt(1, QColor(0xee, 0xe6, 0xcc));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x8a, 0x70, 0x40), 1.6));
    p.drawPath(card);
    p.restore();
}

void trophy(QPainter &p, const QPointF &foot, qreal h)
{
    QPainterPath cupShape;
    // The bowl is 0.6h wide at its rim, h above the foot. Its sides curve in to a stem 0.16w wide
    // at 0.38h, then flare to a 0.6w foot at 0.12h. For the final-score trophy, h = 150 gives w =
    // 90.
    const qreal w = h * 0.6;
    cupShape.moveTo(foot + QPointF(-w / 2, -h));
    cupShape.lineTo(foot + QPointF(w / 2, -h));
    cupShape.cubicTo(foot + QPointF(w / 2, -h * 0.55), foot + QPointF(w * 0.2, -h * 0.45), foot + QPointF(w * 0.08, -h * 0.38));
    cupShape.lineTo(foot + QPointF(w * 0.08, -h * 0.2));
    cupShape.lineTo(foot + QPointF(w * 0.3, -h * 0.12));
    cupShape.lineTo(foot + QPointF(-w * 0.3, -h * 0.12));
    cupShape.lineTo(foot + QPointF(-w * 0.08, -h * 0.2));
    cupShape.lineTo(foot + QPointF(-w * 0.08, -h * 0.38));
    cupShape.cubicTo(foot + QPointF(-w * 0.2, -h * 0.45), foot + QPointF(-w / 2, -h * 0.55), foot + QPointF(-w / 2, -h));
    cupShape.closeSubpath();
    p.save();
    // Each handle is drawn twice, first with a thick outline pen (7% of h) and then with a thinner
    // gold one (4%), so it reads as gold with a dark edge.
    QPen handle(Pal::outline, h * 0.07);
    p.setBrush(Qt::NoBrush);
    p.setPen(handle);
    // Arc angles are in sixteenths of a degree. The left handle takes the left half of its ellipse
    // (from 90 through 180 degrees), and the right handle takes the right half (from -90).
    p.drawArc(QRectF(foot.x() - w * 0.75, foot.y() - h * 0.95, w * 0.5, h * 0.35), 90 * 16, 180 * 16);
    p.drawArc(QRectF(foot.x() + w * 0.25, foot.y() - h * 0.95, w * 0.5, h * 0.35), -90 * 16, 180 * 16);
    p.setPen(QPen(Pal::gold, h * 0.04));
    p.drawArc(QRectF(foot.x() - w * 0.75, foot.y() - h * 0.95, w * 0.5, h * 0.35), 90 * 16, 180 * 16);
    p.drawArc(QRectF(foot.x() + w * 0.25, foot.y() - h * 0.95, w * 0.5, h * 0.35), -90 * 16, 180 * 16);
    p.restore();
    // The bowl is filled after the handles, so it hides the handles' inner ends.
    shaded(p, cupShape, Pal::gold, 1.6);
    // The base plate is 0.84w wide and covers the bottom 0.13h, right down to the foot point.
    shadedRoundRect(p, QRectF(foot.x() - w * 0.42, foot.y() - h * 0.13, w * 0.84, h * 0.13), 3, Pal::woodDark, 1.4);
    // A ball of radius 0.1h is drawn on the bowl at 0.78h, e.g. radius 15 at (150, 183) for the
    // final-score trophy.
    golfBall(p, foot + QPointF(0, -h * 0.78), h * 0.1);
}

void miniHole(QPainter &p, const QRectF &r)
{
    // A small top-down hole: walls, sand, water, tee, cup and the ball's path.
    lawn(p, r.toAlignedRect(), 30, 23);
    // The walls are a rectangle inset 14 px from r.
    QPolygonF walls{r.topLeft() + QPointF(14, 14), r.topRight() + QPointF(-14, 14), r.bottomRight() + QPointF(-14, -14),
                    r.bottomLeft() + QPointF(14, -14)};
    // Seven outlines are drawn from darkest (k = 6, shifted 3 px down-right) to lightest (k = 0,
    // unshifted). Each lighter copy lands on top, so the darker ones show as a bevel trailing down
    // and right.
    for (int k = 6; k >= 0; --k) {
        p.setPen(QPen(wallColours[k], 1));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(walls.translated(k * 0.5, k * 0.5));
    }
    QPainterPath sandShape;
    // The sand trap sits 42% across and half way down, and measures 16% by 24% of r. It is filled
    // first and then outlined in a darker tan.
    sandShape.addEllipse(QRectF(r.left() + r.width() * 0.42, r.top() + r.height() * 0.5, r.width() * 0.16, r.height() * 0.24));
    p.fillPath(sandShape, Pal::sand);
    p.setPen(QPen(QColor(0x9a, 0x76, 0x3a), 1));
    p.drawPath(sandShape);
    QPainterPath pond;
    pond.addRoundedRect(QRectF(r.left() + r.width() * 0.6, r.top() + 22, r.width() * 0.14, r.height() * 0.34), 8, 8);
    p.fillPath(pond, Pal::water);
    p.setPen(QPen(Pal::waterDeep, 1));
    p.drawPath(pond);
    // The 22 px tee mat's centre is at (left+35, bottom-33), and the cup's centre is at (right-38,
    // top+32). The dotted path below starts and ends on exactly these two points, and the flag
    // stands at the cup's centre.
    teeMat(p, QRectF(r.left() + 24, r.bottom() - 44, 22, 22), false);
    cup(p, QRectF(r.right() - 44, r.top() + 26, 12, 12));
    flag(p, QPointF(r.right() - 38, r.top() + 32), 22, Pal::red);
    p.save();
    p.setPen(QPen(QColor(0xf8, 0xf8, 0xf0, 210), 1.4, Qt::DotLine));
    QPainterPath path;
    path.moveTo(r.left() + 35, r.bottom() - 33);
    // The Bezier's two control points pull the path up toward the top edge before it turns into
    // the cup, so it curves around the sand and pond.
    path.cubicTo(r.left() + r.width() * 0.3, r.top() + 24, r.left() + r.width() * 0.5, r.top() + 30, r.right() - 38, r.top() + 32);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
    golfBall(p, QPointF(r.left() + r.width() * 0.36, r.top() + 34), 4);
}

// ---- Buttons ------------------------------------------------------------------------

// A checkered veil (every other pixel drawn) that greys out whatever is under it.
void veil(QPainter &p, const QPainterPath &area, const QColor &colour)
{
    // The loops walk whole pixels of the area's bounding box, truncated to int. For the 93 px disc
    // at (203, 3), x runs from 203 to 295 and y from 3 to 95.
    const QRectF r = area.boundingRect();
    p.save();
    // Antialiasing is turned off so each 1 x 1 rectangle fills exactly one pixel and the checker
    // stays crisp.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Each row starts one pixel later than the row above and then steps by 2, so only one pixel of
    // every diagonal pair is painted. A pixel is drawn only when its centre lies inside area.
    for (int y = int(r.top()); y < int(r.bottom()); ++y)
        for (int x = int(r.left()) + (y % 2); x < int(r.right()); x += 2)
            if (area.contains(QPointF(x + 0.5, y + 0.5)))
                p.drawRect(x, y, 1, 1);
    p.restore();
}

void ballButtonFace(QPainter &p, const QRectF &cellRect, bool pressed)
{
    // The face is inset 3 px top-left and 4 px bottom-right, so a 100 px cell gives a 93 px disc
    // at (3, 3). When pressed, the face moves 1 px down-right and its shadow is dropped, so the
    // button looks pushed in.
    const QRectF r = cellRect.adjusted(3, 3, -4, -4).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    QPainterPath disc;
    disc.addEllipse(r);
    if (!pressed)
        dropShadow(p, disc, 2, 2, 90);
    golfBall(p, r.center(), r.width() / 2, pressed ? QColor(0xe0, 0xde, 0xd6) : QColor(0xf6, 0xf4, 0xec));
    if (pressed) {
        p.save();
        // The pressed face gets an inner shade: a radial gradient centred up-left by 20% of the
        // disc, fading from translucent black to clear at 0.7 x the width.
        QRadialGradient inner(r.center() - QPointF(r.width() * 0.2, r.height() * 0.2), r.width() * 0.7);
        inner.setColorAt(0, QColor(0, 0, 0, 50));
        inner.setColorAt(1, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(inner);
        p.drawEllipse(r);
        p.restore();
    }
}

QPainterPath tvBody(const QRectF &cellRect)
{
    QPainterPath body;
    // The body sits at fixed offsets from the cell: 104 x 82 at (8, 32), spanning x 8 to 112 and y
    // 32 to 114. tvFace and the disabled veil both use it, so the veil matches the body exactly.
    body.addRoundedRect(QRectF(cellRect.left() + 8, cellRect.top() + 32, 104, 82), 12, 12);
    return body;
}

void tvFace(QPainter &p, const QRectF &c, bool pressed)
{
    const QPointF o = c.topLeft();
    // Antennas.
    limb(p, o + QPointF(60, 34), o + QPointF(36, 6), 1.6, QColor(0xb8, 0xbc, 0xc4), 0.6);
    limb(p, o + QPointF(60, 34), o + QPointF(88, 8), 1.6, QColor(0xb8, 0xbc, 0xc4), 0.6);
    shadedEllipse(p, QRectF(o.x() + 33, o.y() + 3, 6, 6), Pal::red, 0.8);
    shadedEllipse(p, QRectF(o.x() + 85, o.y() + 5, 6, 6), Pal::red, 0.8);
    // The grey base, centred at (60, 32), covers the point where the two antennas meet above the
    // body.
    shadedEllipse(p, QRectF(o.x() + 50, o.y() + 26, 20, 12), QColor(0x6a, 0x6e, 0x78), 1.0);
    const QPainterPath body = tvBody(c);
    dropShadow(p, body, 2, 2, 90);
    shaded(p, body, pressed ? shade(Pal::wood, 85) : Pal::wood, 1.6);
    // Screen bezel and screen at (23, 43), 75 x 61.
    shadedRoundRect(p, QRectF(o.x() + 19, o.y() + 39, 83, 69), 9, QColor(0x3a, 0x36, 0x34), 1.2);
    // TVScreenMask uses these same coordinates and the same corner radius of 7, so the mask's
    // black area lands on this screen.
    const QRectF screen(o.x() + 23, o.y() + 43, 75, 61);
    p.save();
    QRadialGradient glass(screen.center() - QPointF(10, 12), 60);
    // When pressed, the glass turns green instead of blue-grey, and the body gets a darker wood.
    glass.setColorAt(0, pressed ? QColor(0x6a, 0xb8, 0x8a) : QColor(0x5c, 0x74, 0x86));
    glass.setColorAt(1, pressed ? QColor(0x1e, 0x4a, 0x32) : QColor(0x1c, 0x26, 0x32));
    p.setBrush(glass);
    p.setPen(QPen(Pal::outline, 1.0));
    p.drawRoundedRect(screen, 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 50));
    QPainterPath shine;
    // The shine is a translucent triangle across the screen's upper-left corner.
    shine.moveTo(screen.topLeft() + QPointF(6, 4));
    shine.lineTo(screen.topLeft() + QPointF(40, 4));
    shine.lineTo(screen.topLeft() + QPointF(8, 30));
    shine.closeSubpath();
    p.drawPath(shine);
    // Play sign in the middle of the screen.
    p.setBrush(QColor(0xf0, 0xf4, 0xf0, pressed ? 220 : 150));
    const QPointF m = screen.center();
    // The play triangle spans 18 px across and 20 px high, from x-7 to x+11. It is centred on the
    // screen's midpoint only vertically.
    p.drawPolygon(QPolygonF{m + QPointF(-7, -10), m + QPointF(11, 0), m + QPointF(-7, 10)});
    p.restore();
    // Knobs and speaker slots on the right.
    shadedEllipse(p, QRectF(o.x() + 103, o.y() + 48, 7, 7), Pal::gold, 0.8);
    shadedEllipse(p, QRectF(o.x() + 103, o.y() + 60, 7, 7), Pal::gold, 0.8);
    p.save();
    p.setPen(QPen(shade(Pal::woodDark, 80), 1.2));
    // There are four speaker slots, 5 px apart, at y 74, 79, 84 and 89.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(o.x() + 103, o.y() + 74 + i * 5), QPointF(o.x() + 110, o.y() + 74 + i * 5));
    p.restore();
    // Feet.
    limb(p, o + QPointF(26, 112), o + QPointF(22, 117), 3, Pal::woodDark, 0.8);
    limb(p, o + QPointF(94, 112), o + QPointF(98, 117), 3, Pal::woodDark, 0.8);
}

// ---- Icons ----------------------------------------------------------------------------

void questionSpot(QPainter &p, const QRectF &r)
{
    shadedEllipse(p, r, Pal::blue, 1.0);
    // The text box loses 4% of its height at the bottom, which lifts the question mark slightly.
    // The glyph is sized to 82% of the spot.
    bannerText(p, r.adjusted(0, 0, 0, -r.height() * 0.04), QStringLiteral("?"), font(r.height() * 0.82, true),
               Pal::offWhite, QColor(0xd8, 0xe8, 0xff), 0.6);
}

void playIcon(QPainter &p, const QRectF &r)
{
    // A ball on the lip of the cup beside the flag.
    const QRectF green(r.left() + 4, r.top() + r.height() * 0.5, r.width() - 8, r.height() * 0.44);
    QPainterPath g;
    g.addEllipse(green);
    dropShadow(p, g, 2, 2, 90);
    shaded(p, g, QColor(0x6c, 0xc8, 0x4a), 1.4);
    // The cup starts 2 px right of the green's centre and is 16 wide, so its centre at x+10 is
    // where the flag pole stands in the next line.
    cup(p, QRectF(green.center().x() + 2, green.center().y() - 5, 16, 9));
    flag(p, QPointF(green.center().x() + 10, green.center().y()), r.height() * 0.62, Pal::red);
    golfBall(p, QPointF(green.center().x() - 12, green.center().y() + 2), 8);
}

void designIcon(QPainter &p, const QRectF &r)
{
    // A course card with a pencil.
    const QRectF card(r.left() + 4, r.top() + 8, r.width() - 14, r.height() - 14);
    QPainterPath c;
    c.addRoundedRect(card, 4, 4);
    dropShadow(p, c, 2, 2, 90);
    shaded(p, c, QColor(0x6c, 0xc8, 0x4a), 1.4);
    p.save();
    // The course outline uses the middle wall tone and rounded joins.
    p.setPen(QPen(wallColours[3], 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF{card.topLeft() + QPointF(8, 8), card.topRight() + QPointF(-8, 8),
                             card.bottomRight() + QPointF(-8, -8), card.bottomLeft() + QPointF(20, -8),
                             card.bottomLeft() + QPointF(20, -22), card.topLeft() + QPointF(8, 8 + 12)});
    p.restore();
    cup(p, QRectF(card.right() - 20, card.bottom() - 19, 8, 8));
    shadedEllipse(p, QRectF(card.left() + 10, card.top() + 12, 5, 5), Pal::offWhite, 0.7);
    // Pencil.
    p.save();
    // The pencil's origin is placed near the icon's top-right, at (50, 12) for a 64 px icon.
    // Positive rotation turns clockwise in Qt's y-down space, so the pencil tilts down-left. The
    // tip point (0, 42) ends up at about (23, 44), over the card.
    p.translate(r.right() - 14, r.top() + 12);
    p.rotate(40);
    QPainterPath body;
    // In the rotated frame the body runs 34 px down from the origin, the tip adds 8 more, and the
    // eraser sits in the 6 px above the origin.
    body.addRect(QRectF(-4, 0, 8, 34));
    shaded(p, body, Pal::gold, 1.2);
    QPainterPath tip;
    tip.moveTo(-4, 34);
    tip.lineTo(4, 34);
    tip.lineTo(0, 42);
    tip.closeSubpath();
    shaded(p, tip, QColor(0xf0, 0xd0, 0xa0), 1.0);
    shadedRoundRect(p, QRectF(-4, -6, 8, 6), 2, QColor(0xf0, 0x90, 0xa0), 1.0);
    p.restore();
}

void hostIcon(QPainter &p, const QRectF &r)
{
    // A clubhouse sending out waves.
    const QRectF house(r.left() + 10, r.top() + 30, 34, 28);
    QPainterPath walls;
    walls.addRect(house);
    shaded(p, walls, QColor(0xf0, 0xe2, 0xc4), 1.4);
    QPainterPath roof;
    // The roof overhangs the walls by 5 px on each side and peaks 16 px above them. The flag
    // stands 1 px below the peak.
    roof.moveTo(house.left() - 5, house.top() + 2);
    roof.lineTo(house.center().x(), house.top() - 16);
    roof.lineTo(house.right() + 5, house.top() + 2);
    roof.closeSubpath();
    shaded(p, roof, Pal::red, 1.4);
    shadedRoundRect(p, QRectF(house.center().x() - 5, house.bottom() - 14, 10, 14), 2, Pal::woodDark, 1.0);
    flag(p, QPointF(house.center().x(), house.top() - 15), 10, Pal::gold);
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        // All three wave rectangles share the centre (house.right+4, house.top-6), so the arcs are
        // concentric, with radii of 8, 14 and 20. Each covers 80 degrees counter-clockwise from 3
        // o'clock.
        const QRectF arc(house.right() - 4 - i * 6, house.top() - 14 - i * 6, 16 + i * 12, 16 + i * 12);
        // Each wave is drawn first in a wide outline pen and then in a narrower blue pen, which
        // gives blue strokes with dark edges.
        p.setPen(QPen(Pal::outline, 3.6, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(arc, 0, 80 * 16);
        p.setPen(QPen(Pal::blue, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(arc, 0, 80 * 16);
    }
    p.restore();
}

void joinIcon(QPainter &p, const QRectF &r)
{
    // Two balls coming together with an arrow.
    golfBall(p, QPointF(r.left() + 16, r.top() + 40), 11, Pal::offWhite);
    golfBall(p, QPointF(r.right() - 16, r.top() + 40), 11, Pal::gold);
    QPainterPath a;
    const qreal y = r.top() + 18;
    // The arrow is a 6 px shaft from left+12 to right-24, then an 18 px tall head ending at
    // right-10, all centred on y.
    a.moveTo(r.left() + 12, y - 3);
    a.lineTo(r.right() - 24, y - 3);
    a.lineTo(r.right() - 24, y - 9);
    a.lineTo(r.right() - 10, y);
    a.lineTo(r.right() - 24, y + 9);
    a.lineTo(r.right() - 24, y + 3);
    a.lineTo(r.left() + 12, y + 3);
    a.closeSubpath();
    shaded(p, a, Pal::blue, 1.4);
}

void turboBadge(QPainter &p, const QRectF &r)
{
    QPainterPath badge;
    // The corner radius is 30% of the height.
    badge.addRoundedRect(r, r.height() * 0.3, r.height() * 0.3);
    dropShadow(p, badge, 2, 2, 100);
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xff, 0x7a, 0x2a));
    g.setColorAt(1, QColor(0xc8, 0x20, 0x1e));
    p.setBrush(g);
    p.setPen(outlinePen(1.6));
    p.drawPath(badge);
    p.restore();
    // Lightning bolt.
    QPainterPath bolt;
    // The bolt is 32 px tall and starts 4 px down, so it fits a badge at least 36 px high. The
    // text box starts 22 px in, to the right of it.
    const QPointF o(r.left() + 6, r.top() + 4);
    bolt.moveTo(o + QPointF(10, 0));
    bolt.lineTo(o + QPointF(2, 17));
    bolt.lineTo(o + QPointF(8, 17));
    bolt.lineTo(o + QPointF(4, 32));
    bolt.lineTo(o + QPointF(16, 12));
    bolt.lineTo(o + QPointF(10, 12));
    bolt.lineTo(o + QPointF(15, 0));
    bolt.closeSubpath();
    shaded(p, bolt, Pal::gold, 1.2);
    bannerText(p, QRectF(r.left() + 22, r.top(), r.width() - 26, r.height()), QStringLiteral("TURBO"),
               font(r.height() * 0.34, true, true), QColor(0xff, 0xfa, 0xe0), Pal::gold, 1.4);
}

void frameIcon(QPainter &p, const QRectF &r, const QList<QLineF> &walls)
{
    QPainterPath field;
    field.addRoundedRect(r, 3, 3);
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0x74, 0xc4, 0x50));
    g.setColorAt(1, QColor(0x4c, 0x9c, 0x36));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x2e, 0x6a, 0x22), 1));
    p.drawPath(field);
    // The wall coordinates are in a 500 x 400 space, mapped into r less a 3 px margin on each
    // side. For the 49 x 39 icons, sx = 0.086 and sy = 0.0825, so (492, 392) lands at about (45.8,
    // 35.8).
    const qreal sx = (r.width() - 6) / 500.0, sy = (r.height() - 6) / 400.0;
    // There are four passes from k = 3 to 0. Each is shifted 0.4k px down-right and uses tones 5,
    // 4 and 3 and then the lightest tone 0. The lightest line, unshifted, ends up on top of a
    // short dark bevel.
    for (int k = 3; k >= 0; --k) {
        p.setPen(QPen(k == 0 ? wallColours[0] : wallColours[k + 2], 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QLineF &w : walls)
            p.drawLine(QPointF(r.left() + 3 + w.x1() * sx + k * 0.4, r.top() + 3 + w.y1() * sy + k * 0.4),
                       QPointF(r.left() + 3 + w.x2() * sx + k * 0.4, r.top() + 3 + w.y2() * sy + k * 0.4));
    }
    p.restore();
}

QList<QLineF> chain(std::initializer_list<QPointF> points, bool close = true)
{
    // Consecutive points become segments, and when close is set the last point is joined back to
    // the first. Four points therefore give three segments plus the closing one.
    QList<QLineF> lines;
    // The initializer list is copied into a vector for indexed access to neighbours and to back()
    // and front().
    const std::vector<QPointF> v(points);
    for (size_t i = 0; i + 1 < v.size(); ++i)
        lines << QLineF(v[i], v[i + 1]);
    if (close)
        lines << QLineF(v.back(), v.front());
    return lines;
}

void ball(QPainter &p, const QColor &colour)
{
    // 10 x 10 with the centre at (5, 5).
    golfBall(p, QPointF(5, 5), 4.4, colour);
}

}

void addInterfacePictures(Jobs &jobs)
{
    // ---- Window and panel pictures ----
    addOpaque(jobs, QStringLiteral("pOpening.bmp"), 268, 160, [](QPainter &p) {
        // The title scene is drawn first so that the golfer is painted over it.
        titleArt(p, QRectF(0, 0, 268, 160));
        golfer(p, QPointF(176, 88), 0, 0, 0.9);
    });
    add(jobs, QStringLiteral("SPORTS18.BMP"), 268, 160, [](QPainter &p) {
        titleArt(p, QRectF(0, 0, 268, 160));
        // The plate and the number text share the same 48 x 30 rectangle, so the number centres on
        // the plate.
        shadedRoundRect(p, QRectF(186, 98, 48, 30), 5, Pal::wood, 1.4);
        bannerText(p, QRectF(186, 98, 48, 30), QStringLiteral("18"), font(22, true), gameFaceTop(), gameFaceBottom(), 1.6);
    });
    addOpaque(jobs, QStringLiteral("SPORTS18Flip.bmp"), 268, 160, [](QPainter &p) {
        // The golfer stands at (109, 72)-(167, 146) on the tee mound.
        scene(p, QRectF(0, 0, 268, 160), 96, 5);
        windmillSmall(p, QPointF(36, 100), 50);
        flag(p, QPointF(232, 110), 36, Pal::red);
        cup(p, QRectF(225, 107, 14, 6));
        QPainterPath mound;
        // The mound spans x 96 to 182 and is centred on x 139, under the golfer's 109 to 167 span,
        // which is centred on 138.
        mound.addEllipse(QRectF(96, 132, 86, 20));
        shaded(p, mound, QColor(0x5e, 0xb4, 0x40), 1.0);
        bannerText(p, QRectF(0, 4, 268, 22), QStringLiteral("Quillmere Rira-Vira"), font(16, true), gameFaceTop(),
                   gameFaceBottom(), 1.6);
    });
    addOpaque(jobs, QStringLiteral("pStatsBackdrop.bmp"), 268, 133, [](QPainter &p) {
        p.fillRect(QRectF(0, 0, 268, 133), QColor(0x4a, 0x9c, 0x34));
        // The card sits 4 px inside a green background that fills the whole picture.
        cardPanel(p, QRectF(4, 4, 259, 124));
        p.setPen(QPen(QColor(0x9a, 0xc8, 0x8a), 1));
        // The ruled lines are drawn every 16 px from y 26, at 26, 42, 58, 74, 90, 106 and 122, and
        // run inside the card's x range of 4 to 263.
        for (int y = 26; y < 124; y += 16)
            p.drawLine(QPointF(12, y), QPointF(255, y));
    });
    addOpaque(jobs, QStringLiteral("SPORTS18nosky.bmp"), 263, 147, [](QPainter &p) {
        lawn(p, QRect(0, 0, 263, 147), 40, 31);
        const QColor colours[] = {Pal::offWhite, QColor(0xf5, 0xd2, 0x2e), Pal::blue, Pal::red, QColor(0xf2, 0x7e, 0xb8)};
        // The five balls are spaced 30 px apart from x 40, and every second one sits 6 px lower.
        for (int i = 0; i < 5; ++i)
            golfBall(p, QPointF(40 + i * 30, 112 + (i % 2) * 6), 10, colours[i]);
        // The cup spans x 212 to 236, which centres it on the flag's x of 224. Its centre at y
        // 109.5 sits at the flag's foot.
        cup(p, QRectF(212, 104, 24, 11));
        flag(p, QPointF(224, 110), 58, Pal::red);
        bannerText(p, QRectF(0, 8, 263, 40), QStringLiteral("Quillmere"), font(30, true), gameFaceTop(), gameFaceBottom(), 2.2);
        bannerText(p, QRectF(0, 46, 263, 28), QStringLiteral("Tee Off!"), font(20, true), Pal::offWhite,
                   QColor(0xc8, 0xe8, 0xff), 1.8);
    });
    {
        // The about window's credits lie over a quiet, dimmed scene: no title
        // or figures, so the text laid over it stays readable.
        QImage dim = drawn(268, 160, [](QPainter &p) {
            scene(p, QRectF(0, 0, 268, 160), 96, 5);
            windmillSmall(p, QPointF(36, 100), 50);
        });
        QPainter p(&dim);
        // The translucent dark wash at alpha 170 covers the whole scene evenly.
        p.fillRect(dim.rect(), QColor(0x10, 0x20, 0x18, 170));
        // The painter is ended before dim is handed to opaque(), so all the drawing is complete in
        // the image.
        p.end();
        jobs.push_back({QStringLiteral("SPORTS18Dim.BMP"), opaque(dim)});
    }
    addOpaque(jobs, QStringLiteral("pFinalScore.bmp"), 700, 500, [](QPainter &p) {
        // The ground is at 300 of 500, and the windmill and trophy stand on that line at x 600 and
        // 150.
        scene(p, QRectF(0, 0, 700, 500), 300, 13);
        windmillSmall(p, QPointF(600, 300), 110);
        cardPanel(p, QRectF(318, 8, 372, 150));
        trophy(p, QPointF(150, 300), 150);
        golfer(p, QPointF(210, 240), 4, 0, 2.2);
        bannerText(p, QRectF(10, 10, 300, 60), QStringLiteral("Final Score"), font(40, true), gameFaceTop(),
                   gameFaceBottom(), 2.6);
        flag(p, QPointF(470, 420), 90, Pal::red);
        // The cup is centred on the flag's x of 470 and on the flag's foot at y 420.
        cup(p, QRectF(455, 414, 30, 12));
        golfBall(p, QPointF(520, 440), 10);
    });
    addOpaque(jobs, QStringLiteral("DezeHoleRender.bmp"), 360, 120, [](QPainter &p) {
        // The mini hole fills the picture, and the heading is laid over its lower middle.
        miniHole(p, QRectF(0, 0, 360, 120));
        bannerText(p, QRectF(60, 78, 240, 36), QStringLiteral("Course Manager"), font(24, true), gameFaceTop(),
                   gameFaceBottom(), 2.0);
    });
    add(jobs, QStringLiteral("VMKLogo2x1.bmp"), 140, 37, [](QPainter &p) {
        golfBall(p, QPointF(17, 18), 13);
        // A quill across the ball.
        QPainterPath quill;
        // The quill is a closed blade between two curves that both run from the lower left to the
        // tip at (36, 2). It crosses the ball, which is centred at (17, 18).
        quill.moveTo(6, 33);
        quill.cubicTo(14, 20, 24, 8, 36, 2);
        quill.cubicTo(32, 12, 24, 22, 8, 33);
        quill.closeSubpath();
        shaded(p, quill, Pal::blue, 1.0);
        bannerText(p, QRectF(34, 0, 106, 25), QStringLiteral("Quillmere"), font(19, true), Pal::blue, shade(Pal::blue, 70), 1.0);
        plainText(p, QRectF(34, 24, 106, 12), QStringLiteral("GAMES"), font(10, true), QColor(0x3a, 0x3a, 0x3a));
    }, Pal::uiGrey);

    // ---- Playing field and play feedback ----
    add(jobs, QStringLiteral("phole.bmp"), 14, 14, [](QPainter &p) { cup(p, QRectF(0.5, 0.5, 13, 13)); });
    // The 37 px mat leaves 2.5 px at the right and bottom for its drop shadow, which is offset by
    // 1.2.
    add(jobs, QStringLiteral("pMat.bmp"), 40, 40, [](QPainter &p) { teeMat(p, QRectF(0.5, 0.5, 37, 37), true); });
    add(jobs, QStringLiteral("TextHolder.bmp"), 200, 80, [](QPainter &p) {
        const QRectF r(1, 1, 197, 77);
        QPainterPath board;
        board.addRoundedRect(r, 10, 10);
        p.save();
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        // Both gradient stops have alpha 235, so the board is slightly see-through.
        g.setColorAt(0, QColor(0x2e, 0x5c, 0x34, 235));
        g.setColorAt(1, QColor(0x1a, 0x3a, 0x22, 235));
        p.setBrush(g);
        p.setPen(QPen(Pal::gold, 2.2));
        p.drawPath(board);
        p.setPen(QPen(QColor(0x0e, 0x1e, 0x12), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), 8, 8);
        p.restore();
    });
    addOpaque(jobs, QStringLiteral("pPbar.bmp"), 126, 16, [](QPainter &p) {
        // Frame of the power bar; the 120 x 10 bar lands at (3, 3).
        QLinearGradient g(0, 0, 0, 16);
        g.setColorAt(0, QColor(0x7a, 0x80, 0x8c));
        g.setColorAt(1, QColor(0x3a, 0x3e, 0x48));
        p.fillRect(QRectF(0, 0, 126, 16), g);
        p.setPen(QPen(Pal::outline, 1));
        p.drawRect(QRectF(0.5, 0.5, 125, 15));
        // The dark bar area is 120 x 10 at (3, 3), spanning rows 3 to 12.
        p.fillRect(QRectF(3, 3, 120, 10), QColor(0x1a, 0x1c, 0x22));
        p.setPen(QPen(QColor(0xa8, 0xae, 0xb8), 1));
        // The half-pixel y puts the light line exactly on row 13, just under the bar.
        p.drawLine(QPointF(3, 13.5), QPointF(123, 13.5));
    });
    add(jobs, QStringLiteral("turbo.bmp"), 72, 44, [](QPainter &p) { turboBadge(p, QRectF(1, 2, 68, 38)); });
    add(jobs, QStringLiteral("pOOB.bmp"), 500, 94, [](QPainter &p) {
        // Rows 0-46: out of bounds; rows 47-93: the water banner. Both are
        // centred on x 240, as the banner stands 10 pixels into the field.
        ribbon(p, QRectF(20, 3, 440, 42), Pal::red);
        bannerText(p, QRectF(60, 3, 360, 32), QStringLiteral("Out of Bounds! +1"), font(24, true), Pal::offWhite,
                   QColor(0xff, 0xd8, 0xc8), 1.6);
        ribbon(p, QRectF(20, 50, 440, 42), Pal::blue);
        bannerText(p, QRectF(60, 50, 360, 32), QStringLiteral("Splash! Water +1"), font(24, true), Pal::offWhite,
                   QColor(0xc8, 0xe8, 0xff), 1.6);
    });

    // ---- Score banners ----
    add(jobs, QStringLiteral("holeinone.bmp"), 300, 40, [](QPainter &p) {
        // Only the two best scores, this one and eagle, get the stars.
        scoreBanner(p, QSizeF(300, 40), QStringLiteral("Hole in One!"), QColor(0xe0, 0x2c, 0x4c), true);
    });
    add(jobs, QStringLiteral("pEagle.bmp"), 300, 40, [](QPainter &p) {
        scoreBanner(p, QSizeF(300, 40), QStringLiteral("Eagle!"), Pal::purple, true);
    });
    add(jobs, QStringLiteral("pbirdie.bmp"), 300, 40, [](QPainter &p) {
        scoreBanner(p, QSizeF(300, 40), QStringLiteral("Birdie!"), Pal::blue, false);
    });
    add(jobs, QStringLiteral("pPar.bmp"), 300, 40, [](QPainter &p) {
        scoreBanner(p, QSizeF(300, 40), QStringLiteral("Par"), QColor(0x2e, 0x96, 0x3c), false);
    });
    add(jobs, QStringLiteral("pbogey.bmp"), 300, 40, [](QPainter &p) {
        scoreBanner(p, QSizeF(300, 40), QStringLiteral("Bogey"), QColor(0x8a, 0x6a, 0x4a), false);
    });
    // Each digit on a tile of its own, like the numbers of a scoreboard: the
    // strip is drawn as it is, so the tile covers the whole 30 x 45 cell.
    addOpaque(jobs, QStringLiteral("numbers.bmp"), 300, 45, [](QPainter &p) {
        for (int d = 0; d < 10; ++d) {
            // Digit d occupies x 30d to 30d+30, so the strip can be indexed by multiplying the
            // digit by 30.
            const QRectF cell(30 * d, 0, 30, 45);
            QLinearGradient g(cell.topLeft(), cell.bottomLeft());
            g.setColorAt(0, QColor(0x3c, 0x7e, 0x34));
            g.setColorAt(1, QColor(0x1e, 0x4a, 0x1a));
            p.fillRect(cell, g);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Pal::outline, 1.0));
            p.drawRect(cell.adjusted(0.5, 0.5, -0.5, -0.5));
            p.setPen(QPen(QColor(0x7c, 0xbe, 0x62), 1.0));
            p.drawLine(cell.topLeft() + QPointF(1.5, 1.5), cell.topRight() + QPointF(-1.5, 1.5));
            // The text box is moved down 1 px, below the tile's light top line.
            bannerText(p, cell.adjusted(0, 1, 0, 0), QString::number(d), font(36, true), gameFaceTop(), gameFaceBottom(), 2.0);
        }
    });
    add(jobs, QStringLiteral("strokes.bmp"), 180, 45, [](QPainter &p) {
        // The word keeps to the left 150 px of the 180 px image.
        bannerText(p, QRectF(0, 2, 150, 43), QStringLiteral("Strokes"), font(32, true), gameFaceTop(), gameFaceBottom(), 2.0);
    });

    // ---- Buttons and markers ----
    add(jobs, QStringLiteral("PlayGame.bmp"), 64, 64, [](QPainter &p) { playIcon(p, QRectF(0, 0, 64, 64)); }, Pal::hubGreen);
    add(jobs, QStringLiteral("pDesignGame.bmp"), 64, 64, [](QPainter &p) { designIcon(p, QRectF(0, 0, 64, 64)); }, Pal::hubGreen);
    add(jobs, QStringLiteral("HostGame.bmp"), 64, 64, [](QPainter &p) { hostIcon(p, QRectF(0, 0, 64, 64)); }, Pal::uiGrey);
    add(jobs, QStringLiteral("JoinGame.bmp"), 64, 64, [](QPainter &p) { joinIcon(p, QRectF(0, 0, 64, 64)); }, Pal::uiGrey);
    add(jobs, QStringLiteral("pBallButton.bmp"), 300, 100, [](QPainter &p) {
        // There are three 100 px cells: normal, pressed and disabled. The disabled disc (203, 3,
        // 93, 93) is the same disc that ballButtonFace's 3 px and 4 px insets give for that cell.
        ballButtonFace(p, QRectF(0, 0, 100, 100), false);
        ballButtonFace(p, QRectF(100, 0, 100, 100), true);
        QPainterPath disc;
        disc.addEllipse(QRectF(203, 3, 93, 93));
        veil(p, disc, QColor(0x90, 0x90, 0x98));
    }, Pal::uiGrey);
    add(jobs, QStringLiteral("tvButton.bmp"), 360, 120, [](QPainter &p) {
        tvFace(p, QRectF(0, 0, 120, 120), false);
        tvFace(p, QRectF(120, 0, 120, 120), true);
        // The disabled cell gets only the checkered veil over the body outline from tvBody,
        // without antennas.
        veil(p, tvBody(QRectF(240, 0, 120, 120)), QColor(0x90, 0x90, 0x98));
    }, Pal::uiGrey);
    {
        // Black where the replay shows: the TV's screen at (23, 43), 75 x 61.
        QImage mask(120, 120, QImage::Format_RGB32);
        // The mask has only two colours: it starts white, and the screen area is painted black
        // with antialiasing off so no grey edge pixels appear.
        mask.fill(Qt::white);
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // The screen's rectangle and corner radius of 7 match tvFace's screen, so the mask lines
        // up with it.
        p.drawRoundedRect(QRect(23, 43, 75, 61), 7, 7);
        p.end();
        jobs.push_back({QStringLiteral("TVScreenMask.bmp"), mask});
    }
    add(jobs, QStringLiteral("networkteeblock.bmp"), 20, 20, [](QPainter &p) {
        QPainterPath tee;
        // The tee's cup is 10 px wide at y 10. It narrows to a 2 px neck by y 13 and to a 1 px
        // point at y 19.
        tee.moveTo(5, 10);
        tee.lineTo(15, 10);
        tee.lineTo(11, 13);
        tee.lineTo(10.5, 19);
        tee.lineTo(9.5, 19);
        tee.lineTo(9, 13);
        tee.closeSubpath();
        shaded(p, tee, Pal::gold, 0.8);
        // The ball's radius of 5 at (10, 6) puts its bottom at y 11, just over the tee's top at
        // 10, and it is drawn after the tee so it sits in the cup.
        golfBall(p, QPointF(10, 6), 5);
    }, Pal::uiGrey);
    addOpaque(jobs, QStringLiteral("pClub.bmp"), 55, 105, [](QPainter &p) {
        QLinearGradient g(0, 0, 0, 105);
        g.setColorAt(0, QColor(0x5a, 0xae, 0x3e));
        g.setColorAt(1, QColor(0x3a, 0x86, 0x2a));
        QPainterPath back;
        back.addRoundedRect(QRectF(0.5, 0.5, 54, 104), 8, 8);
        // The flat green fill under the rounded back fills the corners that the rounded rectangle
        // leaves.
        p.fillRect(QRectF(0, 0, 55, 105), QColor(0x4a, 0x9c, 0x34));
        p.setBrush(g);
        p.setPen(QPen(Pal::gold, 1.6));
        p.drawPath(back);
        // A putter leaning over a ball: your turn.
        limb(p, QPointF(36, 10), QPointF(22, 84), 2.2, QColor(0xc0, 0xc4, 0xcc), 0.8);
        limb(p, QPointF(36, 10), QPointF(33.5, 24), 4.2, QColor(0x2a, 0x2a, 0x2e), 0.8);
        shadedRoundRect(p, QRectF(10, 82, 18, 7), 2, QColor(0xa8, 0xac, 0xb6), 1.0);
        golfBall(p, QPointF(38, 86), 6);
        bannerText(p, QRectF(0, 88, 55, 16), QStringLiteral("GO!"), font(12, true), gameFaceTop(), gameFaceBottom(), 1.0);
    });

    // ---- Help spots ----
    add(jobs, QStringLiteral("helppic.bmp"), 13, 20, [](QPainter &p) { questionSpot(p, QRectF(0.5, 3.5, 12, 12)); }, Pal::uiGrey);
    add(jobs, QStringLiteral("helppic2.bmp"), 20, 20, [](QPainter &p) { questionSpot(p, QRectF(1, 1, 18, 18)); }, Pal::uiGrey);

    // ---- Designer category icons (16 x 16) ----
    addOpaque(jobs, QStringLiteral("wall16.bmp"), 16, 16, [](QPainter &p) {
        p.fillRect(QRectF(0, 0, 16, 16), QColor(0x5c, 0xb0, 0x3e));
        for (int k = 0; k < 7; ++k) {
            p.setPen(QPen(wallColours[k], 1));
            // The half-pixel y values put each 1 px line on a single row, rows 4 to 10, lightest
            // on top.
            p.drawLine(QPointF(1, 4.5 + k), QPointF(15, 4.5 + k));
        }
    });
    add(jobs, QStringLiteral("phole16.bmp"), 16, 16, [](QPainter &p) {
        cup(p, QRectF(1, 9, 12, 6));
        // The cup is centred at (7, 12), which is where the flag pole stands.
        flag(p, QPointF(7, 12), 11, Pal::red);
    }, Pal::uiGrey);
    addOpaque(jobs, QStringLiteral("pMat16.bmp"), 16, 16, [](QPainter &p) {
        p.fillRect(QRectF(0, 0, 16, 16), QColor(0x5c, 0xb0, 0x3e));
        // At 13.5 px the mat's border and stitch widths fall to their floors of 0.8 and 0.6.
        teeMat(p, QRectF(1, 1, 13.5, 13.5), true);
    });
    add(jobs, QStringLiteral("brick16.bmp"), 16, 16, [](QPainter &p) {
        for (int row = 0; row < 3; ++row) {
            for (int i = -1; i < 3; ++i) {
                // The bricks are 6.5 x 3.8 on a 7 px pitch, in rows 4.2 px apart. Every second row
                // is shifted by half a pitch, and i starts at -1 so a shifted row still has a part
                // brick at the left edge.
                const QRectF b(i * 7 + (row % 2) * 3.5 + 0.5, 2 + row * 4.2, 6.5, 3.8);
                // Each brick is clipped to x 0.5 to 15.5, and slivers 1 px wide or less are
                // skipped. In row 1 the brick at i = -1 (x -3 to 3.5) becomes 0.5 to 3.5 and is
                // drawn. In row 0 the brick at i = 2 keeps only 14.5 to 15.5 and is dropped.
                const QRectF clipped = b.intersected(QRectF(0.5, 0, 15, 16));
                if (clipped.width() > 1)
                    shadedRoundRect(p, clipped, 0.8, Pal::brick, 0.7);
            }
        }
    }, Pal::uiGrey);
    add(jobs, QStringLiteral("littlewater16.bmp"), 16, 16, [](QPainter &p) {
        QPainterPath pond;
        pond.addRoundedRect(QRectF(1, 2, 14, 12), 5, 5);
        // The gradient is deepest at (9, 9) and fades to light water at radius 8, so the pond
        // looks deeper toward its lower right.
        QRadialGradient g(QPointF(9, 9), 8);
        g.setColorAt(0, Pal::waterDeep);
        g.setColorAt(1, Pal::water);
        p.setBrush(g);
        p.setPen(QPen(Pal::outline, 0.8));
        p.drawPath(pond);
        p.setPen(QPen(QColor(0xe6, 0xf6, 0xff), 0.9));
        // The highlight is a short pale arc over the top, starting at 30 degrees and covering 120
        // degrees.
        p.drawArc(QRectF(3.5, 4.5, 6, 3), 30 * 16, 120 * 16);
    }, Pal::uiGrey);
    addOpaque(jobs, QStringLiteral("HillSouthWest16.bmp"), 16, 16, [](QPainter &p) {
        // The gradient runs from the light top-right to the dark bottom-left, so the slope looks
        // lower toward the south-west.
        QLinearGradient g(QPointF(16, 0), QPointF(0, 16));
        g.setColorAt(0, QColor(0x9a, 0xdc, 0x6a));
        g.setColorAt(1, QColor(0x3a, 0x86, 0x2a));
        p.fillRect(QRectF(0, 0, 16, 16), g);
        p.setPen(QPen(QColor(0x1e, 0x50, 0x14), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The diagonal line and the corner polyline at (4, 12) together form an arrow pointing
        // down-left.
        p.drawLine(QPointF(12, 4), QPointF(4.5, 11.5));
        p.drawPolyline(QPolygonF{QPointF(4, 6), QPointF(4, 12), QPointF(10, 12)});
    });

    // ---- Built-in wall frames (field outlines, 50 x 40) ----
    struct Frame { const char *file; QList<QLineF> walls; };
    const Frame frames[] = {
        {"pFrameSquare.bmp", chain({{0, 0}, {492, 0}, {492, 392}, {0, 392}})},
        {"pFrameL.bmp", chain({{0, 0}, {0, 392}, {492, 392}, {492, 225}, {200, 225}, {200, 0}})},
        {"pFrameFlipU.bmp", chain({{0, 392}, {0, 100}, {100, 0}, {392, 0}, {492, 100}, {492, 392}}) << QLineF(246, 392, 246, 200)},
        {"pFrameRectVert.bmp", chain({{150, 0}, {350, 0}, {350, 392}, {150, 392}})},
        {"pFrameRectHorz.bmp", chain({{0, 100}, {492, 100}, {492, 300}, {0, 300}})},
        {"pFrameDiamond.bmp", chain({{250, 0}, {50, 200}, {250, 392}, {450, 200}})},
    };
    for (const Frame &f : frames) {
        // The walls are copied and captured by value, so each drawing lambda holds its own list
        // and does not depend on f or the frames array staying alive.
        const QList<QLineF> walls = f.walls;
        addOpaque(jobs, QString::fromLatin1(f.file), 50, 40, [walls](QPainter &p) {
            p.fillRect(QRectF(0, 0, 50, 40), Pal::uiGrey);
            frameIcon(p, QRectF(0.5, 0.5, 49, 39), walls);
        });
    }

    // ---- Balls by colour code (10 x 10) ----
    const struct { const char *file; QColor colour; } balls[] = {
        {"pball.bmp", Pal::offWhite},
        {"pballyellow.bmp", QColor(0xf5, 0xd2, 0x2e)},
        {"pballblue.bmp", QColor(0x3a, 0x6f, 0xd8)},
        {"pballred.bmp", QColor(0xe0, 0x40, 0x3a)},
        {"pballPink.bmp", QColor(0xf2, 0x7e, 0xb8)},
        {"pballpurple.bmp", QColor(0x9b, 0x59, 0xd0)},
        {"pballaqua.bmp", QColor(0x38, 0xd0, 0xd0)},
        {"pballBlack.bmp", QColor(0x34, 0x34, 0x3a)},
        {"pballorange.bmp", QColor(0xf2, 0x8a, 0x24)},
    };
    for (const auto &b : balls) {
        const QColor colour = b.colour;
        // The colour is captured by value for the same reason, so each ball picture keeps its own
        // colour.
        add(jobs, QString::fromLatin1(b.file), 10, 10, [colour](QPainter &p) { ball(p, colour); });
    }
}

}
