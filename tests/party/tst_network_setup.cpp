// The network set-up on real loopback sockets, with this process as the host
// or the joining machine and a bare socket of the test as the other side: a
// port already taken, golfers coming and going at set-up, hostile peers, the
// start of the round, a joiner dropping mid-round, the host dropping while
// its golfer's ball rolls, the join rotation and a course that cannot be read.
#include "NetworkMachine.h"
#include "PaintedDialogs.h"
#include "PartyTestKit.h"

#include "game/play/GameCanvas.h"
#include "game/play/frmFinalScore.h"
#include "game/play/frmGame.h"
#include "net/NetProtocol.h"
#include "party/frmNetwork.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QtTest>

using PartyTestKit::Home;

namespace {

// A bare connection that collects the lines it receives ('|' for the separator).
class Peer
{
public:
    explicit Peer(QTcpSocket *socket = new QTcpSocket) : socket(socket)
    {
        QObject::connect(socket, &QTcpSocket::readyRead, [this] { read(); });
        read(); // an accepted connection may hold lines already
    }
    ~Peer() { delete socket; }

    void connectTo(int port) { socket->connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(port)); }
    void send(const QByteArray &readable)
    {
        QByteArray bytes = readable;
        bytes.replace('|', QString(QChar(187)).toUtf8());
        socket->write(bytes + '\r');
    }
    bool connected() const { return socket->state() == QAbstractSocket::ConnectedState; }

    QTcpSocket *socket;
    QStringList lines;

private:
    void read()
    {
        buffer.append(socket->readAll());
        while (const auto line = buffer.takeLine())
            lines << QString::fromUtf8(*line).replace(QChar(187), u'|');
    }
    LineBuffer buffer;
};

QStringList messages(const Home &home)
{
    QStringList out;
    for (const DialogRequest &request : home.dialogs.requests)
        out << QStringLiteral("%1 %2").arg(request.icon).arg(request.message);
    return out;
}

// The port of slot k in this test's rounds: free ports of the system, never
// the game's own.
int slotPort(int k) { return NetProtocol::portOfSlot(k, PartyTestKit::testPortBase()); }

void useLoopback()
{
    frmNetwork::UseSockets = true;
    frmNetwork::FirstPort = PartyTestKit::testPortBase();
    frmNetwork::ListenAddress = QHostAddress(QHostAddress::LocalHost);
    frmNetwork::RetryPeriodMs = 200;
}

}

class tst_NetworkSetup : public QObject
{
    Q_OBJECT

private:
    // The party window hosting `players` golfers on a course of its own.
    frmPlayers *host(Home &home, int players)
    {
        useLoopback();
        const QString course = home.addCourse(QStringLiteral("Setup Course.vmg"), QStringLiteral("Setup Course"));
        frmPlayers *w = home.open();
        if (!w)
            return nullptr;
        w->BevelButton2->click();
        w->PopupMenu1->setCurrentIndex(players - 1);
        w->selectCourseFile(course);
        w->EditField1[1]->setText(QStringLiteral("Host"));
        w->PushButton1->click();
        return w;
    }

    // The party window joining `address` as `name`.
    static frmPlayers *join(Home &home, const QString &address, const QString &name)
    {
        useLoopback();
        frmPlayers *w = home.open();
        if (!w)
            return nullptr;
        w->BevelButton3->click();
        w->EditField2->setText(address);
        w->EditField1[1]->setText(name);
        w->PushButton1->click();
        return w;
    }

