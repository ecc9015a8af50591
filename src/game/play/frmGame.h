#pragma once
// The game window: the 500 x 400 playing field on the left, the golfer panel
// with the hole, par, strokes and name labels on the right, the turn button
// ("Next Golfer" / "Next Hole") and the replay TV beside it, and the score
// card along the bottom.
//
// One instance for the whole run (frmGame::instance()), created hidden on
// first use and kept alive, hidden, between rounds. Each round or test play
// shows it and starts Timer3, whose action runs the round set-up WasTimer3.
//
// The field itself (sprites, hole set-up, ball placement) is a PlayingField
// and the ball in motion a BallMotion; the window's state that those keep
// stays reachable here under its own name (myBoards, inshot, mHistory, ...).
//
// Where the code lives:
//   frmGame.cpp           layout, opening, round set-up, round flow, golfer,
//                         swing and duff, score card, best-score view
//   frmGame_putt.cpp      the putt's mouse handlers and the key watcher
//   frmGame_banners.cpp   the score banner, its sound and offers, the slide
//                         of a hole in one
//   frmGame_menus.cpp     the menus' enable step and handlers
//   frmGame_replay.cpp    the TV replay and the cube path of the hole change
//   frmGame_movie.cpp     "Save Replay as Movie"
//   frmGame_minihole.cpp  the whole-hole picture
//   frmGame_network.cpp   the network turns: the hand-over and a received shot
#include "ui/ViraWindow.h"
#include "game/physics/BallMotion.h"
#include "net/NetworkSink.h"
#include "game/physics/PhysicsHost.h"
#include "game/play/ScoreCard.h"
#include "game/render/PlayingField.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CubeView;
class GameCanvas;
class Mod3D;
class QComboBox;
class QLabel;
class QPainter;
class QTableView;
class QTimer;
class ScoreCardModel;
class SpriteView;
class cBallButton;
class cTVButton;

class frmGame : public ViraWindow, public SingleInstance<frmGame>
{
    Q_OBJECT

    // What the ball motion asks of the window, and where network lines go;
    // declared first, so they exist before the motion that holds them.
    class Host : public PhysicsHost
    {
    public:
        explicit Host(frmGame &window) : window(window) {}
        void ShowScore() override;
        void showMessage(const QString &message, int icon) override;
        void setIdleAnimationRunning(bool running) override;
        bool isShowingTurbo() const override;
        void showGolferStance() override;
        void offerTurboReplay() override;
        bool fieldEnabled() const override;
        bool yourTurnMarkVisible() const override;
        frmGame &window;
    };
    class ForwardingSink : public NetworkSink
    {
    public:
        NetworkSink *target = nullptr;
        void writeHostSocket(int k, const QString &line) override;
        void writeClientSocket(const QString &line) override;
    };
    ForwardingSink m_network;
    Host m_host {*this};

public:
    static constexpr int ContentWidth = 767;
    static constexpr int ContentHeight = 518;

    frmGame();
    ~frmGame() override;

    // ---- The field and the ball in motion -----------------------------------
    PlayingField field;
    BallMotion motion {field, m_host, m_network};

