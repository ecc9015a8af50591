/*
 * Decodes each effect file once into 44.1 kHz stereo 16-bit PCM and mixes whatever plays into the
 * stream the sound server pulls. read opens a file through SoundFile within the size and length
 * limits and feeds it piece by piece to a Resampler. load caches the result per path, or a null
 * for a failure. play starts a voice on that cached PCM, and mix sums every voice by its gain. One
 * mutex is shared by all of these calls.
 */
#include "media/EffectMixer.h"

#include "media/SoundFile.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>

namespace EffectPcm {

namespace {

// Linear interpolation from the file's rate to the mixer's, fed a piece of
// the file at a time so that only the result is held whole.
class Resampler
{
public:
    // m_step is how many file frames one output frame advances, and m_total is the output length,
    // at least one frame; a 22050 Hz file of 1000 frames gives a step of 0.5 and 2000 output
    // frames.
    Resampler(int rate, qint64 inFrames)
        : m_step(double(rate) / SampleRate),
          m_total(std::max<qint64>(1, qint64(double(inFrames) / m_step)))
    {
        m_out.reserve(size_t(m_total) * Channels);
    }

    // Stereo frames that follow the ones fed before.
    void feed(const float *frames, qint64 count)
    {
        if (count <= 0)
            return;
        // Only frame m_base - 1, the previous piece's last frame, can fall before this piece, and
        // it comes from m_last.
        auto at = [&](qint64 frame, int c) {
            return frame < m_base ? m_last[c] : frames[(frame - m_base) * Channels + c];
        };
        for (;; ++m_made) {
            const double position = double(m_made) * m_step;
            const qint64 a = qint64(position);
            // An output frame needs both neighbours a and a + 1; when a + 1 is not in this piece,
            // it waits for the next feed, and m_made carries over.
            if (m_made >= m_total || a + 1 >= m_base + count)
                break;
            const float t = float(position - double(a));
            for (int c = 0; c < Channels; ++c)
                m_out.push_back(SoundFile::toSample(at(a, c) * (1.0f - t) + at(a + 1, c) * t));
        }
        m_last[0] = frames[(count - 1) * Channels];
        m_last[1] = frames[(count - 1) * Channels + 1];
        m_base += count;
    }

    // What is left past the last frame fed holds that frame.
    Frames finish()
    {
        // Frames that could not be interpolated repeat the last frame fed; nothing is added when
        // nothing was fed.
        for (; m_made < m_total && m_base > 0; ++m_made)
            for (int c = 0; c < Channels; ++c)
                m_out.push_back(SoundFile::toSample(m_last[c]));
        return std::move(m_out);
    }

private:
    double m_step;
    qint64 m_total;
    qint64 m_made = 0;
    qint64 m_base = 0; // the file's frame at the start of the next piece
    float m_last[Channels] = {};
    Frames m_out;
};

}

Frames read(QIODevice &file, QString *error)
{
    const auto sound = SoundFile::open(file, {MaxBytes, MaxSeconds}, error);
    if (!sound)
        return {};
    Resampler resampler(sound->rate(), sound->frames());
    std::vector<float> piece(size_t(4096) * Channels);
    qint64 read = 0;
    for (qint64 n; (n = sound->readStereo(piece.data(), 4096)) > 0;) {
        // The header's length is the most that is taken.
        n = std::min(n, sound->frames() - read);
        resampler.feed(piece.data(), n);
        read += n;
        if (read >= sound->frames())
            break;
    }
    if (read == 0) {
        if (error)
            *error = QStringLiteral("cannot read the sound data");
        return {};
    }
    return resampler.finish();
}

Frames decode(const QByteArray &file, QString *error)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer, error);
}

}

bool EffectMixer::load(const QString &path)
{
    {
        const std::lock_guard lock(m_mutex);
        // A known path answers from the cache, failures included, so a bad file is never opened
        // again.
        if (const auto known = m_sounds.constFind(path); known != m_sounds.constEnd())
            return known.value() != nullptr;
    }
    // Decoding runs outside the lock so mix is not held up by the disk; two loads of one new path
    // may both decode, and the later insert stands.
    std::shared_ptr<const EffectPcm::Frames> pcm;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        EffectPcm::Frames frames = EffectPcm::read(file);
        if (!frames.empty())
            pcm = std::make_shared<const EffectPcm::Frames>(std::move(frames));
    }
    const std::lock_guard lock(m_mutex);
    m_sounds.insert(path, pcm);
    return pcm != nullptr;
}

bool EffectMixer::isLoaded(const QString &path) const
{
    const std::lock_guard lock(m_mutex);
    return m_sounds.value(path) != nullptr;
}

qint64 EffectMixer::frameCount(const QString &path) const
{
    const std::lock_guard lock(m_mutex);
    const auto pcm = m_sounds.value(path);
    return pcm ? qint64(pcm->size() / EffectPcm::Channels) : 0;
}

void EffectMixer::play(const QString &path, int volume)
{
    if (!load(path))
        return;
    const std::lock_guard lock(m_mutex);
    // One voice per path: replaying a sound that still plays restarts it rather than adding a
    // second copy.
    Voice &voice = m_voices[path];
    voice.pcm = m_sounds.value(path);
    voice.position = 0;
    // Volume 0-100 becomes a gain of 0-256, so 50 gives 128; mix divides by 256 again.
    voice.gain = std::clamp(volume, 0, 100) * 256 / 100;
}

void EffectMixer::stopEffects()
{
    const std::lock_guard lock(m_mutex);
    m_voices.clear();
}

qint64 EffectMixer::mix(char *out, qint64 len)
{
    // A trailing partial frame is left out, and the shortened length is what is returned.
    len -= len % EffectPcm::BytesPerFrame;
    const size_t count = size_t(len / 2);
    const std::lock_guard lock(m_mutex);
    m_sum.assign(count, 0);
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice &voice = it.value();
        // count and position are both in samples, so a voice near its end adds only what it has
        // left.
        const size_t n = std::min(count, voice.pcm->size() - voice.position);
        for (size_t i = 0; i < n; ++i)
            m_sum[i] += std::int32_t((*voice.pcm)[voice.position + i]) * voice.gain;
        voice.position += n;
        if (voice.position >= voice.pcm->size())
            it = m_voices.erase(it);
        else
            ++it;
    }
    auto *samples = reinterpret_cast<std::int16_t *>(out);
    // Clamping follows the scaling back: two full-gain voices at 20000 each sum to 40000, written
    // as 32767.
    for (size_t i = 0; i < count; ++i)
        samples[i] = std::int16_t(std::clamp(m_sum[i] / 256, -32768, 32767));
    return len;
}

int EffectMixer::playingCount() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_voices.size());
}

bool EffectMixer::idle() const
{
    const std::lock_guard lock(m_mutex);
    return m_voices.isEmpty();
}
