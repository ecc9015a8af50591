/*
 * Builds and runs the final-score window. The constructor lays out a backdrop canvas with the
 * golfers' table, the par labels and the "All Time Best" block, and Event_Open fills them from the
 * round's globals. The constructor takes no arguments, so Open passes the round's network flag
 * through s_opening_networkRound, set before instance() is asked for the window. At opening, a
 * round finished at one machine reads the stored best and keeps the round's own best in
 * m_roundBest. Closing stores that best once, through closeEvent guarded by m_closed. The button,
 * also pressed by Return, Enter and Esc, shows the hub and closes the window.
 */
#include "game/play/frmFinalScore.h"

#include "app/Module1.h"
#include "ui/WindowRegistry.h"
#include "assets/Assets.h"
#include "game/play/BestScore.h"
#include "game/play/GameCanvas.h"
#include "game/play/RoundRules.h"
#include "game/play/ScoreCard.h"
#include "game/play/ScoreListView.h"
#include "platform/Services.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

namespace {

// Sets the label's objectName from `name`, black text of the given pixel size and weight, and its
// alignment and fixed geometry on `parent`.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry, int size,
                  bool bold, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPixelSize(size);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAlignment(alignment);
    label->setGeometry(geometry);
    return label;
}

// Narrows the label's font, keeping its height, until the text fits the
// label's width: the par beside it leaves no room to widen the label.
void condenseToFit(QLabel *label)
{
    QFont font = label->font();
    // The room is the contents rectangle's width, so the label's margins are left out of it.
    const int room = label->contentsRect().width();
    const auto fits = [&] { return QFontMetrics(font).horizontalAdvance(label->text()) <= room; };
    // Each pass tests the font as it stands before narrowing it one step, so text that already
    // fits keeps its font. The last stretch set, 75, is first tested by the size loop below.
    for (int stretch = 99; stretch >= 75 && !fits(); --stretch)
        font.setStretch(stretch);
    // A font that does not condense: smaller, down to 8 px.
    while (!fits() && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}

}

