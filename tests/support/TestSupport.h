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

QString fixturePath(const QString &name);
QString readFixture(const QString &name);

// Movie tests use the movie library of the built run tree (the test programs
// do not sit beside it).
void useRunTreeMovieLibrary();