    // ---- Controls, in the order they are made -------------------------------
    GameCanvas *Canvas1 = nullptr;   // top-right panel (SPORTS18Flip); Control+Shift press toggles PopupMenu2
    QComboBox *PopupMenu2 = nullptr; // hidden hole selector, "Hole #1" to "Hole #18"
    GameCanvas *Canvas2 = nullptr;   // the golfer, drawn by AniGolfer
    GameCanvas *Canvas4 = nullptr;   // label panel (pStatsBackdrop)
    QLabel *StaticText1 = nullptr;   // "Par:"
    QLabel *StaticText3 = nullptr;   // "Hole #:"
    QLabel *StaticText2 = nullptr;   // par of the hole
    QLabel *StaticText4 = nullptr;   // "Strokes:"
    QLabel *StaticText5 = nullptr;   // the current golfer's strokes on the hole (three digits in a smaller font)
    QLabel *StaticText7 = nullptr;   // the hole number
    QLabel *StaticText6 = nullptr;   // the current golfer's name
    QTimer *Timer7 = nullptr;        // idle animation of the hole's animated objects, 63 ms
    QTableView *ListBox1 = nullptr;  // the score card
    QTimer *Timer3 = nullptr;        // one-shot: the round set-up
    QTimer *Timer4 = nullptr;        // key watcher's follow-up while T or Esc is held, 15 ms
    QTimer *Timer1 = nullptr;        // takes the out-of-bounds banner off (the field's timer)
    QTimer *Timer6 = nullptr;        // swing frames, 63 ms, then the ball motion
    QTimer *Timer2 = nullptr;        // slides the score banner
    cBallButton *cBallButton1 = nullptr; // "Next Golfer" / "Next Hole"
    cTVButton *cTVButton1 = nullptr;     // the replay TV
    QTimer *Timer5 = nullptr;        // redraws the TV after a replay
    SpriteView *SpriteSurface1View = nullptr; // shows field.SpriteSurface1
    CubeView *View3D1 = nullptr;     // the cube between holes (hidden)
    GameCanvas *Canvas3 = nullptr;   // the your-turn mark of a network round (pClub), hidden

    // The cube transition over View3D1.
    std::unique_ptr<Mod3D> mod3D;
    // The score card's content behind ListBox1.
    ScoreCard scoreCard;

    // ---- Window properties --------------------------------------------------
    // Kept by the field:
    std::vector<std::shared_ptr<cboard>> &myBoards = field.myBoards;
    std::vector<std::shared_ptr<cboard>> &myRocks = field.myRocks;
    std::vector<std::shared_ptr<cboard>> &mySand = field.mySand;
    std::vector<std::shared_ptr<cboard>> &myHills = field.myHills;
    std::vector<std::shared_ptr<cboard>> &myMisc = field.myMisc;
    std::vector<std::shared_ptr<cboard>> &myClipart = field.myClipart;
    std::vector<int> &myMiscPictIndex = field.myMiscPictIndex;
    SpritePtr &sPBar = field.sPBar;
    SpritePtr &sTurbo = field.sTurbo;
    SpritePtr &sOOB = field.sOOB;
    SpritePtr &sLine = field.sLine;
    SpritePtr &sMat = field.sMat;
    SpritePtr &sText = field.sText;
    std::array<PicturePtr, 5> &mGrass = field.mGrass;
    int &mGrassIndex = field.mGrassIndex;
    std::array<std::array<PicturePtr, 5>, 6> &pGolfer = field.pGolfer;
    QString &myText = field.myText;
    bool &FirstTextLoadBug = field.FirstTextLoadBug;
    // Kept by the ball motion:
    bool &inshot = motion.shot.inshot;
    bool &DoingTurbo = motion.shot.DoingTurbo;
    bool &hitboard = motion.shot.hitboard;
    int &onBoard = motion.shot.onBoard;
    int &lastWallHit = motion.shot.lastWallHit;
    int &lastrockhit = motion.shot.lastrockhit;
    int &hitSpinner = motion.shot.hitSpinner;
    bool &hitSand = motion.shot.hitSand;
    bool &hitonesand = motion.shot.hitonesand;
    bool &hitCup = motion.shot.hitCup;
    int &myLastBallx = motion.shot.myLastBallx;
    int &myLastBallY = motion.shot.myLastBallY;
    int &LastAnimHit = motion.shot.LastAnimHit;
    bool &doingReplay = motion.shot.doingReplay;
    int &didDrag = motion.shot.didDrag;        // 0 pressed, 1 dragging, 3 cancelled
    bool &myMouseDown = motion.shot.myMouseDown;
    std::vector<int> &mHistory = motion.history.mHistory;
    std::vector<int> &mHoleHistory = motion.history.mHoleHistory;
    int64_t &MiscObjectTimer = motion.MiscObjectTimer;
    // Kept by the score card:
    std::array<int, 19> &mHolePar = scoreCard.mHolePar;
    int64_t &frontNine = scoreCard.frontNine;
    int64_t &backNine = scoreCard.backNine;
    // The window's own:
    int DownX = 0;
    int DownY = 0;
    bool isShowingTurbo = false;
    int golferframe = 0;        // 0 stance, 1 address, 2 to 4 swing
    int ShowType = 0;           // 0 a round, 1 a test play of one hole
    bool TurboReplay = false;   // the TV replays the last turbo shot only
    // Whether the round now under way is a network round, noted when it is
    // set up: the end-of-round clean-up clears Module1::isNetworkGame before
    // the final score needs it.
    bool roundIsNetworkGame = false;

