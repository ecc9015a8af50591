#pragma once
// Opens web addresses in the user's browser. The about window's labels show a
// bare host name ("www.example.org"), so an address without a scheme is
// handed over as "http://" + the text. Tests replace the handler to see what
// would have been opened.
#include <QString>
#include <QUrl>
#include <functional>

namespace LinkOpener {
using Handler = std::function<bool(const QUrl &)>;

// The address as the browser gets it: "http://" added when the text names
// no scheme of its own. Surrounding blanks are dropped.
QUrl urlFor(const QString &address);
// Opens the address through the current handler; false when it refused.
bool open(const QString &address);
// Replaces the handler; an empty handler restores QDesktopServices::openUrl.
void setHandler(Handler handler);

// Installs a recording handler for its lifetime (tests).
class Recorder
{
public:
    Recorder();
    ~Recorder();
    QList<QUrl> opened;
};
}
