// The lock a save holds from reading its file until the new one replaces it:
// it keeps every other holder out, in another process and in this one, for as
// long as it is held and no longer; a wait for it ends at its bound; a holder
// that was killed holds nothing; and no lock file stays behind.
#include "platform/FileLock.h"
#include "support/SecondCopy.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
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
