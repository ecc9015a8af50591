/*
 * Fills and updates the score card's rows from the course's pars and the golfers' records, and
 * supplies the colours and shading its list box paints with. CreateScoreCard builds the Par row
 * and a row of zeros for each golfer, and caches each hole's par and the totals of the two nines.
 * UpdateScoreCard then rewrites one golfer's row for the nine on show, and switches the headings
 * and Par row when the view changes. The public entry points set Module1's error label and turn
 * any exception from the private workers into a message box.
 */
#include "game/play/ScoreCard.h"

#include "app/Module1.h"
#include "course/CourseDocument.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"

#include <QPainter>
#include <stdexcept>

namespace {

QString number(int64_t value) { return QString::number(qint64(value)); }

// Golfers are numbered 1 to 4. An empty slot or a number outside that range throws, and the public
// wrappers catch it.
const cPlayer &golfer(int player)
{
    if (player < 1 || player > 4 || !Module1::gPlayers[size_t(player)])
        throw std::out_of_range("no such golfer");
    return *Module1::gPlayers[size_t(player)];
}

}

// An out-of-range cell reads as an empty string instead of throwing.
QString ScoreCard::Cell(int row, int column) const
{
    if (row < 0 || row >= ListCount() || column < 0 || column >= ColumnCount)
        return {};
    return rows[size_t(row)].text[size_t(column)];
}

ScoreCard::Row &ScoreCard::row(int index)
{
    if (index < 0 || index >= ListCount())
        throw std::out_of_range("no such row");
    return rows[size_t(index)];
}

void ScoreCard::ListBox1_Open()
{
    heading[0] = QStringLiteral("Name");
    for (int c = 1; c <= 9; ++c)
        heading[size_t(c)] = number(c);
    heading[10] = QStringLiteral("Back");
    heading[11] = QStringLiteral("Total");
}

QString ScoreCard::parText(int hole)
{
    return CourseDocument::parText(Module1::xmlCourse, hole - 1);
}

// The label is set before the work starts, so it names this step if anything fails.
void ScoreCard::CreateScoreCard()
{
    Module1::GlobalErrorMSG = QStringLiteral("CreateScoreCard");
    try {
        createScoreCard();
    } catch (...) {
        Dialogs::instance().msgBox(QStringLiteral("Error creating score card."));
    }
}

void ScoreCard::createScoreCard()
{
    // The new row is read back as row(0), so the card is expected to be empty (DeleteAllRows) when
    // this runs.
    rows.push_back(Row {});
    rows.back().text[0] = QStringLiteral("Par");

    frontNine = 0;
    for (int h = 1; h <= 9; ++h) {
        const QString par = parText(h);
        Row &parRow = row(0);
        parRow.text[size_t(h)] = par;
        // The cache holds the saturated 32-bit value, while the Par row shows the text as the
        // course stores it.
        mHolePar[size_t(h)] = Numbers::toInt32(par);
        frontNine += mHolePar[size_t(h)];
        centred[size_t(h)] = true;
        parRow.bold[size_t(h)] = true;
    }
    row(0).bold[10] = true;
    row(0).bold[11] = true;

    backNine = 0;
    for (int h = 10; h <= 18; ++h) {
        // The back nine's pars go only into the caches here; their texts reach the Par row when
        // the back view is first shown.
        mHolePar[size_t(h)] = Numbers::toInt32(parText(h));
        backNine += mHolePar[size_t(h)];
    }
    centred[10] = true;
    centred[11] = true;
    row(0).text[10] = number(frontNine);
    row(0).text[11] = number(frontNine + backNine);

    // Rows are pushed in golfer order, so row k is golfer k. golfer(k) throws if any golfer up to
    // PlayerCount is missing.
    for (int k = 1; k <= Module1::PlayerCount; ++k) {
        Row golferRow;
        golferRow.text[0] = golfer(k).Name;
        for (int c = 1; c <= 11; ++c)
            golferRow.text[size_t(c)] = QStringLiteral("0");
        rows.push_back(golferRow);
        Module1::YieldToMusic();
    }
}

void ScoreCard::UpdateScoreCard(int player, bool frontView)
{
    Module1::GlobalErrorMSG = QStringLiteral("UpdateScoreCard");
    try {
        updateScoreCard(player, frontView);
    } catch (...) {
        Dialogs::instance().msgBox(QStringLiteral("Error updating Score Card"));
    }
}

