/*
 * Support code for tests that redirect the game's folders, drive windows, read fixtures and check
 * files on disk. TempFolders installs Folders overrides for its lifetime. WriteLock and PinnedFile
 * tie a file's state to an object's lifetime, and their destructors undo it.
 */
#include "support/TestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QWidget>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TempFolders::TempFolders(bool ownResources)
{
    const QString base = m_dir.path();
    folders.documents = base + QStringLiteral("/Documents");
    folders.applicationSupport = base + QStringLiteral("/AppSupport");
    folders.preferences = base + QStringLiteral("/Preferences");
    folders.program = base + QStringLiteral("/bin");
    // Owned resources get an empty folder under the temporary root; otherwise the run tree's
    // resources folder is used as it is and is never created here.
    folders.resources = ownResources ? base + QStringLiteral("/Resources") : QStringLiteral(VIRA_RUN_RESOURCES_DIR);
    for (const QString &path : {folders.documents, folders.applicationSupport, folders.preferences, folders.program})
        QDir().mkpath(path);
    if (ownResources)
        QDir().mkpath(folders.resources);
    // The overrides are installed only after the folders exist, and the destructor clears them.
    Folders::setOverrides(folders);
}

TempFolders::~TempFolders()
{
    Folders::clearOverrides();
}

bool showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

QString fixturePath(const QString &name)
{
    return QStringLiteral(VIRA_FIXTURES_DIR) + u'/' + name;
}

QString readFixture(const QString &name)
{
    QFile file(fixturePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool closeFromWindowManager(QWidget *window)
{
    QCloseEvent close;
    // Marked as spontaneous, the event looks to the window as if the system sent it rather than
    // the program.
    QSpontaneKeyEvent::setSpontaneous(&close);
    // Straight to the window: sending it through the application would
    // clear the spontaneous mark.
    static_cast<QObject *>(window)->event(&close);
    return close.isAccepted();
}

namespace {
bool setLocked(const QString &path, bool locked)
{
    // As root, mode bits do not stop writes, so the immutable flag is set or cleared with chattr,
    // and exit code 0 counts as success.
    if (::geteuid() == 0)
        return QProcess::execute(QStringLiteral("chattr"), {locked ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
    QFile::Permissions p = QFile::permissions(path);
    const QFile::Permissions write = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    // Locking clears every write bit; unlocking adds only the owner and user write bits, not any
    // group or other bits the file had before.
    return QFile::setPermissions(path, locked ? (p & ~write) : (p | QFile::WriteOwner | QFile::WriteUser));
}
}

WriteLock::WriteLock(const QString &p)
    : path(p)
    , ok(setLocked(p, true))
{
}

WriteLock::~WriteLock()
{
    // Only a lock that took effect is undone.
    if (ok)
        setLocked(path, false);
}

PinnedFile::PinnedFile(const QString &p)
    : path(p)
    , fd(::open(QFile::encodeName(p).constData(), O_RDONLY | O_CLOEXEC))
{
}

PinnedFile::~PinnedFile()
{
    if (fd >= 0)
        ::close(fd);
}

bool PinnedFile::replaced() const
{
    struct stat held {};
    struct stat now {};
    // Counts as replaced when the pin never opened, when either stat fails (for example, the file
    // was removed), or when the path's device and inode differ from the held file's.
    return fd < 0 || ::fstat(fd, &held) != 0 || ::stat(QFile::encodeName(path).constData(), &now) != 0
           || held.st_dev != now.st_dev || held.st_ino != now.st_ino;
}
