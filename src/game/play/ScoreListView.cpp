/*
 * Connects a ScoreCard to Qt's model/view classes. ScoreCardModel reads the card's rows, headings
 * and per-column centring directly. ScoreCellDelegate hands each cell's background and text colour
 * to callbacks set by the owning window, then draws the text itself. The model holds the card by
 * reference, so after changing it the owner calls refresh() for the view to read it again.
 * setUpScoreList applies the view settings that both list boxes share.
 */
#include "game/play/ScoreListView.h"

#include <QFont>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

int ScoreCardModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : m_card.ListCount();
}

int ScoreCardModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ScoreCard::ColumnCount;
}

QVariant ScoreCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_card.ListCount())
        return {};
    const ScoreCard::Row &row = m_card.rows[size_t(index.row())];
    const size_t column = size_t(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return row.text[column];
    case Qt::TextAlignmentRole:
        // Centring is set per column and applies to every row in it.
        return int(m_card.centred[column] ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    // A custom role that carries the cell's bold flag, which the delegate reads to set its font.
    case Qt::UserRole: // bold
        return row.bold[column];
    default:
        return {};
    }
}

QVariant ScoreCardModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ScoreCard::ColumnCount)
        return {};
    return m_card.heading[size_t(section)];
}

void ScoreCardModel::refresh()
{
    // A reset with nothing in between tells attached views that any row or value may have changed.
    beginResetModel();
    endResetModel();
}

void ScoreCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect cell = option.rect;
    painter->save();
    painter->setClipRect(cell);
    // Translating lets the callbacks paint from (0, 0) within the cell, and the clip keeps their
    // drawing inside it.
    painter->translate(cell.topLeft());
    if (background)
        background(*painter, index.row(), index.column(), cell.width(), cell.height());
    if (option.state & QStyle::State_Selected) {
        QColor highlight = option.palette.color(QPalette::Highlight);
        // Semi-transparent, so the row's shading still shows under the selection.
        highlight.setAlpha(110);
        painter->fillRect(QRect(0, 0, cell.width(), cell.height()), highlight);
    }

    QFont font = option.font;
    font.setBold(index.data(Qt::UserRole).toBool());
    painter->setFont(font);
    // The palette's text colour is set first; textColour may then replace it for a coloured score.
    painter->setPen(option.palette.color(QPalette::Text));
    if (textColour)
        textColour(*painter, index.row(), index.column());
    const int alignment = index.data(Qt::TextAlignmentRole).toInt();
    // The text is inset 3 px from each side of the cell.
    painter->drawText(QRect(3, 0, cell.width() - 6, cell.height()), alignment | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

void setUpScoreList(QTableView *view, int rowHeight, int textSize)
{
    QFont font = view->font();
    font.setPixelSize(textSize);
    view->setFont(font);
    view->setShowGrid(false);
    view->setSortingEnabled(false);
    view->setWordWrap(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDragEnabled(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setFrameShape(QFrame::StyledPanel);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row keeps the fixed height rowHeight.
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
    view->verticalHeader()->setMinimumSectionSize(1);
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setSectionsMovable(false);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setFont(font);
    view->setFocusPolicy(Qt::NoFocus);
}
