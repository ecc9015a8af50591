/*
 * Runs a round of golf in the game window. The constructor lays out the 2D field, the hidden cube
 * view, the golfer and stats panels, the score card and the two picture buttons, and wires them to
 * the field and scoreCard members. It then starts Timer7 and the single-shot Timer3, whose tick
 * runs the round's set-up. cBallButton1 then drives NextPlayer: RoundRules decides the turn
 * change, the panels and card follow, and either the next hole is drawn or the round is cleaned up
 * and the final score opens. Host and ForwardingSink give the ball motion and the network code
 * narrow access to the window.
 */
#include "game/play/frmGame.h"

#include "net/NetCommands.h"
#include "ui/Menus.h"
#include "app/Module1.h"
#include "ui/WindowRegistry.h"
#include "assets/Assets.h"
#include "game/play/BestScore.h"
#include "game/play/GameCanvas.h"
#include "game/play/RoundRules.h"
#include "game/play/ScoreListView.h"
#include "game/play/cPictureButton.h"
#include "game/play/frmFinalScore.h"
#include "game/play/CubeTransition.h"
#include "game/render/Emboss.h"
#include "views/CubeView.h"
#include "platform/Dialogs.h"
#include "platform/Services.h"
#include "views/SpriteView.h"

#include <QAction>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QTimer>

namespace {

constexpr QRgb GameGreen = 0x07BA00;

// The timer is made stopped, single-shot or repeating, with its period in milliseconds. The caller
// connects and starts it.
QTimer *makeTimer(QObject *owner, const char *name, bool single, int period)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setSingleShot(single);
    timer->setInterval(period);
    return timer;
}

// The stats panel's text size.
constexpr int PanelPixelSize = 14;
// The smallest size a number of the panel shrinks to.
constexpr int PanelSmallestPixelSize = 8;

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    // Every panel label has the same bold 14 px black style.
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPixelSize(PanelPixelSize);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(geometry);
    // A caption never cuts its own text: where the font runs wider than the
    // layout's box, the box grows to the right (into free panel space).
    if (label->sizeHint().width() > geometry.width())
        label->resize(label->sizeHint().width(), geometry.height());
    return label;
}

// Shows `number` in a label of the stats panel whole: a number wider than
// the label (three digits of strokes) takes a smaller font, while the label
// keeps its place and size.
void showPanelNumber(QLabel *label, int number)
{
    // Starting from 14 px, the size steps down one pixel at a time while the text is wider than
    // the label's contents. With a 25-px label, "7" keeps 14 px, while "105" shrinks until it
    // fits. At 8 px it is shown even if still too wide.
    const QString text = QString::number(number);
    QFont font = label->font();
    int size = PanelPixelSize;
    font.setPixelSize(size);
    const int room = label->contentsRect().width();
    while (size > PanelSmallestPixelSize && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(--size);
    label->setFont(font);
    label->setText(text);
}

// Callers use the item at once, so each name passed has to be one of the menu bar's items.
QAction *menuItem(const char *name) { return Menus::item(QString::fromLatin1(name)); }

}

// ---- The window's services to the ball motion -------------------------------------------

void frmGame::Host::ShowScore() { window.ShowScore(); }
void frmGame::Host::showMessage(const QString &message, int icon) { Module1::ShowMessageBox(message, icon); }
// The ball motion starts and stops Timer7 through this.
void frmGame::Host::setIdleAnimationRunning(bool running)
{
    if (running)
        window.Timer7->start();
    else
        window.Timer7->stop();
}
bool frmGame::Host::isShowingTurbo() const { return window.isShowingTurbo; }
void frmGame::Host::showGolferStance()
{
    // Pose 0 is drawn at once; drawGolfer repaints Canvas2 straight away.
    window.golferframe = 0;
    window.drawGolfer();
}
void frmGame::Host::offerTurboReplay()
{
    // The TV button's face is on its own surface, so Refresh is needed for the enabled face to
    // show.
    window.cTVButton1->setEnabled(true);
    window.cTVButton1->Refresh();
}
bool frmGame::Host::fieldEnabled() const { return window.SpriteSurface1Enabled(); }
bool frmGame::Host::yourTurnMarkVisible() const { return !window.Canvas3->isHidden(); }

// Each write goes to `target` when one is set, or else to the NullNetworkSink instance, so users
// of network() never see a null sink.
void frmGame::ForwardingSink::writeHostSocket(int k, const QString &line)
{
    (target ? *target : NullNetworkSink::instance()).writeHostSocket(k, line);
}

