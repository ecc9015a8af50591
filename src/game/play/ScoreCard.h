#pragma once
// The score card of a round, without its list box: the Par row and one row per
// golfer for the front or the back nine, the other nine and the total beside
// them, the round's par caches, and the rules that colour and shade the cells.
//
// Row 0 is the Par row; row k (1 to 4) belongs to golfer k. Columns: 0 the
// name, 1 to 9 the holes of the nine on show, 10 the other nine, 11 the total.
// Which nine is on show is decided by the caller (the check mark of "View
// Front Nine"); the card tells from the heading of column 1 ("1" or "10")
// whether its headings and Par row already show that nine.
//
// It reads the course being played and the golfers from Module1, and reports
// its own failures through the one-line message box, as the game window does.
#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

class ScoreCard
{
public:
    static constexpr int ColumnCount = 12;

    struct Row
    {
        std::array<QString, ColumnCount> text;
        std::array<bool, ColumnCount> bold {};
    };

    // ---- The list ----------------------------------------------------------
    std::array<QString, ColumnCount> heading;
    std::vector<Row> rows;
    std::array<bool, ColumnCount> centred {};

    // ---- Par caches, filled by CreateScoreCard ------------------------------
    // Each hole's par is read into 32 bits (saturated); the nines and the
    // course's par are summed in 64 bits, so that huge pars never wrap.
    std::array<int, 19> mHolePar {}; // 1 to 18 used
    int64_t frontNine = 0;
    int64_t backNine = 0;

    int ListCount() const { return int(rows.size()); }
    QString Cell(int row, int column) const;
    void DeleteAllRows() { rows.clear(); }

    // The headings of the front view ("Name", "1" to "9", "Back", "Total").
    void ListBox1_Open();
    // Adds the Par row and a row of zeros for each golfer and fills the par
    // caches. Reports "Error creating score card." and keeps what it made.
    void CreateScoreCard();
    // Brings the headings and the Par row into line with the view and rewrites
    // golfer `player`'s row. Reports "Error updating Score Card".
    void UpdateScoreCard(int player, bool frontView);

    // ---- Colour rules -------------------------------------------------------
    // A score against its par, both read as numbers: red above, the game's
    // green below (a score of 0 keeps the normal colour), none when equal.
    static std::optional<QColor> scoreColour(const QString &score, const QString &par);
    // The text colour of a cell; none keeps the list's normal colour (the Par
    // row and the name column always do).
    std::optional<QColor> CellTextColour(int row, int column) const;

    struct Shading
    {
        QColor top, bottom, edge, light;
    };
    // The card's row shading: the Par row blue, golfers' rows 1 and 3 near
    // white, 2 and 4 pale green.
    static Shading rowShading(int row);
    // A cell's shaded background, width x height: a top-to-bottom blend, dark
    // bottom and right edges, light top and left edges.
    static void paintShadedCell(QPainter &g, int width, int height, const Shading &shading);
    // The list's background painter: false after painting an existing row,
    // true (nothing drawn) for a row past the last.
    bool CellBackgroundPaint(QPainter &g, int row, int width, int height) const;

    // The par text of hole 1 to 18 of the course being played, as stored.
    // Throws CourseDocument::CourseError when the course lacks the hole or its par.
    static QString parText(int hole);

private:
    void createScoreCard();
    void updateScoreCard(int player, bool frontView);
    Row &row(int index);
};
