#pragma once
// Music played straight from its file. A track is read a piece at a time
// and looped, its last heard frame followed by its first: the near-silence
// an encoder and decoder leave at a file's ends (its padding and the noise
// around it) is left out, so a loop has no seam. The first time round finds
// those ends as it goes, so a track plays as soon as its file is open; after
// that its span is known. A track of any length costs only the decoder's
// own memory.
//
// The player reads ahead of the sound stream on a thread of its own into a
// ring, so the stream only copies from memory and nothing waits on the disk
// or the decoder: neither the stream's thread nor the game's.
#include "media/SoundFile.h"
#include "media/SoundOutput.h"

#include <QHash>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace MusicTrack {
// The longest track that is played, and the largest file.
constexpr int MaxSeconds = 600;
constexpr qint64 MaxBytes = qint64(64) << 20;

// A frame is quiet when both its samples are within this of zero (below
// -54 dB, never heard).
constexpr int QuietLevel = 64;

// A quiet run longer than this inside a track is played as it comes, not
// held back to see whether the track ends with it.
constexpr qint64 MaxHeldFrames = qint64(10) * 44100;

// The frames of a track that are looped: [first, end).
struct Span
{
    qint64 first = 0;
    qint64 end = 0;
    bool operator==(const Span &) const = default;
};

// One track read round and round as 16-bit stereo.
class Reader
{
public:
    // Opens the file and finds its first heard frame, or takes the span
    // given. Null, with an error text, when it cannot be played or holds no
    // sound.
    static std::unique_ptr<Reader> open(const QString &path, QString *error = nullptr,
                                        const Span *known = nullptr);

    int rate() const { return m_file->rate(); }
    // Reads up to `frames` frames of the loop; fewer (0: none) only when
    // the file can no longer be read.
    qint64 read(std::int16_t *out, qint64 frames);
    // The frames looped, once known: from the start, or after the first
    // time round.
    std::optional<Span> span() const { return m_known ? std::optional(m_span) : std::nullopt; }

private:
    explicit Reader(std::unique_ptr<SoundFile> file) : m_file(std::move(file)) {}
    // Reads the next piece of the file into m_ready; false at the file's end
    // (or a read error) before anything was read.
    bool readPiece();
    // Hands out the frames of `piece` from `from` on, the first of them the
    // file's frame `at`, holding back a quiet run (the first time round).
    void take(const std::vector<std::int16_t> &piece, size_t from, qint64 at);
    bool wrap();

    std::unique_ptr<SoundFile> m_file;
    Span m_span;         // first known from the start; end once m_known
    bool m_known = false;
    qint64 m_position = 0;                  // the file's frame read next
    std::vector<float> m_piece;             // one read of the file
    std::vector<std::int16_t> m_ready;      // frames to hand out, from m_taken on
    size_t m_taken = 0;
    std::vector<std::int16_t> m_held;       // a quiet run that may end the track
};
}

// The music stream's source: the track that plays, looped. Its calls return
// at once from any thread; the track is opened and read on the player's
// own thread.
class MusicPlayer : public SoundSource
{
public:
    // What the ring holds ahead of the stream.
    static constexpr qint64 RingFrames = 44100;

    MusicPlayer();
    ~MusicPlayer() override;
    MusicPlayer(const MusicPlayer &) = delete;
    MusicPlayer &operator=(const MusicPlayer &) = delete;

    // Plays the file from its first heard frame, replacing any other track
    // at once; a file that cannot be played leaves the music stopped.
    void play(const QString &path);
    void stop();
    // A track is asked for (it may still be opening).
    bool playing() const;
    // Ends the player's thread; nothing is called after it returns.
    void shutdown();

    // Called (on the caller's thread, or the player's) when what plays
    // changed, so that what the stream holds goes: a new track, a stop, or
    // a track that cannot be played.
    std::function<void()> changed;
    // Called on the player's thread when the stream was given less than it
    // asked for and more is ready now.
    std::function<void()> ready;

    int sampleRate() const override;
    // Copies what the ring holds, at most `bytes`; silence when nothing plays.
    qint64 mix(char *out, qint64 bytes) override;
    bool idle() const override { return !playing(); }
    void cutOff() override {} // the music goes on where it was

private:
    // A new request: the track at `path`, or none.
    void ask(bool wanted, const QString &path);
    void run();
    // On the player's thread: the file's span is kept by this key.
    static QString trackKey(const QString &path);
    std::unique_ptr<MusicTrack::Reader> open(const QString &path, const QString &key);

    mutable std::mutex m_mutex; // everything below but the reader, the spans and the thread
    std::condition_variable m_wake;
    bool m_quit = false;
    QString m_path;                 // the track asked for
    std::uint64_t m_generation = 0; // counts the requests
    bool m_wanted = false;          // a track is asked for and not found unplayable
    int m_rate = 44100;
    std::vector<std::int16_t> m_ring = std::vector<std::int16_t>(size_t(RingFrames) * 2);
    qint64 m_ringStart = 0; // frame index of the oldest frame held
    qint64 m_ringCount = 0;
    bool m_short = false;   // the stream was given less than it asked for

    // The player's thread alone.
    QHash<QString, MusicTrack::Span> m_spans; // by file, its size and its time
    std::thread m_thread;
};
