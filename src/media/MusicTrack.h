#pragma once
// Music played straight from its file: a track is measured once (where its
// sound starts and ends, without the near-silence an encoder and decoder
// leave at a file's ends: its padding and the noise around it) and then
// read a piece at a time as the stream asks for it, its last kept frame
// followed by its first, so a loop has no seam and a track of any length
// costs only the decoder's own memory.
#include "media/SoundFile.h"
#include "media/SoundOutput.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace MusicTrack {
// The longest track that is played, and the largest file.
constexpr int MaxSeconds = 600;
constexpr qint64 MaxBytes = qint64(64) << 20;

// A frame is quiet when both its samples are within this of zero (below
// -54 dB, never heard).
constexpr int QuietLevel = 64;

// The frames of a track that are looped: [first, end).
struct Span
{
    qint64 first = 0;
    qint64 end = 0;
    bool operator==(const Span &) const = default;
};

struct Track
{
    std::unique_ptr<SoundFile> file;
    Span span;
};

// Opens the file and, unless its span is known, measures it by reading it
// through once (stopped early, with no track, when `cancel` is set). Slow
// for a long track: never on the game's main thread. No track, with an
// error text, when it cannot be played or holds no sound.
Track open(const QString &path, QString *error = nullptr, const Span *known = nullptr,
           const std::atomic<bool> *cancel = nullptr);
}

// The music stream's source: the track that plays, looped, at a volume.
// Every call may come from any thread while another one reads the sound.
class MusicPlayer : public SoundSource
{
public:
    // Plays the track from its first kept frame, replacing any other.
    void play(MusicTrack::Track track, int volume);
    void stop();
    void setVolume(int volume);
    bool playing() const;

    int sampleRate() const override;
    void mix(char *out, qint64 bytes) override;
    bool idle() const override { return !playing(); }
    void cutOff() override {} // the music goes on where it was

private:
    mutable std::mutex m_mutex;
    MusicTrack::Track m_track;
    qint64 m_position = 0;
    int m_gain = 256; // 0-256
    std::vector<float> m_piece;
};
