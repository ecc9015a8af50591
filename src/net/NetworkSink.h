#pragma once
// What the ball physics sends to the other machines of a network round. The
// network window implements the two writes on its sockets; a round at one
// machine uses the null sink.
#include <QString>
#include <QStringList>

class NetworkSink
{
public:
    virtual ~NetworkSink() = default;
    // Queue `line` on the host's connection to player k (1 to 4).
    virtual void writeHostSocket(int k, const QString &line) = 0;
    // Queue `line` on this machine's client connection to the host.
    virtual void writeClientSocket(const QString &line) = 0;

    // A command line: the word, the separator, each field followed by the
    // separator, then a carriage return.
    static QString commandLine(const QString &word, const QStringList &fields = {});
};

class NullNetworkSink : public NetworkSink
{
public:
    void writeHostSocket(int, const QString &) override {}
    void writeClientSocket(const QString &) override {}
    static NullNetworkSink &instance();
};