    // ---- Showing the window for a round ---------------------------------------
    // The content size: 767 x 518 for a round, 500 x 400 for a test play.
    void setPlaySize(int width, int height);

    // ---- Opening and the round set-up ---------------------------------------------
    void Event_Open();
    void Event_Close();
    void Timer3_Action();
    void WasTimer3();
    bool Canvas1_MouseDown(int x, int y);

    // ---- Hole set-up, field and ball (forwarded to the field and the motion) ------
    void PopupMenu2_Change() { field.PopupMenu2_Change(); }
    // Assigns the hole selector's index and builds that hole, every time.
    void setPopupMenu2ListIndex(int index);
    int PopupMenu2ListIndex() const { return field.PopupMenu2ListIndex(); }
    void LoadGraphics() { field.LoadGraphics(); }
    void PlaceBall() { field.PlaceBall(); }
    static PicturePtr p2tx(const PicturePtr &pic) { return PlayingField::p2tx(pic); }
    static PicturePtr EmbossPict(const PicturePtr &pic, int depth);
    void AnimateBall() { motion.AnimateBall(); }
    void AnimateMiscObjects() { motion.AnimateMiscObjects(); }
    void Timer7_Action() { motion.Timer7_Action(); }
    void Timer1_Action() { field.Timer1_Action(); }
    void Check4BallOffBoard() { field.Check4BallOffBoard(); }
    // The field's collision event (the ball motion is the field's handler).
    void SpriteSurface1_Collision(Sprite *sprite1, Sprite *sprite2) { motion.SpriteSurface1_Collision(sprite1, sprite2); }
    bool SpriteSurface1Enabled() const;
    void setSpriteSurface1Enabled(bool enabled);
    // Hole change: music, the hole built through the selector, the banner off.
    void DrawNextHole();

    // ---- Golfer, swing and duff shot ----------------------------------------
    // Draws the current golfer in pose golferframe into g (nothing for no g).
    void AniGolfer(QPainter *g);
    // AniGolfer with Canvas2's drawing context: the pose shows at once.
    void drawGolfer();
    void Canvas2_Paint(QPainter *g);
    void Timer6_Action();
    void mDuffShot();

    // ---- Round flow -----------------------------------------------------------
    void StartGame();
    void cBallButton1_Click();
    void NextPlayer();
    void UpdatePlayerInfo();
    void UpdateHoleInfo();
    void ShowFinalScore();
    void CleanUpAfterGame();

    // ---- Score card -------------------------------------------------------------
    void ListBox1_Open();
    void CreateScoreCard();
    void UpdateScoreCard(int player);
    bool ListBox1_CellBackgroundPaint(QPainter &g, int row, int column, int width, int height);
    // The text colour the cell asks for; false (the list draws the text).
    bool ListBox1_CellTextPaint(QPainter &g, int row, int column, int x, int y);
    // Sets the check marks of "View Front Nine" and "View Back Nine" as a pair.
    static void setFrontNineShown(bool front);
    static bool frontNineShown();
    bool _mnuViewFront_Action();
    bool _mnuViewBack_Action();
    bool _mnuViewHigh_Action();

