#include "media/EffectMixer.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace EffectPcm {

namespace {

quint16 u16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char *p) { return qFromLittleEndian<quint32>(p); }

Frames fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return {};
}

// One sample of the given width and kind as a float in [-1, 1] (a float
// sample beyond full scale is kept; one that is no number is silence).
float sampleAt(const char *p, int bits, bool isFloat)
{
    if (isFloat) {
        const quint32 raw = u32(p);
        float value;
        std::memcpy(&value, &raw, sizeof value);
        if (std::isnan(value))
            return 0.0f;
        return std::clamp(value, -2.0f, 2.0f);
    }
    switch (bits) {
    case 8:
        return (float(static_cast<unsigned char>(*p)) - 128.0f) / 128.0f;
    case 16:
        return float(qint16(u16(p))) / 32768.0f;
    case 24: {
        const qint32 v = qint32(quint32(static_cast<unsigned char>(p[0])) | quint32(static_cast<unsigned char>(p[1])) << 8
                                | quint32(static_cast<unsigned char>(p[2])) << 16) << 8 >> 8;
        return float(v) / 8388608.0f;
    }
    default:
        return float(qint32(u32(p))) / 2147483648.0f;
    }
}

std::int16_t toSample(float v)
{
    return std::int16_t(std::clamp(v * 32768.0f, -32768.0f, 32767.0f));
}

bool readExactly(QIODevice &file, char *into, qint64 bytes)
{
    return file.read(into, bytes) == bytes;
}

}

Frames convert(const std::vector<float> &samples, int channels, int rate)
{
    const qsizetype inFrames = qsizetype(samples.size()) / channels;
    if (inFrames == 0 || rate <= 0)
        return {};
    auto channel = [&](qsizetype frame, int c) { return samples[size_t(frame * channels + std::min(c, channels - 1))]; };
    const double step = double(rate) / SampleRate;
    const qsizetype outFrames = std::max<qsizetype>(1, qsizetype(double(inFrames) / step));
    Frames out(size_t(outFrames) * Channels);
    for (qsizetype i = 0; i < outFrames; ++i) {
        const double at = double(i) * step;
        const qsizetype a = std::min<qsizetype>(qsizetype(at), inFrames - 1);
        const qsizetype b = std::min<qsizetype>(a + 1, inFrames - 1);
        const float t = float(at - double(a));
        for (int c = 0; c < Channels; ++c) {
            const float v = channel(a, c) * (1.0f - t) + channel(b, c) * t;
            out[size_t(i) * Channels + size_t(c)] = toSample(v);
        }
    }
    return out;
}

Frames readWave(QIODevice &file, QString *error)
{
    char riff[12];
    if (!readExactly(file, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return fail(error, QStringLiteral("not a RIFF/WAVE file"));

    // The chunks' headers first; the sound data is read only once the header
    // says it is a sound of ours.
    int format = 0, channels = 0, bits = 0;
    quint32 rate = 0;
    qint64 dataAt = -1, dataBytes = 0;
    const qint64 size = file.size();
    for (qint64 at = 12; at + 8 <= size;) {
        char head[8];
        if (!file.seek(at) || !readExactly(file, head, 8))
            break;
        const quint32 chunkSize = u32(head + 4);
        const qint64 available = std::min<qint64>(chunkSize, size - at - 8);
        if (std::memcmp(head, "fmt ", 4) == 0 && available >= 16) {
            char body[26] = {};
            if (!readExactly(file, body, std::min<qint64>(available, 26)))
                break;
            format = u16(body);
            channels = u16(body + 2);
            rate = u32(body + 4);
            bits = u16(body + 14);
            if (format == 0xFFFE && available >= 26)
                format = u16(body + 24); // the sub-format of an extensible header
        } else if (std::memcmp(head, "data", 4) == 0) {
            dataAt = at + 8;
            dataBytes = available; // a file cut short keeps what it has
        }
        at += 8 + qint64(chunkSize) + (chunkSize & 1);
    }
    const bool isFloat = format == 3 && bits == 32;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat)
        return fail(error, QStringLiteral("unsupported wave encoding (format %1, %2 bits)").arg(format).arg(bits));
    if (channels < 1 || rate < 1000 || rate > 384000)
        return fail(error, QStringLiteral("unsupported wave layout (%1 channels at %2 Hz)").arg(channels).arg(rate));
    if (dataAt < 0)
        return fail(error, QStringLiteral("no sound data"));

    const int width = bits / 8;
    const qint64 inFrames = dataBytes / (qint64(width) * channels);
    if (inFrames == 0)
        return fail(error, QStringLiteral("no sound data"));
    if (double(inFrames) / rate * SampleRate > double(MaxSeconds) * SampleRate + 1)
        return fail(error, QStringLiteral("longer than %1 s: no sound effect").arg(MaxSeconds));

    QByteArray data(qsizetype(inFrames * width * channels), Qt::Uninitialized);
    if (!file.seek(dataAt) || !readExactly(file, data.data(), data.size()))
        return fail(error, QStringLiteral("cannot read the sound data"));
    const int kept = std::min(channels, Channels);
    std::vector<float> samples(size_t(inFrames) * size_t(kept));
    for (qint64 i = 0; i < inFrames; ++i)
        for (int c = 0; c < kept; ++c)
            samples[size_t(i * kept + c)] = sampleAt(data.constData() + (i * channels + c) * width, bits, isFloat);
    return convert(samples, kept, int(rate));
}

Frames decodeWave(const QByteArray &file, QString *error)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    return readWave(buffer, error);
}

}

