// Clipart: decoration for the field (animals, plants, a castle, a windmill)
// and its tool icons.
#include "Canvas.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace Art {

namespace {

// Wraps one ellipse in a path so that pieces can be united, merged or outlined as paths instead of
// being drawn straight away; (x, y) is the box's top-left corner, not the centre.
QPainterPath ellipse(qreal x, qreal y, qreal w, qreal h)
{
    QPainterPath path;
    path.addEllipse(QRectF(x, y, w, h));
    return path;
}

// Flat translucent ellipse with no outline that each standing figure paints first, so the figure
// sits on it. save and restore leave the caller's pen and brush as they were.
void groundShadow(QPainter &p, const QRectF &r)
{
    p.save();
    p.setPen(Qt::NoPen);
    // Alpha 110 of 255 is about 43 % cover, so the ground under the figure still shows through the
    // dark green.
    p.setBrush(QColor(0x10, 0x30, 0x08, 110));
    p.drawEllipse(r);
    p.restore();
}

// Small outlined blob centred on c, w wide and h tall. The default dark brown is used for
// nostrils; callers pass another colour for the gopher's pink nose and the skull's nose hollows.
void nose(QPainter &p, QPointF c, qreal w, qreal h, const QColor &colour = QColor(0x3a, 0x28, 0x20))
{
    shadedEllipse(p, QRectF(c.x() - w / 2, c.y() - h / 2, w, h), colour, 0.7);
}

// Qt arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock. Starting
// at 200° with a 140° span ends at 340°, so only the lower part of the ellipse is drawn. Example w
// = 12: the box is (c.x-6, c.y-4, 12, 7.2), so the arc's centre sits w/30 above c.
void smile(QPainter &p, QPointF c, qreal w, qreal width = 1.0)
{
    p.save();
    p.setPen(QPen(Pal::outline, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - w / 2, c.y() - w / 3, w, w * 0.6), 200 * 16, 140 * 16);
    p.restore();
}

// ---- The pieces ----------------------------------------------------------------------

void flytrapHead(QPainter &p, QPointF c, qreal s)
{
    // Two jaws open like a clam, red inside with pale teeth.
    const QColor leaf(0x5c, 0xb8, 0x3c), inside(0xe0, 0x3c, 0x44);
    // The upper jaw spans c.y-0.9s to c.y+0.2s and the lower jaw c.y-0.05s to c.y+0.9s. Their
    // 0.25s overlap is where the mouth goes. Outline widths scale with s but never drop below a
    // floor: at s = 8.5 (the 20 px icon) 0.07s is 0.595, so 0.7 is used.
    QPainterPath upper = ellipse(c.x() - s, c.y() - s * 0.9, 2 * s, s * 1.1);
    QPainterPath lower = ellipse(c.x() - s, c.y() - s * 0.05, 2 * s, s * 0.95);
    shaded(p, upper, leaf, qMax(0.7, s * 0.07));
    shaded(p, lower, leaf, qMax(0.7, s * 0.07));
    // The red inside runs from c.y-0.45s to c.y+0.17s and is painted over both jaws, so it covers
    // their seam.
    shadedEllipse(p, QRectF(c.x() - s * 0.78, c.y() - s * 0.45, s * 1.56, s * 0.62), inside, qMax(0.5, s * 0.05));
    p.save();
    p.setPen(QPen(Pal::outline, qMax(0.4, s * 0.04)));
    p.setBrush(QColor(0xf8, 0xf4, 0xd8));
    // Five teeth per row, 0.3s apart from c.x-0.6s to c.x+0.6s. The upper row's tips point down
    // (base -0.42s, tip -0.22s) and the lower row's tips point up (base +0.14s, tip -0.06s).
    for (int i = 0; i < 5; ++i) {
        const qreal x = c.x() - s * 0.6 + i * s * 0.3;
        p.drawPolygon(QPolygonF{{x - s * 0.08, c.y() - s * 0.42}, {x + s * 0.08, c.y() - s * 0.42}, {x, c.y() - s * 0.22}});
        p.drawPolygon(QPolygonF{{x - s * 0.08, c.y() + s * 0.14}, {x + s * 0.08, c.y() + s * 0.14}, {x, c.y() - s * 0.06}});
    }
    p.restore();
    // The eyes sit on the upper jaw, 0.7s above the centre. They are painted last so that the jaws
    // do not cover them.
    eye(p, c + QPointF(-s * 0.4, -s * 0.7), s * 0.22);
    eye(p, c + QPointF(s * 0.4, -s * 0.7), s * 0.22);
}

// Painted back to front: shadow, pot, rim, stem, leaves, head. The pot's heights are fixed pixel
// offsets from r.bottom, so the shape is tuned for a box of about 48 x 60.
void flytrap(QPainter &p, const QRectF &r)
{
    groundShadow(p, QRectF(r.left() + 6, r.bottom() - 8, r.width() - 12, 7));
    // Pot.
    QPainterPath pot;
    // Trapezoid pot: from 25 % to 75 % of the width at bottom-16, narrowing to 32 %–68 % at
    // bottom-2.
    pot.moveTo(r.left() + r.width() * 0.25, r.bottom() - 16);
    pot.lineTo(r.right() - r.width() * 0.25, r.bottom() - 16);
    pot.lineTo(r.right() - r.width() * 0.32, r.bottom() - 2);
    pot.lineTo(r.left() + r.width() * 0.32, r.bottom() - 2);
    pot.closeSubpath();
    shaded(p, pot, QColor(0xc8, 0x6a, 0x3a), 1.2);
    // The rim is wider than the pot's top (20 %–80 %) and runs from bottom-19 to bottom-14,
    // covering the pot's upper edge.
    shadedRoundRect(p, QRectF(r.left() + r.width() * 0.2, r.bottom() - 19, r.width() * 0.6, 5), 2, QColor(0xd8, 0x7a, 0x46), 1.1);
    // Stem and leaves.
    const QPointF base(r.center().x(), r.bottom() - 18);
    // The stem rises from the soil to 40 % of the height. The head, centred at 30 %, is painted
    // afterwards and hides the stem's top end.
    limb(p, base, QPointF(r.center().x() + 2, r.top() + r.height() * 0.4), 3, QColor(0x4a, 0x9a, 0x32), 1.0);
    QPainterPath leafL = ellipse(r.left() + r.width() * 0.12, base.y() - 12, r.width() * 0.36, 9);
    QPainterPath leafR = ellipse(r.center().x() + 1, base.y() - 15, r.width() * 0.36, 9);
    shaded(p, leafL, QColor(0x4e, 0xaa, 0x38), 1.0);
    shaded(p, leafR, QColor(0x4e, 0xaa, 0x38), 1.0);
    // Head scale s = 0.34 of the width; in the 48 wide box s ≈ 16.3, so the jaws are about 32.6 px
    // across.
    flytrapHead(p, QPointF(r.center().x() + 2, r.top() + r.height() * 0.3), r.width() * 0.34);
}

// Shared by chimp and chimpHead, so the full figure and the 20 px head icon use the same colours.
const QColor chimpFur(0x7a, 0x4e, 0x2e), chimpFace(0xe8, 0xc2, 0x96);

// Ears and their inner pads come first. The head circle of radius s then covers their inner parts;
// each ear spans from 1.25s to 0.65s off the centre, so 0.25s sticks out beyond the head.
void chimpHead(QPainter &p, QPointF c, qreal s)
{
    shadedEllipse(p, QRectF(c.x() - s * 1.25, c.y() - s * 0.35, s * 0.6, s * 0.6), chimpFur, qMax(0.6, s * 0.07));
    shadedEllipse(p, QRectF(c.x() + s * 0.65, c.y() - s * 0.35, s * 0.6, s * 0.6), chimpFur, qMax(0.6, s * 0.07));
    shadedEllipse(p, QRectF(c.x() - s * 1.1, c.y() - s * 0.28, s * 0.36, s * 0.36), chimpFace, 0.5);
    shadedEllipse(p, QRectF(c.x() + s * 0.74, c.y() - s * 0.28, s * 0.36, s * 0.36), chimpFace, 0.5);
    shadedEllipse(p, QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s), chimpFur, qMax(0.6, s * 0.07));
    // Two upper lobes around the eyes plus a wide muzzle, united into one shape so that a single
    // outline goes round the whole face.
    QPainterPath face = ellipse(c.x() - s * 0.62, c.y() - s * 0.6, s * 0.66, s * 0.8)
                            .united(ellipse(c.x() - s * 0.04, c.y() - s * 0.6, s * 0.66, s * 0.8))
                            .united(ellipse(c.x() - s * 0.6, c.y() - s * 0.05, s * 1.2, s * 0.9));
    shaded(p, face, chimpFace, qMax(0.5, s * 0.05));
    eye(p, c + QPointF(-s * 0.28, -s * 0.22), s * 0.17);
    eye(p, c + QPointF(s * 0.28, -s * 0.22), s * 0.17);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5a, 0x36, 0x20));
    // Nostrils are unoutlined dots, 0.2s below the centre and 0.1s to each side.
    p.drawEllipse(c + QPointF(-s * 0.1, s * 0.2), s * 0.06, s * 0.05);
    p.drawEllipse(c + QPointF(s * 0.1, s * 0.2), s * 0.06, s * 0.05);
    p.restore();
    smile(p, c + QPointF(0, s * 0.5), s * 0.7, qMax(0.6, s * 0.07));
}