    // ---- Putting (frmGame_putt.cpp), banner (frmGame_banners.cpp), menus (frmGame_menus.cpp)
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Timer4_Action();
    // The key watcher on a key event: Timer4_Action now, and again every
    // KeyHoldPeriod while T or Esc stays down, so that a held key acts when
    // the state changes (the ball comes to rest, the turn passes, a drag begins).
    void watchKeys();
    static constexpr int KeyHoldPeriod = 15;
    void ShowScore();
    void Timer2_Action();
    void EnableMenuItems() override;
    bool _mnuQuillmere_Action();
    bool _mnuReplaceBall_Action();
    bool _mnuSounds_Action();
    bool _mnuMusic_Action();
    bool _mnuPlayHelp_Action();
    bool _mnuAbout_Action();
    bool _mnuprefs_Action();

    // ---- Replay and cube (frmGame_replay.cpp), movie (frmGame_movie.cpp),
    //      whole-hole picture (frmGame_minihole.cpp) ------------------------------
    void cTVButton1_Click();
    void Timer5_Action();
    bool _mnuSaveMovie_Action();
    // Draws the whole current hole into g at 500 x 400 (full: with the grass
    // backdrop and the hills).
    void DrawMiniScreen(QPainter *g, bool full);
    // The hole change with the cube transition switched on.
    void DrawNextHoleWithCube();
    // Closes the hidden movie-holder window (the game window's Close).
    void CloseMovieHolder();

    // Told once each replay on the TV is over and the ball stands where it
    // stays, a received shot's replay too; none does nothing. Tests that
    // follow whole rounds set it.
    std::function<void()> ReplayShown;

    // ---- Network turns (frmGame_network.cpp) -------------------------------------
    void SendCurrentPlayerInfo();
    void ShowNetworkShot(const QString &list);

    // ---- Services the window asks of other screens ---------------------------------
    // Where network lines go: the network window installs its sockets here;
    // a round at one machine keeps the null sink.
    void setNetworkSink(NetworkSink *sink);
    NetworkSink &network();
    // Closes the network window, which ends a network round (Module1::
    // isNetworkGame becomes false). Set by the network window; none does nothing.
    static inline std::function<void()> CloseNetworkWindow;
    // The end of a test play: the designer takes the game window's content
    // position and shows itself. Set by the designer; without it the
    // designer is shown by name.
    static inline std::function<void(int left, int top)> ShowDesignerAt;
    // Hands control back to the designer at the game window's place.
    void returnToDesigner();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where a replay or a movie export leaves the ball.
    enum class BallAfterReplay
    {
        WhereItStood, // the replay only shows: the next putt starts where the ball stood
        AtPathEnd,    // a remote golfer's shot: where that golfer's ball came to rest
    };
    // The ball through one replay or movie export, the one place that puts
    // it back: it notes where the ball stands as the replay begins, moves the
    // ball's sprite along the path, and once the replay is over (end(), or
    // at the latest when it goes) puts the ball, its exact position too,
    // where `after` says.
    class ReplayBall
    {
    public:
        ReplayBall(frmGame &game, BallAfterReplay after, const std::vector<int> &path = {});
        ~ReplayBall() { end(); }
        ReplayBall(const ReplayBall &) = delete;
        ReplayBall &operator=(const ReplayBall &) = delete;
        // The sprite at a position of the path.
        void moveTo(int x, int y);
        void end();

    private:
        struct Spot
        {
            int x = 0, y = 0;
            double realX = 0, realY = 0;
        };
        frmGame &m_game;
        Spot m_end;
        bool m_ended = false;
    };
    // The TV's replay (its click), with the ball left as `after` says.
    void replayOnTV(BallAfterReplay after);

    void Layout();
    void _CreateControls();
    void refreshScoreCard();
    void networkSetUp();
    void wasTimer3();
    ScoreCardModel *m_cardModel = nullptr;
    bool m_closed = false;
    bool m_windowPress = false; // a press on the window took its drag and release
    bool m_keysPending = false; // a key watch is queued
    PicturePtr m_aimLine;       // the aim line's and the power bar's pictures, redrawn by every drag
    PicturePtr m_powerBar;
};
