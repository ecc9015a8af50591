#pragma once
// A second copy of the game beside the test, for what two copies do to one
// file at the same time: the test's own executable started again, which plays
// one role (a save, say) instead of running the tests. A test class names its
// roles in its public static initMain(), which QTest calls first of all:
//
//     static void initMain() { SecondCopy::playRoleIfAsked({{"settings", &settingsRole}}); }
//
// In a second copy that plays the role asked for and ends the process with
// the role's result; in the test itself it returns at once. Every test knows
// the role "hold": it holds the lock (platform/FileLock) of the file its
// argument names, says "locked", and lets go when it hears a line or its
// input ends.
//
// A copy tells the test lines on its standard output and hears the test's
// lines on its standard input; what it says on its standard error is the
// test's own.
#include <QByteArray>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

namespace SecondCopy {

// A role's arguments are the ones the test gave its Copy; it returns the
// process's exit code, 0 for success.
using Role = std::function<int(const QStringList &args)>;
void playRoleIfAsked(const QHash<QString, Role> &roles = {});

// In a copy: a line to the test, and the test's next line (empty once its
// input has ended).
void tell(const QByteArray &line);
QByteArray hear();

// In a copy: the next file written (AtomicFile::write) stops just before the
// new file replaces the old one; the file was read and its lock taken before.
// The copy tells "stalled" and goes on once it hears a line.
void stallBeforeReplacing();

// In the test: a second copy playing `role`, started at once.
class Copy
{
public:
    explicit Copy(const QString &role, const QStringList &args = {});
    ~Copy(); // one still running is killed
    Copy(const Copy &) = delete;
    Copy &operator=(const Copy &) = delete;

    // Waits until the copy tells `line`, skipping the lines before it; false
    // when it ended first or told nothing for a minute.
    bool waitFor(const QByteArray &line);
    // The next line it tells; empty when it ended first or told nothing for
    // a minute.
    QByteArray nextLine();
    void say(const QByteArray &line);
    // Ends its input and waits for its end; true when its role returned 0.
    bool finish();
    // Kills it as a crash or the system would (SIGKILL) and waits for its end.
    void kill();

private:
    QProcess m_process;
};

// Runs `save` in this process while `copy`, stalled before replacing its file
// (stallBeforeReplacing) with the file's lock held, waits: the copy goes on
// the moment `save` finds that lock held and begins to wait for it, or, when
// `save` never waits for it, once `save` has returned. Either way the copy
// finishes its own save; true when it did so without fault.
bool race(Copy &copy, const std::function<void()> &save);

// Every wait for a file's lock gives up after `bound` while this lives, in
// place of FileLock::WaitBound.
struct LockWaitBound
{
    explicit LockWaitBound(std::chrono::milliseconds bound);
    ~LockWaitBound();
    LockWaitBound(const LockWaitBound &) = delete;
    LockWaitBound &operator=(const LockWaitBound &) = delete;
};

}
