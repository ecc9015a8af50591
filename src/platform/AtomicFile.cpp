#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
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

// The name of the temporary file that process `pid` makes as its `serial`th
// for a file called `name`: "." + the name + "." + pid + "." + serial + ".tmp",
// the name cut so that the whole stays a legal one.
QByteArray temporaryName(const QByteArray &name, qint64 pid, quint64 serial)
{
    return AtomicFile::hiddenName(name, '.' + QByteArray::number(pid) + '.' + QByteArray::number(serial) + ".tmp");
}

// Opens a new temporary file beside the target called `name` in `folder`,
// made with 0666 less the umask; -1 with errno set when it fails.
int openTemporary(const QByteArray &folder, const QByteArray &name, QByteArray &temporary)
{
    static std::atomic<unsigned> serial {0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + '/' + temporaryName(name, qint64(::getpid()), serial.fetch_add(1));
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

// The process that made `entry`, when `entry` is exactly a temporary file
// name this writer makes for `name`; 0 otherwise.
pid_t maker(const QByteArray &entry, const QByteArray &name)
{
    if (!entry.startsWith('.') || !entry.endsWith(".tmp"))
        return 0;
    const QByteArray stem = entry.chopped(4);
    const qsizetype serialDot = stem.lastIndexOf('.');
    const qsizetype pidDot = serialDot > 0 ? stem.lastIndexOf('.', serialDot - 1) : -1;
    if (pidDot <= 0)
        return 0;
    bool pidOk = false;
    bool serialOk = false;
    const qint64 pid = stem.mid(pidDot + 1, serialDot - pidDot - 1).toLongLong(&pidOk);
    const quint64 serial = stem.mid(serialDot + 1).toULongLong(&serialOk);
    if (!pidOk || !serialOk || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return 0;
    // Written back the way the writer writes it, it must be the very same
    // name: no sign, no leading zero, no other name that merely looks alike.
    return temporaryName(name, pid, serial) == entry ? pid_t(pid) : 0;
}

// How long a temporary file stays untouched, whatever its number says: a
// copy of the game in another container, sandbox or machine sharing the
// folder has process numbers this one cannot see, and its save in progress
// changed its file moments ago.
constexpr int64_t YoungSeconds = 5 * 60;

// `t` is less than YoungSeconds before `now`, or after it. Compared as
// seconds, then nanoseconds: a count of nanoseconds since 1970 would not fit
// in 64 bits past the year 2262, and no date may overflow here.
bool young(const struct timespec &t, const struct timespec &now)
{
    if (now.tv_sec < std::numeric_limits<time_t>::min() + YoungSeconds)
        return true;
    const time_t limit = now.tv_sec - YoungSeconds;
    return t.tv_sec > limit || (t.tv_sec == limit && t.tv_nsec > now.tv_nsec);
}

// Removes the temporary files for `name` in `folder` that a process which is
// no longer running left behind (killed or crashed part-way through a write).
// A file changed less than YoungSeconds before `now` (the time of the folder's
// own file system, which on a shared folder need not be this machine's) is
// kept, and so is one dated after it. A file whose process runs is kept, even
// when its number now belongs to some other program (keeping a file is the
// safe side); so is every one of this process, which another thread may be
// writing right now. Only plain files are removed, by their name in this
// folder; a link is never followed.
void removeLeftOvers(const QByteArray &folder, const QByteArray &name, const struct timespec &now)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const pid_t pid = maker(QByteArray(entry->d_name), name);
        if (pid == 0)
            continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (young(st.st_mtim, now))
            continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) // running, or not ours to signal: running
            continue;
        ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// An existing file's owner and group go over to its replacement as far as
// this process may set them: one that may not give the file away may still
// keep its group when it belongs to that group. A refusal is no error.
void keepOwner(int fd, const struct stat &old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid))
        return;
    // Neither allowed: the replacement is this process's own, as a new file is.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid);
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

// Writes `content` to a new temporary file beside the file called `name` in
// `folder` (the one that `path` names), synced and closed; `old`, when given,
// is the file it replaces, whose owner and mode it takes. On failure no
// temporary file is left and `error` says why.
bool writeTemporary(const QString &path, const QByteArray &folder, const QByteArray &name, const QByteArray &content,
                    const struct stat *old, QByteArray &temporary, QString *error)
{
    int fd = -1;
    if (const int err = injected(Step::Open))
        errno = err;
    else
        fd = openTemporary(folder, name, temporary);
    if (fd < 0) {
        fail(error, QStringLiteral("cannot create a temporary file for"), path, errno);
        return false;
    }

    // Each save clears what killed saves of this file left beside it: a look
    // through the folder costs little next to the sync below, and a cache of
    // folders already looked at would miss the other files in them and what
    // another copy of the game leaves while this one runs. The new, still
    // empty temporary file tells the file system's time now; done before the
    // first byte is written, so the room it frees is there for this write.
    struct stat fresh {};
    if (::fstat(fd, &fresh) == 0)
        removeLeftOvers(folder, name, fresh.st_mtim);
    if (old) {
        keepOwner(fd, *old); // first: a change of owner may clear the set-id bits
        ::fchmod(fd, old->st_mode & 07777); // best effort: some file systems keep no modes
    }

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
    return true;
}

// Gives the temporary file the name `target` only while nothing has that
// name, in one step that no other process can come between. 0 when done
// (the temporary name is gone then), EEXIST when something has the name, or
// the errno value of the failure; the temporary file stays on any failure.
int placeNew(const QByteArray &temporary, const QByteArray &target)
{
    int err = injected(Step::Rename);
    if (!err)
        err = ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP)
        return err;
    // A file system that cannot rename so (a network one, say): a second
    // name, which the system makes only where there is none, then the
    // temporary one goes.
    err = injected(Step::Link);
    if (!err)
        err = ::link(temporary.constData(), target.constData()) == 0 ? 0 : errno;
    if (err == 0) {
        ::unlink(temporary.constData());
        return 0;
    }
    if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS)
        return err;
    // Nor a second name (FAT): the name is claimed by an empty file, made
    // only where there is none, which the temporary file then replaces.
    int fd;
    do
        fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    ::close(fd);
    if (::rename(temporary.constData(), target.constData()) != 0) {
        err = errno;
        ::unlink(target.constData());
        return err;
    }
    return 0;
}

}