// s = 0.3 of the width and the head centre is at 34 % of the height. For the (0, 2, 54, 58) box
// this gives c = (27, 21.72) and s = 16.2. All other parts are placed from c and s, and the head
// is drawn last so that it overlaps the body.
void chimp(QPainter &p, const QRectF &r)
{
    groundShadow(p, QRectF(r.left() + 8, r.bottom() - 8, r.width() - 16, 7));
    const QPointF c(r.center().x(), r.top() + r.height() * 0.34);
    const qreal s = r.width() * 0.3;
    // Body circle 1.7s across starting 0.6s below the head centre, then a paler belly on top of
    // it.
    shadedEllipse(p, QRectF(c.x() - s * 0.85, c.y() + s * 0.6, s * 1.7, s * 1.7), chimpFur, 1.1);
    shadedEllipse(p, QRectF(c.x() - s * 0.5, c.y() + s * 0.95, s * 1.0, s * 1.1), chimpFace, 0.8);
    limb(p, c + QPointF(-s * 0.7, s * 1.0), c + QPointF(-s * 0.95, s * 2.1), s * 0.32, chimpFur, 1.0);
    // The right arm ends 0.2s below the head centre, above its shoulder. The hand at (c.x+s, c.y)
    // is painted next so that it covers the limb's end.
    limb(p, c + QPointF(s * 0.7, s * 1.0), c + QPointF(s * 1.2, s * 0.2), s * 0.32, chimpFur, 1.0); // waving
    shadedEllipse(p, QRectF(c.x() + s * 1.0, c.y(), s * 0.42, s * 0.42), chimpFace, 0.8);
    // The feet sit 2.1s below the head centre, at the bottom of the body circle.
    shadedEllipse(p, QRectF(c.x() - s * 0.9, c.y() + s * 2.1, s * 0.7, s * 0.4), chimpFace, 0.8);
    shadedEllipse(p, QRectF(c.x() + s * 0.2, c.y() + s * 2.1, s * 0.7, s * 0.4), chimpFace, 0.8);
    chimpHead(p, c, s);
}

