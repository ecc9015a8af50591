#pragma once
// Writes QuickTime movies (".mov") with one video track through FFmpeg, which
// lives in the game's movie library (see MovieBackend.h): it is loaded from
// the run tree, beside the game, the first time a movie is made or the
// encoders are asked for, and never before.
//
// Use: create(path) -> addVideoTrack(w, h, fps) -> setCompression(name) or
// chooseCompression() -> appendFrame() per frame -> finish(). The movie is
// written into a temporary file beside the target and renamed over it only by
// a successful finish(), so a cancelled or failed movie leaves no partial file
// and never harms a file already there. Every step returns false on failure
// and leaves the reason in errorString(); a failure ends the movie (its
// temporary file is gone). A call out of order is refused without ending the
// movie. A new movie can start once the last one finished, failed or was
// cancelled. Without a working movie library nothing is available and
// create() fails.
#include "platform/MovieBackend.h"

#include <QList>
#include <QString>
#include <memory>

class MovieWriter
{
public:
    MovieWriter();
    ~MovieWriter(); // cancels an unfinished movie
    MovieWriter(const MovieWriter &) = delete;
    MovieWriter &operator=(const MovieWriter &) = delete;

    // True when the movie library loads and this machine's FFmpeg has the
    // "mov" muxer and at least one of the video encoders below opens. Loads
    // the library (and FFmpeg) the first time.
    static bool isAvailable();
    // Cheap, loads nothing: the movie library is in its place and no full
    // check (isAvailable) has found it wanting.
    static bool mayBeAvailable();
    // Where the movie library is looked for: the game's folder, or the file
    // set here (tests; an empty path restores the default). A new place is
    // checked afresh.
    static QString libraryPath();
    static void setLibraryPath(const QString &path);
    // The video encoders that work here for ".mov" files, H.264 first.
    static QList<MovieEncoder> availableEncoders();

    // Starts a movie that will become `path`; the folder must exist.
    bool create(const QString &path);
    // The one video track: width x height pixels at `framesPerSecond`.
    bool addVideoTrack(int width, int height, double framesPerSecond);
    // Chooses the track's compression by encoder name (one of availableEncoders()).
    bool setCompression(const QString &encoderName);
    // Asks the user through Dialogs::choose which encoder to use; false when
    // cancelled (the movie stays open, nothing chosen) or when it fails.
    bool chooseCompression();
    // Adds exactly one frame. A picture of another size is scaled to the track.
    // Without a chosen compression the first available encoder is used.
    bool appendFrame(const QImage &image);
    // Flushes the encoder, finalises the file and moves it to its path. A
    // movie without frames is a valid file too.
    bool finish();
    // Drops the movie: the temporary file goes, the target is untouched.
    void cancel();

    bool isOpen() const;
    int framesWritten() const;
    QString path() const;
    QString errorString() const;

private:
    bool refuse(const QString &message);

    std::unique_ptr<MovieBackend> m_movie; // made by the library at the first create()
    QString m_error;
};
