/*
 * Turns an address into a URL and opens it through a replaceable handler kept in a function-local
 * static. An empty handler falls back to QDesktopServices::openUrl. Recorder installs a handler
 * that collects the URLs and clears it again when destroyed.
 */
#include "windows/LinkOpener.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace LinkOpener {
namespace {
Handler &currentHandler()
{
    static Handler handler;
    return handler;
}
}

QUrl urlFor(const QString &address)
{
    const QString text = address.trimmed();
    // "scheme://..." or "mailto:..." already say how to open them.
    static const QRegularExpression hasScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (hasScheme.match(text).hasMatch() || text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return QUrl(text);
    return QUrl(QStringLiteral("http://") + text);
}

bool open(const QString &address)
{
    const QUrl url = urlFor(address);
    if (!url.isValid())
        return false;
    if (currentHandler())
        return currentHandler()(url);
    return QDesktopServices::openUrl(url);
}

void setHandler(Handler handler) { currentHandler() = std::move(handler); }

Recorder::Recorder()
{
    setHandler([this](const QUrl &url) {
        opened << url;
        return true;
    });
}

Recorder::~Recorder() { setHandler({}); }
}