// The trunk and two arms are built as separate paths and then merged into one outline. Each arm is
// a vertical rounded bar plus a horizontal one that reaches the trunk's centre line cx, so that
// the pieces join.
void cactus(QPainter &p, const QRectF &r)
{
    const QColor green(0x4c, 0xa0, 0x4a);
    groundShadow(p, QRectF(r.left() + 4, r.bottom() - 8, r.width() - 8, 7));
    shadedEllipse(p, QRectF(r.left() + 3, r.bottom() - 10, r.width() - 6, 8), Pal::sand, 0.9);
    const qreal cx = r.center().x(), w = r.width() * 0.3;
    QPainterPath body;
    // The trunk leaves 8 px free above it for the flower and 8 px below it for the sand.
    body.addRoundedRect(QRectF(cx - w / 2, r.top() + 8, w, r.height() - 16), w / 2, w / 2);
    QPainterPath armL;
    armL.addRoundedRect(QRectF(r.left() + 4, r.top() + r.height() * 0.3, w * 0.7, r.height() * 0.32), w * 0.35, w * 0.35);
    armL.addRoundedRect(QRectF(r.left() + 4, r.top() + r.height() * 0.52, cx - r.left() - 4, w * 0.6), w * 0.3, w * 0.3);
    QPainterPath armR;
    armR.addRoundedRect(QRectF(r.right() - 4 - w * 0.7, r.top() + r.height() * 0.18, w * 0.7, r.height() * 0.3), w * 0.35, w * 0.35);
    armR.addRoundedRect(QRectF(cx, r.top() + r.height() * 0.4, r.right() - 4 - cx, w * 0.6), w * 0.3, w * 0.3);
    const QPainterPath all = merged(body.united(armL).united(armR));
    shaded(p, all, green, 1.2);
    p.save();
    // Clipping to the merged shape keeps the rib line and the spine dots inside the cactus. The
    // dots are scattered over the whole of r, and those that fall outside are simply clipped away.
    p.setClipPath(all);
    p.setPen(QPen(shade(green, 75), 0.9));
    p.drawLine(QPointF(cx, r.top() + 12), QPointF(cx, r.bottom() - 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0xf0, 0xd0));
    // A fixed seed gives the same spines on every run. Each dot calls unit() for x before y, so
    // changing the order or the count moves every dot.
    Noise noise(12);
    for (int i = 0; i < 18; ++i)
        p.drawEllipse(QPointF(r.left() + noise.unit() * r.width(), r.top() + noise.unit() * r.height()), 0.6, 0.6);
    p.restore();
    // Flower on top.
    const QPointF top(cx, r.top() + 8);
    // Five petals 72° apart on a 3 px ring around the trunk's top. Each is a 5 px circle, fixed in
    // pixels whatever the size of r.
    for (int i = 0; i < 5; ++i) {
        const qreal a = i * 2 * M_PI / 5;
        shadedEllipse(p, QRectF(top.x() + qCos(a) * 3 - 2.5, top.y() + qSin(a) * 3 - 2.5, 5, 5), QColor(0xf2, 0x6e, 0xa8), 0.6);
    }
    // The gold centre is drawn over the inner ends of the petals.
    shadedEllipse(p, QRectF(top.x() - 1.8, top.y() - 1.8, 3.6, 3.6), Pal::gold, 0.5);
    // The face sits on the trunk at 35 % of the height; its size follows the trunk width w.
    eye(p, QPointF(cx - w * 0.2, r.top() + r.height() * 0.35), w * 0.15);
    eye(p, QPointF(cx + w * 0.2, r.top() + r.height() * 0.35), w * 0.15);
    smile(p, QPointF(cx, r.top() + r.height() * 0.44), w * 0.4);
}

// Depth comes from draw order. The tail and the far legs (0.12w and 0.5w) are painted before the
// body, and the near legs (0.2w and 0.58w) after it, so the near legs overlap the body.
void elephant(QPainter &p, const QRectF &r)
{
    const QColor grey(0x9a, 0xa4, 0xb4);
    const qreal w = r.width(), h = r.height();
    groundShadow(p, QRectF(r.left() + 6, r.bottom() - 7, w - 12, 6));
    auto leg = [&](qreal x) {
        shadedRoundRect(p, QRectF(r.left() + x, r.top() + h * 0.55, w * 0.13, h * 0.4), 3, shade(grey, 92), 1.0);
    };
    leg(w * 0.12);
    leg(w * 0.5);
    limb(p, QPointF(r.left() + w * 0.05, r.top() + h * 0.45), QPointF(r.left() + 2, r.top() + h * 0.62), 1.6, grey, 0.8);
    shadedEllipse(p, QRectF(r.left() + w * 0.04, r.top() + h * 0.22, w * 0.66, h * 0.5), grey, 1.2);
    leg(w * 0.2);
    leg(w * 0.58);
    // Head, trunk and ear.
    const QPointF head(r.left() + w * 0.74, r.top() + h * 0.32);
    // Closed trunk shape: an outer curve from the head down to the tip at (0.26w, 0.5h), a short
    // step to (0.19w, 0.54h), and an inner curve back up to the head's underside. It is painted
    // before the head so that the head hides its root.
    QPainterPath trunk;
    trunk.moveTo(head + QPointF(w * 0.08, 0));
    trunk.cubicTo(head + QPointF(w * 0.24, h * 0.1), head + QPointF(w * 0.2, h * 0.45), head + QPointF(w * 0.26, h * 0.5));
    trunk.lineTo(head + QPointF(w * 0.19, h * 0.54));
    trunk.cubicTo(head + QPointF(w * 0.12, h * 0.42), head + QPointF(w * 0.14, h * 0.2), head + QPointF(0, h * 0.12));
    trunk.closeSubpath();
    shaded(p, trunk, grey, 1.1);
    shadedEllipse(p, QRectF(head.x() - w * 0.17, head.y() - h * 0.24, w * 0.34, h * 0.46), grey, 1.2);
    // The ear lies on the left side of the head, toward the body, with a pink inner ear drawn on
    // top of it.
    shadedEllipse(p, QRectF(head.x() - w * 0.22, head.y() - h * 0.2, w * 0.2, h * 0.4), QColor(0xb4, 0xbc, 0xca), 1.1);
    shadedEllipse(p, QRectF(head.x() - w * 0.18, head.y() - h * 0.12, w * 0.1, h * 0.22), QColor(0xe8, 0xa8, 0xb4), 0.6);
    eye(p, head + QPointF(w * 0.06, -h * 0.06), h * 0.06);
    smile(p, head + QPointF(w * 0.06, h * 0.13), w * 0.07);
}

void moose(QPainter &p, const QRectF &r)
{
    const QColor brown(0x7a, 0x4a, 0x28), antler(0xe2, 0xc8, 0x94);
    const qreal w = r.width(), h = r.height();
    // Palm-shaped antlers on both sides.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath a;
        const QPointF root(r.center().x() + side * w * 0.12, r.top() + h * 0.3);
        a.moveTo(root);
        // The antler first curves out to (0.38w, -0.22h) from its root. The loop then zigzags back
        // inward over four points: tips at 0.36, 0.28, 0.20 and 0.12 of w, alternately 0.28h and
        // 0.32h above the root, with notches at -0.16h. Example k = 1: tip at (0.28w, -0.32h),
        // notch at (0.24w, -0.16h).
        a.cubicTo(root + QPointF(side * w * 0.1, -h * 0.02), root + QPointF(side * w * 0.3, -h * 0.05), root + QPointF(side * w * 0.38, -h * 0.22));
        for (int k = 0; k < 4; ++k) {
            const QPointF tip = root + QPointF(side * w * (0.36 - k * 0.08), -h * (0.28 + (k % 2) * 0.04));
            a.lineTo(tip);
            a.lineTo(root + QPointF(side * w * (0.32 - k * 0.08), -h * 0.16));
        }
        // Closing back to the root gives a filled palm. The antlers are drawn before the face so
        // that the face covers their roots.
        a.cubicTo(root + QPointF(side * w * 0.06, -h * 0.16), root + QPointF(side * w * 0.02, -h * 0.06), root);
        a.closeSubpath();
        shaded(p, a, antler, 1.0);
    }
    // Ears, long face and muzzle.
    shadedEllipse(p, QRectF(r.left() + w * 0.2, r.top() + h * 0.3, w * 0.2, h * 0.12), brown, 1.0);
    shadedEllipse(p, QRectF(r.right() - w * 0.4, r.top() + h * 0.3, w * 0.2, h * 0.12), brown, 1.0);
    // The upper head and the wider muzzle below it are united into the long face; merged gives the
    // pair a single outline.
    QPainterPath face = ellipse(r.center().x() - w * 0.18, r.top() + h * 0.28, w * 0.36, h * 0.44)
                            .united(ellipse(r.center().x() - w * 0.2, r.top() + h * 0.55, w * 0.4, h * 0.38));
    shaded(p, merged(face), brown, 1.2);
    shadedEllipse(p, QRectF(r.center().x() - w * 0.17, r.top() + h * 0.64, w * 0.34, h * 0.27), QColor(0x9c, 0x66, 0x3e), 0.9);
    nose(p, QPointF(r.center().x() - w * 0.07, r.top() + h * 0.74), w * 0.06, h * 0.05);
    nose(p, QPointF(r.center().x() + w * 0.07, r.top() + h * 0.74), w * 0.06, h * 0.05);
    smile(p, QPointF(r.center().x(), r.top() + h * 0.86), w * 0.12);
    eye(p, QPointF(r.center().x() - w * 0.09, r.top() + h * 0.44), w * 0.05);
    eye(p, QPointF(r.center().x() + w * 0.09, r.top() + h * 0.44), w * 0.05);
}