    // The host with three golfers: Bo and Cy join from machines of their own
    // and the round starts.
    void startWithBoAndCy(Home &home, Peer &bo, Peer &cy)
    {
        frmPlayers *w = host(home, 3);
        QVERIFY(w && w->isWaiting());
        bo.connectTo(slotPort(2));
        QTRY_VERIFY(!bo.lines.isEmpty());
        cy.connectTo(slotPort(3));
        QTRY_VERIFY(!cy.lines.isEmpty());
        bo.send("PlayerName|Bo|");
        cy.send("PlayerName|Cy|");
        QTRY_VERIFY(frmGame::existing() && frmGame::existing()->isVisible());
    }

private slots:
    void cleanup()
    {
        frmNetwork::closeExisting();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void aPortAlreadyTakenIsReported()
    {
        Home home;
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress(QHostAddress::LocalHost), quint16(slotPort(2))));
        frmPlayers *w = host(home, 3);
        QVERIFY(w);
        QCOMPARE(messages(home), QStringList {QStringLiteral(
                                     "2 Network port %1 is in use by another program, so this machine cannot host "
                                     "a game. Close that program and try again.").arg(slotPort(2))});
        // Back to idle, with nothing left listening.
        QVERIFY(!w->isWaiting());
        QVERIFY(w->PushButton1->isEnabled());
        QTcpServer again;
        QVERIFY(again.listen(QHostAddress(QHostAddress::LocalHost), quint16(slotPort(1))));
        again.close();
        taken.close();

