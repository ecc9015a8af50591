#include "platform/FileRead.h"

#include <QFile>
#include <QFileInfo>

namespace FileRead {

Result whole(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *error)
{
    bytes.clear();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return Result::NotAFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return Result::Failed;
    }
    const qint64 size = file.size();
    if (size > maxBytes)
        return Result::TooLarge;
    // One byte past the size tells a file that grew meanwhile; the rest of it
    // is read up to one byte past the bound.
    QByteArray read = file.read(size + 1);
    if (read.size() > size && read.size() <= maxBytes)
        read += file.read(maxBytes + 1 - read.size());
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return Result::Failed;
    }
    if (read.size() > maxBytes)
        return Result::TooLarge;
    bytes = std::move(read);
    return Result::Read;
}

}