// The pad is two mirrored cubics about x = 0.5w, from its top at 0.42h round to its bottom at
// 0.95h.
void bearPaw(QPainter &p, const QRectF &r)
{
    const QColor pad(0x5a, 0x3a, 0x26);
    const qreal w = r.width(), h = r.height();
    QPainterPath main;
    main.moveTo(r.left() + w * 0.5, r.top() + h * 0.42);
    main.cubicTo(r.left() + w * 0.85, r.top() + h * 0.38, r.left() + w * 0.92, r.top() + h * 0.92, r.left() + w * 0.5, r.top() + h * 0.95);
    main.cubicTo(r.left() + w * 0.08, r.top() + h * 0.92, r.left() + w * 0.15, r.top() + h * 0.38, r.left() + w * 0.5, r.top() + h * 0.42);
    dropShadow(p, main, 1.5, 1.5);
    shaded(p, main, pad, 1.2);
    for (int i = 0; i < 4; ++i) {
        // Angles -150, -110, -70 and -30 degrees have negative sines, so all four toes sit on the
        // upper half of an ellipse of radii 0.36w, 0.34h around (centre x, 0.5h). Example i = 0:
        // cos = -0.866 and sin = -0.5, which puts the toe centre at (cx-0.31w, 0.33h).
        const qreal a = qDegreesToRadians(-150.0 + i * 40);
        const QPointF c(r.center().x() + qCos(a) * w * 0.36, r.top() + h * 0.5 + qSin(a) * h * 0.34);
        QPainterPath toe = ellipse(c.x() - w * 0.1, c.y() - h * 0.12, w * 0.2, h * 0.24);
        // Each toe gets its own drop shadow, which falls on the pad or on earlier toes.
        dropShadow(p, toe, 1.5, 1.5);
        shaded(p, toe, pad, 1.1);
    }
}

// Painted in this order: body, belly, feet, paws, then the ears, head, muzzle, eyes, nose and
// tooth. The head has scale s = 0.36w and is centred at 26 % of the height.
void gopherStanding(QPainter &p, const QRectF &r)
{
    const QColor fur(0xa8, 0x70, 0x3c), belly(0xf0, 0xd6, 0xb0);
    const qreal w = r.width(), h = r.height();
    groundShadow(p, QRectF(r.left() + 2, r.bottom() - 6, w - 4, 5));
    shadedEllipse(p, QRectF(r.left() + w * 0.15, r.top() + h * 0.38, w * 0.7, h * 0.56), fur, 1.0);
    shadedEllipse(p, QRectF(r.left() + w * 0.3, r.top() + h * 0.5, w * 0.4, h * 0.38), belly, 0.8);
    shadedEllipse(p, QRectF(r.left() + w * 0.12, r.bottom() - h * 0.1, w * 0.3, h * 0.08), fur, 0.8);
    shadedEllipse(p, QRectF(r.right() - w * 0.42, r.bottom() - h * 0.1, w * 0.3, h * 0.08), fur, 0.8);
    shadedEllipse(p, QRectF(r.left() + w * 0.3, r.top() + h * 0.5, w * 0.16, h * 0.1), belly, 0.7);
    shadedEllipse(p, QRectF(r.right() - w * 0.46, r.top() + h * 0.5, w * 0.16, h * 0.1), belly, 0.7);
    const QPointF c(r.center().x(), r.top() + h * 0.26);
    const qreal s = w * 0.36;
    shadedEllipse(p, QRectF(c.x() - s, c.y() - s * 0.95, s * 0.6, s * 0.6), fur, 0.8);
    shadedEllipse(p, QRectF(c.x() + s * 0.4, c.y() - s * 0.95, s * 0.6, s * 0.6), fur, 0.8);
    shadedEllipse(p, QRectF(c.x() - s, c.y() - s * 0.8, 2 * s, s * 1.8), fur, 1.0);
    shadedEllipse(p, QRectF(c.x() - s * 0.55, c.y() + s * 0.05, s * 1.1, s * 0.75), belly, 0.7);
    eye(p, c + QPointF(-s * 0.4, -s * 0.22), s * 0.24);
    eye(p, c + QPointF(s * 0.4, -s * 0.22), s * 0.24);
    // The same nose helper, here with a larger pink blob as the gopher's nose.
    nose(p, c + QPointF(0, s * 0.18), s * 0.34, s * 0.24, QColor(0xe0, 0x70, 0x80));
    p.save();
    p.setBrush(Pal::offWhite);
    p.setPen(QPen(Pal::outline, 0.6));
    // A single front tooth below the nose, in the palette's off-white with a thin outline.
    p.drawRect(QRectF(c.x() - s * 0.16, c.y() + s * 0.45, s * 0.32, s * 0.3));
    p.restore();
}