void frmGame::ForwardingSink::writeClientSocket(const QString &line)
{
    (target ? *target : NullNetworkSink::instance()).writeClientSocket(line);
}

void frmGame::setNetworkSink(NetworkSink *sink) { m_network.target = sink; }

NetworkSink &frmGame::network() { return m_network; }

// ---- Creation ------------------------------------------------------------------------------

frmGame::frmGame()
{
    setObjectName(QStringLiteral("frmGame"));
    Layout();
    _CreateControls();
}

frmGame::~frmGame()
{
    // Controls that show the window's own members go before those members do
    // (child widgets would otherwise outlive them until the base class ends).
    delete SpriteSurface1View;
    delete ListBox1;
    // mod3D was made on View3D1's scene, so it is released before View3D1 is deleted.
    mod3D.reset();
    delete View3D1;
}

void frmGame::Layout()
{
    setWindowTitle(QStringLiteral("Quillmere Rira-Vira"));
    // A document window with a minimize button, no close or zoom button, not resizable.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    useMenuBar(Menus::Bar::Game);
    setContentSize(ContentWidth, ContentHeight);
    fillBackground(centralWidget(), QColor(GameGreen));
    // The filter on the content widget turns its mouse presses into the window's mouse events (see
    // eventFilter).
    centralWidget()->installEventFilter(this);

    bindMenu(QStringLiteral("mnuViewFront"), [this] { return _mnuViewFront_Action(); });
    bindMenu(QStringLiteral("mnuViewBack"), [this] { return _mnuViewBack_Action(); });
    bindMenu(QStringLiteral("mnuViewHigh"), [this] { return _mnuViewHigh_Action(); });
    bindMenu(QStringLiteral("mnuSaveMovie"), [this] { return _mnuSaveMovie_Action(); });
    bindMenu(QStringLiteral("mnuQuillmere"), [this] { return _mnuQuillmere_Action(); });
    bindMenu(QStringLiteral("mnuReplaceBall"), [this] { return _mnuReplaceBall_Action(); });
    bindMenu(QStringLiteral("mnuSounds"), [this] { return _mnuSounds_Action(); });
    bindMenu(QStringLiteral("mnuMusic"), [this] { return _mnuMusic_Action(); });
    bindMenu(QStringLiteral("mnuPlayHelp"), [this] { return _mnuPlayHelp_Action(); });
    bindMenu(QStringLiteral("mnuAbout"), [this] { return _mnuAbout_Action(); });
    bindMenu(QStringLiteral("mnuPrefs"), [this] { return _mnuprefs_Action(); });
}

