#pragma once
// Shared set-up for tests: a temporary home for every folder the game uses.
#include "platform/Folders.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TempFolders
{
public:
    // Makes documents, application-support, preferences and program folders
    // under one temporary directory. Resources point at the built run tree
    // unless `ownResources` is set.
    explicit TempFolders(bool ownResources = false);
    ~TempFolders();

    QString root() const { return m_dir.path(); }
    FolderOverrides folders;

private:
    QTemporaryDir m_dir;
};

class QWidget;

// Shows the window and makes it the active one, as a click on it would;
// false when it did not become active.
bool showActive(QWidget &window);

QString fixturePath(const QString &name);

// Makes a file or folder unwritable while it lives: even for root (the
// immutable flag), or by its mode for other users. `ok` is false when
// neither works here.
struct WriteLock
{
    explicit WriteLock(const QString &path);
    ~WriteLock();
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;
    QString path;
    bool ok;
};

// Holds the file at `path` open while it lives, so that no new file can take
// its inode: replaced() tells whether a save has put another file in its
// place since, even one with the same bytes (a bytes-only look cannot), or
// removed it.
struct PinnedFile
{
    explicit PinnedFile(const QString &path);
    ~PinnedFile();
    PinnedFile(const PinnedFile &) = delete;
    PinnedFile &operator=(const PinnedFile &) = delete;
    bool replaced() const;
    QString path;
    int fd;
};

// Asks `window` to close as the window manager does (its close button,
// Alt+F4, a taskbar); true when the window took the close.
bool closeFromWindowManager(QWidget *window);
QString readFixture(const QString &name);