void cowSkull(QPainter &p, const QRectF &r)
{
    const QColor bone(0xf2, 0xea, 0xd6), horn(0xd8, 0xc0, 0x8a);
    const qreal w = r.width(), h = r.height();
    // Mirrored horns drawn before the skull. Each runs from above its root out to the tip at
    // (0.32w, -0.28h) and back to just below the root, and the skull then covers the root.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath hornPath;
        const QPointF root(r.center().x() + side * w * 0.18, r.top() + h * 0.28);
        hornPath.moveTo(root + QPointF(0, -h * 0.08));
        hornPath.cubicTo(root + QPointF(side * w * 0.2, -h * 0.1), root + QPointF(side * w * 0.3, -h * 0.15), root + QPointF(side * w * 0.32, -h * 0.28));
        hornPath.cubicTo(root + QPointF(side * w * 0.22, -h * 0.06), root + QPointF(side * w * 0.1, h * 0.04), root + QPointF(0, h * 0.06));
        hornPath.closeSubpath();
        shaded(p, hornPath, horn, 1.0);
    }
    QPainterPath skull;
    // Four cubics trace the skull: the top edge, the right side narrowing to the muzzle, the
    // muzzle's rounded bottom, and the left side back up. Each point is mirrored about the centre
    // line.
    skull.moveTo(r.left() + w * 0.26, r.top() + h * 0.16);
    skull.cubicTo(r.left() + w * 0.4, r.top() + h * 0.1, r.left() + w * 0.6, r.top() + h * 0.1, r.right() - w * 0.26, r.top() + h * 0.16);
    skull.cubicTo(r.right() - w * 0.2, r.top() + h * 0.45, r.right() - w * 0.34, r.top() + h * 0.6, r.right() - w * 0.36, r.bottom() - h * 0.06);
    skull.cubicTo(r.left() + w * 0.55, r.bottom(), r.left() + w * 0.45, r.bottom(), r.left() + w * 0.36, r.bottom() - h * 0.06);
    skull.cubicTo(r.left() + w * 0.34, r.top() + h * 0.6, r.left() + w * 0.2, r.top() + h * 0.45, r.left() + w * 0.26, r.top() + h * 0.16);
    dropShadow(p, skull, 1.5, 1.5);
    shaded(p, skull, bone, 1.2);
    const QColor hollow(0x4a, 0x3a, 0x30);
    // Eye hollows are mirror images: the left one spans 0.31w to 0.45w and the right one 0.55w to
    // 0.69w.
    shadedEllipse(p, QRectF(r.left() + w * 0.31, r.top() + h * 0.3, w * 0.14, h * 0.17), hollow, 0.8);
    shadedEllipse(p, QRectF(r.right() - w * 0.45, r.top() + h * 0.3, w * 0.14, h * 0.17), hollow, 0.8);
    nose(p, QPointF(r.center().x() - w * 0.05, r.bottom() - h * 0.16), w * 0.06, h * 0.1, hollow);
    nose(p, QPointF(r.center().x() + w * 0.05, r.bottom() - h * 0.16), w * 0.06, h * 0.1, hollow);
}

// The trunk tapers from 0.16w wide at bottom-4 to 0.1w at half the height, where the crown covers
// it.
void roundTree(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    groundShadow(p, QRectF(r.left() + w * 0.15, r.bottom() - 8, w * 0.7, 7));
    QPainterPath trunk;
    trunk.moveTo(r.center().x() - w * 0.08, r.bottom() - 4);
    trunk.lineTo(r.center().x() - w * 0.05, r.top() + h * 0.5);
    trunk.lineTo(r.center().x() + w * 0.05, r.top() + h * 0.5);
    trunk.lineTo(r.center().x() + w * 0.08, r.bottom() - 4);
    trunk.closeSubpath();
    shaded(p, trunk, Pal::woodDark, 1.1);
    QPainterPath crown;
    const QPointF c(r.center().x(), r.top() + h * 0.38);
    const qreal R = w * 0.46;
    // Seven lobes at equal angles on an ellipse of radii 0.55R and 0.45R, plus a centre lobe,
    // merged into one scalloped outline. With R = 0.46w and w = 60, R = 27.6 and each lobe has
    // radii of about 12.4 x 11.6.
    for (int i = 0; i < 7; ++i) {
        const qreal a = 2 * M_PI * i / 7;
        crown.addEllipse(c + QPointF(qCos(a) * R * 0.55, qSin(a) * R * 0.45), R * 0.45, R * 0.42);
    }
    crown.addEllipse(c, R * 0.55, R * 0.5);
    crown = merged(crown);
    // The shadow is cast by the merged crown, so it falls as one shape rather than one per lobe.
    dropShadow(p, crown, 2, 2, 100);
    shaded(p, crown, QColor(0x4c, 0xa6, 0x3a), 1.2);
    // Four apples of a fixed 5.2 px, placed from c and R so that they stay on the crown.
    for (const QPointF &apple : {c + QPointF(-R * 0.4, -R * 0.1), c + QPointF(R * 0.3, -R * 0.3), c + QPointF(R * 0.2, R * 0.3),
                                 c + QPointF(-R * 0.1, R * 0.15)})
        shadedEllipse(p, QRectF(apple.x() - 2.6, apple.y() - 2.6, 5.2, 5.2), Pal::red, 0.7);
}

void pineTree(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    groundShadow(p, QRectF(r.left() + w * 0.15, r.bottom() - 7, w * 0.7, 6));
    shadedRoundRect(p, QRectF(r.center().x() - w * 0.07, r.bottom() - h * 0.18, w * 0.14, h * 0.16), 2, Pal::woodDark, 1.0);
    const QColor needles(0x2e, 0x7e, 0x46);
    // Tiers are painted from the bottom (2) up to the top (0), so each higher tier overlaps the
    // one below. Tier t spans (0.02+0.22t)h to (0.36+0.24t)h with a half-width of (0.24+0.12t)w.
    // Example t = 2: 0.46h to 0.84h, half-width 0.48w.
    for (int tier = 2; tier >= 0; --tier) {
        QPainterPath t;
        const qreal top = r.top() + h * (0.02 + tier * 0.22), bottom = r.top() + h * (0.36 + tier * 0.24);
        const qreal half = w * (0.24 + tier * 0.12);
        t.moveTo(r.center().x(), top);
        t.quadTo(r.center().x() + half * 0.4, top + (bottom - top) * 0.5, r.center().x() + half, bottom);
        // The lower edge sags 0.05h at the centre through the quad control point, giving each tier
        // a rounded hem.
        t.quadTo(r.center().x(), bottom + h * 0.05, r.center().x() - half, bottom);
        t.quadTo(r.center().x() - half * 0.4, top + (bottom - top) * 0.5, r.center().x(), top);
        // Percent 100+8t makes the lower tiers lighter: 116 for tier 2 and unchanged for tier 0.
        shaded(p, t, shade(needles, 100 + tier * 8), 1.1);
    }
}

