#pragma once
// The effects' mixer: every effect decoded once into PCM of one format
// (44.1 kHz, stereo, 16-bit) and mixed into one stream that gives silence
// when nothing plays. A new play of a sound restarts it from its beginning;
// different sounds play together. Every call may come from any thread while
// another one reads the stream.
#include "media/SoundOutput.h"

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

// The longest sound an effect may be, and the largest file (anything more
// is no effect file).
constexpr int MaxSeconds = 60;
constexpr qint64 MaxBytes = qint64(16) << 20;

// A sound file (a wave file of any common encoding, or any other format
// SoundFile reads; any rate; mono, stereo or more channels, of which the
// first two are kept) converted to the mixer's format, linearly
// interpolated. Empty with an error text for anything else, or for a file
// over MaxBytes or MaxSeconds, judged before any sound data is read. Float
// samples that are no number give silence.
Frames read(QIODevice &file, QString *error = nullptr);
Frames decode(const QByteArray &file, QString *error = nullptr);
}

class EffectMixer : public SoundSource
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
    // Ends every effect that plays.
    void stopEffects();

    // Mixes the next frames of every playing sound into out (len bytes,
    // whole frames): silence where nothing plays. Returns len.
    qint64 mix(char *out, qint64 len) override;
    int playingCount() const;
    // No effect plays.
    bool idle() const override;
    int sampleRate() const override { return EffectPcm::SampleRate; }
    // A sound cut off never plays on later.
    void cutOff() override { stopEffects(); }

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
    std::vector<std::int32_t> m_sum;
};