void setFaultHook(FaultHook hook) { faultHook() = std::move(hook); }

QByteArray hiddenName(const QByteArray &name, const QByteArray &ending)
{
    constexpr qsizetype nameMax = 255;
    return '.' + name.left(nameMax - 1 - ending.size()) + ending;
}

QString replacedPath(const QString &path)
{
    QFileInfo info(path);
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.absoluteFilePath() : QFileInfo(path).absoluteFilePath();
}

bool ensureExists(const QString &path, QString *error)
{
    if (path.isEmpty()) {
        fail(error, QStringLiteral("cannot create"), path, ENOENT);
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    if (const int err = injected(Step::Open)) {
        errno = err;
    } else {
        // No O_TRUNC: a file that another copy of the game made meanwhile
        // keeps what it holds. No O_EXCL either, so that a link is followed.
        do
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
    }
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        if (::stat(name.constData(), &st) == 0)
            return true; // there all along, only not ours to write
        fail(error, QStringLiteral("cannot create"), path, err);
        return false;
    }
    ::close(fd);
    return true;
}

bool write(const QString &path, const QByteArray &content, QString *error)
{
    if (path.isEmpty()) {
        fail(error, QStringLiteral("cannot write"), path, ENOENT);
        return false;
    }
    const QString target = replacedPath(path);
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

    // An existing file's owner and permissions go over to its replacement.
    struct stat old {};
    const bool keepOld = ::stat(targetName.constData(), &old) == 0 && S_ISREG(old.st_mode);

    QByteArray temporary;
    if (!writeTemporary(path, folder, name, content, keepOld ? &old : nullptr, temporary, error))
        return false;
    auto giveUp = [&](int err) {
        ::unlink(temporary.constData());
        fail(error, QStringLiteral("cannot replace"), path, err);
        return false;
    };
    if (const int err = injected(Step::Rename))
        return giveUp(err);
    if (::rename(temporary.constData(), targetName.constData()) != 0)
        return giveUp(errno);
    syncFolder(folder);
    return true;
}

Created create(const QString &path, const QByteArray &content, QString *error)
{
    if (path.isEmpty()) {
        fail(error, QStringLiteral("cannot create"), path, ENOENT);
        return Created::Failed;
    }
    const QFileInfo info(path);
    const QByteArray targetName = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    QByteArray temporary;
    if (!writeTemporary(path, folder, QFile::encodeName(info.fileName()), content, nullptr, temporary, error))
        return Created::Failed;
    const int err = placeNew(temporary, targetName);
    if (err == 0) {
        syncFolder(folder);
        return Created::Made;
    }
    ::unlink(temporary.constData());
    if (err == EEXIST)
        return Created::Taken;
    fail(error, QStringLiteral("cannot create"), path, err);
    return Created::Failed;
}

}
