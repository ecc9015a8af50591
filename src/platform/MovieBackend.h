#pragma once
// What the game and its movie library agree on. The library (built from
// src/movie/, the only part of the game that links FFmpeg) is loaded at run
// time by MovieWriter the first time a movie is made or its encoders are
// asked for; it exports one C function, MovieLibraryEntry, that returns the
// table below. The table's version changes whenever this header does.
#include <QImage>
#include <QList>
#include <QString>

struct MovieEncoder
{
    QString name;        // FFmpeg's encoder name, e.g. "libx264"
    QString description; // for people, e.g. "H.264 (libx264)"
};

// One movie being written; the calls and their rules are MovieWriter's.
class MovieBackend
{
public:
    virtual ~MovieBackend() = default;
    virtual bool create(const QString &path) = 0;
    virtual bool addVideoTrack(int width, int height, double framesPerSecond) = 0;
    virtual bool setCompression(const QString &encoderName) = 0;
    // The track's compression chosen from a list: `ask` gets the encoders'
    // descriptions and returns the index chosen, or -1 when cancelled.
    virtual bool chooseCompression(int (*ask)(const QStringList &descriptions)) = 0;
    virtual bool appendFrame(const QImage &image) = 0;
    virtual bool finish() = 0;
    virtual void cancel() = 0;
    virtual bool isOpen() const = 0;
    virtual int framesWritten() const = 0;
    virtual QString path() const = 0;
    virtual QString errorString() const = 0;
};

struct MovieLibrary
{
    static constexpr int Version = 1;
    int version;
    // The "mov" muxer is there and at least one encoder opens.
    bool (*isAvailable)();
    QList<MovieEncoder> (*availableEncoders)();
    // A new writer, owned by the caller.
    MovieBackend *(*newMovie)();
};

#define VIRA_MOVIE_ENTRY "MovieLibraryEntry"
using MovieLibraryEntryFunction = const MovieLibrary *(*)();
