#pragma once
// One machine of a network round, run as a child process of a loopback test:
// its own temporary home, the party window set to host or join on
// 127.0.0.1, and a robot that plays this machine's golfer whenever the field
// is his (a putt at the cup through the window's own mouse handlers, then the
// turn button). When the final score shows it prints the score card and the
// messages it was shown, and ends. It keeps no clock of its own: the test
// judges from its lines whether the round still moves, and a machine whose
// test has gone (its standard input closed) says so and ends.
//
// Arguments: --machine host|join --name NAME --port-base PORT [--players N]
//            [--course FILE] [--quit-at-hole H] [--leave-at-hole H] [--water]
// Output lines: READY, then CARD <n> <name>|<18 hole scores>, MSG <icon>
// <text>, END <how>; QUIT just before a machine told to vanish does so.
// AT <hole, golfer, strokes, field, party, ...> whenever what the machine
// shows of the round changes, so its last lines tell where it stands.
// With --water every hole has a pond above the tee, the first putt of each
// hole goes straight into it, and the machines say where each ball rests:
// SHOT <golfer> <x>,<y> +<strokes> after a shot played here, SEEN <golfer>
// <x>,<y> after a shot of another machine replayed here.
#include "PartyTestKit.h"

#include "app/Module1.h"
#include "game/play/GameCanvas.h"
#include "game/play/cPictureButton.h"
#include "game/play/frmFinalScore.h"
#include "game/play/frmGame.h"
#include "party/frmNetwork.h"
#include "party/frmPlayers.h"
#include "platform/Services.h"

#include <QCommandLineParser>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QToolButton>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace NetworkMachine {

inline void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class Robot : public QObject
{
public:
    Robot(PartyTestKit::Home &home, bool host, int quitAtHole, int leaveAtHole)
        : m_home(home), m_host(host), m_quitAtHole(quitAtHole), m_leaveAtHole(leaveAtHole)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start(2);
    }

    // The --water round: every hole's first putt goes into the pond, and
    // where each ball rests is said.
    void shootIntoWaterFirst() { m_water = true; }

    // What this machine shows of the round, read cheaply on every tick.
    struct Where
    {
        int hole = 0, golfer = 0, golfers = 0, strokes = 0;
        bool field = false, partyOpen = false, settingUp = false, shot = false, nextButton = false;
        bool operator==(const Where &) const = default;
    };
    static Where where()
    {
        Where at {Module1::CurrentHole, Module1::CurrentPlayer, Module1::PlayerCount};
        if (at.hole >= 1 && at.hole <= 18 && at.golfer >= 1 && size_t(at.golfer) < Module1::gPlayers.size()
            && Module1::gPlayers[size_t(at.golfer)])
            at.strokes = Module1::gPlayers[size_t(at.golfer)]->GetHoleScore(at.hole);
        at.partyOpen = frmPlayers::existing() != nullptr;
        if (frmGame *game = frmGame::existing()) {
            at.field = game->SpriteSurface1Enabled();
            at.settingUp = game->Timer3->isActive();
            at.shot = game->inshot || game->Timer6->isActive();
            at.nextButton = game->cBallButton1->isEnabled();
        }
        return at;
    }
    static QString describe(const Where &at)
    {
        QString out = QStringLiteral("hole %1, golfer %2 of %3, strokes %4, field %5, party %6")
                          .arg(at.hole)
                          .arg(at.golfer)
                          .arg(at.golfers)
                          .arg(at.strokes)
                          .arg(at.field ? "on" : "off", at.partyOpen ? "open" : "closed");
        if (at.settingUp)
            out += QStringLiteral(", setting up");
        if (at.shot)
            out += QStringLiteral(", shot under way");
        if (at.nextButton)
            out += QStringLiteral(", turn button on");
        return out;
    }
    QString state() const { return describe(where()); }

    void report(const QString &how)
    {
        m_timer.stop();
        for (int n = 1; n <= Module1::PlayerCount; ++n) {
            const cPlayer &golfer = *Module1::gPlayers[size_t(n)];
            QStringList scores;
            for (int h = 1; h <= 18; ++h)
                scores << QString::number(golfer.GetHoleScore(h));
            say(QStringLiteral("CARD %1 %2|%3").arg(n).arg(golfer.Name, scores.join(u' ')));
        }
        for (const DialogRequest &request : m_home.dialogs.requests)
            say(QStringLiteral("MSG %1 %2").arg(request.icon).arg(request.message));
        for (const QString &line : m_home.dialogs.lines)
            say(QStringLiteral("MSG - ") + line);
        say(QStringLiteral("END ") + how);
        // A moment for the last lines to leave before the process goes.
        QTimer::singleShot(300, [] { QCoreApplication::exit(0); });
    }

