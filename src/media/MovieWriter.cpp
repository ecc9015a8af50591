/*
 * Finds and loads the movie library once per path and forwards each movie step to the backend that
 * library makes. library() keeps one shared Loaded record and loads again only when libraryPath()
 * changes or nothing has been tried yet, so a failure is remembered for its path. While no backend
 * exists, every MovieWriter step refuses with its own message; otherwise the call and its result
 * pass straight through.
 */
#include "media/MovieWriter.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

QString g_path; // set by setLibraryPath; empty: beside the game

// The library at one path, loaded once; it stays loaded for the run.
struct Loaded
{
    QString path;
    const MovieLibrary *library = nullptr;
    QString error;
    bool checked = false;   // isAvailable has run for this path
    bool available = false;
};

Loaded &loaded()
{
    static Loaded state;
    return state;
}

const MovieLibrary *library(QString *error)
{
    Loaded &state = loaded();
    const QString path = MovieWriter::libraryPath();
    // A fresh record for a new path also clears checked and available, which makes isAvailable
    // judge a new place afresh.
    if (state.path != path || (!state.library && state.error.isEmpty())) {
        state = Loaded();
        state.path = path;
        auto *file = new QLibrary(path); // never unloaded: FFmpeg keeps threads and globals
        const auto entry = reinterpret_cast<MovieLibraryEntryFunction>(file->resolve(VIRA_MOVIE_ENTRY));
        const MovieLibrary *table = entry ? entry() : nullptr;
        // A missing entry point reports the loader's error text; a null table or another Version
        // names the path instead.
        if (!entry)
            state.error = QStringLiteral("The movie library cannot be loaded: %1").arg(file->errorString());
        else if (!table || table->version != MovieLibrary::Version)
            state.error = QStringLiteral("The movie library at \"%1\" does not belong to this game.").arg(path);
        else
            state.library = table;
        // Only a failed load deletes its QLibrary object; a loaded one is kept for the whole run.
        if (!state.library)
            delete file;
    }
    if (error)
        *error = state.error;
    return state.library;
}

int askForEncoder(const QStringList &descriptions)
{
    return Dialogs::instance().choose(QStringLiteral("Compression Settings"), QStringLiteral("Compression:"),
                                      descriptions, 0);
}

}

QString MovieWriter::libraryPath()
{
    if (!g_path.isEmpty())
        return g_path;
    // Without an application object, the current folder is used in place of the game's folder.
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(folder).filePath(QStringLiteral(VIRA_MOVIE_LIBRARY));
}

void MovieWriter::setLibraryPath(const QString &path) { g_path = path; }

bool MovieWriter::mayBeAvailable()
{
    const Loaded &state = loaded();
    // A verdict of isAvailable counts only for the path it was made for; otherwise the file's
    // presence decides.
    if (state.checked && state.path == libraryPath())
        return state.available;
    return QFileInfo(libraryPath()).isFile();
}

bool MovieWriter::isAvailable()
{
    const MovieLibrary *table = library(nullptr);
    Loaded &state = loaded();
    // The library's own check runs once per path, and a library that did not load counts as
    // unavailable.
    if (!state.checked) {
        state.available = table && table->isAvailable();
        state.checked = true;
    }
    return state.available;
}

QList<MovieEncoder> MovieWriter::availableEncoders()
{
    const MovieLibrary *table = library(nullptr);
    return table ? table->availableEncoders() : QList<MovieEncoder>();
}

MovieWriter::MovieWriter() = default;

MovieWriter::~MovieWriter()
{
    cancel();
}

bool MovieWriter::refuse(const QString &message)
{
    m_error = message;
    return false;
}

bool MovieWriter::create(const QString &path)
{
    // The backend is made at the first create and kept, so later movies reuse it.
    if (!m_movie) {
        QString error;
        const MovieLibrary *table = library(&error);
        if (!table)
            return refuse(error);
        m_movie.reset(table->newMovie());
    }
    return m_movie->create(path);
}

bool MovieWriter::addVideoTrack(int width, int height, double framesPerSecond)
{
    if (!m_movie)
        return refuse(QStringLiteral("The movie cannot take a video track now."));
    return m_movie->addVideoTrack(width, height, framesPerSecond);
}

bool MovieWriter::setCompression(const QString &encoderName)
{
    if (!m_movie)
        return refuse(QStringLiteral("The movie's compression cannot be chosen now."));
    return m_movie->setCompression(encoderName);
}

bool MovieWriter::chooseCompression()
{
    if (!m_movie)
        return refuse(QStringLiteral("The movie's compression cannot be chosen now."));
    return m_movie->chooseCompression(askForEncoder);
}

bool MovieWriter::appendFrame(const QImage &image)
{
    if (!m_movie)
        return refuse(QStringLiteral("The movie cannot take frames now."));
    return m_movie->appendFrame(image);
}

bool MovieWriter::finish()
{
    if (!m_movie)
        return refuse(QStringLiteral("No movie is being written."));
    return m_movie->finish();
}

void MovieWriter::cancel()
{
    if (m_movie)
        m_movie->cancel();
}

bool MovieWriter::isOpen() const { return m_movie && m_movie->isOpen(); }

int MovieWriter::framesWritten() const { return m_movie ? m_movie->framesWritten() : 0; }

QString MovieWriter::path() const { return m_movie ? m_movie->path() : QString(); }

// refuse runs only while there is no backend, so m_error is reported only then; once a backend
// exists, its own error text is.
QString MovieWriter::errorString() const { return m_movie ? m_movie->errorString() : m_error; }
