#pragma once
// The list boxes of the score card and the final score: a table model over a
// plain score list and a cell delegate whose background and text colour come
// from the owning window's paint handlers.
#include "game/play/ScoreCard.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <functional>

class QTableView;

class ScoreCardModel : public QAbstractTableModel
{
public:
    explicit ScoreCardModel(ScoreCard &card, QObject *parent = nullptr) : QAbstractTableModel(parent), m_card(card) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The card changed: the view reads it again.
    void refresh();

private:
    ScoreCard &m_card;
};

class ScoreCellDelegate : public QStyledItemDelegate
{
public:
    // Paints a cell's background into g (origin at the cell's corner); true
    // when nothing was painted.
    std::function<bool(QPainter &g, int row, int column, int width, int height)> background;
    // Sets the text colour of g for the cell; the delegate then draws the text.
    std::function<void(QPainter &g, int row, int column)> textColour;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The list box settings both windows share: a heading row, no grid (the
// background painter draws the cell edges), no sorting, fixed columns, rows of
// `rowHeight`, text of `textSize` pixels, no horizontal scroll bar.
void setUpScoreList(QTableView *view, int rowHeight, int textSize);