private:
    void tick()
    {
        if (const Where now = where(); !(now == m_shown)) {
            m_shown = now;
            say(QStringLiteral("AT ") + describe(now));
        }
        if (!m_ready) {
            frmPlayers *party = frmPlayers::existing();
            if (party && (m_host ? party->isWaiting() : !party->Canvas3[1]->isHidden())) {
                m_ready = true;
                say(QStringLiteral("READY"));
            }
        }
        if (frmFinalScore *final = frmFinalScore::existing(); final && final->isVisible()) {
            report(QStringLiteral("final"));
            return;
        }
        frmGame *game = frmGame::existing();
        if (!game || !game->isVisible())
            return;
        if (m_quitAtHole > 0 && Module1::CurrentHole >= m_quitAtHole) {
            // Gone without a word: the connection simply breaks.
            say(QStringLiteral("QUIT"));
            std::_Exit(0);
        }
        if (m_water && !m_watching) {
            m_watching = true;
            tellReplays(*game);
        }
        if (game->Timer3->isActive() || game->inshot || game->Timer6->isActive())
            return;
        if (!game->SpriteSurface1Enabled() || game->Canvas3->isHidden())
            return; // another machine's golfer is on turn
        if (m_leaveAtHole > 0 && Module1::CurrentHole >= m_leaveAtHole) {
            game->_mnuQuillmere_Action();
            report(QStringLiteral("left"));
            return;
        }
        if (game->cBallButton1->isEnabled()) {
            game->cBallButton1->Push();
            return;
        }
        if (m_water) {
            puttIntoWaterFirst(*game);
            return;
        }
        puttAtTheCup(*game);
    }

    static QString restingPlace(const frmGame &game)
    {
        return QStringLiteral("%1,%2").arg(game.field.sBall->X).arg(game.field.sBall->Y);
    }

    // A shot of another machine replayed here: where its ball rests now.
    static void tellReplays(frmGame &game)
    {
        game.ReplayShown = [&game] {
            if (!game.SpriteSurface1Enabled() && game.field.sBall)
                say(QStringLiteral("SEEN %1 ").arg(Module1::CurrentPlayer) + restingPlace(game));
        };
    }

    // The hole's first putt straight up into the pond, then at the cup.
    static void puttIntoWaterFirst(frmGame &game)
    {
        const cPlayer &golfer = *Module1::gPlayers[size_t(Module1::CurrentPlayer)];
        const int before = golfer.GetHoleScore(Module1::CurrentHole);
        if (before > 0) {
            puttAtTheCup(game);
        } else if (game.field.sBall) {
            const int x = game.field.sBall->X, y = game.field.sBall->Y;
            if (!game.Event_MouseDown(x, y))
                return;
            for (int step = 1; step <= 3; ++step)
                game.Event_MouseDrag(x, y + 55 * step);
            game.Event_MouseUp(x, y + 165);
            for (int i = 0; i < 3 && game.inshot; ++i)
                game.Timer6_Action();
        }
        const int strokes = golfer.GetHoleScore(Module1::CurrentHole) - before;
        if (strokes > 0)
            say(QStringLiteral("SHOT %1 ").arg(Module1::CurrentPlayer) + restingPlace(game)
                + QStringLiteral(" +%1").arg(strokes));
    }

    // Press on the ball, drag away from the cup, release: the ball rolls to
    // the cup slowly enough to drop (the swing's frames run at once).
    static void puttAtTheCup(frmGame &game)
    {
        if (!game.field.sBall || !game.field.sHole)
            return;
        const QPointF ball(game.field.sBall->X, game.field.sBall->Y);
        const QPointF target(game.field.sHole->X + 1, game.field.sHole->Y + 1);
        const QPointF toCup = target - ball;
        const double length = std::max(1.0, std::hypot(toCup.x(), toCup.y()));
        const double speed = std::min(5.5, std::sqrt(0.058 * length + 1.5 * 1.5));
        const int dx = int(std::lround(-toCup.x() / length * speed * 30));
        const int dy = int(std::lround(-toCup.y() / length * speed * 30));
        const int x = int(ball.x());
        const int y = int(ball.y());
        if (!game.Event_MouseDown(x, y))
            return;
        for (int step = 1; step <= 3; ++step)
            game.Event_MouseDrag(x + dx * step / 3, y + dy * step / 3);
        game.Event_MouseUp(x + dx, y + dy);
        for (int i = 0; i < 3 && game.inshot; ++i)
            game.Timer6_Action();
    }

    PartyTestKit::Home &m_home;
    bool m_host;
    int m_quitAtHole;
    int m_leaveAtHole;
    bool m_ready = false;
    bool m_water = false;
    bool m_watching = false;
    Where m_shown;
    QTimer m_timer;
};

// The course of the loopback rounds: 18 short holes with nothing on them.
inline QByteArray shortCourse()
{
    QDomDocument doc;
    CourseDocument::parse(CourseDocument::newCourseText(), doc);
    CourseDocument::putValue(CourseDocument::courseNameElement(doc), QStringLiteral("Loopback Links"));
    for (int i = 0; i < 18; ++i) {
        const QDomElement hole = CourseDocument::hole(doc, i);
        const int tx = 150 + (i % 4) * 40;
        const int ty = 150 + (i % 3) * 40;
        const int cx = tx + (i % 2 ? 70 : -50);
        const int cy = ty + (i % 3 ? 30 : -40);
        CourseDocument::putValue(CourseDocument::child(hole, 1), CourseDocument::pointText(cx, cy));
        CourseDocument::putValue(CourseDocument::child(hole, 2), CourseDocument::pointText(tx, ty));
    }
    return CourseDocument::serialize(doc);
}

