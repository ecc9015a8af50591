#pragma once
// One writer at a time for a file that is read, changed and replaced whole
// (AtomicFile::write): a save holds the file's lock from before it reads the
// file until after the new one is renamed into place, so that no other copy
// of the game, nor another thread of this one, replaces the file in between
// and has its change undone by this save, or undoes this one.
//
// The lock is an flock(2) lock on a hidden file beside the target,
// ".<name>.lock" (the target itself is a new file after every save). The
// kernel lets go of it when its holder ends, however it ends, so a copy that
// was killed never blocks the next one. The holder removes the lock file as
// it lets go; one that a killed copy left behind is taken over by the next
// holder and removed by it. Anything but a plain file at the lock file's
// name is no lock: it is left as it is and the save goes on without one.
//
// Every lock of this class keeps every other out, in this process and in any
// other: a thread that already holds a file's lock must not ask for it again.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

class FileLock
{
public:
    // How long a save waits for a lock that another holds before it gives up.
    static constexpr std::chrono::milliseconds WaitBound {5000};

    // Takes the lock of the file at `path` (a link is followed to the file
    // that a write to `path` replaces), waiting while another holds it, at
    // most the wait bound; once a wait for a file's lock has given up, the
    // next ones try once and do not wait, until one has the lock again, so
    // that a window storing several values stops for one wait, not for one
    // per value. A lock that cannot be had here at all (a folder
    // this process may not write into, a file system without locks) does not
    // stop the save: it goes on as without a lock, and the write meets the
    // folder's trouble itself.
    explicit FileLock(const QString &path);
    // Lets go, and removes the lock file.
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // False when another holder kept the lock past the wait bound: the save
    // must not go on.
    bool ok() const { return !m_timedOut; }
    // Why not, for a log or an exception; empty when ok().
    QString error() const;

    // For tests: the bound of every wait from now on (WaitBound when never
    // set), and a hook called when a lock is found held, once per wait, just
    // before the wait begins.
    static void setWaitBound(std::chrono::milliseconds bound);
    static void setWaitHook(std::function<void()> hook);
    // For tests: a hook called each time the lock file has been opened,
    // just before it is locked.
    static void setOpenHook(std::function<void()> hook);

private:
    QString m_path;
    QByteArray m_lockFile;
    int m_fd = -1;
    bool m_timedOut = false;
};
