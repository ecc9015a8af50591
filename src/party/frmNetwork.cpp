#include "party/frmNetwork.h"

#include "app/CourseLoading.h"
#include "app/Module1.h"
#include "game/play/NetworkTurns.h"
#include "game/play/frmGame.h"
#include "net/NetCommands.h"
#include "party/frmPlayers.h"
#include "platform/Dialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <utility>

namespace {

// A socket being closed gracefully is given this long to send what was
// written to it before it is cut off.
constexpr int CloseGraceMs = 5000;

const QString kDropped = QStringLiteral("Dropped network connection.");

}

// ---- The machine behind the lines: the party and game windows ------------------------------------

class frmNetwork::Machine : public NetMachine
{
public:
    explicit Machine(frmNetwork &network) : net(network) {}

    Round round() const override
    {
        frmGame *game = frmGame::existing();
        if (!game || !game->isVisible() || game->ShowType != 0 || Module1::gFinalScoreIsUp)
            return Round::Closed;
        if (game->Timer3->isActive())
            return Round::SettingUp;
        if (Module1::CurrentHole < 1 || Module1::CurrentHole > 18)
            return Round::Closed;
        return Round::Open;
    }
    bool fieldEnabled() const override
    {
        frmGame *game = frmGame::existing();
        return game && game->SpriteSurface1Enabled();
    }
    int currentPlayer() const override { return Module1::CurrentPlayer; }
    int playerCount() const override { return Module1::PlayerCount; }

    bool startTheGame() override
    {
        frmPlayers *party = frmPlayers::existing();
        if (!party)
            return false;
        party->StartTheGame();
        return true;
    }
    void setNames(const std::vector<std::pair<int, QString>> &names) override { NetworkTurns::setNames(names); }
    void notYourTurn() override { NetworkTurns::notYourTurn(*game()); }
    void isYourTurn() override { NetworkTurns::isYourTurn(*game()); }
    void setPlayerCount(int count) override { NetworkTurns::playerCount(*game(), count); }
    void showShot(const QString &path) override { NetworkTurns::showShot(*game(), path); }
    void setCurrentPlayer(int player) override { NetworkTurns::currentPlayer(*game(), player); }
    void countStroke() override { NetworkTurns::countStroke(*game()); }
    void takeCourse(const QDomDocument &course) override { Module1::xmlCourse = course; }
    void courseRefused(CourseRefusal refusal, const QString &why) override
    {
        // A start without a course says all there is to say; a course that
        // came and was refused says why below.
        net.m_courseRefusal =
            refusal == CourseRefusal::NoneSent
                ? QStringLiteral("The host started the game without sending its course. This machine cannot join the game.")
                : withReason(QStringLiteral("The course sent by the host could not be read. This machine cannot join the game."), why);
    }
    void addressPose() override { NetworkTurns::addressPose(*game()); }

    void showPlayerName(int k, const QString &name) override
    {
        if (frmPlayers *party = frmPlayers::existing()) {
            party->EditField1[size_t(k)]->setText(name);
            party->showPlayerRow(k, true);
            party->showTeeMark(k, true);
        }
    }
    void clientNextPlayer() override { game()->NextPlayer(); }
    void writeSlot(int k, const QByteArray &bytes) override { net.writeSlotBytes(k, bytes); }

private:
    // The round lines reach here only while a round is open: the window exists.
    static frmGame *game() { return frmGame::existing(); }

    frmNetwork &net;
};

// ---- Creation and closing ---------------------------------------------------------------------------

frmNetwork::frmNetwork() : m_machine(std::make_unique<Machine>(*this)), m_dispatcher(*m_machine)
{
    setObjectName(QStringLiteral("frmNetwork"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Network"));
    setContentSize(262, 198);

    TCPSocket2 = new QTcpSocket(this);
    wireClientSocket();

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Action(); });
    Timer2->start();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });

    frmGame::CloseNetworkWindow = [] { frmNetwork::closeExisting(); };
    if (frmGame *game = frmGame::existing())
        game->setNetworkSink(this);
}

frmNetwork::~frmNetwork()
{
    if (!m_closed)
        closeAll();
}

void frmNetwork::closeExisting()
{
    if (frmNetwork *network = existing())
        network->close();
}