void leaf(QPainter &p, const QRectF &r)
{
    const QColor colour(0xe8, 0x7a, 0x22);
    QPainterPath shape;
    // The stem point is inset 8 px from the bottom-left and the tip 2 px in and 4 px down from the
    // top-right. Two cubics between them form the blade.
    const QPointF tip(r.right() - 2, r.top() + 4), stem(r.left() + 8, r.bottom() - 8);
    shape.moveTo(stem);
    shape.cubicTo(QPointF(r.left() + 2, r.top() + r.height() * 0.3), QPointF(r.left() + r.width() * 0.5, r.top()), tip);
    shape.cubicTo(QPointF(r.right(), r.top() + r.height() * 0.5), QPointF(r.left() + r.width() * 0.6, r.bottom() - 2), stem);
    shape.closeSubpath();
    dropShadow(p, shape, 2, 2);
    shaded(p, shape, colour, 1.2);
    p.save();
    p.setPen(QPen(shade(colour, 70), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(stem, tip);
    // Side veins branch at 1/5 to 4/5 of the way along the midrib, one up-left and one down-right,
    // shrinking by 1-0.12i. Example i = 4: the factor is 0.52, so the up-left vein ends at (-2.6,
    // -3.64) from its branch point.
    for (int i = 1; i < 5; ++i) {
        const QPointF m = stem + (tip - stem) * (i / 5.0);
        p.drawLine(m, m + QPointF(-5, -7) * (1 - i * 0.12));
        p.drawLine(m, m + QPointF(6, 4) * (1 - i * 0.12));
    }
    p.restore();
    // The stalk is drawn last, going 6 px down-left from the blade's base.
    limb(p, stem, stem + QPointF(-6, 6), 1.8, Pal::woodDark, 0.7);
}

// Uses the elephant's layering: the far legs (0.1w, 0.44w) go before the body and the near legs
// (0.2w, 0.54w) after it.
void hippo(QPainter &p, const QRectF &r)
{
    const QColor skin(0x9a, 0x84, 0xb8);
    const qreal w = r.width(), h = r.height();
    groundShadow(p, QRectF(r.left() + 4, r.bottom() - 7, w - 8, 6));
    auto leg = [&](qreal x) { shadedRoundRect(p, QRectF(r.left() + x, r.top() + h * 0.62, w * 0.14, h * 0.34), 3, shade(skin, 90), 1.0); };
    leg(w * 0.1);
    leg(w * 0.44);
    shadedEllipse(p, QRectF(r.left() + w * 0.02, r.top() + h * 0.22, w * 0.7, h * 0.56), skin, 1.2);
    leg(w * 0.2);
    leg(w * 0.54);
    // Head with a big snout.
    const QPointF head(r.left() + w * 0.72, r.top() + h * 0.32);
    // Ears on top of the head, drawn first so that the head covers their lower halves.
    shadedEllipse(p, QRectF(head.x() - w * 0.06, head.y() - h * 0.26, w * 0.08, h * 0.14), skin, 0.9);
    shadedEllipse(p, QRectF(head.x() + w * 0.08, head.y() - h * 0.26, w * 0.08, h * 0.14), skin, 0.9);
    shadedEllipse(p, QRectF(head.x() - w * 0.12, head.y() - h * 0.2, w * 0.32, h * 0.42), skin, 1.1);
    shadedEllipse(p, QRectF(head.x() - w * 0.06, head.y() + h * 0.02, w * 0.34, h * 0.38), QColor(0xb8, 0xa4, 0xd2), 1.1);
    nose(p, head + QPointF(w * 0.05, h * 0.12), w * 0.04, h * 0.05);
    nose(p, head + QPointF(w * 0.19, h * 0.12), w * 0.04, h * 0.05);
    p.save();
    p.setPen(QPen(Pal::outline, 0.8));
    p.setBrush(Pal::offWhite);
    // Two off-white teeth hang from the bottom of the snout, under the nostrils.
    p.drawRect(QRectF(head.x() + w * 0.03, head.y() + h * 0.28, w * 0.04, h * 0.07));
    p.drawRect(QRectF(head.x() + w * 0.17, head.y() + h * 0.28, w * 0.04, h * 0.07));
    p.restore();
    // The eyes sit close together near the top of the head, with radius 0.06h.
    eye(p, head + QPointF(w * 0.0, -h * 0.06), h * 0.06);
    eye(p, head + QPointF(w * 0.11, -h * 0.06), h * 0.06);
}

void buffalo(QPainter &p, const QRectF &r)
{
    const QColor coat(0x6a, 0x44, 0x28), mane(0x4a, 0x2e, 0x1a);
    const qreal w = r.width(), h = r.height();
    groundShadow(p, QRectF(r.left() + 4, r.bottom() - 7, w - 8, 6));
    // Legs use the darker mane colour and, as for the elephant, come in a far pair and a near pair
    // around the body.
    auto leg = [&](qreal x) { shadedRoundRect(p, QRectF(r.left() + x, r.top() + h * 0.56, w * 0.1, h * 0.4), 2.5, mane, 1.0); };
    leg(w * 0.12);
    leg(w * 0.52);
    limb(p, QPointF(r.left() + w * 0.06, r.top() + h * 0.42), QPointF(r.left() + 2, r.top() + h * 0.6), 1.6, coat, 0.8);
    shadedEllipse(p, QRectF(r.left() + w * 0.04, r.top() + h * 0.26, w * 0.56, h * 0.44), coat, 1.2);
    // Shaggy hump.
    QPainterPath hump;
    // The hump is five overlapping ellipses, stepping 0.04w to the right and alternating between
    // heights of 0.3h and 0.36h, merged into one shaggy outline. It is painted after the body and
    // before the near legs.
    for (int i = 0; i < 5; ++i)
        hump.addEllipse(QPointF(r.left() + w * (0.5 + 0.04 * i), r.top() + h * (0.3 + 0.06 * (i % 2))), w * 0.16, h * 0.2);
    shaded(p, merged(hump), mane, 1.2);
    leg(w * 0.22);
    leg(w * 0.6);
    // Head low in front, with curved horns.
    const QPointF head(r.left() + w * 0.8, r.top() + h * 0.5);
    // Mirrored horns from the top of the head, each a closed pair of quad curves, drawn before the
    // head so that it covers their roots.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath horn;
        horn.moveTo(head + QPointF(side * w * 0.06, -h * 0.12));
        horn.quadTo(head + QPointF(side * w * 0.16, -h * 0.16), head + QPointF(side * w * 0.12, -h * 0.32));
        horn.quadTo(head + QPointF(side * w * 0.1, -h * 0.18), head + QPointF(side * w * 0.02, -h * 0.1));
        horn.closeSubpath();
        shaded(p, horn, QColor(0xe6, 0xdc, 0xc4), 0.9);
    }
    shadedEllipse(p, QRectF(head.x() - w * 0.11, head.y() - h * 0.2, w * 0.22, h * 0.4), mane, 1.1);
    shadedEllipse(p, QRectF(head.x() - w * 0.07, head.y() + h * 0.02, w * 0.14, h * 0.18), QColor(0x8a, 0x5e, 0x3c), 0.9);
    eye(p, head + QPointF(-w * 0.04, -h * 0.06), h * 0.05);
    eye(p, head + QPointF(w * 0.04, -h * 0.06), h * 0.05);
    nose(p, head + QPointF(-w * 0.025, h * 0.1), w * 0.025, h * 0.04);
    nose(p, head + QPointF(w * 0.025, h * 0.1), w * 0.025, h * 0.04);
}

void lion(QPainter &p, const QRectF &r)
{
    const QColor maneColour(0xd8, 0x6a, 0x1c), face(0xf2, 0xba, 0x4a);
    const QPointF c = r.center() + QPointF(0, 1);
    const qreal R = r.width() * 0.46;
    QPainterPath mane;
    // Twelve circles every 30° on a ring of 0.7R, each of radius 0.32R, plus a centre disk of
    // 0.75R, merged into a scalloped mane that reaches 1.02R from c. With the 58 wide box, R ≈
    // 26.7.
    for (int i = 0; i < 12; ++i) {
        const qreal a = 2 * M_PI * i / 12;
        mane.addEllipse(c + QPointF(qCos(a), qSin(a)) * R * 0.7, R * 0.32, R * 0.32);
    }
    mane.addEllipse(c, R * 0.75, R * 0.75);
    mane = merged(mane);
    dropShadow(p, mane, 2, 2);
    shaded(p, mane, maneColour, 1.3);
    // Ears go on the mane before the face circle, so the face overlaps their lower parts.
    shadedEllipse(p, QRectF(c.x() - R * 0.62, c.y() - R * 0.6, R * 0.3, R * 0.3), face, 0.9);
    shadedEllipse(p, QRectF(c.x() + R * 0.32, c.y() - R * 0.6, R * 0.3, R * 0.3), face, 0.9);
    shadedEllipse(p, QRectF(c.x() - R * 0.55, c.y() - R * 0.5, R * 1.1, R * 1.05), face, 1.1);
    shadedEllipse(p, QRectF(c.x() - R * 0.3, c.y() + R * 0.02, R * 0.6, R * 0.38), QColor(0xfa, 0xe4, 0xb8), 0.8);
    eye(p, c + QPointF(-R * 0.22, -R * 0.16), R * 0.12);
    eye(p, c + QPointF(R * 0.22, -R * 0.16), R * 0.12);
    QPainterPath noseShape;
    // A downward triangle nose just below the eyes, with the smile further down the muzzle.
    noseShape.moveTo(c + QPointF(-R * 0.1, R * 0.04));
    noseShape.lineTo(c + QPointF(R * 0.1, R * 0.04));
    noseShape.lineTo(c + QPointF(0, R * 0.15));
    noseShape.closeSubpath();
    shaded(p, noseShape, QColor(0x8a, 0x3a, 0x2a), 0.8);
    smile(p, c + QPointF(0, R * 0.3), R * 0.3);
}

// `line` sets every outline width, so the 16 px icon can pass 0.6 to keep its strokes thin.
// Painted in this order: wall, mortar lines, gate, then the side towers and finally the tallest
// centre tower, over the wall.
void castle(QPainter &p, const QRectF &r, qreal line = 1.2)
{
    const QColor stone(0xc8, 0xbc, 0xa8), roof(0x4a, 0x6a, 0xc0);
    const qreal w = r.width(), h = r.height();
    // Each tower's body runs from `top` down to one pixel above the bottom. A cone tw tall with
    // 0.12tw eaves on each side sits on it, with a flag placed 0.9tw above the body top and a dark
    // window below the cone.
    auto tower = [&](qreal x, qreal tw, qreal top) {
        const QRectF body(r.left() + x, r.top() + top, tw, h - top - 1);
        shadedRoundRect(p, body, 1, stone, line);
        QPainterPath cone;
        cone.moveTo(body.left() - tw * 0.12, body.top());
        cone.lineTo(body.center().x(), body.top() - tw * 1.0);
        cone.lineTo(body.right() + tw * 0.12, body.top());
        cone.closeSubpath();
        shaded(p, cone, roof, line);
        flag(p, QPointF(body.center().x(), body.top() - tw * 0.9), tw * 0.9, Pal::red);
        shadedRoundRect(p, QRectF(body.center().x() - tw * 0.14, body.top() + tw * 0.35, tw * 0.28, tw * 0.45), tw * 0.12,
                        QColor(0x3a, 0x30, 0x30), line * 0.7);
    };
    // Curtain wall with battlements.
    const QRectF wall(r.left() + w * 0.14, r.top() + h * 0.45, w * 0.72, h * 0.55 - 1);
    QPainterPath wallShape;
    wallShape.addRect(wall);
    // Six merlons, each a twelfth of the wall's width, one at the start of each sixth. Each rises
    // 0.07h above the wall and dips 0.01h into it, so merged joins them to the wall in a single
    // outline.
    for (int i = 0; i < 6; ++i)
        wallShape.addRect(QRectF(wall.left() + i * wall.width() / 6 + 1, wall.top() - h * 0.07, wall.width() / 12, h * 0.08));
    shaded(p, merged(wallShape), stone, line);
    p.save();
    p.setPen(QPen(shade(stone, 80), line * 0.6));
    // Mortar lines every 0.1h, starting 0.1h below the wall top, inset 2 px from each side. They
    // are not clipped to the wall.
    for (qreal y = wall.top() + h * 0.1; y < wall.bottom(); y += h * 0.1)
        p.drawLine(QPointF(wall.left() + 2, y), QPointF(wall.right() - 2, y));
    p.restore();
    // Gate.
    QPainterPath gate;
    // The gate is 0.2w wide and 0.3h tall, standing on the bottom edge.
    const QRectF g(r.center().x() - w * 0.1, r.bottom() - h * 0.3, w * 0.2, h * 0.3 - 1);
    gate.moveTo(g.bottomLeft());
    gate.lineTo(g.left(), g.top() + g.width() / 2);
    // The sides stop half the gate's width below its top. A square arc box of the gate's width,
    // swept -180° from 180°, passes through 90° at the top and forms a round arch.
    gate.arcTo(QRectF(g.left(), g.top(), g.width(), g.width()), 180, -180);
    gate.lineTo(g.bottomRight());
    gate.closeSubpath();
    shaded(p, gate, Pal::woodDark, line);
    tower(w * 0.02, w * 0.2, h * 0.32);
    tower(w * 0.78, w * 0.2, h * 0.32);
    tower(w * 0.4, w * 0.2, h * 0.2);
}

void windmill(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    groundShadow(p, QRectF(r.left() + w * 0.15, r.bottom() - 7, w * 0.7, 6));
    // Trapezoid tower from 0.26w in at the bottom to 0.36w in at 36 % of the height; the roof
    // triangle overlaps its top.
    QPainterPath tower;
    tower.moveTo(r.left() + w * 0.26, r.bottom() - 3);
    tower.lineTo(r.left() + w * 0.36, r.top() + h * 0.36);
    tower.lineTo(r.right() - w * 0.36, r.top() + h * 0.36);
    tower.lineTo(r.right() - w * 0.26, r.bottom() - 3);
    tower.closeSubpath();
    shaded(p, tower, QColor(0xe8, 0xd8, 0xbc), 1.2);
    QPainterPath roof;
    roof.moveTo(r.left() + w * 0.3, r.top() + h * 0.38);
    roof.lineTo(r.center().x(), r.top() + h * 0.22);
    roof.lineTo(r.right() - w * 0.3, r.top() + h * 0.38);
    roof.closeSubpath();
    shaded(p, roof, Pal::red, 1.2);
    // Door (the tunnel for the ball) and window.
    QPainterPath door;
    door.addRoundedRect(QRectF(r.center().x() - w * 0.09, r.bottom() - h * 0.2, w * 0.18, h * 0.18), 4, 4);
    shaded(p, door, QColor(0x3a, 0x2a, 0x22), 1.0);
    // The window uses w for both its width and its height, so it stays round whatever r's aspect
    // ratio.
    shadedEllipse(p, QRectF(r.center().x() - w * 0.06, r.top() + h * 0.48, w * 0.12, w * 0.12), QColor(0x7c, 0xc4, 0xf0), 0.9);
    const QPointF hub(r.center().x(), r.top() + h * 0.34);
    // Each sail is drawn in a rotated frame about the hub, at 25°, 115°, 205° and 295°. The sail
    // starts 0.05w from the hub and runs 0.44w outward. save and restore per sail undo the
    // translate and rotate before the next one.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(hub);
        p.rotate(25 + i * 90);
        QPainterPath sail;
        sail.addRect(QRectF(w * 0.05, -w * 0.07, w * 0.44, w * 0.14));
        shaded(p, sail, QColor(0xf4, 0xf0, 0xe4), 1.0);
        p.setPen(QPen(QColor(0xb0, 0x98, 0x70), 0.8));
        // Three cross laths 0.11w apart across each sail, drawn in the same rotated frame.
        for (int k = 1; k < 4; ++k)
            p.drawLine(QPointF(w * 0.05 + k * w * 0.11, -w * 0.07), QPointF(w * 0.05 + k * w * 0.11, w * 0.07));
        p.restore();
    }
    // The hub cap is painted last so that it covers the sails' inner ends.
    shadedEllipse(p, QRectF(hub.x() - 4, hub.y() - 4, 8, 8), Pal::woodDark, 1.0);
}

}

