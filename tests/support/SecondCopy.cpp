/*
 * Starts the test executable again as a second process that plays one named role and talks with
 * the test line by line over its standard streams. The test side's Copy passes the role and its
 * arguments in two environment variables. In the child, playRoleIfAsked reads them at start-up and
 * plays the role instead of running tests. tell and hear are the child's half of the exchange;
 * waitFor, nextLine and say are the test's half. stallBeforeReplacing and race use the AtomicFile
 * and FileLock hooks so the test decides when each process reaches the lock.
 */
#include "support/SecondCopy.h"

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace SecondCopy {

namespace {

const char RoleVariable[] = "VIRA_SECOND_COPY";
const char ArgumentsVariable[] = "VIRA_SECOND_COPY_ARGS";
// Arguments are paths and values; none holds this character.
constexpr char Separator = '\x1f';

// One minute in milliseconds, used as the bound on each wait for the child process.
constexpr int Minute = 60 * 1000;

// The built-in "hold" role exits with 3 for any count of arguments other than one, and with 2 when
// the lock is not taken. Otherwise it keeps the lock until hear returns (a line or end of input),
// and the lock goes when `lock` leaves scope.
int holdRole(const QStringList &args)
{
    if (args.size() != 1)
        return 3;
    const FileLock lock(args[0]);
    if (!lock.ok())
        return 2;
    tell("locked");
    hear();
    return 0;
}

}

void playRoleIfAsked(const QHash<QString, Role> &roles)
{
    // An unset or empty role variable means this process is the test itself, so the function
    // returns and the tests run.
    const QByteArray role = qgetenv(RoleVariable);
    if (role.isEmpty())
        return;
    const QByteArray packed = qgetenv(ArgumentsVariable);
    QStringList args;
    // An empty packed value gives no arguments at all, not one empty argument.
    if (!packed.isEmpty())
        for (const QByteArray &arg : packed.split(Separator))
            args << QString::fromUtf8(arg);

    int code = 4; // no such role
    {
        static int argc = 1;
        static char name[] = "second-copy";
        static char *argv[] = {name, nullptr};
        // The application object exists only while the role plays; the block destroys it before
        // the process exits. argc and argv are static because QCoreApplication keeps references to
        // them for its lifetime.
        QCoreApplication app(argc, argv);
        const QString wanted = QString::fromUtf8(role);
        // "hold" is checked before the given table, so a role of that name in the table is never
        // played.
        if (wanted == QLatin1String("hold"))
            code = holdRole(args);
        else if (roles.contains(wanted))
            code = roles.value(wanted)(args);
        else
            std::fprintf(stderr, "second copy: no role \"%s\"\n", role.constData());
    }
    // std::_Exit does not flush stdio buffers, so every stream is flushed here first or buffered
    // lines would be lost.
    std::fflush(nullptr);
    // Not through the test's own end: no test runs here, nothing is to be
    // torn down but the process.
    std::_Exit(code);
}

void tell(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    // Flushed after each line so the test can read it at once through the pipe.
    std::fflush(stdout);
}

QByteArray hear()
{
    std::string line;
    // Reads up to a newline or end of input and drops the newline; end of input with nothing read
    // gives an empty line.
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin))
        line += char(c);
    return QByteArray::fromStdString(line);
}

void stallBeforeReplacing()
{
    // The shared flag makes only the first Rename step stall; later writes in this process pass
    // straight through the hook, which stays installed.
    auto stalled = std::make_shared<bool>(false);
    AtomicFile::setFaultHook([stalled](AtomicFile::Step step) {
        if (step == AtomicFile::Step::Rename && !*stalled) {
            *stalled = true;
            tell("stalled");
            hear();
        }
        // The hook returns 0 whether or not it stalled.
        return 0;
    });
}

Copy::Copy(const QString &role, const QStringList &args)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(RoleVariable), role);
    // The arguments are joined with Separator, which playRoleIfAsked splits on again.
    environment.insert(QString::fromLatin1(ArgumentsVariable), args.join(QChar::fromLatin1(Separator)));
    m_process.setProcessEnvironment(environment);
    // The child's standard error goes straight to the test's, while its standard output stays
    // readable through m_process.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The same executable is started with no arguments; only the environment tells it to play a
    // role.
    m_process.start(QCoreApplication::applicationFilePath(), QStringList());
    m_process.waitForStarted(Minute);
}

Copy::~Copy()
{
    // A child already ended is left alone; one still running is killed and awaited.
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

bool Copy::waitFor(const QByteArray &line)
{
    for (;;) {
        // Lines that do not match are consumed and lost, so a later nextLine starts after the
        // match.
        while (m_process.canReadLine())
            if (m_process.readLine().trimmed() == line)
                return true;
        // waitForReadyRead also returns false once the process has ended, which ends the loop in
        // either case.
        if (!m_process.waitForReadyRead(Minute))
            return false;
    }
}

QByteArray Copy::nextLine()
{
    while (!m_process.canReadLine())
        if (!m_process.waitForReadyRead(Minute))
            return {};
    return m_process.readLine().trimmed();
}

void Copy::say(const QByteArray &line)
{
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(Minute);
}

bool Copy::finish()
{
    // Closing the input makes the child's pending hear return empty, so a copy holding a lock or
    // stalled before a rename goes on.
    m_process.closeWriteChannel();
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(Minute))
        return false;
    // A crash or kill gives false even when the exit code reads 0.
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

void Copy::kill()
{
    m_process.kill();
    m_process.waitForFinished(Minute);
}

bool race(Copy &copy, const std::function<void()> &save)
{
    // release says "go" at most once, whether the wait hook or the code after save calls it first.
    bool released = false;
    const auto release = [&] {
        if (!released) {
            released = true;
            copy.say("go");
        }
    };
    // Hook installs the wait hook only around save and clears it when the block is left, even if
    // save throws.
    struct Hook
    {
        explicit Hook(std::function<void()> hook) { FileLock::setWaitHook(std::move(hook)); }
        ~Hook() { FileLock::setWaitHook({}); }
    };
    {
        const Hook hook(release);
        save();
    }
    // When save never waited for the lock, the copy is released here, after save has returned.
    release();
    return copy.finish();
}

LockWaitBound::LockWaitBound(std::chrono::milliseconds bound) { FileLock::setWaitBound(bound); }

// Puts back the default FileLock::WaitBound, not whatever bound was in force before.
LockWaitBound::~LockWaitBound() { FileLock::setWaitBound(FileLock::WaitBound); }

}
