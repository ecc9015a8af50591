// The one writer of user files: a failure at any step leaves the old file as
// it was and no temporary file beside it; a write that goes through replaces
// the file whole, keeps its permissions, owner and group, and clears what
// killed writes of that file left beside it; a new file made without
// replacing never takes the place of anything.
#include "platform/AtomicFile.h"
#include "support/FileSizeLimit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

// The number of a process that has just ended.
pid_t endedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    return pid;
}

bool setOwner(const QString &path, uid_t uid, gid_t gid, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), uid, gid) == 0 && ::chmod(name.constData(), mode) == 0;
}

struct Faults
{
    explicit Faults(AtomicFile::FaultHook hook) { AtomicFile::setFaultHook(std::move(hook)); }
    ~Faults() { AtomicFile::setFaultHook({}); }
};

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void failedStepKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("step"); // -1: no injected fault, the file size limit instead
        QTest::addColumn<int>("err");
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("open") << int(AtomicFile::Step::Open) << ENOSPC << qsizetype(300);
        QTest::newRow("write") << int(AtomicFile::Step::Write) << ENOSPC << qsizetype(300);
        QTest::newRow("sync") << int(AtomicFile::Step::Sync) << EIO << qsizetype(300);
        QTest::newRow("close") << int(AtomicFile::Step::Close) << EIO << qsizetype(300);
        QTest::newRow("rename") << int(AtomicFile::Step::Rename) << EXDEV << qsizetype(300);
        QTest::newRow("write stops part-way, under 16 KB") << -1 << EFBIG << qsizetype(6000);
        QTest::newRow("write stops part-way, over 16 KB") << -1 << EFBIG << qsizetype(40000);
    }
    void failedStepKeepsTheOldFile()
    {
        QFETCH(int, step);
        QFETCH(int, err);
        QFETCH(qsizetype, size);
        const QByteArray content = pattern(size);
        // Once over a good file, once where there is none yet.
        for (const bool hasOld : {true, false}) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("Vira.ini"));
            const QByteArray old = "[Options]\rUseMusic=1\r";
            if (hasOld) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(old);
            }
            bool written;
            QString error;
            if (step < 0) {
                FileSizeLimit limit(rlim_t(size / 2));
                QVERIFY(limit.ok);
                written = AtomicFile::write(path, content, &error);
            } else {
                Faults faults([&](AtomicFile::Step at) { return int(at) == step ? err : 0; });
                written = AtomicFile::write(path, content, &error);
            }
            QVERIFY(!written);
            QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(err))), qPrintable(error));
            QCOMPARE(entries(dir.path()), hasOld ? QStringList {QStringLiteral("Vira.ini")} : QStringList {});
            if (hasOld)
                QCOMPARE(contents(path), old);
        }
    }

    // An interrupted call is made again; the content still arrives whole.
    void interruptedCallsGoOn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("course.vmg"));
        const QByteArray content = pattern(20000);
        int interruptions = 0;
        Faults faults([&](AtomicFile::Step at) {
            return (at == AtomicFile::Step::Write || at == AtomicFile::Step::Sync) && interruptions++ % 2 == 0 ? EINTR : 0;
        });
        QVERIFY(AtomicFile::write(path, content));
        QCOMPARE(contents(path), content);
        QCOMPARE(interruptions, 4);
        QCOMPARE(entries(dir.path()), QStringList {QStringLiteral("course.vmg")});
    }

    // A replaced file keeps its mode, a new one gets 0666 less the umask, and
    // a link stays a link: the file it names is replaced.
    void replacesKeepingModeAndLinks()
    {
        QTemporaryDir dir;
        const QString kept = dir.filePath(QStringLiteral("kept.vmg"));
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        QCOMPARE(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
        QVERIFY(AtomicFile::write(kept, "new"));
        QCOMPARE(contents(kept), QByteArray("new"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(kept).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));

        const mode_t mask = ::umask(022);
        const QString fresh = dir.filePath(QStringLiteral("fresh.vmg"));
        const bool freshWritten = AtomicFile::write(fresh, "fresh");
        ::umask(mask);
        QVERIFY(freshWritten);
        QCOMPARE(::stat(QFile::encodeName(fresh).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0644));

        const QString link = dir.filePath(QStringLiteral("link.vmg"));
        QVERIFY(QFile::link(kept, link));
        QVERIFY(AtomicFile::write(link, "through the link"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contents(kept), QByteArray("through the link"));
        QCOMPARE(entries(dir.path()), (QStringList {QStringLiteral("fresh.vmg"), QStringLiteral("kept.vmg"), QStringLiteral("link.vmg")}));
    }

    // Beside the file written, a temporary file of it that a process which no
    // longer runs left, unchanged for some minutes, is removed; anything else
    // is left as it is. A young one may be the live file of a copy of the
    // game whose process this one cannot see (another container or machine).
    void removesLeftOversOfEndedProcesses_data()
    {
        QTest::addColumn<QString>("target");
        // {ended}, {running}, {self}: those processes' numbers; {cut}: a dot
        // and the target's name cut so that the whole is 255 bytes long.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<char>("kind"); // f: file, l: link to another file, d: folder
        QTest::addColumn<qint64>("age"); // seconds since the entry was last changed
        QTest::addColumn<bool>("removed");
        const QString course = QStringLiteral("course.vmg");
        const QString longName = QString(240, u'c') + QStringLiteral(".vmg");
        const qint64 hour = 3600;
        // Past the year 2262, nanoseconds since 1970 no longer fit in 64 bits.
        const qint64 year2400 = QDateTime(QDate(2400, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
        QTest::newRow("ended") << course << ".course.vmg.{ended}.3.tmp" << 'f' << hour << true;
        QTest::newRow("ended, long name cut") << longName << "{cut}.{ended}.3.tmp" << 'f' << hour << true;
        QTest::newRow("ended, changed a minute ago") << course << ".course.vmg.{ended}.3.tmp" << 'f' << qint64(60) << false;
        QTest::newRow("ended, dated ahead") << course << ".course.vmg.{ended}.3.tmp" << 'f' << -hour << false;
        QTest::newRow("ended, dated in the year 2400") << course << ".course.vmg.{ended}.3.tmp" << 'f'
                                                       << QDateTime::currentSecsSinceEpoch() - year2400 << false;
        QTest::newRow("running") << course << ".course.vmg.{running}.3.tmp" << 'f' << hour << false;
        QTest::newRow("this process") << course << ".course.vmg.{self}.3.tmp" << 'f' << hour << false;
        QTest::newRow("link") << course << ".course.vmg.{ended}.3.tmp" << 'l' << hour << false;
        QTest::newRow("folder") << course << ".course.vmg.{ended}.3.tmp" << 'd' << hour << false;
        QTest::newRow("another file's") << course << ".other.vmg.{ended}.3.tmp" << 'f' << hour << false;
        QTest::newRow("no counter") << course << ".course.vmg.{ended}.tmp" << 'f' << hour << false;
        QTest::newRow("leading zero") << course << ".course.vmg.0{ended}.3.tmp" << 'f' << hour << false;
        QTest::newRow("process 0") << course << ".course.vmg.0.3.tmp" << 'f' << hour << false;
        QTest::newRow("no leading dot") << course << "course.vmg.{ended}.3.tmp" << 'f' << hour << false;
        QTest::newRow("more after") << course << ".course.vmg.{ended}.3.tmp~" << 'f' << hour << false;
    }
    void removesLeftOversOfEndedProcesses()
    {
        QFETCH(QString, target);
        QFETCH(QString, entry);
        QFETCH(char, kind);
        QFETCH(qint64, age);
        QFETCH(bool, removed);
        const pid_t ended = endedProcess();
        QVERIFY(ended > 0);
        entry.replace(QStringLiteral("{ended}"), QString::number(ended))
            .replace(QStringLiteral("{running}"), QString::number(::getppid()))
            .replace(QStringLiteral("{self}"), QString::number(::getpid()));
        if (entry.startsWith(QStringLiteral("{cut}")))
            entry = '.' + target.left(255 - entry.size() + 4) + entry.mid(5);
        QVERIFY(entry.size() <= 255);

        QTemporaryDir dir;
        const QString path = dir.filePath(entry);
        const QString other = dir.filePath(QStringLiteral("notes.txt"));
        QFile file(kind == 'f' ? path : other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half a course");
        file.close();
        if (kind == 'l')
            QVERIFY(QFile::link(other, path));
        if (kind == 'd')
            QVERIFY(QDir(dir.path()).mkdir(entry));
        // Dated back (or ahead) from the file system's time now, as a file just made shows it.
        struct stat made {};
        QCOMPARE(::lstat(QFile::encodeName(kind == 'f' ? path : other).constData(), &made), 0);
        const struct timespec changed[2] = {{made.st_mtim.tv_sec - age, 0}, {made.st_mtim.tv_sec - age, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), changed, AT_SYMLINK_NOFOLLOW), 0);
        QStringList before = entries(dir.path());

        QVERIFY(AtomicFile::write(dir.filePath(target), "new"));
        before.append(target);
        if (removed)
            before.removeOne(entry);
        before.sort();
        QCOMPARE(entries(dir.path()), before);
        if (kind == 'l')
            QCOMPARE(contents(other), QByteArray("half a course"));
    }

    // A replaced file keeps its owner and group: as root, both; as one who
    // may not give the file away but is in its group, the group.
    void keepsOwnerAndGroup_data()
    {
        QTest::addColumn<bool>("asMember");
        QTest::newRow("owner and group") << false;
        QTest::newRow("group, kept by a member") << true;
    }
    void keepsOwnerAndGroup()
    {
        QFETCH(bool, asMember);
        QTemporaryDir dir;
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString path = dir.filePath(QStringLiteral("course.vmg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        const bool root = ::geteuid() == 0;
        uid_t uid = ::geteuid();
        gid_t gid = 23456;
        bool written = false;
        if (!asMember) {
            if (root) {
                uid = 12345;
            } else { // another group this user is in
                gid_t groups[256];
                const int count = ::getgroups(256, groups);
                const auto other = std::find_if(groups, groups + std::max(count, 0), [](gid_t g) { return g != ::getegid(); });
                if (other == groups + std::max(count, 0))
                    QSKIP("this user is in no second group");
                gid = *other;
            }
            QVERIFY(setOwner(path, uid, gid, 0640));
            written = AtomicFile::write(path, "new");
        } else {
            // A thread that acts on files as user 12345 in group 34567 and
            // also in group 23456, writing a file of user 4321 in group 23456.
            if (!root)
                QSKIP("only root can act as another user");
            QVERIFY(setOwner(path, 4321, gid, 0664));
            uid = 12345;
            int setupError = 0;
            std::thread([&] {
                // Raw calls: they change this thread alone.
                if (::syscall(SYS_setgroups, 1, &gid) != 0) {
                    setupError = errno;
                    return;
                }
                ::setfsgid(34567);
                ::setfsuid(uid);
                written = AtomicFile::write(path, "new");
            }).join();
            if (setupError)
                QSKIP(qPrintable(QStringLiteral("cannot set this thread's groups: ") + QString::fromLocal8Bit(std::strerror(setupError))));
        }
        QVERIFY(written);
        QCOMPARE(contents(path), QByteArray("new"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_uid, uid);
        QCOMPARE(st.st_gid, gid);
        QCOMPARE(st.st_mode & 07777, asMember ? mode_t(0664) : mode_t(0640));
    }

    // A new file is put in place only while nothing has its name: what is
    // there, also what another copy made after the name was picked, stays
    // as it was, and no temporary file is left. On a file system that
    // cannot rename so a second name stands in, and where neither can be
    // had an empty file claims the name first.
    void createNeverReplaces_data()
    {
        QTest::addColumn<QString>("way"); // rename, link (rename refused), claim (link refused too)
        QTest::addColumn<char>("there"); // -: nothing, f: a file, l: a link to nowhere, m: a file made meanwhile
        for (const char *way : {"rename", "link", "claim"}) {
            QTest::addRow("%s, a free name", way) << way << '-';
            QTest::addRow("%s, a file there", way) << way << 'f';
            QTest::addRow("%s, a link to nowhere there", way) << way << 'l';
            QTest::addRow("%s, a file made meanwhile", way) << way << 'm';
        }
    }
    void createNeverReplaces()
    {
        QFETCH(QString, way);
        QFETCH(char, there);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("course.vmg"));
        auto makeTheirs = [&] {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("theirs") == 6;
        };
        if (there == 'f')
            QVERIFY(makeTheirs());
        if (there == 'l')
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere.vmg")), path));
        QStringList asked;
        Faults faults([&](AtomicFile::Step at) {
            if (at == AtomicFile::Step::Rename) {
                asked << QStringLiteral("rename");
                if (there == 'm' && !makeTheirs())
                    return EIO;
                return way == "rename" ? 0 : EINVAL;
            }
            if (at == AtomicFile::Step::Link) {
                asked << QStringLiteral("link");
                return way == "link" ? 0 : EPERM;
            }
            return 0;
        });
        QString error;
        const AtomicFile::Created result = AtomicFile::create(path, "mine", &error);
        QCOMPARE(asked, (way == "rename" ? QStringList {"rename"} : QStringList {"rename", "link"}));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        if (there == '-') {
            QCOMPARE(int(result), int(AtomicFile::Created::Made));
            QCOMPARE(contents(path), QByteArray("mine"));
        } else {
            QCOMPARE(int(result), int(AtomicFile::Created::Taken));
            if (there == 'l')
                QCOMPARE(QFileInfo(path).symLinkTarget(), dir.filePath(QStringLiteral("nowhere.vmg")));
            else
                QCOMPARE(contents(path), QByteArray("theirs"));
        }
        QCOMPARE(entries(dir.path()), QStringList {QStringLiteral("course.vmg")});
    }

    // A step that fails leaves nothing at the name and no temporary file.
    void failedCreateLeavesNothing_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("renameErr"); // what the rename meets
        QTest::addColumn<int>("err");
        QTest::newRow("write") << int(AtomicFile::Step::Write) << 0 << ENOSPC;
        QTest::newRow("sync") << int(AtomicFile::Step::Sync) << 0 << EIO;
        QTest::newRow("rename") << int(AtomicFile::Step::Rename) << EIO << EIO;
        QTest::newRow("link") << int(AtomicFile::Step::Link) << EINVAL << EIO;
    }
    void failedCreateLeavesNothing()
    {
        QFETCH(int, step);
        QFETCH(int, renameErr);
        QFETCH(int, err);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("course.vmg"));
        Faults faults([&](AtomicFile::Step at) {
            if (at == AtomicFile::Step::Rename)
                return renameErr;
            return int(at) == step ? err : 0;
        });
        QString error;
        QCOMPARE(int(AtomicFile::create(path, pattern(300), &error)), int(AtomicFile::Created::Failed));
        QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(err))), qPrintable(error));
        QCOMPARE(entries(dir.path()), QStringList {});
    }

    // An empty file is made where none is, through a link too; one already
    // there (made by another copy of the game a moment before) keeps its bytes.
    void ensureExistsKeepsAFileThere()
    {
        QTemporaryDir dir;
        const QString made = dir.filePath(QStringLiteral("Vira.ini"));
        QVERIFY(AtomicFile::ensureExists(made));
        QCOMPARE(contents(made), QByteArray());
        QFile file(made);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Options]\rUseSounds=0\r");
        file.close();
        QVERIFY(AtomicFile::ensureExists(made));
        QCOMPARE(contents(made), QByteArray("[Options]\rUseSounds=0\r"));

        const QString link = dir.filePath(QStringLiteral("link.ini"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("target.ini")), link));
        QVERIFY(AtomicFile::ensureExists(link));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contents(dir.filePath(QStringLiteral("target.ini"))), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomic_file.moc"