void frmNetwork::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        closeAll();
        Module1::isNetworkGame = false;
    }
    event->accept();
}

void frmNetwork::closeAll()
{
    m_closed = true;
    Timer1->stop();
    Timer2->stop();
    closeListeners();
    closeSocket(TCPSocket2);
    for (int k = 1; k <= NetProtocol::Slots; ++k)
        closeSocket(TCPSocket1[size_t(k)]);
    if (frmGame *game = frmGame::existing())
        game->setNetworkSink(nullptr);
}

void frmNetwork::setNetWorkGameState(int state)
{
    m_dispatcher.gameState = state;
    if (state == 2) {
        // The round has its golfers: no slot takes another one.
        closeListeners();
        if (frmGame *game = frmGame::existing())
            game->setNetworkSink(this);
    }
}

// ---- Sockets -------------------------------------------------------------------------------------------

void frmNetwork::wireClientSocket()
{
    QTcpSocket *socket = TCPSocket2;
    connect(socket, &QTcpSocket::connected, this, [this] { TCPSocket2_Connected(); });
    connect(socket, &QTcpSocket::readyRead, this, [this] { TCPSocket2_DataAvailable(); });
    // Only the loss of an established connection counts; a refused or failed
    // attempt leaves the retry to try the next port.
    connect(socket, &QTcpSocket::disconnected, this, [this] { clientSocketGone(); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError) {
        if (socket->state() != QAbstractSocket::ConnectedState)
            clientSocketGone();
    });
}

void frmNetwork::closeSocket(QTcpSocket *&socket)
{
    QTcpSocket *s = socket;
    socket = nullptr;
    if (!s)
        return;
    disconnect(s, nullptr, this, nullptr);
    s->setParent(nullptr);
    if (s->state() == QAbstractSocket::UnconnectedState) {
        s->deleteLater();
        return;
    }
    // What was written still goes out, then the connection closes; a peer
    // that never takes it is cut off after a while.
    connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
    QTimer::singleShot(CloseGraceMs, s, [s] {
        s->abort();
        s->deleteLater();
    });
    s->disconnectFromHost();
}

void frmNetwork::closeListeners()
{
    for (int k = 1; k <= NetProtocol::Slots; ++k) {
        if (QTcpServer *server = TCPListen1[size_t(k)]) {
            TCPListen1[size_t(k)] = nullptr;
            server->close();
            server->deleteLater();
        }
    }
}

bool frmNetwork::listenSlot(int k)
{
    auto *server = new QTcpServer(this);
    // Slot 1 is this machine's own golfer: nobody else may take it.
    const QHostAddress address = k == 1 ? QHostAddress(QHostAddress::LocalHost) : ListenAddress;
    const int port = NetProtocol::portOfSlot(k, FirstPort);
    if (!server->listen(address, quint16(port))) {
        reportPort(port, server->serverError() == QAbstractSocket::AddressInUseError,
                   server->errorString());
        delete server;
        return false;
    }
    server->setMaxPendingConnections(1);
    TCPListen1[size_t(k)] = server;
    connect(server, &QTcpServer::newConnection, this, [this, k] { acceptSlot(k); });
    return true;
}

void frmNetwork::reportPort(int port, bool inUse, const QString &error)
{
    if (inUse)
        Module1::ShowMessageBox(QStringLiteral("Network port %1 is in use by another program, so this machine cannot "
                                               "host a game. Close that program and try again.")
                                    .arg(port),
                                2);
    else
        Module1::ShowMessageBox(
            QStringLiteral("Network port %1 could not be opened (%2), so this machine cannot host a game.").arg(port).arg(error),
            2);
}

