/*
 * Lays out each job's picture on a 1900-pixel-wide sheet and paints it there, with small pictures
 * scaled up. A first pass places the tiles row by row, which also gives the sheet's height. A
 * second pass paints each picture over grass, with pure white made clear, and writes its file
 * name, size and zoom beneath it.
 */
#include "Generators.h"

#include <QPainter>

namespace Art {

namespace {

// The picture as the game shows it: pure white left out, over the grass.
QImage asShown(const QImage &image)
{
    QImage shown = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            // Only the colour bits are tested, so white at any alpha becomes fully clear.
            if ((line[x] & 0x00ffffffu) == 0x00ffffffu)
                line[x] = 0;
        }
    }
    return shown;
}

int zoomFor(const QImage &image)
{
    const int longest = qMax(image.width(), image.height());
    // Example: a 25 x 40 picture has longest side 40, so it gets zoom 3 and a 75 x 120 tile.
    if (longest <= 30)
        return 4;
    if (longest <= 60)
        return 3;
    if (longest <= 130)
        return 2;
    return 1;
}

}

QImage contactSheet(const Jobs &jobs)
{
    constexpr int sheetWidth = 1900;
    constexpr int gap = 10;
    constexpr int labelHeight = 16;
    struct Placed { QPoint at; QSize size; int zoom; const PictureJob *job; };
    std::vector<Placed> placed;
    int x = gap, y = gap, rowHeight = 0;
    for (const PictureJob &job : jobs) {
        const int zoom = zoomFor(job.image);
        QSize size = job.image.size() * zoom;
        // Narrow tiles still take 110 pixels, so the label below has room.
        const int tileWidth = qMax(size.width(), 110);
        if (x + tileWidth > sheetWidth - gap) {
            x = gap;
            // The next row starts below the tallest tile so far plus its label.
            y += rowHeight + labelHeight + gap;
            rowHeight = 0;
        }
        placed.push_back({QPoint(x, y), size, zoom, &job});
        x += tileWidth + gap;
        rowHeight = qMax(rowHeight, size.height());
    }
    // The sheet's height takes in the last row and its labels.
    const int height = y + rowHeight + labelHeight + gap;

    QImage sheet(sheetWidth, height, QImage::Format_RGB32);
    sheet.fill(QColor(0x3a, 0x3f, 0x44));
    QPainter p(&sheet);
    p.setFont(font(11, false, true));
    for (const Placed &item : placed) {
        const QRect box(item.at, item.size);
        p.fillRect(box, Pal::grass);
        // The target box is the picture's size times its zoom, so drawImage scales the picture up.
        p.drawImage(box, asShown(item.job->image));
        p.setPen(QColor(0xe8, 0xe8, 0xe8));
        const QString label = QStringLiteral("%1 %2x%3%4")
                                  .arg(item.job->file)
                                  .arg(item.job->image.width())
                                  .arg(item.job->image.height())
                                  .arg(item.zoom > 1 ? QStringLiteral(" (x%1)").arg(item.zoom) : QString());
        p.drawText(QRect(item.at.x(), box.bottom() + 2, qMax(item.size.width(), 110) + gap, labelHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    return sheet;
}

}
