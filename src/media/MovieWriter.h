#pragma once
// Writes QuickTime movies (".mov") with one video track through FFmpeg.
//
// Use: create(path) -> addVideoTrack(w, h, fps) -> setCompression(name) or
// chooseCompression() -> appendFrame() per frame -> finish(). The movie is
// written into a temporary file beside the target and renamed over it only by
// a successful finish(), so a cancelled or failed movie leaves no partial file
// and never harms a file already there. Every step returns false on failure
// and leaves the reason in errorString(); a failure ends the movie (its
// temporary file is gone). A call out of order is refused without ending the
// movie. A new movie can start once the last one finished, failed or was
// cancelled.
#include <QImage>
#include <QList>
#include <QString>
#include <memory>

struct MovieEncoder
{
    QString name;        // FFmpeg's encoder name, e.g. "libx264"
    QString description; // for people, e.g. "H.264 (libx264)"
};

class MovieWriter
{
public:
    MovieWriter();
    ~MovieWriter(); // cancels an unfinished movie
    MovieWriter(const MovieWriter &) = delete;
    MovieWriter &operator=(const MovieWriter &) = delete;

    // True when this machine's FFmpeg has the "mov" muxer and at least one of
    // the video encoders below opens.
    static bool isAvailable();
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
    // A track without a chosen compression takes the first offered encoder.
    bool compressWithFirstEncoder();

    struct State;
    std::unique_ptr<State> d;
};
