#pragma once
// "Configure Vira Party": the kind of game (at this machine, hosting or
// joining a network round), the number of golfers, their names and ball
// colours, the course and, for joining, the host's address. "Play" starts
// the round (or the network set-up); the party is saved in "Vira.ini" when
// the window closes and restored when it opens.
//
// A new window is made each time it is shown (frmPlayers::instance() after a
// close) and it is deleted when it closes.
//
// Player rows count from 1: StaticText2[i], EditField1[i], BevelButton4[i]
// and Canvas3[i] (i = 1 to 4; index 0 is never used) belong to
// Module1::gPlayers[i] and, on the host of a network round, to connection
// slot i.
//
// Where the code lives:
//   frmPlayers.cpp          layout, modes, rows, colours, the saved party,
//                           the course list, Play/Cancel/Quillmere, the start
//                           of a round
//   frmPlayers_network.cpp  what the network set-up does with the sockets
//                           (the network* methods below)
#include "ui/ViraWindow.h"
#include "net/PartyRules.h"

#include <QPoint>
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

class frmPlayers : public ViraWindow, public SingleInstance<frmPlayers>
{
    Q_OBJECT
public:
    static constexpr int ContentWidth = 478;
    static constexpr int ContentHeight = 419;
    static constexpr int Rows = 4;

    frmPlayers();
    ~frmPlayers() override;

    // ---- Controls, in the order they are made --------------------------------------------------
    QComboBox *PopupMenu2 = nullptr;   // the course; file rows, then the pro and the standard course
    QGroupBox *GroupBox1 = nullptr;    // frames the player count and the rows
    QLabel *StaticText1 = nullptr;     // "Number of Players:"
    std::array<QLabel *, Rows + 1> StaticText2 {};   // "Player #i:"
    std::array<QLineEdit *, Rows + 1> EditField1 {}; // the golfers' names
    QComboBox *PopupMenu1 = nullptr;   // "1 Player" to "4 Players"
    std::array<QWidget *, Rows + 1> Canvas3 {};      // network tee marks (connected golfers)
    QWidget *Canvas2 = nullptr;        // the help spot
    std::array<QToolButton *, Rows + 1> BevelButton4 {}; // ball colours
    QPushButton *PushButton2 = nullptr; // "Quillmere" (Escape)
    QPushButton *PushButton1 = nullptr; // "Play" / "Host" / "Join" (Return)
    QLabel *StaticText3 = nullptr;     // "Course :"
    QWidget *Canvas1 = nullptr;        // the banner
    QCheckBox *CheckBox1 = nullptr;    // join state (off the visible area)
    QLineEdit *EditField2 = nullptr;   // the host's address, for joining
    QCheckBox *CheckBox2 = nullptr;    // network state (off the visible area)
    QLabel *StaticText4 = nullptr;     // "IP Address:"
    QPushButton *PushButton3 = nullptr; // "Cancel": stops a network set-up
    QGroupBox *GroupBox2 = nullptr;    // frames the mode buttons
    QToolButton *BevelButton1 = nullptr; // mode "Vira"
    QToolButton *BevelButton2 = nullptr; // mode "Host Game"
    QToolButton *BevelButton3 = nullptr; // mode "Join Game"
    QLabel *StaticText5 = nullptr;     // the "IP" link

    // The course files of the pop-up's file rows: fVMG[r] is row r's file.
    QStringList fVMG;

    // ---- Opening and closing ---------------------------------------------------------------------
    // Restores the party and lists the courses (run once, by instance()).
    void Event_Open();
    // Saves the party (run once, when the window closes).
    void Event_Close();

    // ---- Modes and rows ---------------------------------------------------------------------------
    void BevelButton1_Action(); // "Vira"
    void BevelButton2_Action(); // "Host Game"
    void BevelButton3_Action(); // "Join Game"
    PartyRules::Mode mode() const { return m_mode; }
    // Shows the rows the mode and the player count call for; in a network
    // mode it also corrects the count to at least two golfers and sets
    // Module1::NetworkPlayerCount.
    void doPlayerChange();
    void PopupMenu1_Change() { doPlayerChange(); }
    // Puts the ball picture of `code` on row `row`'s colour button (white for
    // a code that is no colour). The record is not changed.
    void SetBallColor(int row, int code);
    // The colour menu of row `row` at `globalPos`; a choice goes into the
    // golfer's record at once. Returns false.
    bool BevelButton4_MouseDown(int row, const QPoint &globalPos);
    // The help spot and the "IP" link (their releases).
    void Canvas2_MouseUp();
    void StaticText5_MouseUp();

