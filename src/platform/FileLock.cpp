#include "platform/FileLock.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <set>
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

std::function<void()> &openHook()
{
    static std::function<void()> hook;
    return hook;
}

// The lock files that another holder kept past a whole wait, until this
// process has one of them again.
class StuckLocks
{
public:
    bool contains(const QByteArray &lockFile)
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        return m_files.count(lockFile) > 0;
    }
    void mark(const QByteArray &lockFile, bool stuck)
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        if (stuck)
            m_files.insert(lockFile);
        else
            m_files.erase(lockFile);
    }

private:
    std::mutex m_mutex;
    std::set<QByteArray> m_files;
};

StuckLocks &stuckLocks()
{
    static StuckLocks stuck;
    return stuck;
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
    m_lockFile = QFile::encodeName(target.absolutePath()) + '/' + AtomicFile::hiddenName(QFile::encodeName(target.fileName()), ".lock");

    // A lock that stayed held through a whole wait is not waited for again
    // until it has been had: the saves that follow one that gave up (a
    // window storing several settings, say) give up at once when it is still
    // held, and the window goes on.
    const bool wait = !stuckLocks().contains(m_lockFile);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait ? waitBound().load() : 0);
    bool waiting = false;
    auto pause = 1ms;
    int gone = 0;
    for (;;) {
        // Not blocking: a fifo or a device at the name must not hold the
        // save up, and is no lock file.
        int fd;
        do
            fd = ::open(m_lockFile.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return; // no lock to be had here
        // Only a plain file is a lock file: anything else at its name
        // (something of the user's, or another program's) is left alone, and
        // the save goes on as where no lock can be had.
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return;
        }
        if (const auto &hook = openHook())
            hook();
        int locked;
        do
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        const int err = errno;
        if (locked == 0 && stillNamed(fd, m_lockFile)) {
            m_fd = fd;
            if (!wait)
                stuckLocks().mark(m_lockFile, false);
            return;
        }
        ::close(fd);
        if (locked == 0) {
            // Its holder let go and removed it meanwhile: the next one made
            // is free, or another's. (A bound on these, for a folder where
            // lock files come and go without end.)
            if (++gone < 100)
                continue;
        } else if (err != EWOULDBLOCK) {
            return; // a file system without locks
        }
        if (wait && !waiting) {
            waiting = true;
            if (const auto &hook = waitHook())
                hook();
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            m_timedOut = true;
            stuckLocks().mark(m_lockFile, true);
            return;
        }
        // Short pauses: a save holds the lock for a few milliseconds, and the
        // window that waits for it waits no longer than it must.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, 8ms);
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

void FileLock::setOpenHook(std::function<void()> hook) { openHook() = std::move(hook); }