void frmNetwork::acceptSlot(int k)
{
    QTcpServer *server = TCPListen1[size_t(k)];
    if (!server)
        return;
    QTcpSocket *socket = server->nextPendingConnection();
    if (!socket)
        return;
    // One golfer per slot: the listener stops and anyone else trying this
    // port is refused and moves on to the next one.
    TCPListen1[size_t(k)] = nullptr;
    server->close();
    server->deleteLater();
    socket->setParent(this);
    if (TCPSocket1[size_t(k)])
        closeSocket(TCPSocket1[size_t(k)]);
    TCPSocket1[size_t(k)] = socket;
    m_slots[size_t(k)] = Link {};
    m_slots[size_t(k)].connected = true;
    connect(socket, &QTcpSocket::readyRead, this, [this, k] { TCPSocket1_DataAvailable(k); });
    connect(socket, &QTcpSocket::disconnected, this, [this, k] { slotSocketGone(k); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, k, socket](QAbstractSocket::SocketError) {
        if (socket->state() != QAbstractSocket::ConnectedState)
            slotSocketGone(k);
    });
    TCPSocket1_Connected(k);
}

// ---- Hosting and joining --------------------------------------------------------------------------------

bool frmNetwork::startHosting(int playerCount)
{
    cancelSetUp();
    m_dispatcher.gameState = 1;
    m_hostCount = std::clamp(playerCount, 1, NetProtocol::Slots);
    if (!UseSockets)
        return true;
    for (int k = 1; k <= m_hostCount; ++k) {
        if (!listenSlot(k)) {
            closeListeners();
            m_hostCount = 0;
            return false;
        }
    }
    // This machine's golfer joins its own game as golfer 1.
    TCPSocket2->connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(FirstPort));
    return true;
}

void frmNetwork::startJoining(const QString &address)
{
    cancelSetUp();
    m_dispatcher.gameState = 1;
    hostAddress = address;
    myPort = FirstPort;
    if (UseSockets)
        StartTCPPolling();
}

void frmNetwork::StartTCPPolling()
{
    if (m_closed)
        return;
    // A pending attempt is abandoned; it was never a connection.
    m_client = Link {};
    TCPSocket2->abort();
    myPort = NetProtocol::nextJoinPort(myPort, FirstPort);
    TCPSocket2->connectToHost(hostAddress, quint16(myPort));
    Timer1->start(RetryPeriodMs);
}

void frmNetwork::cancelSetUp()
{
    Timer1->stop();
    closeListeners();
    // A fresh client socket: the old one may still be sending its last lines.
    closeSocket(TCPSocket2);
    TCPSocket2 = new QTcpSocket(this);
    wireClientSocket();
    for (int k = 1; k <= NetProtocol::Slots; ++k) {
        closeSocket(TCPSocket1[size_t(k)]);
        m_slots[size_t(k)] = Link {};
    }
    m_client = Link {};
    m_hostCount = 0;
    m_dispatcher.resetSetUp();
}

// ---- Writing ---------------------------------------------------------------------------------------------

void frmNetwork::writeHostSocket(int k, const QString &line) { writeSlotBytes(k, NetProtocol::wireBytes(line)); }

void frmNetwork::writeSlotBytes(int k, const QByteArray &bytes)
{
    if (m_closed || k < 1 || k > NetProtocol::Slots)
        return;
    if (k == 1 && m_hostCount > 0) {
        deliverToSelf(m_client, bytes);
        return;
    }
    // A slot without a connection takes nothing.
    QTcpSocket *socket = TCPSocket1[size_t(k)];
    if (socket && socket->state() == QAbstractSocket::ConnectedState)
        socket->write(bytes);
}

void frmNetwork::writeClientSocket(const QString &line)
{
    if (m_closed)
        return;
    if (m_hostCount > 0) {
        deliverToSelf(m_slots[1], NetProtocol::wireBytes(line));
        return;
    }
    if (TCPSocket2 && TCPSocket2->state() == QAbstractSocket::ConnectedState)
        TCPSocket2->write(NetProtocol::wireBytes(line));
}

// The host's lines to itself (its slot 1 and its own connection) are handed
// over here, in order and at once, instead of through the loopback
// connection: there they would be read only after the host's own next step,
// so its golfer's stroke could reach the relay after his turn had passed.
void frmNetwork::deliverToSelf(Link &link, const QByteArray &bytes)
{
    link.buffer.append(bytes);
    // A line written while this link is being handed over waits its turn.
    if (link.delivering)
        return;
    const bool clientPart = &link == &m_client;
    const QPointer<frmNetwork> self(this);
    link.delivering = true;
    try {
        while (alive(self)) {
            const auto raw = link.buffer.peekLine();
            // A round line written before the game window set its round up
            // is left to the pump, and every later line waits behind it.
            if (!raw || m_dispatcher.mustWait(*raw))
                break;
            link.buffer.dropLine();
            if (clientPart)
                m_dispatcher.client(*raw);
            else
                m_dispatcher.host(1, *raw);
            if (!self)
                return;
        }
    } catch (...) {
        if (alive(self))
            Dialogs::instance().msgBox(QStringLiteral("Error in Network.T2"));
    }
    if (self)
        link.delivering = false;
}

