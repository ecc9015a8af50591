#pragma once
// The hidden network window: it holds the connections of a network round and
// its two timers, and is never shown.
//
//   TCPSocket2      this machine's connection to the host (the host's own
//                   golfer connects to itself on 127.0.0.1, port 2001)
//   Timer2          the receive pump, every millisecond: at most one line of
//                   the host connection and one of each slot per tick
//   TCPSocket1[k]   on the host, the connection of golfer k (k = 1 to 4),
//                   accepted by the listener on port 2000 + k; a listener
//                   that has accepted stops listening
//   Timer1          a joining machine's retry: the next port every 5 s
//
// Every socket works on Qt's signals; nothing waits. Received bytes are kept
// per connection and cut into lines only by the pump, which hands each line
// to the protocol checks (NetDispatcher) and then to the party and game
// windows. A connection that is lost keeps its complete lines: they are
// handled first, then the loss. Closing the window closes every connection
// gracefully (what was written still goes out) and ends the network game.
//
// One instance, made on first use (frmNetwork::instance()); after a close
// the next request makes a fresh one.
#include "ui/ViraWindow.h"
#include "net/NetworkSink.h"
#include "net/NetDispatcher.h"

#include <QHostAddress>
#include <QPointer>
#include <array>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QTimer;

class frmNetwork : public ViraWindow, public SingleInstance<frmNetwork>, public NetworkSink
{
    Q_OBJECT
public:
    frmNetwork();
    ~frmNetwork() override;

    // ---- Controls -----------------------------------------------------------------------------
    QTcpSocket *TCPSocket2 = nullptr;                        // to the host
    QTimer *Timer2 = nullptr;                                // the receive pump
    std::array<QTcpServer *, NetProtocol::Slots + 1> TCPListen1 {}; // slot listeners (index 1 to 4)
    std::array<QTcpSocket *, NetProtocol::Slots + 1> TCPSocket1 {}; // slot connections (index 1 to 4)
    QTimer *Timer1 = nullptr;                                // the join retry

    // ---- Properties ---------------------------------------------------------------------------
    // Port of the current join attempt.
    int myPort = FirstPort;
    // The host's address as the joining machine connects to it.
    QString hostAddress;
    // 1 set-up, 2 playing.
    int NetWorkGameState() const { return m_dispatcher.gameState; }
    void setNetWorkGameState(int state);
    // The host's count of announced golfers (100 once the round started).
    int myConnectionCount() const { return m_dispatcher.connectionCount; }

    // ---- For the party window -----------------------------------------------------------------
    // Listens for `playerCount` golfers on ports 2001 upward and connects
    // this machine's golfer to itself. A port that cannot be opened is
    // reported (icon 2); nothing stays open then and the result is false.
    bool startHosting(int playerCount);
    // Tries the host at `address` on ports 2002, 2003, 2004, 2002, ... until
    // one accepts.
    void startJoining(const QString &address);
    // One join attempt on the next port; the retry timer runs meanwhile.
    void StartTCPPolling();
    // Stops the retry and closes every connection and listener; the window
    // stays, back in the set-up state with nothing announced.
    void cancelSetUp();
    // Closes the window of the network game, if there is one.
    static void closeExisting();

    // ---- Writing lines (the game window's sink) -------------------------------------------------
    void writeHostSocket(int k, const QString &line) override;
    void writeClientSocket(const QString &line) override;
    void writeSlotBytes(int k, const QByteArray &bytes);

    // ---- Handlers -----------------------------------------------------------------------------
    void TCPSocket2_Connected();
    void TCPSocket2_DataAvailable();
    void TCPSocket1_Connected(int k);
    void TCPSocket1_DataAvailable(int k);
    void Timer2_Action();
    void Timer1_Action() { StartTCPPolling(); }

    // ---- Seams for tests ------------------------------------------------------------------------
    // Off: hosting and joining make no connection at all (tests of the
    // party window alone).
    static inline bool UseSockets = true;
    // Where the joining golfers' slots listen (slot 1, the host's own
    // golfer, always listens on the loopback address only).
    static inline QHostAddress ListenAddress = QHostAddress(QHostAddress::Any);
    // The join retry period.
    static inline int RetryPeriodMs = NetProtocol::RetryPeriodMs;
    // The first of the four consecutive ports of a round (slot 1's). The
    // game keeps 2001; tests take free ports of their own, so a game that
    // hosts on this machine meanwhile is left alone.
    static inline int FirstPort = NetProtocol::FirstPort;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    class Machine;

    // One connection's receive side.
    struct Link
    {
        LineBuffer buffer;
        bool connected = false; // the connection was established
        bool lost = false;      // ... and is gone; its complete lines are still handled
        bool dropHandled = false;
        bool delivering = false; // the host hands its own lines over (deliverToSelf)
    };

    void deliverToSelf(Link &link, const QByteArray &bytes);
    void wireClientSocket();
    void acceptSlot(int k);
    void slotSocketGone(int k);
    void clientSocketGone();
    bool listenSlot(int k);
    void reportPort(int port, bool inUse, const QString &error);
    void closeListeners();
    void closeSocket(QTcpSocket *&socket);
    void closeAll();
    void abandonClient();
    void abandonSlot(int k);

    // The pump's work for one connection; false once the window has closed.
    bool pumpClient(const QPointer<frmNetwork> &self);
    bool pumpSlot(int k, const QPointer<frmNetwork> &self);
    // True while the window is neither deleted nor closed; a handled line
    // may have closed it (the end of the round), and then nothing of it is
    // touched any more.
    static bool alive(const QPointer<frmNetwork> &self) { return self && !self->m_closed; }

    // A lost connection, acted on once its complete lines are handled.
    void clientDropped();
    void slotDropped(int k);
    void roundDropped();
    // Tells the refusal of the host's course noted while a line was handled.
    void tellCourseRefusal();

    std::unique_ptr<Machine> m_machine;
    NetDispatcher m_dispatcher;
    Link m_client;
    std::array<Link, NetProtocol::Slots + 1> m_slots;
    int m_hostCount = 0; // golfers the host waits for; 0 when not hosting
    bool m_pumping = false;
    bool m_closed = false;
    bool m_roundDropped = false; // a lost connection ended the round: no more lines
    QString m_courseRefusal; // a refused course's message, told after the drop
};
