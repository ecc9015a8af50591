#include "net/NetworkSink.h"

#include "app/Module1.h"

QString NetworkSink::commandLine(const QString &word, const QStringList &fields)
{
    // The separator is character 187 whether or not the global was set yet.
    const QString sep = Module1::sep.isEmpty() ? QString(QChar(187)) : Module1::sep;
    QString line = word + sep;
    for (const QString &field : fields)
        line += field + sep;
    line += QChar(13);
    return line;
}

NullNetworkSink &NullNetworkSink::instance()
{
    static NullNetworkSink sink;
    return sink;
}
