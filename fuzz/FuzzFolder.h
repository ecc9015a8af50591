#pragma once
// A scratch folder for the targets that write files, made once per run and
// removed at its end: inside $VIRA_FUZZ_SCRATCH when set (scripts/fuzz sets
// it to a folder it removes itself, so an input that stops the run leaves
// nothing behind), otherwise in memory (/dev/shm) where the machine has it,
// so the flushes of the game's atomic writes cost nothing.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

inline const QString &fuzzFolder()
{
    static QTemporaryDir folder = [] {
        QString base = qEnvironmentVariable("VIRA_FUZZ_SCRATCH");
        if (base.isEmpty()) {
            const QFileInfo shm(QStringLiteral("/dev/shm"));
            base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
        }
        return QTemporaryDir(base + QStringLiteral("/vira-fuzz-XXXXXX"));
    }();
    if (!folder.isValid()) {
        std::fprintf(stderr, "no scratch folder: %s\n", qPrintable(folder.errorString()));
        std::abort();
    }
    static const QString path = folder.path();
    return path;
}