    // ---- The course ----------------------------------------------------------------------------------
    // Loads the selected row's course into Module1::xmlCourse.
    void LoadCourse();
    void PopupMenu2_Change() { LoadCourse(); }
    // Selects row `row` of the course pop-up and loads it (also when it was
    // already selected); a course that does not load leaves the pop-up on
    // the loaded course's row. Out of range: nothing happens, false.
    bool setCourseRow(int row);
    int courseRow() const;
    // Selects the row whose file is `path` (the same file, however the path
    // is spelled) and loads it. False when no row holds that file.
    bool selectCourseFile(const QString &path);
    // The row of `path` in fVMG, or -1.
    int courseRowOfFile(const QString &path) const;
    // True once this window has loaded a course (a failed load keeps the
    // last one it loaded; a course of an earlier round does not count).
    bool courseLoaded() const { return m_loadedRow >= 0; }
    // The row of the course this window loaded last, or -1.
    int loadedCourseRow() const { return m_loadedRow; }

    // ---- Buttons and menus ---------------------------------------------------------------------------
    void PushButton1_Action(); // Play, Host or Join
    void PushButton3_Action(); // Cancel a network set-up
    void PushButton2_Action(); // back to the hub
    bool _mnuQuillmere_Action();
    bool _mnuPlayHelp_Action();
    bool _mnuAbout_Action();
    bool _mnuPrefs_Action();
    void EnableMenuItems() override;

    // ---- The start of a round ----------------------------------------------------------------------
    // Fills the round's global state from the party, shows the game window
    // (whose one-shot timer then sets up hole 1) and closes this window.
    // Run by Play at one machine and, in a network round, by the network
    // window when the host's start arrives.
    void StartTheGame();
    // Copies the names (cleaned and trimmed) into the records of the golfers
    // that play, with clear scores.
    void GetNames();

    // ---- For the network window ----------------------------------------------------------------------
    // Shows or hides row k's label and name (a golfer connected or dropped).
    void showPlayerRow(int k, bool shown);
    // Shows or hides row k's tee mark.
    void showTeeMark(int k, bool shown);
    // The name this machine's golfer plays under (row 1), as sent.
    QString ownPlayerName() const;
    // True while a network set-up waits (Play disabled, Cancel shown).
    bool isWaiting() const;

    // ---- Seams for tests ---------------------------------------------------------------------------
    // The colour menu: returns the chosen code, or -1 when dismissed.
    // Defaults to a real pop-up menu.
    static inline std::function<int(int row, const QPoint &globalPos)> ChooseBallColor;
    // This machine's addresses for the "IP" message. Defaults to the
    // addresses of the network interfaces.
    static inline std::function<QStringList()> HostAddresses;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // ---- Network behaviour (frmPlayers_network.cpp) -------------------------------------------
    // Hosting: listen for `playerCount` golfers and connect this machine's
    // own golfer to itself. False when the set-up could not start (it has
    // said why); the window then stays as it was.
    bool networkStartHosting(int playerCount);
    // Joining the host at `address` (already trimmed). False when the set-up
    // could not start (it has said why).
    bool networkStartJoining(const QString &address);
    // Cancel: stop the join retry and close this machine's sockets. The
    // network window stays open.
    void networkCancel();
    // Back to the hub: close the network window, ending every connection.
    void networkClose();
    // A network round is now playing (from the set-up state).
    void networkRoundStarted();

    void Layout();
    void _CreateControls();
    void setMode(PartyRules::Mode mode);
    void enterWaiting(bool hosting);
    void restoreParty();
    void buildCourseList();
    void backToHub();
    void applyRows(const PartyRules::ModeState &state);

    PartyRules::Mode m_mode = PartyRules::Mode::Vira;
    int m_loadedRow = -1;
    bool m_closed = false;
};