// Each job paints into a box a little smaller than its canvas, so that outlines and drop shadows
// shifted down and right still fit. File names keep their exact case, as PictureJob requires.
// Everything is keyed over the default grass matte except Castle16.
void addClipartPictures(Jobs &jobs)
{
    add(jobs, QStringLiteral("flytrap.BMP"), 50, 62, [](QPainter &p) { flytrap(p, QRectF(0, 0, 48, 60)); });
    add(jobs, QStringLiteral("chimp.BMP"), 56, 62, [](QPainter &p) { chimp(p, QRectF(0, 2, 54, 58)); });
    add(jobs, QStringLiteral("CACTUs.BMP"), 44, 64, [](QPainter &p) { cactus(p, QRectF(0, 0, 42, 62)); });
    add(jobs, QStringLiteral("elepahant2.BMP"), 72, 56, [](QPainter &p) { elephant(p, QRectF(0, 0, 70, 54)); });
    add(jobs, QStringLiteral("moose.BMP"), 64, 62, [](QPainter &p) { moose(p, QRectF(1, 1, 61, 59)); });
    add(jobs, QStringLiteral("bearpaw.BMP"), 40, 42, [](QPainter &p) { bearPaw(p, QRectF(1, 1, 36, 38)); });
    add(jobs, QStringLiteral("gopher.bmp"), 32, 44, [](QPainter &p) { gopherStanding(p, QRectF(0, 2, 30, 40)); });
    add(jobs, QStringLiteral("cowskull.BMP"), 52, 46, [](QPainter &p) { cowSkull(p, QRectF(1, 4, 48, 40)); });
    add(jobs, QStringLiteral("TREE1.BMP"), 64, 72, [](QPainter &p) { roundTree(p, QRectF(1, 1, 60, 69)); });
    add(jobs, QStringLiteral("TREE2.BMP"), 50, 76, [](QPainter &p) { pineTree(p, QRectF(1, 1, 47, 73)); });
    add(jobs, QStringLiteral("LEAF.BMP"), 50, 46, [](QPainter &p) { leaf(p, QRectF(1, 1, 46, 42)); });
    add(jobs, QStringLiteral("HIPPO.BMP"), 72, 52, [](QPainter &p) { hippo(p, QRectF(0, 2, 70, 48)); });
    add(jobs, QStringLiteral("buffalo.bmp"), 72, 56, [](QPainter &p) { buffalo(p, QRectF(0, 2, 70, 52)); });
    add(jobs, QStringLiteral("lion.bmp"), 62, 62, [](QPainter &p) { lion(p, QRectF(1, 1, 58, 58)); });
    add(jobs, QStringLiteral("Castle.bmp"), 100, 78, [](QPainter &p) { castle(p, QRectF(1, 2, 98, 75)); });
    add(jobs, QStringLiteral("windmill.bmp"), 64, 88, [](QPainter &p) { windmill(p, QRectF(0, 0, 64, 86)); });
    // The 20 px icons call the head pieces directly, with a centre and scale chosen for the small
    // canvas; at these scales the outline floors take effect.
    add(jobs, QStringLiteral("flytrap20.bmp"), 20, 20, [](QPainter &p) { flytrapHead(p, QPointF(10, 11), 8.5); });
    add(jobs, QStringLiteral("chimp20.bmp"), 20, 20, [](QPainter &p) { chimpHead(p, QPointF(10, 10.5), 6.8); });
    // The tool icon passes a thin line width and is keyed over the button-face grey, so its edge
    // pixels blend toward that colour rather than grass.
    add(jobs, QStringLiteral("Castle16.bmp"), 16, 16, [](QPainter &p) { castle(p, QRectF(0, 1, 16, 15), 0.6); }, Pal::uiGrey);
}

}
