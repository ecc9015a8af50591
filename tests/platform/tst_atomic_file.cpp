// The one writer of user files: a failure at any step leaves the old file as
// it was and no temporary file beside it; a write that goes through replaces
// the file whole and keeps its permissions.
#include "platform/AtomicFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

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
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomic_file.moc"