void frmGame::_CreateControls()
{
    QWidget *content = centralWidget();

    Canvas1 = new GameCanvas(content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    // Canvas1 is the 268 x 160 panel at the right of the 500-px field.
    Canvas1->setGeometry(500, 0, 268, 160);
    Canvas1->Backdrop = Assets::SPORTS18Flip();
    Canvas1->MouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };

    // Children of Canvas1 take places relative to it.
    PopupMenu2 = new QComboBox(Canvas1);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // Places inside Canvas1 are written as window x minus its left edge 500, so 641 becomes 141.
    PopupMenu2->setGeometry(641 - 500, 14, 109, 20);
    {
        QFont font = PopupMenu2->font();
        font.setPixelSize(12);
        PopupMenu2->setFont(font);
    }
    // The selector stays hidden until a Control+Shift click on Canvas1 toggles it
    // (Canvas1_MouseDown).
    PopupMenu2->hide();
    connect(PopupMenu2, qOverload<int>(&QComboBox::activated), this, [this](int row) { setPopupMenu2ListIndex(row); });
    field.onPopupMenu2ListIndex = [this](int index) {
        // The field's new index is shown with the combo box's signals blocked, so the change does
        // not reach any handler as a choice.
        const QSignalBlocker block(PopupMenu2);
        PopupMenu2->setCurrentIndex(index);
    };

    Canvas2 = new GameCanvas(Canvas1);
    Canvas2->setObjectName(QStringLiteral("Canvas2"));
    // Canvas2 is the 58 x 74 golfer box, at 609, 72 in window terms. Its Paint draws the golfer
    // through AniGolfer.
    Canvas2->setGeometry(609 - 500, 72, 58, 74);
    Canvas2->Paint = [this](QPainter *g) { Canvas2_Paint(g); };

    Canvas4 = new GameCanvas(content);
    Canvas4->setObjectName(QStringLiteral("Canvas4"));
    Canvas4->setGeometry(500, 157, 268, 133);
    Canvas4->Backdrop = Assets::pStatsBackdrop();
    // `panel` is Canvas4's top-left. inPanel turns window coordinates into Canvas4's, so (585,
    // 221) becomes (85, 64).
    const QPoint panel(500, 157);
    const auto inPanel = [&](int left, int top, int width, int height) {
        return QRect(QPoint(left, top) - panel, QSize(width, height));
    };
    StaticText1 = makeLabel(Canvas4, "StaticText1", QStringLiteral("Par:"), inPanel(585, 221, 28, 20));
    StaticText3 = makeLabel(Canvas4, "StaticText3", QStringLiteral("Hole #:"), inPanel(585, 198, 61, 20));
    StaticText2 = makeLabel(Canvas4, "StaticText2", QStringLiteral("?"), inPanel(658, 221, 25, 20));
    StaticText4 = makeLabel(Canvas4, "StaticText4", QStringLiteral("Strokes:"), inPanel(585, 244, 62, 20));
    StaticText5 = makeLabel(Canvas4, "StaticText5", QStringLiteral("0"), inPanel(658, 244, 25, 20));
    StaticText7 = makeLabel(Canvas4, "StaticText7", QStringLiteral("0"), inPanel(658, 198, 25, 20));
    StaticText6 = makeLabel(Canvas4, "StaticText6", QStringLiteral("Name"), inPanel(520, 172, 228, 20));
    StaticText6->setAlignment(Qt::AlignCenter);
    {
        QFont font = StaticText6->font();
        font.setUnderline(true);
        StaticText6->setFont(font);
    }

    // Timer7 repeats every 63 ms, as does Timer6.
    Timer7 = makeTimer(this, "Timer7", false, 63);
    connect(Timer7, &QTimer::timeout, this, [this] { Timer7_Action(); });

    ListBox1 = new QTableView(content);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(0, 400, 767, 120);
    // The model reads the scoreCard member. ListBox1 owns it as its parent.
    m_cardModel = new ScoreCardModel(scoreCard, ListBox1);
    ListBox1->setModel(m_cardModel);
    setUpScoreList(ListBox1, 18, 12);
    auto *delegate = new ScoreCellDelegate(ListBox1);
    delegate->background = [this](QPainter &g, int row, int column, int width, int height) {
        return ListBox1_CellBackgroundPaint(g, row, column, width, height);
    };
    // Text colour comes through CellTextPaint with zero width and height, which it does not use.
    delegate->textColour = [this](QPainter &g, int row, int column) { ListBox1_CellTextPaint(g, row, column, 0, 0); };
    ListBox1->setItemDelegate(delegate);
    ListBox1_Open();

    // Timer3 fires once, 1 ms after it starts, so the round's set-up runs from the event loop
    // after the constructor has returned.
    Timer3 = makeTimer(this, "Timer3", true, 1);
    connect(Timer3, &QTimer::timeout, this, [this] { Timer3_Action(); });
    Timer4 = makeTimer(this, "Timer4", false, KeyHoldPeriod);
    connect(Timer4, &QTimer::timeout, this, [this] { watchKeys(); });
    // Timer1 is the field's own timer. It is only reached here through a pointer, so that
    // CleanUpAfterGame can stop it with the others.
    Timer1 = &field.Timer1;
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer6 = makeTimer(this, "Timer6", false, 63);
    connect(Timer6, &QTimer::timeout, this, [this] { Timer6_Action(); });
    Timer2 = makeTimer(this, "Timer2", false, 1);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Action(); });

    cBallButton1 = new cBallButton(content);
    cBallButton1->setObjectName(QStringLiteral("cBallButton1"));
    cBallButton1->setGeometry(650, 288, 100, 100);
    cBallButton1->Caption = QStringLiteral("Next Golfer");
    // Both buttons start disabled. Refresh follows each setEnabled so that the face shows the new
    // state.
    cBallButton1->setEnabled(false);
    cBallButton1->Click = [this] { cBallButton1_Click(); };
    cBallButton1->Refresh();

    cTVButton1 = new cTVButton(content);
    cTVButton1->setObjectName(QStringLiteral("cTVButton1"));
    cTVButton1->setGeometry(509, 271, 120, 120);
    cTVButton1->setEnabled(false);
    cTVButton1->Click = [this] { cTVButton1_Click(); };
    cTVButton1->Refresh();

    Timer5 = makeTimer(this, "Timer5", false, 1);
    connect(Timer5, &QTimer::timeout, this, [this] { Timer5_Action(); });

    // The sprite view shows field.SpriteSurface1 over the 500 x 400 field.
    SpriteSurface1View = new SpriteView(&field.SpriteSurface1, content);
    SpriteSurface1View->setObjectName(QStringLiteral("SpriteSurface1"));
    SpriteSurface1View->setGeometry(0, 0, 500, 400);

    // The cube view covers nearly the same area, 8 px to the right, and starts hidden.
    View3D1 = new CubeView(content, 500, 400);
    View3D1->setObjectName(QStringLiteral("View3D1"));
    View3D1->setGeometry(8, 0, 500, 400);
    View3D1->scene().Hither = 5;
    View3D1->scene().Yon = 5000;
    View3D1->scene().FieldOfView = 50;
    View3D1->scene().Background = Qt::black;
    View3D1->hide();
    mod3D = std::make_unique<Mod3D>(View3D1->scene());
    // The field sets the cube's front face through this hook.
    field.cubeFrontFace = [this](const PicturePtr &face) { mod3D->SetFrontFace(face); };

    Canvas3 = new GameCanvas(content);
    Canvas3->setObjectName(QStringLiteral("Canvas3"));
    Canvas3->setGeometry(702, 246, 55, 105);
    Canvas3->Backdrop = Assets::pClub();
    Canvas3->hide();

    // The field's hooks.
    field.UpdatePlayerInfo = [this] {
        // The field's par text goes to StaticText2 before the rest of the player info is updated.
        StaticText2->setText(field.StaticText2);
        UpdatePlayerInfo();
    };
    field.AniGolfer = [this](QPainter *g) { AniGolfer(g); };

    // The timers start in their modes: the idle animation and, once, the
    // round set-up. The key watcher runs on every key press and release
    // anywhere in the application (after the keyboard service has seen it).
    Timer7->start();
    Timer3->start();
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void frmGame::setPlaySize(int width, int height) { setContentSize(width, height); }

