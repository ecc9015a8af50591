#include "platform/FileLock.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

std::atomic<std::chrono::milliseconds::rep> &waitBound()
{
    static std::atomic<std::chrono::milliseconds::rep> bound {FileLock::WaitBound.count()};
    return bound;
}

std::function<void()> &waitHook()
{
    static std::function<void()> hook;
    return hook;
}

// "." + the name + ".lock", the name cut so that the whole stays a legal one.
QByteArray lockName(const QByteArray &name)
{
    constexpr qsizetype nameMax = 255;
    const QByteArray ending(".lock");
    return '.' + name.left(nameMax - 1 - ending.size()) + ending;
}

// The file open at `fd` is still the one the name gives: the holder before
// removes its lock file as it lets go, and whoever locked that file while it
// went has locked nothing.
bool stillNamed(int fd, const QByteArray &name)
{
    struct stat locked {};
    struct stat named {};
    return ::fstat(fd, &locked) == 0 && ::lstat(name.constData(), &named) == 0 && locked.st_dev == named.st_dev
           && locked.st_ino == named.st_ino;
}

}

FileLock::FileLock(const QString &path)
    : m_path(path)
{
    if (path.isEmpty())
        return;
    const QFileInfo target(AtomicFile::replacedPath(path));
    m_lockFile = QFile::encodeName(target.absolutePath()) + '/' + lockName(QFile::encodeName(target.fileName()));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitBound().load());
    bool waiting = false;
    auto pause = 1ms;
    for (;;) {
        int fd;
        do
            fd = ::open(m_lockFile.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return; // no lock to be had here
        int locked;
        do
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked == 0 && stillNamed(fd, m_lockFile)) {
            m_fd = fd;
            return;
        }
        const int err = locked == 0 ? EWOULDBLOCK : errno;
        ::close(fd);
        if (err != EWOULDBLOCK)
            return; // a file system without locks
        if (locked != 0 && !waiting) {
            waiting = true;
            if (const auto &hook = waitHook())
                hook();
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            m_timedOut = true;
            return;
        }
        // Short pauses: a save holds the lock for a few milliseconds, and the
        // window that waits for it waits no longer than it must.
        if (locked != 0) {
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
            pause = std::min(pause * 2, 8ms);
        }
    }
}

FileLock::~FileLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held: a waiter that locks it afterwards sees that
    // it is gone and makes a new one.
    ::unlink(m_lockFile.constData());
    ::close(m_fd);
}

QString FileLock::error() const
{
    if (!m_timedOut)
        return {};
    return QStringLiteral("\"") + m_path + QStringLiteral("\" stayed locked by another save for ")
           + QString::number(waitBound().load()) + QStringLiteral(" ms");
}

void FileLock::setWaitBound(std::chrono::milliseconds bound) { waitBound() = bound.count(); }

void FileLock::setWaitHook(std::function<void()> hook) { waitHook() = std::move(hook); }
