#pragma once
// Shared drawing style of the game's pictures: one palette, light from the
// top-left, soft shading and dark outlines. Pictures are painted with
// antialiasing on a transparent canvas and then flattened for the game, where
// pure white (#FFFFFF) is the see-through colour.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <functional>
#include <vector>

namespace Art {

// ---- Palette ----------------------------------------------------------------
namespace Pal {
inline const QColor outline{0x2b, 0x22, 0x1c};   // every outline
inline const QColor ink{0x1e, 0x1a, 0x17};       // text and pupils
inline const QColor offWhite{0xfa, 0xf8, 0xf2};  // "white" that must show
inline const QColor grass{0x5c, 0xb0, 0x3e};     // the field's grass
inline const QColor grassDark{0x3f, 0x8a, 0x2c};
inline const QColor grassLight{0x86, 0xcc, 0x5a};
inline const QColor hubGreen{0x07, 0xba, 0x00};  // the hub window's background
inline const QColor sky{0x7c, 0xc4, 0xf0};
inline const QColor skyLight{0xd4, 0xee, 0xfb};
inline const QColor sand{0xee, 0xd6, 0x9a};
inline const QColor water{0x3c, 0x9c, 0xe0};
inline const QColor waterDeep{0x1f, 0x66, 0xb4};
inline const QColor stone{0x9a, 0x98, 0x94};
inline const QColor wood{0xb0, 0x78, 0x42};
inline const QColor woodDark{0x7a, 0x4e, 0x28};
inline const QColor brick{0xc0, 0x50, 0x3a};
inline const QColor gold{0xf6, 0xc2, 0x2e};
inline const QColor red{0xe0, 0x3c, 0x34};
inline const QColor blue{0x3b, 0x6f, 0xd8};
inline const QColor purple{0x8e, 0x4f, 0xc9};
inline const QColor orange{0xf2, 0x8a, 0x24};
inline const QColor skin{0xf4, 0xc8, 0x9a};
inline const QColor fur{0x9a, 0x66, 0x3c};
inline const QColor panel{0x23, 0x4a, 0x2a};     // dark green panels
inline const QColor uiGrey{0xd8, 0xd6, 0xd0};    // button faces
}

// ---- Canvas and output ------------------------------------------------------
// A transparent, antialiased canvas to paint on.
QImage canvas(int width, int height);
void prepare(QPainter &painter);

// Turns a painted canvas into the game's form: pixels less than about 40 %
// covered become pure white (see-through), the others are laid over `matte`
// (the colour the picture is usually seen on) and never pure white.
QImage keyed(const QImage &painted, const QColor &matte = Pal::grass);
// A fully covered picture (backgrounds, panels): pure white is avoided.
QImage opaque(const QImage &painted);
// The mask of a painted canvas: black where `keyed` keeps a pixel, white elsewhere.
QImage maskOf(const QImage &painted);

// ---- Shapes -----------------------------------------------------------------
// One outline around overlapping pieces (non-zero winding).
QPainterPath merged(QPainterPath path);
QColor shade(const QColor &colour, int percent); // > 100 lighter, < 100 darker
QPen outlinePen(qreal width = 1.4);
// Fills a path with a soft top-left lit gradient of `base` and outlines it.
void shaded(QPainter &p, const QPainterPath &path, const QColor &base, qreal outline = 1.4);
void shadedEllipse(QPainter &p, const QRectF &rect, const QColor &base, qreal outline = 1.4);
void shadedRoundRect(QPainter &p, const QRectF &rect, qreal radius, const QColor &base, qreal outline = 1.4);
// A soft drop shadow of a path, down and to the right.
void dropShadow(QPainter &p, const QPainterPath &path, qreal dx = 2, qreal dy = 2, int alpha = 110);
// A cartoon eye: off-white with a dark pupil looking towards (lookX, lookY).
void eye(QPainter &p, QPointF centre, qreal radius, qreal lookX = 0.3, qreal lookY = 0.2);
// A thick line with rounded caps, outlined.
void limb(QPainter &p, QPointF a, QPointF b, qreal width, const QColor &colour, qreal outline = 1.2);

// ---- Text -------------------------------------------------------------------
QFont font(qreal pixelSize, bool bold = true, bool condensed = false);
// Text drawn as an outlined, vertically shaded path, centred in `box`.
void bannerText(QPainter &p, const QRectF &box, const QString &text, const QFont &font,
                const QColor &top, const QColor &bottom, qreal outline = 2.0);
// Plain text centred in `box`.
void plainText(QPainter &p, const QRectF &box, const QString &text, const QFont &font, const QColor &colour,
               int flags = Qt::AlignCenter);

// ---- Small pieces used in many pictures ---------------------------------------
// A five-pointed star round `centre`, its first point straight up.
QPainterPath star(QPointF centre, qreal outerRadius, qreal innerRadius);
void golfBall(QPainter &p, QPointF centre, qreal radius, const QColor &colour = Pal::offWhite);
void flag(QPainter &p, QPointF foot, qreal height, const QColor &cloth = Pal::red);
// A lawn: grass colour with soft noise and large mowing squares.
void lawn(QPainter &p, const QRect &rect, int squares = 50, unsigned seed = 7);
void skyGradient(QPainter &p, const QRectF &rect);
void rollingHills(QPainter &p, const QRectF &rect, qreal horizon, unsigned seed = 3);

// ---- The list of pictures --------------------------------------------------
struct PictureJob
{
    QString file;   // file name in the resources folder, exact case
    QImage image;   // the finished picture (flattened, no alpha)
};
using Jobs = std::vector<PictureJob>;

// A fresh canvas of w x h with `paint` done on it.
QImage drawn(int w, int h, const std::function<void(QPainter &)> &paint);
// Adds a painted picture keyed over `matte` (see `keyed`).
void add(Jobs &jobs, const QString &file, int w, int h, const std::function<void(QPainter &)> &paint,
         const QColor &matte = Pal::grass);
// Adds a painted picture that covers its whole area (see `opaque`).
void addOpaque(Jobs &jobs, const QString &file, int w, int h, const std::function<void(QPainter &)> &paint);

void addInterfacePictures(Jobs &jobs);
void addGolferPictures(Jobs &jobs);
void addFieldPictures(Jobs &jobs);
void addAnimatedPictures(Jobs &jobs);
void addClipartPictures(Jobs &jobs);

// Simple deterministic noise for textures.
class Noise
{
public:
    explicit Noise(unsigned seed) : m_state(seed * 2654435761u + 1u) {}
    double unit();               // 0 to 1
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
private:
    unsigned m_state;
};

}

namespace Art {
// The little golfer, drawn in the 58 x 74 cell of the golfer sheet (origin at
// the cell's top-left, feet near y 68), scaled by `scale`. Poses: 0 stance,
// 1 address, 2 backswing, 3 through the ball, 4 follow-through. Players 0 to 3
// differ in their clothes.
void golfer(QPainter &p, QPointF origin, int pose, int player, qreal scale = 1.0);
}
