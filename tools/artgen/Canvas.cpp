/*
 * Turns a painting callback into a queued image and holds the drawing helpers the picture files
 * share. drawn paints on a transparent, antialiased premultiplied canvas. add then keys the result
 * into an opaque RGB32 image: uncovered pixels become pure white, covered ones are blended over a
 * matte, and any painted pure white is nudged to near-white so it stays distinct from the
 * uncovered pixels; addOpaque only does the nudge, and maskOf gives the matching black-and-white
 * coverage. The helpers shade paths with a radial gradient taken from the path's bounding box.
 * Noise is a seeded xorshift generator, so every scatter can be repeated.
 */
#include "Canvas.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace Art {

namespace {
// For example, a pixel with alpha 99 counts as background and one with alpha 100 is kept. keyed
// and maskOf both use this threshold, so an image and its mask agree.
constexpr int kKeepAlpha = 100; // coverage (of 255) from which a pixel shows

QRgb notWhite(QRgb colour)
{
    // Only the RGB bits are compared; alpha is masked off.
    if ((colour & 0x00ffffffu) == 0x00ffffffu)
        return qRgb(0xfe, 0xfe, 0xfe);
    return colour;
}
}

double Noise::unit()
{
    // Xorshift with shifts 13, 17 and 5. The low 24 bits are divided by 2^24, so the result lies
    // in [0, 1).
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return (m_state & 0xffffff) / double(0x1000000);
}

QImage canvas(int width, int height)
{
    // Premultiplied format for painting, and filled transparent so that alpha afterwards records
    // how much of each pixel was painted.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QImage keyed(const QImage &painted, const QColor &matte)
{
    // Converted to straight (non-premultiplied) ARGB so that qRed and the others give the true
    // colour before it is blended with the matte.
    const QImage source = painted.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int a = qAlpha(in[x]);
            if (a < kKeepAlpha) {
                line[x] = qRgb(255, 255, 255);
                continue;
            }
            // A rounded blend of colour and matte weighted by alpha: for c = 200, m = 0 and a =
            // 128, (25600 + 127) / 255 gives 100.
            auto mix = [a](int c, int m) { return (c * a + m * (255 - a) + 127) / 255; };
            line[x] = notWhite(qRgb(mix(qRed(in[x]), matte.red()), mix(qGreen(in[x]), matte.green()),
                                    mix(qBlue(in[x]), matte.blue())));
        }
    }
    return out;
}

QImage opaque(const QImage &painted)
{
    // The conversion drops alpha; the loop then only moves pure white off the key colour.
    QImage out = painted.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = notWhite(line[x]);
    }
    return out;
}

QImage maskOf(const QImage &painted)
{
    const QImage source = painted.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            line[x] = qAlpha(in[x]) < kKeepAlpha ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return out;
}

QImage drawn(int w, int h, const std::function<void(QPainter &)> &paint)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    prepare(p);
    paint(p);
    return image;
}

void add(Jobs &jobs, const QString &file, int w, int h, const std::function<void(QPainter &)> &paint,
         const QColor &matte)
{
    // Each job pairs the file name with the finished keyed image.
    jobs.push_back({file, keyed(drawn(w, h, paint), matte)});
}

void addOpaque(Jobs &jobs, const QString &file, int w, int h, const std::function<void(QPainter &)> &paint)
{
    jobs.push_back({file, opaque(drawn(w, h, paint))});
}

