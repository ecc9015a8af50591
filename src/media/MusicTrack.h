#pragma once
// A music track decoded once into the mixer's format, so that the mixer can
// loop it without a seam: the near-silence an encoder and decoder leave at a
// file's start and end (its padding, and the noise around it) is taken off.
#include "media/EffectMixer.h"

#include <QString>

#include <functional>
#include <memory>

namespace MusicTrack {
// The longest stretch of a track that is kept (and looped).
constexpr int MaxSeconds = 600;

using Done = std::function<void(std::shared_ptr<const EffectPcm::Frames> track, const QString &error)>;

class Decoding
{
public:
    virtual ~Decoding() = default;
};
// Starts decoding the file; `done` is called once, on this thread's event
// loop, with the track (null with an error text when it cannot be played).
// Destroying the returned object cancels the decoding and the call (never
// from inside `done`).
std::unique_ptr<Decoding> decode(const QString &path, Done done);
// The same, waiting for the end (tests and tools).
std::shared_ptr<const EffectPcm::Frames> decodeNow(const QString &path, QString *error = nullptr);

// Takes the padding off both ends: frames whose samples are all within
// `level` of zero (64: below -54 dB, never heard).
void trimSilence(EffectPcm::Frames &frames, int level = 64);
}
