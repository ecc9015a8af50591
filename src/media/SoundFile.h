#pragma once
// A sound file read through libsndfile: wave files of every common encoding,
// MP3 and the other formats the library knows. Nothing here talks to the
// sound server. A file is judged before any of its sound is read: one of
// more bytes or a longer sound than the caller allows is refused from its
// size and its header alone.
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct sf_private_tag;

class SoundFile
{
public:
    struct Limits
    {
        qint64 maxBytes;
        int maxSeconds;
    };

    // Opens the file at `path`, or reads from `device` (open for reading,
    // kept by the caller for the life of the returned object). Null with an
    // error text when it is no sound the library knows, is empty, or is
    // over the limits.
    static std::unique_ptr<SoundFile> open(const QString &path, const Limits &limits, QString *error = nullptr);
    static std::unique_ptr<SoundFile> open(QIODevice &device, const Limits &limits, QString *error = nullptr);
    ~SoundFile();
    SoundFile(const SoundFile &) = delete;
    SoundFile &operator=(const SoundFile &) = delete;

    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    qint64 frames() const { return m_frames; }

    // Reads up to `count` frames from where the file stands as interleaved
    // stereo in [-1, 1]: mono goes to both sides, further channels are
    // dropped, a sample that is no number is silence and one beyond full
    // scale is clipped. Returns the frames read: 0 at the end (or on a read
    // error).
    qint64 readStereo(float *out, qint64 count);
    bool seek(qint64 frame);

    // A sample in [-1, 1] as 16 bits, rounded to the nearest step.
    static std::int16_t toSample(float value);

private:
    SoundFile() = default;
    static std::unique_ptr<SoundFile> openDevice(QIODevice *device, std::unique_ptr<QIODevice> owned,
                                                 const Limits &limits, QString *error);

    std::unique_ptr<QIODevice> m_owned;
    QIODevice *m_device = nullptr;
    sf_private_tag *m_file = nullptr;
    int m_rate = 0;
    int m_channels = 0;
    qint64 m_frames = 0;
    std::vector<float> m_scratch; // one read's frames in the file's own channels
};