void ScoreCard::updateScoreCard(int player, bool frontView)
{
    const cPlayer &record = golfer(player);
    if (frontView) {
        // Heading "1" means the front view is already set up. Otherwise, for example when coming
        // from the back view, the headings and the Par row are rewritten.
        if (heading[1] != QLatin1String("1")) {
            for (int c = 1; c <= 9; ++c)
                heading[size_t(c)] = number(c);
            for (int h = 1; h <= 9; ++h)
                row(0).text[size_t(h)] = parText(h);
            heading[10] = QStringLiteral("Back");
        }
        Row &golferRow = row(player);
        for (int h = 1; h <= 9; ++h)
            golferRow.text[size_t(h)] = number(record.GetHoleScore(h));
        // In the front view column 10 is "Back": the golfer's back nine against the back nine's
        // par.
        golferRow.text[10] = number(record.GetBackNine());
        row(0).text[10] = number(backNine);
    } else {
        // Heading "10" means the back view is already set up. In this view columns 1 to 9 hold
        // holes 10 to 18, so hole h goes to column h - 9.
        if (heading[1] != QLatin1String("10")) {
            for (int c = 1; c <= 9; ++c)
                heading[size_t(c)] = number(c + 9);
            for (int h = 10; h <= 18; ++h)
                row(0).text[size_t(h - 9)] = parText(h);
            heading[10] = QStringLiteral("Front");
            row(0).text[10] = number(frontNine);
        }
        Row &golferRow = row(player);
        for (int h = 10; h <= 18; ++h)
            golferRow.text[size_t(h - 9)] = number(record.GetHoleScore(h));
        golferRow.text[10] = number(record.GetFrontNine());
    }
    row(0).text[11] = number(frontNine + backNine);
    row(player).text[11] = number(record.GetTotalScore());
}

// ---- Colours ---------------------------------------------------------------------

std::optional<QColor> ScoreCard::scoreColour(const QString &score, const QString &par)
{
    // Example: a score of "6" on par "4" is red and "3" is green, while "0" (a hole not yet
    // played) keeps the normal colour.
    const double s = Numbers::val(score);
    const double p = Numbers::val(par);
    if (s > p)
        return QColor(255, 0, 0);
    if (s < p && s > 0)
        return QColor(7, 186, 0);
    return std::nullopt;
}

std::optional<QColor> ScoreCard::CellTextColour(int row, int column) const
{
    // Row 0 and column 0 never get a colour. Every other cell, columns 10 and 11 included, is
    // compared with the Par row's cell in the same column.
    if (row <= 0 || column <= 0 || row >= ListCount() || column >= ColumnCount)
        return std::nullopt;
    return scoreColour(Cell(row, column), Cell(0, column));
}

ScoreCard::Shading ScoreCard::rowShading(int row)
{
    if (row == 0)
        return {QColor(150, 150, 255), QColor(110, 110, 215), QColor(153, 153, 238), QColor(240, 240, 255)};
    if (row % 2 == 1)
        return {QColor(253, 254, 255), QColor(237, 238, 239), QColor(153, 153, 153), QColor(240, 240, 240)};
    return {QColor(237, 255, 239), QColor(221, 240, 223), QColor(153, 153, 153), QColor(240, 240, 240)};
}

void ScoreCard::paintShadedCell(QPainter &g, int width, int height, const Shading &shading)
{
    const int w = width;
    const int h = height;
    // Blends linearly from the top colour at y 0 to the bottom colour at y h. Example: with h 20,
    // top 150 and bottom 110, y 10 gives 130. A zero height gives the top colour.
    const auto channel = [h](int top, int bottom, int y) {
        if (h <= 0)
            return top;
        return int(double(top) * (h - y) / h + double(bottom) * y / h);
    };
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    // Draws one line per pixel row, from the bottom up, each in its blended colour.
    for (int y = h; y >= 0; --y) {
        g.setPen(QColor(channel(shading.top.red(), shading.bottom.red(), y),
                        channel(shading.top.green(), shading.bottom.green(), y),
                        channel(shading.top.blue(), shading.bottom.blue(), y)));
        g.drawLine(0, y, w, y);
        Module1::YieldToMusic();
    }
    // The edges are drawn after the blend so they lie on top of it. save and restore leave the
    // caller's pen and render hints as they were.
    g.setPen(shading.edge);
    g.drawLine(0, h - 1, w, h - 1);
    g.drawLine(w - 1, 0, w - 1, h);
    g.setPen(shading.light);
    g.drawLine(0, 0, w, 0);
    g.drawLine(0, 0, 0, h);
    g.restore();
}

bool ScoreCard::CellBackgroundPaint(QPainter &g, int row, int width, int height) const
{
    // A row past the last gets no background and reports true, as the delegate's callback expects.
    if (row > ListCount() - 1)
        return true;
    paintShadedCell(g, width, height, rowShading(row));
    return false;
}