// ---- Connection events ------------------------------------------------------------------------------

void frmNetwork::TCPSocket2_Connected()
{
    Timer1->stop();
    m_client = Link {};
    m_client.connected = true;
    QString name;
    if (frmPlayers *party = frmPlayers::existing()) {
        party->showTeeMark(1, true);
        name = party->ownPlayerName();
    }
    writeClientSocket(NetworkSink::commandLine(NetCommand::PlayerName, {name}));
}

void frmNetwork::TCPSocket2_DataAvailable()
{
    if (!TCPSocket2 || !m_client.connected || m_client.lost)
        return;
    m_client.buffer.append(TCPSocket2->readAll());
}

void frmNetwork::clientSocketGone()
{
    if (!m_client.connected || m_client.lost)
        return;
    // Whatever arrived before the close is still read and handled.
    TCPSocket2_DataAvailable();
    m_client.lost = true;
}

void frmNetwork::TCPSocket1_Connected(int k)
{
    try {
        if (frmPlayers *party = frmPlayers::existing()) {
            party->showTeeMark(k, true);
            party->showPlayerRow(k, true);
        }
        if (Module1::xmlCourse.isNull())
            throw std::runtime_error("no course to send");
        const QByteArray course = NetProtocol::encodeCourse(Module1::xmlCourse);
        writeHostSocket(k, NetworkSink::commandLine(NetCommand::CourseData, {QString::fromLatin1(course)}));
    } catch (...) {
        Dialogs::instance().msgBox(QStringLiteral("Error in Network.Connect"));
    }
}

void frmNetwork::TCPSocket1_DataAvailable(int k)
{
    QTcpSocket *socket = TCPSocket1[size_t(k)];
    Link &link = m_slots[size_t(k)];
    if (!socket || !link.connected || link.lost)
        return;
    link.buffer.append(socket->readAll());
}

void frmNetwork::slotSocketGone(int k)
{
    Link &link = m_slots[size_t(k)];
    if (!link.connected || link.lost)
        return;
    TCPSocket1_DataAvailable(k);
    link.lost = true;
}

// ---- The receive pump ------------------------------------------------------------------------------------

void frmNetwork::Timer2_Action()
{
    // A message box shown by a handled line runs the event loop: the pump
    // does not start again inside itself.
    if (m_pumping || m_closed || m_roundDropped)
        return;
    m_pumping = true;
    // A handled line may close this window (the end of the round); it is
    // deleted only later, but nothing of it is touched once it is closed.
    QPointer<frmNetwork> self(this);
    try {
        // A loss that ends the round stops the tick too: the slots after it
        // keep their lines.
        if (pumpClient(self) && !m_roundDropped) {
            for (int k = 1; k <= NetProtocol::Slots; ++k) {
                if (!pumpSlot(k, self) || m_roundDropped)
                    break;
                Module1::YieldToMusic();
            }
        }
        if (alive(self) && m_hostCount > 0 && m_dispatcher.gameState == 1)
            m_dispatcher.startCheck(m_hostCount);
    } catch (...) {
        if (alive(self))
            Dialogs::instance().msgBox(QStringLiteral("Error in Network.T2"));
    }
    if (self)
        m_pumping = false;
}

bool frmNetwork::pumpClient(const QPointer<frmNetwork> &self)
{
    Link &link = m_client;
    if (link.buffer.overflowed()) {
        abandonClient();
        clientDropped();
        return alive(self);
    }
    if (const auto raw = link.buffer.peekLine()) {
        if (m_dispatcher.mustWait(*raw))
            return true;
        link.buffer.dropLine();
        const NetDispatcher::Outcome outcome = m_dispatcher.client(*raw);
        if (!alive(self))
            return false;
        if (outcome == NetDispatcher::Outcome::Lost) {
            abandonClient();
            clientDropped();
            tellCourseRefusal();
        }
        return alive(self);
    }
    if (link.lost && !link.dropHandled) {
        link.dropHandled = true;
        link.buffer.clear();
        clientDropped();
    }
    return alive(self);
}