QPainterPath star(QPointF centre, qreal outerRadius, qreal innerRadius)
{
    QPainterPath path;
    for (int k = 0; k <= 10; ++k) {
        // Points run from the top (-90 degrees) in 36 degree steps, alternating between outer and
        // inner radius; k = 10 lands back on the first point, which closes the outline.
        const qreal a = -M_PI / 2 + M_PI * k / 5;
        const QPointF pt = centre + QPointF(qCos(a), qSin(a)) * (k % 2 ? innerRadius : outerRadius);
        if (k == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    return path;
}

QPainterPath merged(QPainterPath path)
{
    // Winding fill and then simplified merge overlapping subpaths into one outline without holes
    // where they cross.
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
}

QColor shade(const QColor &colour, int percent)
{
    // Values of 100 or more lighten by that factor; values below 100 darken by its inverse, so
    // shade(c, 80) is darker(125) and shade(c, 72) is about darker(138). qMax stops a zero or
    // negative percent from dividing by zero.
    return percent >= 100 ? colour.lighter(percent) : colour.darker(10000 / qMax(1, percent));
}

QPen outlinePen(qreal width)
{
    QPen pen(Pal::outline, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void shaded(QPainter &p, const QPainterPath &path, const QColor &base, qreal outline)
{
    const QRectF r = path.boundingRect();
    // The highlight centre sits at 32% across and 28% down the bounding box, and the radius is
    // 0.95 of its longer side. The stops go from light (135) through the base colour to dark (72)
    // at the far edge.
    QRadialGradient gradient(r.left() + r.width() * 0.32, r.top() + r.height() * 0.28,
                             qMax(r.width(), r.height()) * 0.95);
    gradient.setColorAt(0.0, shade(base, 135));
    gradient.setColorAt(0.45, base);
    gradient.setColorAt(1.0, shade(base, 72));
    p.save();
    p.setBrush(gradient);
    // An outline of zero or less draws the fill with no pen.
    if (outline > 0)
        p.setPen(outlinePen(outline));
    else
        p.setPen(Qt::NoPen);
    p.drawPath(path);
    p.restore();
}

void shadedEllipse(QPainter &p, const QRectF &rect, const QColor &base, qreal outline)
{
    QPainterPath path;
    path.addEllipse(rect);
    shaded(p, path, base, outline);
}

void shadedRoundRect(QPainter &p, const QRectF &rect, qreal radius, const QColor &base, qreal outline)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    shaded(p, path, base, outline);
}

void dropShadow(QPainter &p, const QPainterPath &path, qreal dx, qreal dy, int alpha)
{
    p.save();
    p.setPen(Qt::NoPen);
    // The shadow is a dark green, translucent by the given alpha.
    p.setBrush(QColor(0x10, 0x30, 0x08, alpha));
    p.drawPath(path.translated(dx, dy));
    p.restore();
}

void eye(QPainter &p, QPointF centre, qreal radius, qreal lookX, qreal lookY)
{
    p.save();
    p.setPen(QPen(Pal::outline, qMax(0.6, radius * 0.25)));
    p.setBrush(Pal::offWhite);
    p.drawEllipse(centre, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(Pal::ink);
    // lookX and lookY move the pupil by 0.45 of the radius per unit. The small white highlight
    // then follows the pupil.
    const QPointF pupil = centre + QPointF(lookX * radius * 0.45, lookY * radius * 0.45);
    p.drawEllipse(pupil, radius * 0.55, radius * 0.55);
    p.setBrush(Pal::offWhite);
    p.drawEllipse(pupil + QPointF(-radius * 0.2, -radius * 0.22), radius * 0.18, radius * 0.18);
    p.restore();
}

void limb(QPainter &p, QPointF a, QPointF b, qreal width, const QColor &colour, qreal outline)
{
    p.save();
    // The outline colour is drawn first, wider by `outline` on each side, and the colour stroke
    // goes over it, leaving a rim of `outline` width.
    QPen edge(Pal::outline, width + 2 * outline, Qt::SolidLine, Qt::RoundCap);
    p.setPen(edge);
    p.drawLine(a, b);
    QPen fill(colour, width, Qt::SolidLine, Qt::RoundCap);
    p.setPen(fill);
    p.drawLine(a, b);
    p.restore();
}

QFont font(qreal pixelSize, bool bold, bool condensed)
{
    QFont f(condensed ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans"));
    // The pixel size is rounded and kept at 1 or more.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void bannerText(QPainter &p, const QRectF &box, const QString &text, const QFont &f,
                const QColor &top, const QColor &bottom, qreal outline)
{
    QPainterPath path;
    // The text is laid out at the origin, then moved so its bounding box centre sits on the box
    // centre. placed is measured again after the move for the gradient.
    path.addText(0, 0, f, text);
    const QRectF r = path.boundingRect();
    path.translate(box.center() - r.center());
    const QRectF placed = path.boundingRect();
    p.save();
    // Soft shadow, then the thick outline, then the shaded fill.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // The shadow is offset by 0.8 * outline + 1 in both directions.
    p.drawPath(path.translated(outline * 0.8 + 1, outline * 0.8 + 1));
    QPen edge(Pal::outline, outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // The stroke is twice the outline and drawn before the fill, so only its outer half, `outline`
    // wide, shows round the letters.
    p.strokePath(path, edge);
    QLinearGradient gradient(placed.topLeft(), placed.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillPath(path, gradient);
    p.restore();
}

void plainText(QPainter &p, const QRectF &box, const QString &text, const QFont &f, const QColor &colour, int flags)
{
    p.save();
    p.setFont(f);
    p.setPen(colour);
    p.drawText(box, flags, text);
    p.restore();
}

void golfBall(QPainter &p, QPointF centre, qreal radius, const QColor &colour)
{
    shadedEllipse(p, QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), colour,
                  qMax(0.8, radius * 0.12));
    // Balls with a radius below 6 get no dimples.
    if (radius < 6)
        return;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 28));
    for (int ring = 1; ring <= 2; ++ring) {
        const qreal rr = radius * 0.36 * ring;
        // Ring 1 has 6 dimples at 0.36r and ring 2 has 12 at 0.72r. Each ring is turned by ring *
        // 0.3 radians and the whole pattern moves 0.08r down and right.
        const int count = ring * 6;
        for (int i = 0; i < count; ++i) {
            const qreal a = 2 * M_PI * i / count + ring * 0.3;
            const QPointF c = centre + QPointF(qCos(a) * rr, qSin(a) * rr) + QPointF(radius * 0.08, radius * 0.08);
            p.drawEllipse(c, radius * 0.09, radius * 0.09);
        }
    }
    p.restore();
}

void flag(QPainter &p, QPointF foot, qreal height, const QColor &cloth)
{
    p.save();
    // The pole is a light limb from the foot straight up `height`; the pennant hangs from its top.
    limb(p, foot, foot - QPointF(0, height), qMax(1.0, height * 0.05), QColor(0xe8, 0xe4, 0xda), 0.6);
    QPainterPath banner;
    const QPointF top = foot - QPointF(0, height);
    banner.moveTo(top + QPointF(1, 1));
    banner.cubicTo(top + QPointF(height * 0.2, -height * 0.05), top + QPointF(height * 0.3, height * 0.12),
                   top + QPointF(height * 0.5, height * 0.14));
    banner.lineTo(top + QPointF(1, height * 0.33));
    banner.closeSubpath();
    shaded(p, banner, cloth, qMax(0.8, height * 0.025));
    p.restore();
}

void lawn(QPainter &p, const QRect &rect, int squares, unsigned seed)
{
    p.save();
    p.fillRect(rect, Pal::grass);
    for (int y = rect.top(); y < rect.bottom(); y += squares) {
        for (int x = rect.left(); x < rect.right(); x += squares) {
            // Squares alternate by grid position: with squares = 10, the square at offset (10, 0)
            // has (1 + 0) % 2 = 1 and is the darker green.
            const bool light = ((x - rect.left()) / squares + (y - rect.top()) / squares) % 2 == 0;
            p.fillRect(QRect(x, y, squares, squares), light ? QColor(0x64, 0xb8, 0x44) : QColor(0x57, 0xa9, 0x3a));
        }
    }
    Noise noise(seed);
    p.setPen(Qt::NoPen);
    // One speck per six pixels of area, for example 600 on a 60 x 60 lawn. Each speck takes three
    // noise values in a fixed order, so the same seed always gives the same lawn.
    const int blades = rect.width() * rect.height() / 6;
    for (int i = 0; i < blades; ++i) {
        const qreal x = rect.left() + noise.unit() * rect.width();
        const qreal y = rect.top() + noise.unit() * rect.height();
        const double v = noise.unit();
        QColor c = v < 0.5 ? QColor(0x3f, 0x8c, 0x2c, 55) : QColor(0x9a, 0xd8, 0x6a, 45);
        p.setBrush(c);
        p.drawRect(QRectF(x, y, 1, 1));
    }
    p.restore();
}

void skyGradient(QPainter &p, const QRectF &rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, Pal::sky);
    gradient.setColorAt(1, Pal::skyLight);
    p.fillRect(rect, gradient);
    // A couple of soft clouds.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfc, 0xfc, 0xfa, 210));
    const qreal w = rect.width();
    for (int i = 0; i < 3; ++i) {
        // Three clouds are spread at 15%, 48% and 81% of the width and alternate between 22% and
        // 32% of the height. Each cloud is made of three overlapping ellipses.
        const QPointF c(rect.left() + w * (0.15 + 0.33 * i), rect.top() + rect.height() * (0.22 + 0.1 * (i % 2)));
        const qreal s = rect.height() * 0.09;
        p.drawEllipse(c, s * 2.2, s);
        p.drawEllipse(c + QPointF(s * 1.2, -s * 0.5), s * 1.3, s * 0.95);
        p.drawEllipse(c + QPointF(-s * 1.0, -s * 0.3), s * 1.1, s * 0.8);
    }
    p.restore();
}

void rollingHills(QPainter &p, const QRectF &rect, qreal horizon, unsigned seed)
{
    Noise noise(seed);
    p.save();
    const QColor layers[] = {QColor(0x8f, 0xc8, 0x78), QColor(0x6b, 0xb6, 0x4e), Pal::grass};
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hills;
        // Each layer sits 6% of the height lower than the one before and has one more bump (3, 4,
        // then 5). Peaks rise a random 3 to 10% of the height above the base line.
        const qreal base = horizon + layer * rect.height() * 0.06;
        hills.moveTo(rect.left(), rect.bottom());
        hills.lineTo(rect.left(), base);
        const int bumps = 3 + layer;
        for (int i = 0; i < bumps; ++i) {
            const qreal x0 = rect.left() + rect.width() * i / bumps;
            const qreal x1 = rect.left() + rect.width() * (i + 1) / bumps;
            const qreal peak = base - rect.height() * noise.range(0.03, 0.1);
            hills.cubicTo(QPointF(x0 + (x1 - x0) * 0.3, peak), QPointF(x0 + (x1 - x0) * 0.7, peak), QPointF(x1, base));
        }
        hills.lineTo(rect.right(), rect.bottom());
        hills.closeSubpath();
        // The last layer, the nearest one, is drawn in front of the others and is the only one
        // with an outline.
        p.setPen(layer == 2 ? QPen(shade(Pal::grassDark, 90), 1) : Qt::NoPen);
        p.setBrush(layers[layer]);
        p.drawPath(hills);
    }
    p.restore();
}

}
