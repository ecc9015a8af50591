#pragma once
// Every rewrite of a user file goes through here: the new content is written
// to a temporary file beside the target and renamed over it, so a crash or a
// full disk leaves the old file whole.
#include <QByteArray>
#include <QString>

namespace AtomicFile {
// Returns true when the whole content reached the file. On failure the old
// file (if any) is unchanged and `error`, when given, says why.
bool write(const QString &path, const QByteArray &content, QString *error = nullptr);
}
