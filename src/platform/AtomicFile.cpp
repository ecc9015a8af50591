#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

FaultHook &faultHook()
{
    static FaultHook hook;
    return hook;
}

// The errno value the hook wants for `step`, or 0.
int injected(Step step)
{
    const FaultHook &hook = faultHook();
    return hook ? hook(step) : 0;
}

void fail(QString *error, const QString &what, const QString &path, int err)
{
    if (error)
        *error = what + QStringLiteral(" \"") + path + QStringLiteral("\": ") + QString::fromLocal8Bit(std::strerror(err));
}

// The file a write to `path` replaces: a link is followed to what it names,
// as far as it goes (a link to nowhere names the file to make).
QString finalTarget(const QString &path)
{
    QFileInfo info(path);
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.absoluteFilePath() : QFileInfo(path).absoluteFilePath();
}

// Opens a new temporary file beside `target` ("." + its name + a unique
// ending), made with 0666 less the umask; -1 with errno set when it fails.
int openTemporary(const QByteArray &folder, const QByteArray &name, QByteArray &temporary)
{
    static std::atomic<unsigned> serial {0};
    constexpr qsizetype nameMax = 255;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray ending = '.' + QByteArray::number(qint64(::getpid())) + '.'
                                  + QByteArray::number(serial.fetch_add(1)) + ".tmp";
        // Long names are cut so that the temporary name stays a legal one.
        const QByteArray base = '.' + name.left(nameMax - 1 - ending.size());
        temporary = folder + '/' + base + ending;
        int fd;
        do
            fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const int err = injected(Step::Write);
        const ssize_t n = err ? (errno = err, -1) : ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) { // no progress and no reason given: the disk took nothing
            errno = ENOSPC;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

bool syncFile(int fd)
{
    int result;
    do {
        const int err = injected(Step::Sync);
        result = err ? (errno = err, -1) : ::fsync(fd);
    } while (result < 0 && errno == EINTR);
    return result == 0;
}

// Makes the rename itself last; a folder that cannot be synced changes nothing
// about the file, which is in place by then.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}

void setFaultHook(FaultHook hook) { faultHook() = std::move(hook); }

bool write(const QString &path, const QByteArray &content, QString *error)
{
    if (path.isEmpty()) {
        fail(error, QStringLiteral("cannot write"), path, ENOENT);
        return false;
    }
    const QString target = finalTarget(path);
    const QFileInfo existing(target);
    if (existing.isDir()) {
        fail(error, QStringLiteral("cannot write"), path, EISDIR);
        return false;
    }
    if (existing.exists() && !existing.isWritable()) {
        fail(error, QStringLiteral("cannot write"), path, EACCES);
        return false;
    }
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(existing.absolutePath());
    const QByteArray name = QFile::encodeName(existing.fileName());

    // An existing file's permissions go over to its replacement.
    struct stat old {};
    const bool keepMode = ::stat(targetName.constData(), &old) == 0 && S_ISREG(old.st_mode);

    QByteArray temporary;
    int fd = -1;
    if (const int err = injected(Step::Open))
        errno = err;
    else
        fd = openTemporary(folder, name, temporary);
    if (fd < 0) {
        fail(error, QStringLiteral("cannot create a temporary file for"), path, errno);
        return false;
    }
    if (keepMode)
        ::fchmod(fd, old.st_mode & 07777); // best effort: some file systems keep no modes

    auto giveUp = [&](const QString &what, int err, bool open) {
        if (open)
            ::close(fd);
        ::unlink(temporary.constData());
        fail(error, what, path, err);
        return false;
    };
    if (!writeAll(fd, content))
        return giveUp(QStringLiteral("cannot write"), errno, true);
    if (!syncFile(fd))
        return giveUp(QStringLiteral("cannot save to the disk"), errno, true);
    if (const int err = injected(Step::Close)) {
        ::close(fd);
        return giveUp(QStringLiteral("cannot close"), err, false);
    }
    if (::close(fd) != 0)
        return giveUp(QStringLiteral("cannot close"), errno, false);
    if (const int err = injected(Step::Rename))
        return giveUp(QStringLiteral("cannot replace"), err, false);
    if (::rename(temporary.constData(), targetName.constData()) != 0)
        return giveUp(QStringLiteral("cannot replace"), errno, false);
    syncFolder(folder);
    return true;
}

}