// ---- Opening -------------------------------------------------------------------------------

void frmGame::Event_Open()
{
    // Each step names itself in GlobalErrorMSG before doing its work.
    Module1::GlobalErrorMSG = QStringLiteral("Opening Game");
    centreOnScreen();
    // A second opening never adds rows: the selector holds exactly the 18 holes.
    PopupMenu2->clear();
    for (const QString &row : PlayingField::PopupMenu2Rows()) {
        PopupMenu2->addItem(row);
        Module1::YieldToMusic();
    }
    // The selector starts on the field's current index, so it matches the hole in play.
    PopupMenu2->setCurrentIndex(field.PopupMenu2ListIndex());
    Canvas3->move(542, 288);
    MiscObjectTimer = Clock::instance().ticks();
    FirstTextLoadBug = true;
}

void frmGame::Event_Close() { CloseMovieHolder(); }

void frmGame::closeEvent(QCloseEvent *event)
{
    // No close box: a round is left only through the game's menus or by
    // quitting, never lost to a close asked of the window manager.
    if (refuseCloseFromOutside(event))
        return;
    if (!m_closed) {
        m_closed = true;
        Event_Close();
    }
    event->accept();
}

void frmGame::Timer3_Action() { WasTimer3(); }

void frmGame::WasTimer3()
{
    Module1::GlobalErrorMSG = QStringLiteral("Timing the Game.0");
    // The final score needs to know what kind of round this was, after the
    // clean-up has closed the network window.
    roundIsNetworkGame = Module1::isNetworkGame;
    // An exception anywhere in the set-up ends in one message box. The steps done before it stay
    // as they are.
    try {
        wasTimer3();
    } catch (...) {
        Dialogs::instance().msgBox(QStringLiteral("Error setting up game."));
    }
}

void frmGame::wasTimer3()
{
    repaint();
    LoadGraphics();
    StartGame();
    Module1::openedGameForm = true;
    drawGolfer();
    menuItem("mnuQuillmere")->setText(ShowType == 1 ? QStringLiteral("Close") : QStringLiteral("Return to Quillmere"));
    repaint();

    Module1::GlobalErrorMSG = QStringLiteral("Timing the Game.1");
    // In a network round the TV is hidden, and Next Golfer and the field are disabled. Only the
    // host (isNetworkMaster) sends the opening commands.
    if (Module1::isNetworkGame) {
        cTVButton1->hide();
        cBallButton1->setEnabled(false);
        cBallButton1->Refresh();
        setSpriteSurface1Enabled(false);
        if (Module1::isNetworkMaster)
            networkSetUp();
    } else {
        // The your-turn mark is a network round's; at one machine it would
        // lie over the TV and take its clicks.
        Canvas3->hide();
        cTVButton1->show();
        setSpriteSurface1Enabled(true);
    }
}

