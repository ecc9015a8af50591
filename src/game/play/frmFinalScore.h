#pragma once
// The final score: every golfer's total, the par of the course and, under
// "All Time Best", the course's best score. A round completed at one machine
// that beats the stored best takes its place, and closing the window stores
// the best score (BestScore). A network round shows "Thanks For Playing" and
// stores nothing.
//
// Made afresh for every round by frmFinalScore::Open; "Quillmere" (Return and
// Esc too) goes back to the hub and closes it.
#include "game/play/BestScore.h"
#include "ui/ViraWindow.h"

class QFrame;
class QLabel;
class QPainter;
class QPushButton;
class QTableWidget;

class frmFinalScore : public ViraWindow, public SingleInstance<frmFinalScore>
{
    Q_OBJECT
public:
    static constexpr int ContentWidth = 700;
    static constexpr int ContentHeight = 500;

    // Closes a final score still open, then makes and shows a new one for a
    // round that was (or was not) a network round.
    static frmFinalScore *Open(bool networkRound);

    frmFinalScore();

    void ListBox1_Open();
    void Event_Open();
    void Event_Close();
    bool ListBox1_CellBackgroundPaint(QPainter &g, int row, int column, int width, int height);
    void PushButton1_Action();
    void EnableMenuItems() override;

    // The round this window ends was a network round.
    bool networkRound() const { return m_networkRound; }
    // The best score was read at opening, so closing stores it.
    bool storesBestScore() const { return m_readBest; }

    QTableWidget *ListBox1 = nullptr;
    QPushButton *PushButton1 = nullptr;
    QLabel *StaticText1 = nullptr; // "Par For Course:"
    QLabel *StaticText2 = nullptr; // the par
    QLabel *StaticText3 = nullptr; // "All Time Best"
    QFrame *Line1 = nullptr;
    QLabel *StaticText4 = nullptr; // best golfer
    QLabel *StaticText5 = nullptr; // best score
    QLabel *StaticText6 = nullptr; // its date

protected:
    void SaveHighScore();
    void closeEvent(QCloseEvent *event) override;

private:
    void _CreateControls();

    inline static bool s_opening_networkRound = false;
    bool m_networkRound = false;
    bool m_readBest = false;
    BestScore::Texts m_roundBest; // what this round scored, stored on closing if it still beats the best
    bool m_closed = false;
};