bool EffectMixer::load(const QString &path)
{
    {
        const std::lock_guard lock(m_mutex);
        if (const auto known = m_sounds.constFind(path); known != m_sounds.constEnd())
            return known.value() != nullptr;
    }
    std::shared_ptr<const EffectPcm::Frames> pcm;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        EffectPcm::Frames frames = EffectPcm::readWave(file);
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
    Voice &voice = m_voices[path];
    voice.pcm = m_sounds.value(path);
    voice.position = 0;
    voice.gain = std::clamp(volume, 0, 100) * 256 / 100;
}

void EffectMixer::stopEffects()
{
    const std::lock_guard lock(m_mutex);
    m_voices.clear();
}

void EffectMixer::playMusic(std::shared_ptr<const EffectPcm::Frames> track, int volume)
{
    const std::lock_guard lock(m_mutex);
    m_music = {};
    if (!track || track->empty())
        return;
    m_music.pcm = std::move(track);
    m_music.gain = std::clamp(volume, 0, 100) * 256 / 100;
}

void EffectMixer::stopMusic()
{
    const std::lock_guard lock(m_mutex);
    m_music = {};
}

void EffectMixer::setMusicVolume(int volume)
{
    const std::lock_guard lock(m_mutex);
    m_music.gain = std::clamp(volume, 0, 100) * 256 / 100;
}

qint64 EffectMixer::mix(char *out, qint64 len)
{
    len -= len % EffectPcm::BytesPerFrame;
    const size_t count = size_t(len / 2);
    const std::lock_guard lock(m_mutex);
    m_sum.assign(count, 0);
    auto add = [this](Voice &voice, size_t from, size_t n) {
        const EffectPcm::Frames &pcm = *voice.pcm;
        for (size_t i = 0; i < n; ++i)
            m_sum[from + i] += std::int32_t(pcm[voice.position + i]) * voice.gain;
        voice.position += n;
    };
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice &voice = it.value();
        add(voice, 0, std::min(count, voice.pcm->size() - voice.position));
        if (voice.position >= voice.pcm->size())
            it = m_voices.erase(it);
        else
            ++it;
    }
    // The music runs on from its last frame into its first.
    for (size_t done = 0; m_music.pcm && done < count;) {
        const size_t n = std::min(count - done, m_music.pcm->size() - m_music.position);
        add(m_music, done, n);
        done += n;
        if (m_music.position >= m_music.pcm->size())
            m_music.position = 0;
    }
    auto *samples = reinterpret_cast<std::int16_t *>(out);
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
    return m_voices.isEmpty() && !m_music.pcm;
}