// The course of the --water rounds: a pond above each tee, the cup below it.
inline QByteArray waterCourse()
{
    QDomDocument doc;
    CourseDocument::parse(CourseDocument::newCourseText(), doc);
    CourseDocument::putValue(CourseDocument::courseNameElement(doc), QStringLiteral("Pond Links"));
    for (int i = 0; i < 18; ++i) {
        const QDomElement hole = CourseDocument::hole(doc, i);
        const int tx = 150 + (i % 4) * 40;
        const int ty = 150 + (i % 3) * 40;
        CourseDocument::putValue(CourseDocument::child(hole, 1), CourseDocument::pointText(tx + 60, ty + 110));
        CourseDocument::putValue(CourseDocument::child(hole, 2), CourseDocument::pointText(tx, ty));
        QDomElement sand = doc.createElement(QStringLiteral("Sand"));
        for (const auto &[name, value] : {std::pair {"Shape", QStringLiteral("5")},
                                          std::pair {"Position", CourseDocument::pointText(tx - 15, ty - 90)}}) {
            QDomElement field = doc.createElement(QString::fromLatin1(name));
            field.appendChild(doc.createTextNode(value));
            sand.appendChild(field);
        }
        CourseDocument::child(hole, CourseDocument::Sands).appendChild(sand);
    }
    return CourseDocument::serialize(doc);
}

// The child's main: returns the process's exit code.
inline int run(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption water(QStringLiteral("water"));
    parser.addOption(water);
    const QCommandLineOption machine(QStringLiteral("machine"), {}, QStringLiteral("role"));
    const QCommandLineOption name(QStringLiteral("name"), {}, QStringLiteral("name"));
    const QCommandLineOption players(QStringLiteral("players"), {}, QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption quitAt(QStringLiteral("quit-at-hole"), {}, QStringLiteral("h"), QStringLiteral("0"));
    const QCommandLineOption leaveAt(QStringLiteral("leave-at-hole"), {}, QStringLiteral("h"), QStringLiteral("0"));
    const QCommandLineOption portBase(QStringLiteral("port-base"), {}, QStringLiteral("port"));
    parser.addOptions({machine, name, players, quitAt, leaveAt, portBase});
    parser.process(app);
    const bool host = parser.value(machine) == QLatin1String("host");

    PartyTestKit::Home home;
    frmNetwork::UseSockets = true;
    frmNetwork::ListenAddress = QHostAddress(QHostAddress::LocalHost);
    frmNetwork::RetryPeriodMs = 300;
    // The test's own ports, never the game's.
    frmNetwork::FirstPort = parser.value(portBase).toInt();
    if (frmNetwork::FirstPort <= 0) {
        say(QStringLiteral("END no port base"));
        return 3;
    }
    ManualClock clock(1000);
    FakeKeyboard keyboard;
    SeededRandom random(11);
    Module1::UseSounds = false;
    Module1::UseMusic = false;
    Module1::Use3DCubeEffect = false;

    const QString course = parser.isSet(water) ? home.addFile(QStringLiteral("Pond Links.vmg"), waterCourse())
                                               : home.addFile(QStringLiteral("Loopback Links.vmg"), shortCourse());
    frmPlayers *party = home.open();
    if (!party) {
        say(QStringLiteral("END no party window"));
        return 3;
    }
    Robot robot(home, host, parser.value(quitAt).toInt(), parser.value(leaveAt).toInt());
    if (parser.isSet(water))
        robot.shootIntoWaterFirst();
    // The test holds the other end of standard input: when it closes, the
    // test has ended (or was killed), and so does this machine.
    QSocketNotifier testGone(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&testGone, &QSocketNotifier::activated, &app, [&] {
        char bytes[64];
        if (::read(STDIN_FILENO, bytes, sizeof bytes) > 0)
            return;
        testGone.setEnabled(false);
        say(QStringLiteral("END test gone: ") + robot.state());
        QCoreApplication::exit(2);
    });

    if (host) {
        party->BevelButton2->click();
        party->PopupMenu1->setCurrentIndex(parser.value(players).toInt() - 1);
        if (!party->selectCourseFile(course)) {
            say(QStringLiteral("END course not listed"));
            return 3;
        }
    } else {
        party->BevelButton3->click();
        party->EditField2->setText(QStringLiteral("127.0.0.1"));
    }
    party->EditField1[1]->setText(parser.value(name));
    party->PushButton1->click();
    if (!party->isWaiting()) {
        robot.report(QStringLiteral("not waiting"));
        return 3;
    }
    return app.exec();
}

}
