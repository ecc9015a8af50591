#pragma once
// A web server on the loopback address for the download tests: it answers
// GET requests by path with the routes it is given, one request per
// connection, and can hold requests, send long bodies piece by piece and
// leave a body's length unannounced.
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>
#include <utility>
#include <vector>

// One answer of the server.
struct Route
{
    Route(int status = 200, QByteArray body = {}, QByteArray extraHeaders = {}, bool hold = false, qint64 declared = -1)
        : status(status), body(std::move(body)), extraHeaders(std::move(extraHeaders)), hold(hold), declared(declared)
    {
    }
    int status;
    QByteArray body;
    QByteArray extraHeaders; // whole lines, each ending in \r\n
    bool hold;               // keep the request unanswered until release()
    // The body's length when it is longer than `body` (below -1: minus that
    // length, not announced): the body is then sent again and again until
    // that much went out or the client left.
    qint64 declared;
};

// Answers GET requests by path, one request per connection.
class TestServer : public QObject
{
public:
    TestServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            }
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    QString url(const QString &path) const { return base().toString() + path; }

    QHash<QString, Route> routes;
    QStringList requested;

    // Answers every held request now.
    void release()
    {
        const auto held = m_held;
        m_held.clear();
        for (const auto &[socket, path] : held)
            if (socket)
                answer(socket, routes.value(path));
    }
    int heldCount() const { return int(m_held.size()); }

private:
    void readRequest(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> line = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QString path = line.size() > 1 ? QString::fromLatin1(line.at(1)) : QString();
        requested << path;
        const Route route = routes.value(path, Route {404, "<html>Not Found</html>"});
        if (route.hold)
            m_held.push_back({QPointer<QTcpSocket>(socket), path});
        else
            answer(socket, route);
    }
    static void answer(QTcpSocket *socket, Route route)
    {
        route.hold = false;
        // Below -1: that many bytes, with no length announced.
        const bool unannounced = route.declared < -1;
        const qint64 length = unannounced ? -route.declared : std::max<qint64>(route.declared, route.body.size());
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Status\r\nContent-Type: text/xml\r\n";
        if (!unannounced)
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        head += route.extraHeaders + "Connection: close\r\n\r\n";
        socket->write(head + route.body);
        if (length == route.body.size() || route.body.isEmpty()) {
            socket->disconnectFromHost();
            return;
        }
        // A long body goes out piece by piece as the client takes it.
        auto left = std::make_shared<qint64>(length - route.body.size());
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket, left, chunk = route.body] {
            if (*left <= 0 || socket->bytesToWrite() > chunk.size())
                return;
            const QByteArray piece = chunk.left(qsizetype(std::min<qint64>(*left, chunk.size())));
            *left -= piece.size();
            socket->write(piece);
            if (*left <= 0)
                socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    std::vector<std::pair<QPointer<QTcpSocket>, QString>> m_held;
};
