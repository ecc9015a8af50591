#include "media/MusicTrack.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QEventLoop>
#include <QUrl>

#include <cstdlib>

namespace MusicTrack {

namespace {
class FileDecoding : public Decoding
{
public:
    FileDecoding(const QString &path, Done done) : m_done(std::move(done))
    {
        QAudioFormat format;
        format.setSampleRate(EffectPcm::SampleRate);
        format.setChannelCount(EffectPcm::Channels);
        format.setSampleFormat(QAudioFormat::Int16);
        m_decoder.setAudioFormat(format);
        QObject::connect(&m_decoder, &QAudioDecoder::bufferReady, [this] { take(m_decoder.read()); });
        QObject::connect(&m_decoder, &QAudioDecoder::finished, [this] { finish({}); });
        QObject::connect(&m_decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error),
                         [this] { finish(m_decoder.errorString().isEmpty() ? QStringLiteral("cannot decode")
                                                                           : m_decoder.errorString()); });
        m_decoder.setSource(QUrl::fromLocalFile(path));
        m_decoder.start();
    }
    ~FileDecoding() override
    {
        m_done = nullptr;
        m_decoder.stop();
    }

private:
    // Keeps the first two channels as floats, in whatever format and rate the
    // decoder gives; they are converted once at the end.
    void take(const QAudioBuffer &buffer)
    {
        const QAudioFormat format = buffer.format();
        if (!buffer.isValid() || format.channelCount() < 1 || format.bytesPerSample() == 0)
            return;
        if (m_rate == 0) {
            m_rate = format.sampleRate();
            m_channels = std::min(format.channelCount(), EffectPcm::Channels);
        }
        if (format.sampleRate() != m_rate || qint64(m_samples.size()) / m_channels >= qint64(MaxSeconds) * m_rate)
            return;
        const auto *data = buffer.constData<char>();
        const int stride = format.bytesPerFrame();
        for (qsizetype frame = 0; frame < buffer.frameCount(); ++frame)
            for (int c = 0; c < m_channels; ++c)
                m_samples.push_back(format.normalizedSampleValue(data + frame * stride + c * format.bytesPerSample()));
    }

    void finish(const QString &error)
    {
        if (!m_done)
            return;
        const Done done = std::exchange(m_done, nullptr);
        std::shared_ptr<const EffectPcm::Frames> track;
        if (error.isEmpty()) {
            EffectPcm::Frames frames = EffectPcm::convert(m_samples, std::max(m_channels, 1), m_rate);
            trimSilence(frames);
            if (!frames.empty())
                track = std::make_shared<const EffectPcm::Frames>(std::move(frames));
        }
        m_samples = {};
        done(track, track || !error.isEmpty() ? error : QStringLiteral("no sound in the file"));
    }

    QAudioDecoder m_decoder;
    Done m_done;
    std::vector<float> m_samples;
    int m_rate = 0;
    int m_channels = 0;
};
}

std::unique_ptr<Decoding> decode(const QString &path, Done done)
{
    return std::make_unique<FileDecoding>(path, std::move(done));
}

std::shared_ptr<const EffectPcm::Frames> decodeNow(const QString &path, QString *error)
{
    QEventLoop loop;
    std::shared_ptr<const EffectPcm::Frames> result;
    bool ended = false;
    const auto decoding = decode(path, [&](std::shared_ptr<const EffectPcm::Frames> track, const QString &why) {
        result = std::move(track);
        if (error)
            *error = why;
        ended = true;
        loop.quit();
    });
    if (!ended)
        loop.exec();
    return result;
}

void trimSilence(EffectPcm::Frames &frames, int level)
{
    auto quiet = [&](size_t frame) {
        for (int c = 0; c < EffectPcm::Channels; ++c)
            if (std::abs(int(frames[frame * EffectPcm::Channels + size_t(c)])) > level)
                return false;
        return true;
    };
    const size_t count = frames.size() / EffectPcm::Channels;
    size_t first = 0, end = count;
    while (first < end && quiet(first))
        ++first;
    while (end > first && quiet(end - 1))
        --end;
    frames.erase(frames.begin() + std::ptrdiff_t(end * EffectPcm::Channels), frames.end());
    frames.erase(frames.begin(), frames.begin() + std::ptrdiff_t(first * EffectPcm::Channels));
}

}