frmFinalScore *frmFinalScore::Open(bool networkRound)
{
    // A final score still up from an earlier round is closed and deleted before a new one is made,
    // so each round gets its own window and state.
    if (frmFinalScore *old = existing()) {
        old->close();
        delete old;
    }
    s_opening_networkRound = networkRound;
    frmFinalScore *window = instance();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

frmFinalScore::frmFinalScore()
{
    // With WA_DeleteOnClose, closing the window also frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmFinalScore"));
    m_networkRound = s_opening_networkRound;
    setWindowTitle(QStringLiteral("Final Score"));
    // A document window without close, minimise or zoom boxes, not resizable.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *content = new GameCanvas(this);
    content->Backdrop = Assets::pFinalScore();
    setCentralWidget(content);
    setContentSize(ContentWidth, ContentHeight);
    _CreateControls();
    // ListBox1_Open must follow _CreateControls, which makes the table it sets up.
    ListBox1_Open();
}

void frmFinalScore::_CreateControls()
{
    QWidget *content = centralWidget();

    // The table starts with no rows and two columns, name and strokes. Event_Open adds one row per
    // golfer.
    ListBox1 = new QTableWidget(0, 2, content);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(327, 39, 205, 112);
    setUpScoreList(ListBox1, 18, 12);
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *delegate = new ScoreCellDelegate(ListBox1);
    // The delegate asks this window for every cell's background (see
    // ListBox1_CellBackgroundPaint).
    delegate->background = [this](QPainter &g, int row, int column, int width, int height) {
        return ListBox1_CellBackgroundPaint(g, row, column, width, height);
    };
    ListBox1->setItemDelegate(delegate);

    PushButton1 = new QPushButton(QStringLiteral("Quillmere"), content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(8, 466, 102, 22);
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    // The default and cancel button: Return, Enter and Esc press it.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Escape)}) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, PushButton1, &QPushButton::click);
    }

    StaticText1 = makeLabel(content, "StaticText1", QStringLiteral("Par For Course:"), QRect(329, 18, 100, 20), 12, true,
                            Qt::AlignLeft | Qt::AlignVCenter);
    // condenseToFit measures against the label's present font and contents rectangle, so it runs
    // only after makeLabel has set both.
    condenseToFit(StaticText1);
    StaticText2 = makeLabel(content, "StaticText2", QStringLiteral("0"), QRect(432, 18, 33, 20), 12, true,
                            Qt::AlignLeft | Qt::AlignVCenter);
    StaticText3 = makeLabel(content, "StaticText3", QStringLiteral("All Time Best"), QRect(535, 18, 145, 20), 14, true,
                            Qt::AlignCenter);
    // Line1 is a one-pixel-high frame filled black through its Window palette role. It forms a
    // rule under "All Time Best".
    Line1 = new QFrame(content);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(535, 39, 145, 1);
    Line1->setFrameShape(QFrame::NoFrame);
    Line1->setAutoFillBackground(true);
    {
        QPalette palette = Line1->palette();
        palette.setColor(QPalette::Window, Qt::black);
        Line1->setPalette(palette);
    }
    StaticText4 = makeLabel(content, "StaticText4", QStringLiteral("Name"), QRect(535, 45, 145, 20), 12, false,
                            Qt::AlignCenter);
    StaticText5 = makeLabel(content, "StaticText5", QStringLiteral("Score"), QRect(535, 66, 145, 20), 12, false,
                            Qt::AlignCenter);
    StaticText5->setWordWrap(true);
    StaticText6 = makeLabel(content, "StaticText6", QStringLiteral("Date"), QRect(535, 85, 145, 20), 12, false,
                            Qt::AlignCenter);
    StaticText6->setWordWrap(true);
}

void frmFinalScore::ListBox1_Open()
{
    ListBox1->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Strokes")});
    QHeaderView *header = ListBox1->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    // The name column is fixed at 150 px. The strokes column stretches over what is left of the
    // 205-px table.
    header->resizeSection(0, 150);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
}

void frmFinalScore::Event_Open()
{
    // Today's date is read once, in the locale's short format, so the new best and the round's
    // best carry the same date text.
    const QString today = QLocale().toString(Clock::instance().today(), QLocale::ShortFormat);
    // The flag stays set until Event_Close clears it.
    Module1::gFinalScoreIsUp = true;
    centreOnScreen();
    try {
        // Golfers are numbered from 1. gPlayers.at throws std::out_of_range for an index past its
        // end, and a null slot throws too. Both end in the catch below, and the rows filled so far
        // stay in the table.
        for (int i = 1; i <= Module1::PlayerCount; ++i) {
            const auto &player = Module1::gPlayers.at(size_t(i));
            if (!player)
                throw std::runtime_error("no such golfer");
            const int row = ListBox1->rowCount();
            ListBox1->insertRow(row);
            ListBox1->setItem(row, 0, new QTableWidgetItem(player->Name));
            auto *strokes = new QTableWidgetItem(QString::number(player->GetTotalScore()));
            strokes->setTextAlignment(Qt::AlignCenter);
            ListBox1->setItem(row, 1, strokes);
            Module1::YieldToMusic();
        }
        StaticText2->setText(QString::number(Module1::Par4Course));

        // Only a finished round at one machine touches the best score: CurrentHole must equal
        // RoundRules::RoundOverHole. Any other hole value, or a network round, takes the "Thanks
        // For Playing" branch.
        if (Module1::CurrentHole == RoundRules::RoundOverHole && !m_networkRound) {
            BestScore::Texts texts;
            const int best = BestScore::readStored(texts);
            // The labels show `texts` as takeNewBest leaves them, given the stored record, its
            // value and today's date.
            BestScore::takeNewBest(texts, best, today);
            StaticText4->setText(texts.name);
            StaticText5->setText(texts.score);
            StaticText6->setText(texts.date);
            // Only a best score read whole is stored on closing, where the
            // round's own best is held against the record kept by then.
            m_roundBest = BestScore::roundBest(today);
            // This is set only after every read above has succeeded. If one throws, it stays false
            // and SaveHighScore stores nothing.
            m_readBest = true;
        } else {
            StaticText4->setText(QStringLiteral("Thanks"));
            StaticText5->setText(QStringLiteral("For"));
            StaticText6->setText(QStringLiteral("Playing"));
        }
        // The music plays on either branch, but not after an error above.
        Module1::PlayMusic(7);
    } catch (...) {
        Module1::ShowMessageBox(QStringLiteral("Error loading final score"), 1);
    }
}

void frmFinalScore::SaveHighScore()
{
    // A store failure is reported in a message box and not rethrown, so closing goes on.
    if (!m_readBest)
        return;
    try {
        BestScore::store(m_roundBest);
    } catch (...) {
        Module1::ShowMessageBox(QStringLiteral("Error Saving High Score"), 1);
    }
}

void frmFinalScore::Event_Close()
{
    SaveHighScore();
    Module1::gFinalScoreIsUp = false;
}

void frmFinalScore::closeEvent(QCloseEvent *event)
{
    // No close box: the window is left through its button or by quitting.
    if (refuseCloseFromOutside(event))
        return;
    // Event_Close, and with it the store, runs once per window however many close events are
    // accepted.
    if (!m_closed) {
        m_closed = true;
        Event_Close();
    }
    event->accept();
}

void frmFinalScore::PushButton1_Action()
{
    // The hub is shown first. The close then runs closeEvent, which stores the best score.
    WindowRegistry::show(WindowNames::Hub);
    close();
}

// Here EnableMenuItems only repaints the window.
void frmFinalScore::EnableMenuItems() { update(); }

bool frmFinalScore::ListBox1_CellBackgroundPaint(QPainter &g, int row, int, int width, int height)
{
    // Rows past the last golfer return true without painting anything.
    if (row > ListBox1->rowCount() - 1)
        return true;
    // Golfers' rows alternate a pale blue-white and a pale green band.
    ScoreCard::paintShadedCell(g, width, height, ScoreCard::rowShading(row % 2 == 0 ? 1 : 2));
    // Golfer rows return false after painting. Row 0 takes shading 1, row 1 takes shading 2, row 2
    // takes shading 1 again, and so on.
    return false;
}