void frmGame::networkSetUp()
{
    // `names` alternates number and name: for golfers A and B it is "1", "A", "2", "B". An empty
    // slot sends an empty name.
    QStringList names;
    for (int n = 1; n <= Module1::PlayerCount; ++n) {
        const auto &player = Module1::gPlayers.at(size_t(n));
        names << QString::number(n) << (player ? player->Name : QString());
        Module1::YieldToMusic();
    }
    // Every golfer k gets the names, the count, NotYourTurn and CurrentPlayer 1. Golfer 1 alone
    // then gets IsYourTurn, so its NotYourTurn comes first.
    for (int k = 1; k <= Module1::PlayerCount; ++k) {
        network().writeHostSocket(k, NetworkSink::commandLine(NetCommand::SetNames, names));
        network().writeHostSocket(k, NetworkSink::commandLine(NetCommand::PlayerCount,
                                                              {QString::number(Module1::PlayerCount)}));
        network().writeHostSocket(k, NetworkSink::commandLine(NetCommand::NotYourTurn));
        network().writeHostSocket(k, NetworkSink::commandLine(NetCommand::CurrentPlayer, {QStringLiteral("1")}));
        Module1::YieldToMusic();
    }
    network().writeHostSocket(1, NetworkSink::commandLine(NetCommand::IsYourTurn));
}

bool frmGame::Canvas1_MouseDown(int, int)
{
    Keyboard &keyboard = Keyboard::instance();
    // Only a Control+Shift click toggles the selector. Any other click just returns false.
    if (keyboard.control() && keyboard.shift())
        PopupMenu2->setVisible(PopupMenu2->isHidden());
    return false;
}