        // With the port free, hosting starts.
        w->PushButton1->click();
        QVERIFY(w->isWaiting());
        QTRY_VERIFY(!w->Canvas3[1]->isHidden());
    }

    void golfersComeAndGoThenTheRoundStartsAndOneDrops()
    {
        Home home;
        frmPlayers *w = host(home, 2);
        QVERIFY(w && w->isWaiting());
        // The host's own golfer is golfer 1, named at once.
        QTRY_VERIFY(!w->Canvas3[1]->isHidden());
        frmNetwork *net = frmNetwork::existing();
        QVERIFY(net);
        QTRY_COMPARE(net->myConnectionCount(), 1);
        QCOMPARE(w->EditField1[1]->text(), QStringLiteral("Host"));

        // A golfer connects: the course comes first, and row 2 shows.
        {
            Peer first;
            first.connectTo(slotPort(2));
            QTRY_COMPARE(first.lines.size(), 1);
            QVERIFY(first.lines[0].startsWith(QLatin1String("CourseData|")));
            QDomDocument course;
            QVERIFY(NetProtocol::decodeCourse(first.lines[0].section(u'|', 1, 1), course));
            QCOMPARE(CourseDocument::courseName(course), QStringLiteral("Setup Course"));
            QTRY_VERIFY(!w->Canvas3[2]->isHidden());
            QVERIFY(!w->EditField1[2]->isHidden());
            // Slot 2 takes nobody else meanwhile.
            Peer second;
            second.connectTo(slotPort(2));
            QTRY_COMPARE(second.socket->state(), QAbstractSocket::UnconnectedState);
            // It goes before naming itself: the row hides, the count stays.
            first.socket->abort();
            QTRY_VERIFY(w->Canvas3[2]->isHidden());
            QVERIFY(w->EditField1[2]->isHidden());
            QCOMPARE(net->myConnectionCount(), 1);
        }

        // A peer that floods its slot is let go like a lost connection.
        {
            Peer flood;
            flood.connectTo(slotPort(2));
            QTRY_VERIFY(flood.connected());
            flood.socket->write(QByteArray(NetProtocol::MaxBufferBytes + 4096, 'A'));
            QTRY_VERIFY_WITH_TIMEOUT(!flood.connected(), 10000);
            QTRY_VERIFY(w->Canvas3[2]->isHidden());
        }

        // The next golfer gets the course again and names himself: twice
        // counts once, the round starts, and everyone's names go round.
        Peer bo;
        bo.connectTo(slotPort(2));
        QTRY_VERIFY(!bo.lines.isEmpty());
        QVERIFY(bo.lines[0].startsWith(QLatin1String("CourseData|")));
        bo.send("PlayerName|\tBo\x01|");
        bo.send("PlayerName|Eve|");
        QTRY_VERIFY(frmGame::existing() && frmGame::existing()->isVisible());
        QTRY_VERIFY(Module1::openedGameForm && !frmGame::existing()->Timer3->isActive());
        QCOMPARE(Module1::gPlayers[2]->Name, QStringLiteral("Bo"));
        QCOMPARE(Module1::PlayerCount, 2);
        QTRY_COMPARE(bo.lines.size(), 6);
        QCOMPARE(bo.lines.mid(1), (QStringList {"StartTheGame|", "SetNames|1|Host|2|Bo|", "PlayerCount|2|",
                                                "NotYourTurn|", "CurrentPlayer|1|"}));
        frmGame *game = frmGame::existing();
        QVERIFY(game->SpriteSurface1Enabled()); // the host's golfer tees off
        QVERIFY(!game->Canvas3->isHidden());

        // Golfer 2 is not on turn: his stroke and his turn change are dropped.
        bo.send("UpdateStrokes|");
        bo.send("ClientNextPlayer|");
        QTest::qWait(100);
        QCOMPARE(Module1::CurrentPlayer, 1);
        QCOMPARE(Module1::gPlayers[1]->GetHoleScore(1), 0);
        QCOMPARE(Module1::gPlayers[2]->GetHoleScore(1), 0);
        QVERIFY(messages(home).isEmpty());

        // Golfer 2's machine goes: the host says so and shows the final score.
        bo.socket->abort();
        QTRY_COMPARE(messages(home), QStringList {QStringLiteral("2 Dropped network connection.")});
        QTRY_VERIFY(frmFinalScore::existing() && frmFinalScore::existing()->isVisible());
        QVERIFY(!Module1::isNetworkGame);
        QVERIFY(!frmNetwork::existing());
        frmFinalScore::existing()->close();
    }

    void twoDropsAtOnceEndTheRoundOnce()
    {
        Home home;
        Peer bo, cy;
        startWithBoAndCy(home, bo, cy);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(cy.lines.size(), 6);

        // The message box runs the event loop, as a real one does; the
        // second loss must not be acted on inside the first one's message.
        int asked = 0;
        home.dialogs.onAsk = [&](const DialogRequest &) {
            ++asked;
            QTest::qWait(200);
        };
        bo.socket->abort();
        cy.socket->abort();
        QTRY_VERIFY(frmFinalScore::existing() && frmFinalScore::existing()->isVisible());
        QTest::qWait(100);
        QCOMPARE(asked, 1);
        QCOMPARE(messages(home), QStringList {QStringLiteral("2 Dropped network connection.")});
        home.dialogs.onAsk = nullptr;
        frmFinalScore::existing()->close();
    }

    // Once a lost connection has ended the round, the pump takes no more
    // lines, though the message waits for the event loop: a line from the
    // golfer on turn that is already in, behind the loss, is left unread.
    void noLineIsTakenOnceTheRoundIsLost()
    {
        Home home;
        Peer bo, cy;
        startWithBoAndCy(home, bo, cy);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(Module1::openedGameForm && !frmGame::existing()->Timer3->isActive());
        QTRY_COMPARE(cy.lines.size(), 6);

        // The turn goes round to Cy: the host's golfer, then Bo, end theirs.
        const QPointer<frmNetwork> net = frmNetwork::existing();
        QVERIFY(net);
        frmGame::existing()->NextPlayer();
        QTRY_COMPARE(Module1::CurrentPlayer, 2);
        bo.send("ClientNextPlayer|");
        QTRY_COMPARE(Module1::CurrentPlayer, 3);
        QCOMPARE(Module1::gPlayers[3]->GetHoleScore(1), 0);

        // Bo's machine goes, and Cy's stroke is in behind the loss. The
        // test turns the pump itself now, without the event loop between.
        net->Timer2->stop();
        cy.send("UpdateStrokes|");
        QVERIFY(cy.socket->flush());
        bo.socket->abort();
        QTRY_VERIFY(net->TCPSocket1[2]->state() == QAbstractSocket::UnconnectedState);
        for (int i = 0; i < 3 && net; ++i)
            net->Timer2_Action();
        QCOMPARE(Module1::gPlayers[3]->GetHoleScore(1), 0);

        QTRY_VERIFY(frmFinalScore::existing() && frmFinalScore::existing()->isVisible());
        QCOMPARE(messages(home), QStringList {QStringLiteral("2 Dropped network connection.")});
        QCOMPARE(Module1::gPlayers[3]->GetHoleScore(1), 0);
        frmFinalScore::existing()->close();
    }

    // The host goes while its golfer's ball rolls: the stroke has been
    // counted here, the shot's path never comes. The real message box is
    // shown, and it must be exposed and painted before it is answered.
    void theDropMessagePaintsWhileAShotIsUnderWay()
    {
        Home home;
        QTcpServer fakeHost;
        QVERIFY(fakeHost.listen(QHostAddress(QHostAddress::LocalHost), quint16(slotPort(2))));
        frmPlayers *w = join(home, QStringLiteral("127.0.0.1"), QStringLiteral("Eve"));
        QVERIFY(w);
        QTRY_VERIFY(fakeHost.hasPendingConnections());
        Peer hostSide(fakeHost.nextPendingConnection());
        hostSide.socket->setParent(nullptr);
        QTRY_COMPARE(hostSide.lines, QStringList {"PlayerName|Eve|"});

        QDomDocument course;
        QVERIFY(CourseDocument::parse(NetworkMachine::shortCourse(), course));
        hostSide.send("CourseData|" + NetProtocol::encodeCourse(course) + "|");
        for (const char *line : {"StartTheGame|", "SetNames|1|Ann|2|Eve|", "PlayerCount|2|", "NotYourTurn|", "CurrentPlayer|1|"})
            hostSide.send(line);
        QTRY_VERIFY(frmGame::existing() && frmGame::existing()->isVisible());
        QTRY_VERIFY(Module1::openedGameForm && !frmGame::existing()->Timer3->isActive());

        // Ann addresses her ball and putts: "AniGolfer", "UpdateStrokes" ...
        hostSide.send("AniGolfer|");
        hostSide.send("UpdateStrokes|");
        QTRY_COMPARE(Module1::gPlayers[1]->GetHoleScore(1), 1);
        QVERIFY(!frmGame::existing()->SpriteSurface1Enabled());

        // ... and her machine is gone before "PlayData". The test turns the
        // pump itself from here on, so it knows when a tick is under way:
        // the message must come once the tick that found the loss has
        // returned, not from a modal loop nested inside it.
        const QPointer<frmNetwork> net = frmNetwork::existing();
        QVERIFY(net);
        net->Timer2->stop();
        bool inTick = false;
        int askedInTick = 0;
        PaintedDialogs dialogs;
        dialogs.onAsk = [&](const DialogRequest &) { askedInTick += inTick ? 1 : 0; };
        const auto tick = [&] {
            if (!net)
                return;
            inTick = true;
            net->Timer2_Action();
            inTick = false;
        };
        hostSide.socket->abort();
        QTRY_VERIFY_WITH_TIMEOUT((tick(), frmFinalScore::existing() && frmFinalScore::existing()->isVisible()), 10000);
        QVERIFY2(askedInTick == 0, "the drop message was shown from inside the pump's tick");
        QCOMPARE(dialogs.shown.size(), size_t(1));
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Dropped network connection."));
        QVERIFY2(dialogs.shown[0].painted, "the message was answered before it was painted");
        frmFinalScore::existing()->close();
    }

    void aJoinerTriesThePortsInTurnAndRefusesABrokenCourse()
    {
        Home home;
        // The second port refuses; the host listens on the third.
        QTcpServer fakeHost;
        QVERIFY(fakeHost.listen(QHostAddress(QHostAddress::LocalHost), quint16(slotPort(3))));
        frmPlayers *w = join(home, QStringLiteral(" 127.0.0.1 "), QStringLiteral("Eve"));
        QVERIFY(w);
        QVERIFY(w->isWaiting());
        QTRY_VERIFY(fakeHost.hasPendingConnections());
        QCOMPARE(frmNetwork::existing()->myPort, slotPort(3));
        Peer joiner(fakeHost.nextPendingConnection());
        joiner.socket->setParent(nullptr);
        QTRY_COMPARE(joiner.lines, QStringList {"PlayerName|Eve|"});
        QVERIFY(!w->Canvas3[1]->isHidden());

        // A course that is not Base64: told, the connection closed, idle again.
        joiner.send("CourseData|<VMKDeze/>|");
        QTRY_COMPARE(joiner.socket->state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(messages(home), QStringList {QStringLiteral("2 The course sent by the host could not be read. "
                                                                 "This machine cannot join the game.\n"
                                                                 "The course text is not Base64")});
        QVERIFY(!w->isWaiting());
        QVERIFY(w->Canvas3[1]->isHidden());
        QTest::qWait(frmNetwork::RetryPeriodMs * 2);
        QVERIFY(!fakeHost.hasPendingConnections()); // no more attempts

        // Joined again, the host goes away during set-up: back to idle, quietly.
        w->PushButton1->click();
        QTRY_VERIFY(fakeHost.hasPendingConnections());
        {
            Peer again(fakeHost.nextPendingConnection());
            again.socket->setParent(nullptr);
            QTRY_VERIFY(!w->Canvas3[1]->isHidden());
            again.socket->disconnectFromHost();
            QTRY_VERIFY(!w->isWaiting());
        }
        QVERIFY(w->Canvas3[1]->isHidden());
        QCOMPARE(messages(home).size(), 1);
    }

    // A joining machine that refuses the host's course closes the connection
    // and drops its set-up before it says why, the reader's reason on a line
    // of its own: the host sees the drop while the message is still open.
    void aRefusedCourseIsDroppedBeforeTheMessage_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("message");
        const QString unreadable = QStringLiteral("The course sent by the host could not be read. This machine cannot join the game.\n");
        QTest::newRow("a course that cannot be read")
            << QByteArray("CourseData|<VMKDeze/>|") << unreadable + "The course text is not Base64";
        QDomDocument short17;
        QVERIFY(CourseDocument::parse(CourseDocument::newCourseText(), short17));
        QDomElement holes = CourseDocument::holesElement(short17);
        holes.removeChild(holes.lastChildElement());
        QTest::newRow("a course of 17 holes")
            << "CourseData|" + CourseDocument::serialize(short17).toBase64() + '|'
            << unreadable + "The course is incomplete: fewer than 18 holes";
        QTest::newRow("the start before any course")
            << QByteArray("StartTheGame|")
            << "The host started the game without sending its course. This machine cannot join the game.";
    }

    void aRefusedCourseIsDroppedBeforeTheMessage()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, message);
        Home home;
        QTcpServer fakeHost;
        QVERIFY(fakeHost.listen(QHostAddress(QHostAddress::LocalHost), quint16(slotPort(2))));
        frmPlayers *w = join(home, QStringLiteral("127.0.0.1"), QStringLiteral("Eve"));
        QVERIFY(w);
        QTRY_VERIFY(fakeHost.hasPendingConnections());
        Peer hostSide(fakeHost.nextPendingConnection());
        hostSide.socket->setParent(nullptr);
        QTRY_VERIFY(!w->Canvas3[1]->isHidden());

        // The message is held open until the host has seen the connection go.
        bool waitingWhileShown = true;
        bool droppedWhileShown = false;
        home.dialogs.onAsk = [&](const DialogRequest &) {
            waitingWhileShown = w->isWaiting();
            droppedWhileShown = QTest::qWaitFor(
                [&] { return hostSide.socket->state() == QAbstractSocket::UnconnectedState; }, 5000);
        };
        hostSide.send(line);
        QTRY_COMPARE(messages(home), QStringList {QStringLiteral("2 ") + message});
        home.dialogs.onAsk = nullptr;
        QVERIFY(!waitingWhileShown);
        QVERIFY(droppedWhileShown);
        QVERIFY(w->Canvas3[1]->isHidden());
    }
};

QTEST_MAIN(tst_NetworkSetup)
#include "tst_network_setup.moc"