bool frmNetwork::pumpSlot(int k, const QPointer<frmNetwork> &self)
{
    Link &link = m_slots[size_t(k)];
    if (link.buffer.overflowed()) {
        abandonSlot(k);
        slotDropped(k);
        return alive(self);
    }
    if (const auto raw = link.buffer.peekLine()) {
        if (m_dispatcher.mustWait(*raw))
            return true;
        link.buffer.dropLine();
        const NetDispatcher::Outcome outcome = m_dispatcher.host(k, *raw);
        if (!alive(self))
            return false;
        if (outcome == NetDispatcher::Outcome::Lost) {
            abandonSlot(k);
            slotDropped(k);
        }
        return alive(self);
    }
    if (link.lost && !link.dropHandled) {
        link.dropHandled = true;
        link.buffer.clear();
        slotDropped(k);
    }
    return alive(self);
}

void frmNetwork::abandonClient()
{
    // This machine closes the connection itself; the loss is acted on now.
    closeSocket(TCPSocket2);
    TCPSocket2 = new QTcpSocket(this);
    wireClientSocket();
    m_client.buffer.clear();
    m_client.lost = true;
    m_client.dropHandled = true;
}

void frmNetwork::abandonSlot(int k)
{
    closeSocket(TCPSocket1[size_t(k)]);
    Link &link = m_slots[size_t(k)];
    link.buffer.clear();
    link.lost = true;
    link.dropHandled = true;
}

// ---- Lost connections ------------------------------------------------------------------------------------

void frmNetwork::clientDropped()
{
    if (m_dispatcher.gameState == 1) {
        // The join (or this host's own golfer) is gone: back to idle, quietly.
        if (frmPlayers *party = frmPlayers::existing()) {
            party->showTeeMark(1, false);
            party->PushButton3_Action();
        } else {
            cancelSetUp();
        }
        return;
    }
    roundDropped();
}

void frmNetwork::tellCourseRefusal()
{
    if (m_courseRefusal.isEmpty())
        return;
    const QString message = std::exchange(m_courseRefusal, QString());
    // The connection is closed and the set-up dropped already, so the host
    // sees the drop at once. The message comes from the event loop, not from
    // inside the pump, which would stand still while it is open.
    QTimer::singleShot(0, qApp, [message] { Module1::ShowMessageBox(message, 2); });
}

void frmNetwork::slotDropped(int k)
{
    const QPointer<frmNetwork> self(this);
    m_dispatcher.slotFreed(k);
    closeSocket(TCPSocket1[size_t(k)]);
    if (m_dispatcher.gameState == 1) {
        if (frmPlayers *party = frmPlayers::existing()) {
            party->showPlayerRow(k, false);
            party->showTeeMark(k, false);
        }
        // The slot waits for another golfer.
        m_slots[size_t(k)] = Link {};
        if (UseSockets && m_hostCount >= k && !TCPListen1[size_t(k)] && !listenSlot(k) && alive(self)) {
            if (frmPlayers *party = frmPlayers::existing())
                party->PushButton3_Action();
            else
                cancelSetUp();
        }
        return;
    }
    roundDropped();
}

void frmNetwork::roundDropped()
{
    if (Module1::gFinalScoreIsUp || m_roundDropped)
        return;
    // The round is over: the pump takes no more lines. The message and the
    // final score come from the event loop once this tick has returned, not
    // from a modal loop nested inside the pump's timer while the lost
    // connection is still being torn down.
    m_roundDropped = true;
    const QPointer<frmNetwork> self(this);
    QTimer::singleShot(0, qApp, [self] {
        if (!alive(self) || Module1::gFinalScoreIsUp)
            return;
        if (Module1::CurrentHole < 19)
            Module1::ShowMessageBox(kDropped, 2);
        if (!alive(self) || Module1::gFinalScoreIsUp)
            return;
        if (frmGame *game = frmGame::existing())
            game->ShowFinalScore();
    });
}
