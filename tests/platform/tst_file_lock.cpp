// The lock a save holds from reading its file until the new one replaces it:
// it keeps every other holder out, in another process and in this one, for as
// long as it is held and no longer; a wait for it ends at its bound; a holder
// that was killed holds nothing; what is locked is the lock file still named;
// no lock file stays behind; and anything but a plain file at its name is no
// lock and is left alone.
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "support/SecondCopy.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <QSemaphore>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool makeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

struct WaitHook
{
    explicit WaitHook(std::function<void()> hook) { FileLock::setWaitHook(std::move(hook)); }
    ~WaitHook() { FileLock::setWaitHook({}); }
};

struct OpenHook
{
    explicit OpenHook(std::function<void()> hook) { FileLock::setOpenHook(std::move(hook)); }
    ~OpenHook() { FileLock::setOpenHook({}); }
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes a thing of `kind` at `path`: "fifo", "socket", "device" (what
// /dev/null is), "folder", or "link" (to a file beside it). Empty when made,
// else why not.
QString makeOdd(const QString &kind, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    int made = -1;
    if (kind == "fifo") {
        made = ::mkfifo(name.constData(), 0600);
    } else if (kind == "socket") {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            return QStringLiteral("the path is too long for a socket");
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        made = fd < 0 ? -1 : ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        const int err = errno;
        if (fd >= 0)
            ::close(fd);
        errno = err;
    } else if (kind == "device") {
        made = ::mknod(name.constData(), S_IFCHR | 0600, ::makedev(1, 3));
    } else if (kind == "folder") {
        made = ::mkdir(name.constData(), 0700);
    } else if (kind == "link") {
        const QString other = QFileInfo(path).absolutePath() + "/other.txt";
        made = makeFile(other) ? ::symlink("other.txt", name.constData()) : -1;
    }
    return made == 0 ? QString() : QString::fromLocal8Bit(std::strerror(errno));
}

// True when a lock of `path` taken now has to wait for another holder.
bool heldElsewhere(const QString &path)
{
    const SecondCopy::LockWaitBound bound(50ms);
    const FileLock probe(path);
    return !probe.ok();
}

}

class TestFileLock : public QObject
{
    Q_OBJECT

public:
    static void initMain() { SecondCopy::playRoleIfAsked(); }

private slots:
    void anotherHolder_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<bool>("had");
        QTest::newRow("another copy lets go while this one waits") << "lets go" << true;
        QTest::newRow("another copy keeps it past the bound") << "keeps it" << false;
        QTest::newRow("another copy was killed holding it") << "killed" << true;
        QTest::newRow("another lock of this process keeps it") << "this process" << false;
    }
    void anotherHolder()
    {
        QFETCH(QString, holder);
        QFETCH(bool, had);
        QTemporaryDir dir;
        const QString path = dir.filePath("Vira.ini");
        QVERIFY(makeFile(path));
        std::optional<SecondCopy::Copy> copy;
        std::optional<FileLock> own;
        if (holder == "this process") {
            own.emplace(path);
            QVERIFY(own->ok());
        } else {
            copy.emplace("hold", QStringList {path});
            QVERIFY(copy->waitFor("locked"));
        }
        if (holder == "killed")
            copy->kill();

        bool waited = false;
        {
            const WaitHook hook([&] {
                waited = true;
                if (holder == "lets go")
                    copy->say("go");
            });
            // A wait that ends with the lock ends when the holder lets go,
            // long before this bound.
            const SecondCopy::LockWaitBound bound(had ? std::chrono::milliseconds(1min) : 100ms);
            const FileLock lock(path);
            QCOMPARE(lock.ok(), had);
            QCOMPARE(lock.error().isEmpty(), had);
            QVERIFY(lock.error().isEmpty() || lock.error().contains(path));
            QCOMPARE(waited, holder != "killed");
            if (had)
                QVERIFY(heldElsewhere(path));
        }
        if (copy && holder != "killed")
            QVERIFY(copy->finish());
        own.reset();
        QVERIFY(!heldElsewhere(path));
        // The last holder removed the lock file, also the one the killed copy left.
        QCOMPARE(entries(dir.path()), QStringList {"Vira.ini"});
    }

