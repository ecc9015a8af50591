/*
 * Builds the designer's 500 x 400 canvas as a fresh image on every call, reading objects from the
 * editor's DesignState and editing choices from the editor itself. compose paints in a fixed
 * order: grass, sand, hills, finished walls, rocks, animated objects, the sand preview, clipart,
 * then the tool preview or the wall being drawn, the hole text, bushes again, the cup, the tee and
 * the border. Later layers cover earlier ones. DrawScreen only copies that image. The deletion
 * highlight for a family comes from selectedIn, which yields an index only while the editor is in
 * that family's remove mode.
 */
#include "designer/rules/HoleDrawing.h"

#include "app/Module1.h"
#include "assets/Assets.h"
#include "assets/ObjectKinds.h"
#include "designer/rules/ToolTable.h"
#include "platform/Drawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>

using namespace DesignerTools;
namespace Anima = ObjectKinds::Anima;

namespace HoleDrawing {

namespace {

const QColor kRed(0xFF, 0x00, 0x00);
// One colour per line of a wall's seven-line band, from light to dark, with the middle shade
// repeated. Index k is also the line's pixel offset.
const QRgb kWallColours[7] = {0xDECC85, 0xCBB040, 0xBA9500, 0xBA9500, 0xBA9500, 0x836900, 0x2F2500};
// The five-line wall preview uses the same shades without the repeats.
const QRgb kPreviewColours[5] = {0xDECC85, 0xCBB040, 0xBA9500, 0x836900, 0x2F2500};

// The part of an animated object's picture the designer shows, and the size
// of its highlight. An empty cell means the whole picture.
struct MiscLook
{
    // A source rectangle inside the picture. For the gopher it is the 20 x 25 region starting 80
    // pixels in.
    QRect cell;
    // highlight() widens this by 2 pixels on each side, so a spinner's red square is 48 x 48,
    // starting 2 pixels up and left of the object.
    QSize highlight;
};

// Any shape not listed returns false, and drawMisc then draws neither the picture nor the
// highlight.
bool miscLook(int shape, MiscLook &look)
{
    switch (shape) {
    case Anima::Spinner: look = {QRect(0, 0, 40, 40), QSize(44, 44)}; return true;     // spinner
    case Anima::Water: look = {QRect(0, 0, 100, 100), QSize(104, 104)}; return true; // water
    case Anima::Kicker: look = {QRect(0, 0, 40, 40), QSize(44, 44)}; return true;     // kicker
    case Anima::Gopher: look = {QRect(80, 0, 20, 25), QSize(24, 29)}; return true;    // gopher
    case Anima::PipeIn:
    case Anima::PipeOut: look = {QRect(), QSize(29, 29)}; return true; // pipes
    case Anima::LaserPost:
    case Anima::LaserBox: look = {QRect(), QSize(24, 24)}; return true; // laser post and box
    default: return false;
    }
}

// A null pointer and a null image both count as no picture.
bool usable(const PicturePtr &picture) { return picture && !picture->isNull(); }

// Positions read from a course may lie anywhere in 32 bits: the sums below
// are taken in 64, and what lies far off the canvas is cut before Qt sees it.
void drawWhole(QPainter &g, const PicturePtr &picture, int x, int y)
{
    if (usable(picture))
        Drawing::image(g, x, y, picture->drawable());
}

void highlight(QPainter &g, int x, int y, int width, int height)
{
    // The red fill is painted before the object, so the picture covers its middle and a 2-pixel
    // red rim stays visible around it.
    Drawing::fillRect(g, int64_t(x) - 2, int64_t(y) - 2, int64_t(width) + 4, int64_t(height) + 4, kRed);
}

void drawHillFrame(QPainter &g, const PicturePtr &picture, int x, int y)
{
    if (!usable(picture))
        return;
    g.setPen(QPen(QColor(0x00, 0xFF, 0x00), 1));
    g.setBrush(Qt::NoBrush);
    // Width and height minus 1 put the outline's right and bottom edges on the picture's last
    // pixel column and row.
    Drawing::rect(g, x, y, picture->width() - 1, picture->height() - 1);
}

void drawMisc(QPainter &g, int shape, int x, int y, bool selected)
{
    MiscLook look;
    if (!miscLook(shape, look))
        return;
    // The highlight is drawn even when the picture turns out to be missing.
    if (selected)
        highlight(g, x, y, look.highlight.width(), look.highlight.height());
    const PicturePtr picture = Module1::pictureAt(Module1::pMisc, shape);
    if (!usable(picture))
        return;
    Drawing::image(g, x, y, picture->drawable(), look.cell);
}

// An object family drawn from its last element down to the first, so that
// the earlier object lies on top; `selected` is the chosen element or -1.
template <size_t N>
void drawFamily(QPainter &g, const DesignState::BoardList &list, const std::array<PicturePtr, N> &table, int selected,
                bool hillFrame = false, int onlyShape = 0)
{
    for (int i = int(list.size()) - 1; i >= 0; --i) {
        const auto &b = list[size_t(i)];
        // Null entries are skipped. A nonzero onlyShape keeps just that shape, which is how bushes
        // are redrawn on top; 0 keeps every shape.
        if (!b || (onlyShape && b->Shape != onlyShape))
            continue;
        const PicturePtr picture = Module1::pictureAt(table, b->Shape);
        if (!usable(picture))
            continue;
        // selected is -1 outside the remove mode, so no element matches.
        if (i == selected)
            highlight(g, b->StartX, b->StartY, picture->width(), picture->height());
        Drawing::image(g, b->StartX, b->StartY, picture->drawable());
        if (hillFrame)
            drawHillFrame(g, picture, b->StartX, b->StartY);
    }
}

void drawLetter(QPainter &g, const QString &letter, int x, int y)
{
    g.setPen(Qt::black);
    g.drawText(QPoint(x, y), letter);
}

// A disc filling the size x size square at (x, y).
void drawDisc(QPainter &g, int64_t x, int64_t y, int size, const QColor &colour)
{
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    Drawing::ellipse(g, x, y, size, size);
    g.setBrush(Qt::NoBrush);
}

void drawWallPreview(QPainter &g, const cboard &start, int mx, int my)
{
    const int64_t sx = start.StartX, sy = start.StartY;
    // A wall counts as flat when its horizontal span is larger, and its band then grows downward;
    // otherwise it grows to the right. From (10, 10) to a pointer at (100, 20): 10 < 90, so the
    // lines run at y + 0 to y + 4. Equal spans give the rightward band.
    const bool flat = std::llabs(sy - my) < std::llabs(sx - mx);
    for (int k = 0; k < 5; ++k) {
        g.setPen(QPen(QColor::fromRgb(kPreviewColours[k]), 1));
        if (flat)
            Drawing::line(g, sx, sy + k, mx, int64_t(my) + k);
        else
            Drawing::line(g, sx + k, sy, int64_t(mx) + k, my);
    }
    // The letter E marks the pointer as the wall's end point.
    drawLetter(g, QStringLiteral("E"), mx, my);
}

void drawToolPreview(QPainter &g, const DesignEditor &e, int mx, int my)
{
    // A negative category means no item is chosen, and most tools then show nothing. Hills,
    // animated objects and clipart are drawn without this check.
    const bool chosen = e.category >= 0;
    switch (e.mode) {
    case WallStartPoint:
        if (e.category == Walls)
            drawLetter(g, QStringLiteral("S"), mx, my);
        break;
    case HoleMode:
        if (chosen)
            drawDisc(g, mx, my, 10, Qt::black);
        break;
    case TeeBoxMode:
        if (chosen)
            drawTeeMarker(g, mx, my);
        break;
    case EraseWall:
        // While rows are marked for deletion, the wall at deleteIndex shows in red.
        if (!e.deleteRows.isEmpty())
            DrawBoard(g, e.s.myBoards, e.deleteIndex, true);
        break;
    case AddRock:
        if (chosen)
            drawWhole(g, Module1::pictureAt(Module1::pStone, e.RockIndex), mx, my);
        break;
    case AddHill: {
        const PicturePtr hill = Module1::pictureAt(Module1::pHills, e.HillIndex);
        drawWhole(g, hill, mx, my);
        drawHillFrame(g, hill, mx, my);
        break;
    }
    case AddMisc: drawMisc(g, e.MiscIndex, mx, my, false); break;
    case AddClipart: drawWhole(g, Module1::pictureAt(Module1::pClipart, e.clipartindex), mx, my); break;
    default: break;
    }
}

void drawHoleText(QPainter &g, const QString &text)
{
    // A new 200 x 80 label is built on every call, with the text holder picture under the text
    // when one is available.
    const PicturePtr label = Picture::create(200, 80);
    const PicturePtr holder = Assets::TextHolder();
    if (usable(holder))
        label->drawPicture(*holder, 0, 0);
    {
        QPainter p(&label->mutableImage());
        p.setPen(QColor(0xFA, 0xFA, 0xFA));
        const QFontMetrics metrics(p.font());
        // The rectangle's top is 21 minus the font ascent, so the first line's baseline falls at y
        // 21. The text wraps within 180 pixels, starting 10 pixels in.
        p.drawText(QRect(10, 21 - metrics.ascent(), 180, 80), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    }
    label->setTransparent(1);
    // At (300, 320) the label's bottom right corner meets the canvas corner (500, 400).
    g.drawImage(300, 320, label->drawable());
}

int selectedIn(const DesignEditor &e, int removeMode)
{
    return e.mode == removeMode ? e.deleteIndex : -1;
}

} // namespace

void DrawBoard(QPainter &g, const DesignState::BoardList &walls, int i, bool selected)
{
    // An index outside the list or a null entry draws nothing.
    if (i < 0 || size_t(i) >= walls.size() || !walls[size_t(i)])
        return;
    const cboard &w = *walls[size_t(i)];
    const int64_t sx = w.StartX, sy = w.StartY, ex = w.EndX, ey = w.EndY;
    const int64_t dx = std::llabs(sx - ex);
    const int64_t dy = std::llabs(sy - ey);
    for (int k = 0; k < 7; ++k) {
        g.setPen(QPen(selected ? kRed : QColor::fromRgb(kWallColours[k]), 1));
        // Same band rule as the preview. A wall from (0, 0) to (50, 50) has equal spans, so its
        // seven lines are shifted in x.
        if (dy < dx)
            Drawing::line(g, sx, sy + k, ex, ey + k);
        else
            Drawing::line(g, sx + k, sy, ex + k, ey);
    }
}

void drawTeeMarker(QPainter &g, int x, int y)
{
    // Blue under a grey mask: the square's grey lets a third of the blue
    // through, its darker rim three fifths.
    QImage square(40, 40, QImage::Format_ARGB32);
    square.fill(QColor(0, 0, 0xFF, 255 - 0xAA));
    const QColor rim(0, 0, 0xFF, 255 - 0x66);
    for (int i = 0; i < 40; ++i) {
        square.setPixelColor(i, 0, rim);
        square.setPixelColor(i, 39, rim);
        square.setPixelColor(0, i, rim);
        square.setPixelColor(39, i, rim);
    }
    Drawing::image(g, x, y, square);
    // Offset 15 plus half the 10-pixel disc puts the white dot at the centre of the 40-pixel
    // square.
    drawDisc(g, int64_t(x) + 15, int64_t(y) + 15, 10, Qt::white);
}

QImage compose(const DesignEditor &e, int mx, int my) { return compose(e, QPoint(mx, my)); }

QImage compose(const DesignEditor &e, std::optional<QPoint> pointer)
{
    // Without a pointer these zeros are never used, because every preview below also requires the
    // pointer.
    const int mx = pointer ? pointer->x() : 0;
    const int my = pointer ? pointer->y() : 0;
    const DesignState &s = e.s;
    QImage picture(Width, Height, QImage::Format_ARGB32_Premultiplied);
    // White lies under the grass, so a missing grass picture leaves a white canvas.
    picture.fill(Qt::white);
    QPainter g(&picture);

    drawWhole(g, Assets::Grass(), 0, 0);
    drawFamily(g, s.mySand, Module1::pSand, selectedIn(e, RemoveSand));
    drawFamily(g, s.myHills, Module1::pHills, selectedIn(e, RemoveHill), true);
    // Only finished walls are drawn here; the unfinished last wall appears only as the preview
    // below.
    for (size_t i = 0; i < s.myBoards.size(); ++i) {
        if (s.myBoards[i] && s.myBoards[i]->Complete)
            DrawBoard(g, s.myBoards, int(i), false);
    }
    drawFamily(g, s.myRocks, Module1::pStone, selectedIn(e, RemoveRock));
    const int miscChosen = selectedIn(e, RemoveMisc);
    for (int i = int(s.myMisc.size()) - 1; i >= 0; --i) {
        if (const auto &b = s.myMisc[size_t(i)])
            drawMisc(g, b->Shape, b->StartX, b->StartY, i == miscChosen);
    }
    // The sand preview is drawn at sand's place among the layers, under clipart, rather than with
    // the other tool previews.
    if (pointer && s.DrawState == 0 && e.mode == AddSand && e.category >= 0)
        drawWhole(g, Module1::pictureAt(Module1::pSand, e.sandindex), mx, my);
    drawFamily(g, s.myClipart, Module1::pClipart, selectedIn(e, RemoveClipart));

    if (!pointer) {
        // No pointer to draw at; the wall chosen for deletion still shows.
        if (s.DrawState == 0 && e.mode == EraseWall && !e.deleteRows.isEmpty())
            DrawBoard(g, s.myBoards, e.deleteIndex, true);
    } else if (s.DrawState == 0) {
        drawToolPreview(g, e, mx, my);
    } else if (s.DrawState == 1) {
        // The pending wall supplies the start point; when there is none, no preview is drawn.
        if (const cboard *pending = e.pendingWall())
            drawWallPreview(g, *pending, mx, my);
    }

    // Hole text made only of whitespace draws no label.
    if (!s.EditField3Text.trimmed().isEmpty())
        drawHoleText(g, s.EditField3Text);

    // Bushes stand above everything but the cup, the tee and the border.
    drawFamily(g, s.mySand, Module1::pSand, -1, false, ObjectKinds::Soft::Bush);

    // The placed cup is 12 pixels across, while the pointer preview of the cup is 10.
    if (s.myHole.Complete)
        drawDisc(g, s.myHole.StartX, s.myHole.StartY, 12, Qt::black);
    if (s.myTeeBox.Complete)
        drawTeeMarker(g, s.myTeeBox.StartX, s.myTeeBox.StartY);

    g.setPen(QPen(Qt::black, 1));
    g.setBrush(Qt::NoBrush);
    // The border is drawn last so nothing covers it. Width minus 1 keeps it on the image's last
    // column and row.
    g.drawRect(QRect(0, 0, Width - 1, Height - 1));
    // Ending the painter here finishes all painting on the image before it is returned.
    g.end();
    return picture;
}

void DrawScreen(QPainter &g, const DesignEditor &editor, int mx, int my)
{
    g.drawImage(0, 0, compose(editor, mx, my));
}

void DrawScreen(QPainter &g, const DesignEditor &editor, std::optional<QPoint> pointer)
{
    g.drawImage(0, 0, compose(editor, pointer));
}

}
