#pragma once
// Reading a user file whole, within a bound on its size: a file far larger
// than any the game writes is refused before a byte of it is read, so it
// costs neither time nor memory.
#include <QByteArray>
#include <QString>

namespace FileRead {
enum class Result {
    Read,     // `bytes` holds the whole file
    NotAFile, // missing, a folder, a pipe or a device (which could keep a read waiting forever)
    TooLarge, // more than the bound, also when it grew past it while it was read
    Failed,   // it could not be opened or read; `error` says why
};

// Reads the regular file at `path` (a link is followed) into `bytes` when it
// holds at most `maxBytes` bytes; `bytes` is empty on any other result.
Result whole(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *error = nullptr);
}