    // A wait that gave up is not waited again by the saves right after it
    // while the lock is still held (a window storing several values stops
    // once); once the lock is free and had, waits are waited again.
    void noSecondWaitForALockHeldThroughOne()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Vira.ini");
        SecondCopy::Copy holder("hold", {path});
        QVERIFY(holder.waitFor("locked"));
        int waits = 0;
        const WaitHook hook([&] { ++waits; });
        {
            const SecondCopy::LockWaitBound bound(100ms);
            QVERIFY(!FileLock(path).ok());
            QVERIFY(!FileLock(path).ok());
            QVERIFY(!FileLock(path).ok());
            QCOMPARE(waits, 1);
        }
        QVERIFY(holder.finish());
        QVERIFY(FileLock(path).ok());
        const FileLock own(path);
        QVERIFY(heldElsewhere(path));
        QCOMPARE(waits, 2);
    }

    // The lock is the file's that a write replaces, however it is named, and
    // lies beside it, hidden, while it is held.
    void lockFile_data()
    {
        QTest::addColumn<QString>("name"); // the name the lock is taken by
        QTest::addColumn<QString>("lockFile");
        const QString longest(255, u'n');
        QTest::newRow("plain name") << "Vira.ini" << ".Vira.ini.lock";
        QTest::newRow("a link to the file") << "link" << ".Vira.ini.lock";
        QTest::newRow("the longest name") << longest << u'.' + longest.left(249) + ".lock";
    }
    void lockFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, lockFile);
        QTemporaryDir dir;
        const QString target = dir.filePath(name == "link" ? "Vira.ini" : name);
        QVERIFY(makeFile(target));
        if (name == "link")
            QVERIFY(QFile::link(target, dir.filePath(name)));
        {
            const FileLock lock(dir.filePath(name));
            QVERIFY(lock.ok());
            QVERIFY(entries(dir.path()).contains(lockFile));
            QVERIFY(heldElsewhere(target));
        }
        QVERIFY(!entries(dir.path()).contains(lockFile));
    }

    // Something other than a plain file has the lock file's name: it is no
    // lock, and it is left as it is; the save goes on without a lock, at
    // once (a fifo opened the wrong way would wait for a reader).
    void oddThingAtTheLockFilesName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a fifo") << "fifo";
        QTest::newRow("a socket") << "socket";
        QTest::newRow("a device") << "device";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a link") << "link";
    }
    void oddThingAtTheLockFilesName()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("Vira.ini");
        QVERIFY(makeFile(path));
        const QString lockFile = dir.filePath(".Vira.ini.lock");
        const QString why = makeOdd(kind, lockFile);
        if (kind == "device" && !why.isEmpty())
            QSKIP(qPrintable("cannot make a device here: " + why));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        struct stat before {};
        QCOMPARE(::lstat(QFile::encodeName(lockFile).constData(), &before), 0);

        // On a thread, so that a save stuck in an open is told, not waited for.
        std::promise<bool> done;
        std::future<bool> saved = done.get_future();
        std::thread save([&] {
            const FileLock lock(path);
            done.set_value(lock.ok() && AtomicFile::write(path, "new"));
        });
        const bool stuck = saved.wait_for(1min) != std::future_status::ready;
        if (stuck) // let it go: the other end of the fifo
            ::close(::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
        save.join();
        QVERIFY2(!stuck, "the save waited in the lock file's open");
        QVERIFY(saved.get());
        QCOMPARE(contents(path), QByteArray("new"));
        struct stat after {};
        QVERIFY2(::lstat(QFile::encodeName(lockFile).constData(), &after) == 0, "it was removed");
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        if (kind == "link")
            QCOMPARE(contents(dir.filePath("other.txt")), QByteArray("x"));
    }

    // The holder lets go, removing the lock file, while another has it open
    // and is about to lock it: the file that other one then locks is named
    // no more, and it takes the new one made at the name instead; else it
    // and the next holder would both hold the lock.
    void lockFileRemovedWhileAnotherOpensIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Vira.ini");
        QVERIFY(makeFile(path));
        std::optional<FileLock> first(std::in_place, path);
        QVERIFY(first->ok());
        QSemaphore opened;
        QSemaphore removed;
        bool once = false;
        std::optional<FileLock> second;
        {
            const OpenHook hook([&] {
                if (!once) {
                    once = true;
                    opened.release();
                    removed.acquire();
                }
            });
            std::thread waiter([&] { second.emplace(path); });
            const bool wasOpened = opened.tryAcquire(1, 60000);
            first.reset();
            removed.release();
            waiter.join();
            QVERIFY(wasOpened);
        }
        QVERIFY(second->ok());
        QVERIFY2(heldElsewhere(path), "the second holder holds a lock file that is gone");
        second.reset();
        QVERIFY(!heldElsewhere(path));
        QCOMPARE(entries(dir.path()), QStringList {"Vira.ini"});
    }

    // No lock can be made there: the save goes on and meets the trouble itself.
    void noLockToBeHad_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("a folder that takes no new file") << true;
        QTest::newRow("a missing folder") << false;
    }
    void noLockToBeHad()
    {
        QFETCH(bool, readOnly);
        QTemporaryDir dir;
        const QString folder = readOnly ? dir.path() : dir.filePath("missing");
        std::optional<WriteLock> unwritable;
        if (readOnly) {
            unwritable.emplace(folder);
            if (!unwritable->ok || QFileInfo(folder).isWritable())
                QSKIP("cannot make a folder unwritable here");
        }
        const FileLock lock(folder + "/Vira.ini");
        QVERIFY(lock.ok());
        QVERIFY(entries(dir.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFileLock)
#include "tst_file_lock.moc"
