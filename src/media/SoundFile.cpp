/*
 * Opens a sound through libsndfile's virtual I/O and reads it as interleaved stereo floats. Both
 * open() overloads end in openDevice(): the path overload makes and owns a QFile, while the device
 * overload leaves ownership with the caller. openDevice() refuses a file by its byte size, its
 * header's layout and its length before any sound is read. The callbacks below read through the
 * kept device for as long as the object lives.
 */
#include "media/SoundFile.h"

#include <QFile>

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace {

std::unique_ptr<SoundFile> fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return nullptr;
}

// libsndfile reads through the Qt device, so a buffer in memory and a file
// on disk are read alike.
sf_count_t deviceLength(void *device) { return static_cast<QIODevice *>(device)->size(); }

// The target is taken from the start, the current position or the end. One outside [0, size] is
// refused with -1: SEEK_END with offset 10 on a 100-byte device gives 110.
sf_count_t deviceSeek(sf_count_t offset, int whence, void *user)
{
    auto *device = static_cast<QIODevice *>(user);
    qint64 to = offset;
    if (whence == SEEK_CUR)
        to += device->pos();
    else if (whence == SEEK_END)
        to += device->size();
    if (to < 0 || to > device->size() || !device->seek(to))
        return -1;
    return device->pos();
}

sf_count_t deviceRead(void *into, sf_count_t bytes, void *device)
{
    const qint64 read = static_cast<QIODevice *>(device)->read(static_cast<char *>(into), bytes);
    // A Qt read error (-1) is passed to libsndfile as 0 bytes, which it reads as the end.
    return read < 0 ? 0 : read;
}

// Nothing is ever written, since files are opened with SFM_READ.
sf_count_t deviceWrite(const void *, sf_count_t, void *) { return 0; }

sf_count_t deviceTell(void *device) { return static_cast<QIODevice *>(device)->pos(); }

SF_VIRTUAL_IO g_deviceIo{deviceLength, deviceSeek, deviceRead, deviceWrite, deviceTell};

constexpr qint64 ScratchFrames = 4096;

}

std::unique_ptr<SoundFile> SoundFile::open(const QString &path, const Limits &limits, QString *error)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return fail(error, file->errorString());
    QIODevice *device = file.get();
    return openDevice(device, std::move(file), limits, error);
}

std::unique_ptr<SoundFile> SoundFile::open(QIODevice &device, const Limits &limits, QString *error)
{
    return openDevice(&device, nullptr, limits, error);
}

std::unique_ptr<SoundFile> SoundFile::openDevice(QIODevice *device, std::unique_ptr<QIODevice> owned,
                                                 const Limits &limits, QString *error)
{
    if (device->size() > limits.maxBytes)
        return fail(error, QStringLiteral("larger than %1 MB: no sound of ours").arg(limits.maxBytes >> 20));
    if (device->size() == 0)
        return fail(error, QStringLiteral("empty file"));
    SF_INFO info{};
    SNDFILE *file = sf_open_virtual(&g_deviceIo, SFM_READ, &info, device);
    if (!file)
        return fail(error, QStringLiteral("not a sound file: %1").arg(QString::fromUtf8(sf_strerror(nullptr))));
    // The object is made before the layout checks, so a file refused below is closed by the
    // destructor when `sound` goes out of scope.
    std::unique_ptr<SoundFile> sound(new SoundFile);
    sound->m_owned = std::move(owned);
    sound->m_device = device;
    sound->m_file = file;
    if (info.channels < 1 || info.samplerate < 1000 || info.samplerate > 384000)
        return fail(error, QStringLiteral("unsupported layout (%1 channels at %2 Hz)").arg(info.channels).arg(info.samplerate));
    if (info.frames <= 0)
        return fail(error, QStringLiteral("no sound data"));
    // One frame over the limit is let through: with 600 s at 44100 Hz, 26460001 frames pass and
    // 26460002 do not.
    if (double(info.frames) / info.samplerate > limits.maxSeconds + 1.0 / info.samplerate)
        return fail(error, QStringLiteral("longer than %1 s: no sound of ours").arg(limits.maxSeconds));
    // Integer samples come as floats in [-1, 1); float ones as they are.
    sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    sound->m_rate = info.samplerate;
    sound->m_channels = info.channels;
    sound->m_frames = info.frames;
    return sound;
}

SoundFile::~SoundFile()
{
    if (m_file)
        sf_close(m_file);
}

qint64 SoundFile::readStereo(float *out, qint64 count)
{
    if (m_channels == 2) {
        const qint64 read = std::max<sf_count_t>(0, sf_readf_float(m_file, out, count));
        for (qint64 i = 0; i < 2 * read; ++i)
            out[i] = std::isnan(out[i]) ? 0.0f : std::clamp(out[i], -1.0f, 1.0f);
        return read;
    }
    // Files with other channel counts are read through the scratch buffer, at most 4096 frames at
    // a time.
    m_scratch.resize(size_t(ScratchFrames * m_channels));
    qint64 done = 0;
    while (done < count) {
        const qint64 read = sf_readf_float(m_file, m_scratch.data(), std::min(count - done, ScratchFrames));
        if (read <= 0)
            break;
        for (qint64 i = 0; i < read; ++i) {
            const float *frame = m_scratch.data() + i * m_channels;
            for (int c = 0; c < 2; ++c) {
                // The channel index is capped at the last one: mono feeds channel 0 to both sides,
                // and for six channels only the first two are kept.
                const float v = frame[std::min(c, m_channels - 1)];
                out[(done + i) * 2 + c] = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
            }
        }
        done += read;
    }
    return done;
}

bool SoundFile::seek(qint64 frame)
{
    // sf_seek returns the new offset, so only an exact landing counts as success.
    return sf_seek(m_file, frame, SEEK_SET) == frame;
}

std::int16_t SoundFile::toSample(float value)
{
    // The scale is 32768, so -1.0 gives -32768 and 1.0 gives 32768, which is clipped to 32767.
    return std::int16_t(std::clamp<long>(std::lrint(std::clamp(value, -1.0f, 1.0f) * 32768.0f), -32768, 32767));
}
