#include "media/EffectMixer.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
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

// One sample of the given width and kind as a float in [-1, 1].
float sampleAt(const char *p, int bits, bool isFloat)
{
    if (isFloat) {
        const quint32 raw = u32(p);
        float value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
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

}

Frames decodeWave(const QByteArray &file, QString *error)
{
    const char *data = file.constData();
    const qsizetype size = file.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail(error, QStringLiteral("not a RIFF/WAVE file"));

    int format = 0, channels = 0, bits = 0;
    quint32 rate = 0;
    const char *samples = nullptr;
    qsizetype sampleBytes = 0;
    for (qsizetype at = 12; at + 8 <= size;) {
        const quint32 chunkSize = u32(data + at + 4);
        const char *body = data + at + 8;
        const qsizetype available = std::min<qsizetype>(chunkSize, size - at - 8);
        if (std::memcmp(data + at, "fmt ", 4) == 0 && available >= 16) {
            format = u16(body);
            channels = u16(body + 2);
            rate = u32(body + 4);
            bits = u16(body + 14);
            if (format == 0xFFFE && available >= 26)
                format = u16(body + 24); // the sub-format of an extensible header
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            samples = body;
            sampleBytes = available; // a file cut short keeps what it has
        }
        at += 8 + qsizetype(chunkSize) + (chunkSize & 1);
    }
    const bool isFloat = format == 3 && bits == 32;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat)
        return fail(error, QStringLiteral("unsupported wave encoding (format %1, %2 bits)").arg(format).arg(bits));
    if (channels < 1 || rate < 1000 || rate > 384000)
        return fail(error, QStringLiteral("unsupported wave layout (%1 channels at %2 Hz)").arg(channels).arg(rate));
    if (!samples)
        return fail(error, QStringLiteral("no sound data"));

    const int width = bits / 8;
    const qsizetype inFrames = sampleBytes / (qsizetype(width) * channels);
    if (inFrames == 0)
        return fail(error, QStringLiteral("no sound data"));
    auto channel = [&](qsizetype frame, int c) {
        return sampleAt(samples + (frame * channels + std::min(c, channels - 1)) * width, bits, isFloat);
    };

    // Linear interpolation to the mixer's rate; mono goes to both sides.
    const double step = double(rate) / SampleRate;
    const qsizetype outFrames = std::max<qsizetype>(1, qsizetype(double(inFrames) / step));
    if (outFrames > qsizetype(MaxSeconds) * SampleRate)
        return fail(error, QStringLiteral("longer than %1 s: no sound effect").arg(MaxSeconds));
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
        EffectPcm::Frames frames = EffectPcm::decodeWave(file.readAll());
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

qint64 EffectMixer::mix(char *out, qint64 len)
{
    len -= len % EffectPcm::BytesPerFrame;
    const size_t count = size_t(len / 2);
    const std::lock_guard lock(m_mutex);
    m_sum.assign(count, 0);
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice &voice = it.value();
        const EffectPcm::Frames &pcm = *voice.pcm;
        const size_t n = std::min(count, pcm.size() - voice.position);
        for (size_t i = 0; i < n; ++i)
            m_sum[i] += std::int32_t(pcm[voice.position + i]) * voice.gain;
        voice.position += n;
        if (voice.position >= pcm.size())
            it = m_voices.erase(it);
        else
            ++it;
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
