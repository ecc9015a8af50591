#pragma once
// The game's mixer: every effect decoded once into PCM of one format
// (44.1 kHz, stereo, 16-bit) and mixed, with the music track looping under
// them, into one stream that gives silence when nothing plays. A new play of
// a sound restarts it from its beginning; different sounds play together.
// Every call may come from any thread while another one reads the stream.
#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace EffectPcm {
constexpr int SampleRate = 44100;
constexpr int Channels = 2;
constexpr int BytesPerFrame = Channels * 2;

// Interleaved stereo 16-bit frames at SampleRate.
using Frames = std::vector<std::int16_t>;

// The longest sound an effect may be (anything longer is no effect file).
constexpr int MaxSeconds = 60;

// A RIFF/WAVE file (PCM 8, 16, 24 or 32 bit, or 32-bit float; any rate; mono,
// stereo or more channels, of which the first two are kept) converted to the
// mixer's format. Empty with an error text for anything else, or for more
// than MaxSeconds of sound; the length is judged from the header, before any
// sound data is read. Float samples that are no number give silence.
Frames readWave(QIODevice &file, QString *error = nullptr);
Frames decodeWave(const QByteArray &file, QString *error = nullptr);

// Interleaved samples in [-1, 1] of `channels` (1 or 2) at `rate` Hz to the
// mixer's format, linearly interpolated; mono goes to both sides.
Frames convert(const std::vector<float> &samples, int channels, int rate);
}

class EffectMixer
{
public:
    // Decodes the file once; later calls for the same path do nothing. False
    // (and nothing played for it later) when the file is missing or no wave.
    bool load(const QString &path);
    bool isLoaded(const QString &path) const;
    // Frames of the decoded sound (0 when it is not loaded).
    qint64 frameCount(const QString &path) const;

    // Starts the sound from its beginning at volume 0-100; a sound that is
    // not loaded yet is loaded first.
    void play(const QString &path, int volume);
    // Ends every effect that plays (the music goes on).
    void stopEffects();

    // Loops the track from its beginning under the effects, at volume 0-100,
    // until stopMusic; its last frame is followed by its first.
    void playMusic(std::shared_ptr<const EffectPcm::Frames> track, int volume);
    void stopMusic();
    void setMusicVolume(int volume);

    // Mixes the next frames of every playing sound and the music into out
    // (len bytes, whole frames): silence where nothing plays. Returns the
    // bytes written (all).
    qint64 mix(char *out, qint64 len);
    int playingCount() const;
    // Nothing plays: neither an effect nor music.
    bool idle() const;

private:
    struct Voice
    {
        std::shared_ptr<const EffectPcm::Frames> pcm;
        size_t position = 0; // in samples (both channels)
        int gain = 0;        // 0-256
    };
    mutable std::mutex m_mutex;
    QHash<QString, std::shared_ptr<const EffectPcm::Frames>> m_sounds; // null: could not be loaded
    QHash<QString, Voice> m_voices;                                     // by sound: one voice each
    Voice m_music;                                                      // no pcm: no music
    std::vector<std::int32_t> m_sum;
};