bool frmGame::eventFilter(QObject *watched, QEvent *event)
{
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // Leaving the application lets go of every key.
    if ((keyEvent && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
        || event->type() == QEvent::ApplicationDeactivate) {
        if (!m_keysPending) {
            m_keysPending = true;
            QMetaObject::invokeMethod(this, [this] {
                m_keysPending = false;
                watchKeys();
            }, Qt::QueuedConnection);
        }
        return false;
    }
    // Presses on the window itself and on the playing field (which takes no
    // mouse events of its own) are the window's mouse events.
    if (watched == centralWidget()) {
        switch (event->type()) {
        // A left press on the content widget goes to Event_MouseDown. Its result decides whether
        // the drag and release go to the window too. Moves and releases there are consumed either
        // way, and other buttons pass on.
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            const QPoint at = mouse->position().toPoint();
            m_windowPress = Event_MouseDown(at.x(), at.y());
            return true;
        }
        case QEvent::MouseMove:
            if (m_windowPress) {
                const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
                Event_MouseDrag(at.x(), at.y());
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (m_windowPress) {
                m_windowPress = false;
                const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
                Event_MouseUp(at.x(), at.y());
            }
            return true;
        default:
            break;
        }
    }
    return ViraWindow::eventFilter(watched, event);
}

// ---- The field ------------------------------------------------------------------------------

void frmGame::setPopupMenu2ListIndex(int index) { field.setPopupMenu2ListIndex(index); }

bool frmGame::SpriteSurface1Enabled() const { return SpriteSurface1View->isEnabled(); }

void frmGame::setSpriteSurface1Enabled(bool enabled) { SpriteSurface1View->setEnabled(enabled); }

PicturePtr frmGame::EmbossPict(const PicturePtr &pic, int depth)
{
    // A null picture throws NilObjectException instead of reaching Emboss.
    if (!pic)
        throw NilObjectException("EmbossPict: no picture");
    return Emboss::EmbossPict(*pic, depth);
}

void frmGame::DrawNextHole()
{
    // The hole's music starts first. The hole is then shown either by the cube transition or by
    // selecting it in the field, where the index is CurrentHole - 1, so hole 1 is index 0.
    Module1::PlayMusic(RoundRules::musicTrack(Module1::CurrentHole));
    if (Module1::Use3DCubeEffect)
        DrawNextHoleWithCube();
    else
        setPopupMenu2ListIndex(Module1::CurrentHole - 1);
    // The next hole starts with Next Golfer disabled, Timer2 stopped and the score banner closed.
    cBallButton1->setEnabled(false);
    cBallButton1->Refresh();
    Timer2->stop();
    if (field.sScore)
        field.sScore->Close();
}

// ---- Golfer, swing and duff shot ----------------------------------------------------------------

void frmGame::AniGolfer(QPainter *g)
{
    if (!g)
        return;
    // The part of the panel behind the golfer wipes the last pose.
    if (const PicturePtr panel = Assets::SPORTS18Flip(); panel && !panel->isNull())
        g->drawImage(QRect(0, 0, 58, 74), panel->drawable(), QRect(Canvas2->x(), Canvas2->y(), 58, 74));
    const int pose = golferframe;
    const int slot = Module1::CurrentPlayer - 1;
    // pGolfer is indexed by pose and then by player slot: poses 0 to 4 and slots 0 to 3 for
    // players 1 to 4. Anything else leaves only the wiped backdrop.
    if (pose < 0 || pose > 4 || slot < 0 || slot > 3)
        return;
    const PicturePtr &golfer = pGolfer[size_t(pose)][size_t(slot)];
    if (golfer && !golfer->isNull())
        g->drawImage(0, 0, golfer->drawable());
}

void frmGame::drawGolfer() { Canvas2->repaint(); }

void frmGame::Canvas2_Paint(QPainter *g)
{
    if (g)
        AniGolfer(g);
}

void frmGame::Timer6_Action()
{
    // Each tick draws the present pose and then moves to the next. Frame 0 draws pose 0, and the
    // fifth tick draws pose 4 and reaches 5, which is put back to 4. Timer6 then stops and the
    // ball flies, with Quit disabled while AnimateBall runs and enabled again after it.
    drawGolfer();
    golferframe += 1;
    if (golferframe >= 5) {
        golferframe = 4;
        Timer6->stop();
        QAction *quit = menuItem("FileQuit");
        quit->setEnabled(false);
        AnimateBall();
        quit->setEnabled(true);
    }
}

void frmGame::mDuffShot()
{
    SpriteSurface &surface = field.SpriteSurface1;
    const PicturePtr cartoon = Assets::DuffShot();
    const auto cell = [&](int left) {
        // Each cell is a fresh 300 x 290 picture, copied from the cartoon at x = left; a missing
        // cartoon leaves it blank. Cells are taken at 0 and 300.
        PicturePtr picture = Picture::create(300, 290);
        if (cartoon && !cartoon->isNull())
            picture->drawPicture(*cartoon, QRect(0, 0, 300, 290), QRect(left, 0, 300, 290));
        return p2tx(picture);
    };
    const auto waitMore = [](int64_t microseconds) {
        // waitMore hands WaitPast the clock's present reading in microseconds and a span in
        // microseconds.
        Module1::WaitPast(Clock::instance().microseconds(), microseconds);
    };

    auto sprite = std::make_shared<Sprite>();
    sprite->X = 100;
    sprite->Y = 110;
    sprite->Image = cell(0);
    // Priority 1000 shows the cartoon at 100, 110 on the field for its whole run.
    sprite->Priority = 1000;
    surface.Attach(sprite);
    surface.Update();
    surface.Present();

    waitMore(1500000);

    sprite->Image = cell(300);
    surface.Update();
    surface.Present();
    // The second cell comes with the golfer's last pose and, when sounds are on, the swing sound
    // at the set volume.
    golferframe = 4;
    drawGolfer();
    if (Module1::UseSounds) {
        if (SoundPtr swing = Assets::Swing()) {
            swing->Volume = Module1::SoundVolume;
            swing->Play();
        }
    }

    waitMore(2000000);

    // Closing the sprite and presenting again takes the cartoon off the field.
    sprite->Close();
    surface.Update();
    surface.Present();
}

// ---- Round flow ---------------------------------------------------------------------------------

void frmGame::StartGame()
{
    Module1::GlobalErrorMSG = QStringLiteral("StartGame");
    // The card is emptied and refreshed before it is made anew. Each golfer's row is then filled
    // on the front nine, and the field starts on index 0, the first hole.
    mHoleHistory.clear();
    scoreCard.DeleteAllRows();
    refreshScoreCard();
    UpdatePlayerInfo();
    UpdateHoleInfo();
    setFrontNineShown(true);
    CreateScoreCard();
    for (int p = 1; p <= Module1::PlayerCount; ++p) {
        UpdateScoreCard(p);
        Module1::YieldToMusic();
    }
    setPopupMenu2ListIndex(0);
}

void frmGame::cBallButton1_Click()
{
    cTVButton1->setEnabled(false);
    cTVButton1->Refresh();
    cBallButton1->setEnabled(false);
    cBallButton1->Refresh();
    Timer2->stop();
    if (field.sScore)
        field.sScore->Close();
    field.SpriteSurface1.Update();
    field.SpriteSurface1.Present();

    // A test hole played from the designer ends the round here and goes back to the designer, in
    // place of the next golfer.
    if (Module1::playTestHole) {
        CleanUpAfterGame();
        returnToDesigner();
        return;
    }
    NextPlayer();
}

void frmGame::NextPlayer()
{
    // The host tells the golfer whose turn is ending NotYourTurn before the turn passes.
    if (Module1::isNetworkGame && Module1::isNetworkMaster)
        network().writeHostSocket(Module1::CurrentPlayer, NetworkSink::commandLine(NetCommand::NotYourTurn));

    // `change` tells whether a new hole starts, whether it is on the back nine and whether the
    // round is over.
    const RoundRules::TurnChange change =
        RoundRules::passTurn(Module1::CurrentPlayer, Module1::CurrentHole, Module1::PlayerCount);
    mHoleHistory.clear();
    if (change.newHole) {
        if (change.backNine) {
            setFrontNineShown(false);
            for (int p = 1; p <= Module1::PlayerCount; ++p) {
                UpdateScoreCard(p);
                Module1::YieldToMusic();
            }
        }
        if (!change.roundOver) {
            UpdateHoleInfo();
            UpdateScoreCard(Module1::CurrentPlayer);
            // Each new hole draws one of the grass backdrops mGrass[1..4] at random.
            mGrassIndex = Random::instance().inRange(1, 4);
            field.SpriteSurface1.setBackdrop(mGrass[size_t(mGrassIndex)]);
        }
    }

    if (change.roundOver) {
        // At the round's end the current player's info is sent before ShowFinalScore, whose
        // clean-up closes the network window.
        SendCurrentPlayerInfo();
        ShowFinalScore();
    } else {
        UpdatePlayerInfo();
        if (change.newHole)
            DrawNextHole();
        else
            setPopupMenu2ListIndex(Module1::CurrentHole - 1);
    }
    drawGolfer();
    SendCurrentPlayerInfo();
}

void frmGame::UpdatePlayerInfo()
{
    Module1::GlobalErrorMSG = QStringLiteral("UpdatePlayerInfo");
    try {
        // Past the last hole the panel is left as it stands.
        if (Module1::CurrentHole > RoundRules::HoleCount)
            return;
        const auto &player = Module1::gPlayers.at(size_t(Module1::CurrentPlayer));
        if (!player)
            throw std::runtime_error("no current player");
        // StaticText5 shows the current golfer's strokes on this hole, shrunk to fit when it runs
        // to three digits.
        showPanelNumber(StaticText5, player->GetHoleScore(Module1::CurrentHole));
        StaticText6->setText(player->Name);
    } catch (...) {
        Module1::ShowMessageBox(QStringLiteral("Error Updating Player Info"), 1);
    }
}

void frmGame::UpdateHoleInfo()
{
    Module1::GlobalErrorMSG = QStringLiteral("UpdateHoleInfo");
    if (Module1::CurrentHole > RoundRules::HoleCount)
        return;
    // With no course loaded the hole labels are left untouched.
    if (Module1::xmlCourse.isNull()) {
        Module1::ShowMessageBox(QStringLiteral("Error opening course. - UpdateHoleInfo"), 1);
        return;
    }
    try {
        const QString par = ScoreCard::parText(Module1::CurrentHole);
        StaticText7->setText(QString::number(Module1::CurrentHole));
        StaticText2->setText(par);
    } catch (...) {
        Module1::ShowMessageBox(QStringLiteral("Error updating hole info"), 1);
    }
}

void frmGame::ShowFinalScore()
{
    // The round's own kind: the clean-up below closes the network window,
    // which clears the global flag.
    const bool networkRound = roundIsNetworkGame || Module1::isNetworkGame;
    CleanUpAfterGame();
    // The course's par, the front nine plus the back nine, is set before the final score opens, as
    // its Event_Open shows it.
    Module1::Par4Course = frontNine + backNine;
    frmFinalScore *finalScore = frmFinalScore::Open(networkRound);
    finalScore->setWindowTitle(windowTitle() + QStringLiteral(" - Final Score"));
    // The game window is only hidden. The final score's button shows the hub.
    hide();
}

void frmGame::CleanUpAfterGame()
{
    // Nothing of the round may go on over the cleaned-up field: the swing, the
    // banners and the replay's redraw stop, and the shot state is reset.
    Timer6->stop();
    Timer1->stop();
    Timer2->stop();
    Timer5->stop();
    if (sOOB)
        sOOB->Close();
    inshot = false;
    didDrag = 0;
    myMouseDown = false;
    golferframe = 0;
    // The ball's speed is zeroed when there is a ball, so nothing moves it after the clean-up.
    if (Module1::myBall)
        Module1::myBall->Speed = 0;

    // The cup, ball, banner, aim line, tee mat, hole text and every object.
    field.CleanUpAfterGame();
    cBallButton1->setEnabled(false);
    cBallButton1->Refresh();
    cTVButton1->setEnabled(false);
    cTVButton1->Refresh();
    // Whoever had the turn, the round is over for this machine.
    Canvas3->hide();
    Module1::YieldToMusic();

    // Ends a network round; nothing happens in a round at one machine.
    if (CloseNetworkWindow)
        CloseNetworkWindow();
}

void frmGame::returnToDesigner()
{
    // The window's place is read before it hides, so ShowDesignerAt can open the designer at that
    // place. Without that hook, the registry's design window is shown.
    const int left = contentLeft();
    const int top = contentTop();
    hide();
    if (ShowDesignerAt)
        ShowDesignerAt(left, top);
    else
        WindowRegistry::show(WindowNames::Design);
}

// ---- Score card ---------------------------------------------------------------------------------

void frmGame::refreshScoreCard()
{
    if (m_cardModel)
        m_cardModel->refresh();
    if (ListBox1) {
        QHeaderView *header = ListBox1->horizontalHeader();
        const int columns = ScoreCard::ColumnCount;
        // The minimum section size of 1 lets the nine stretched columns narrow as far as they
        // need. Column 0, the names, is 150 px, and columns 10 and 11 are 45 px each.
        header->setMinimumSectionSize(1);
        for (int c = 0; c < columns; ++c)
            header->setSectionResizeMode(c, (c >= 1 && c <= 9) ? QHeaderView::Stretch : QHeaderView::Fixed);
        header->resizeSection(0, 150);
        header->resizeSection(10, 45);
        header->resizeSection(11, 45);
    }
}

void frmGame::ListBox1_Open()
{
    // Every change to scoreCard is followed by refreshScoreCard, so the model and column widths
    // follow it.
    scoreCard.ListBox1_Open();
    refreshScoreCard();
}

void frmGame::CreateScoreCard()
{
    scoreCard.CreateScoreCard();
    refreshScoreCard();
}

void frmGame::UpdateScoreCard(int player)
{
    // The golfer's row shows the front or back nine, as the menu's check marks say.
    scoreCard.UpdateScoreCard(player, frontNineShown());
    refreshScoreCard();
}

bool frmGame::ListBox1_CellBackgroundPaint(QPainter &g, int row, int, int width, int height)
{
    return scoreCard.CellBackgroundPaint(g, row, width, height);
}

bool frmGame::ListBox1_CellTextPaint(QPainter &g, int row, int column, int, int)
{
    // The pen changes only when scoreCard gives a colour. Otherwise the delegate's own colour
    // stands.
    if (const auto colour = scoreCard.CellTextColour(row, column))
        g.setPen(*colour);
    return false;
}

void frmGame::setFrontNineShown(bool front)
{
    QAction *frontItem = menuItem("mnuViewFront");
    QAction *backItem = menuItem("mnuViewBack");
    // The two items carry the view as their check marks.
    frontItem->setCheckable(true);
    backItem->setCheckable(true);
    frontItem->setChecked(front);
    backItem->setChecked(!front);
}

// The view is read back from the check mark, so setFrontNineShown must have run first. StartGame
// does this.
bool frmGame::frontNineShown() { return menuItem("mnuViewFront")->isChecked(); }

bool frmGame::_mnuViewFront_Action()
{
    setFrontNineShown(true);
    // Every golfer's row is redrawn for the chosen nine.
    for (int k = 1; k <= Module1::PlayerCount; ++k)
        UpdateScoreCard(k);
    return false;
}

bool frmGame::_mnuViewBack_Action()
{
    setFrontNineShown(false);
    for (int k = 1; k <= Module1::PlayerCount; ++k)
        UpdateScoreCard(k);
    return false;
}

bool frmGame::_mnuViewHigh_Action()
{
    try {
        // In a network round the best score is not shown, only a message that the feature is not
        // available.
        if (Module1::isNetworkGame) {
            Module1::ShowMessageBox(QStringLiteral("This feature is not available on network games."), 0);
            return false;
        }
        Module1::ShowMessageBox(BestScore::viewMessage(), 0);
    } catch (...) {
        Dialogs::instance().msgBox(QStringLiteral("Error in Viewing High Score"));
    }
    return false;
}
