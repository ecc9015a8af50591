#include "media/Audio.h"

#include "media/EffectMixer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

// With VIRA_SOUND_LOG set to a file name, every effect asked for is written
// there with the CLOCK_MONOTONIC time of the request, so that a bench can
// compare it with a recording of the output; so is every top-up of the
// effects' stream that came later than FeedGapNs after the one before.
class SoundLog
{
public:
    static constexpr qint64 FeedGapNs = 25'000'000;

    static SoundLog &instance()
    {
        static SoundLog log;
        return log;
    }
    bool enabled() const { return m_file != nullptr; }
    static qint64 now()
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    }
    void effect(const QString &path, int volume)
    {
        if (m_file)
            write(seconds(now()) + '\t' + QByteArray::number(volume) + '\t' + path.section(u'/', -1).toUtf8());
    }
    void feedGap(qint64 at, qint64 gapNs)
    {
        if (m_file)
            write("# feed gap\t" + seconds(at) + '\t' + QByteArray::number(gapNs / 1e6, 'f', 1));
    }

private:
    SoundLog()
    {
        const QByteArray name = qgetenv("VIRA_SOUND_LOG");
        m_file = name.isEmpty() ? nullptr : std::fopen(name.constData(), "a");
    }
    // Seconds with nine decimals, as the bench reads them.
    static QByteArray seconds(qint64 ns)
    {
        return QByteArray::number(ns / 1'000'000'000) + '.'
               + QByteArray::number(ns % 1'000'000'000).rightJustified(9, '0');
    }
    void write(const QByteArray &line)
    {
        const std::lock_guard lock(m_mutex);
        std::fprintf(m_file, "%s\n", line.constData());
        std::fflush(m_file);
    }
    std::mutex m_mutex;
    FILE *m_file = nullptr;
};

// Effects are decoded once (at start-up, see loadEffect) and mixed into one
// output stream that stays open for the whole run. A thread of its own keeps
// the sound server's buffer topped up with the mix every few milliseconds, so
// effects are heard while a long loop (the ball in motion) holds the main
// event loop; a play only hands the sound to the mixer, and the next top-up
// carries it. (The sink's own pull mode moves whole 20 ms blocks only, which
// with a buffer this short never fills PulseAudio's pre-buffer, and with a
// longer one comes too late.)
class EffectOutput : public QObject
{
public:
    explicit EffectOutput(EffectMixer &mixer) : m_mixer(mixer)
    {
        // Children move to the effects thread with their owner.
        m_feed.setParent(this);
        m_retry.setParent(this);
        m_feed.setTimerType(Qt::PreciseTimer);
        m_retry.setSingleShot(true);
        QObject::connect(&m_feed, &QTimer::timeout, this, [this] { feed(); });
        QObject::connect(&m_retry, &QTimer::timeout, this, [this] { start(); });
    }

    // On the effects thread: opens the output; after a failure (no sound
    // server yet, or it went away) it tries again a little later.
    void start()
    {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            retryLater();
            return;
        }
        QAudioFormat format;
        format.setSampleRate(EffectPcm::SampleRate);
        format.setChannelCount(EffectPcm::Channels);
        format.setSampleFormat(QAudioFormat::Int16);
        m_sink = std::make_unique<QAudioSink>(device, format);
        m_sink->setBufferSize(BufferMs * EffectPcm::SampleRate / 1000 * EffectPcm::BytesPerFrame);
        m_device = m_sink->start();
        if (!m_device) {
            stop();
            retryLater();
            return;
        }
        feed();
        m_feed.start(FeedMs);
    }
    void stop()
    {
        m_feed.stop();
        m_retry.stop();
        m_lastFeed = 0;
        m_device = nullptr;
        m_sink.reset();
    }

private:
    // What the sound server holds ahead of the mix, and how often it is
    // topped up: a new effect is heard after about the sum of the two. The
    // server keeps only part of the buffer asked for in the stream (about 15
    // of 30 ms on PulseAudio, the rest is the device's), and a stream that
    // runs dry leaves a gap in the sound playing; asking for 40 ms keeps some
    // 20 ms ahead, through the short hold-ups a busy desktop has, while a new
    // effect still starts well within 50 ms.
    static constexpr int BufferMs = 40;
    static constexpr int FeedMs = 5;

    void feed()
    {
        if (SoundLog::instance().enabled()) {
            const qint64 now = SoundLog::now();
            if (m_lastFeed && now - m_lastFeed > SoundLog::FeedGapNs)
                SoundLog::instance().feedGap(now, now - m_lastFeed);
            m_lastFeed = now;
        }
        if (m_sink->state() == QAudio::StoppedState && m_sink->error() != QAudio::NoError) {
            stop(); // the server went away: open a new stream once it is back
            retryLater();
            return;
        }
        qint64 free = m_sink->bytesFree();
        free -= free % EffectPcm::BytesPerFrame;
        if (free <= 0)
            return;
        m_block.resize(free);
        m_mixer.mix(m_block.data(), free);
        m_device->write(m_block.constData(), free);
    }
    void retryLater()
    {
        if (!m_retry.isActive())
            m_retry.start(2000);
    }

    EffectMixer &m_mixer;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_device = nullptr; // the sink's, while it is open
    QTimer m_feed;
    QTimer m_retry;
    QByteArray m_block;
    qint64 m_lastFeed = 0; // CLOCK_MONOTONIC ns of the last top-up, while the log is on
};

class QtAudio : public AudioOutput
{
public:
    QtAudio() : m_effects(m_mixer)
    {
        m_thread.setObjectName(QStringLiteral("sound effects"));
        m_effects.moveToThread(&m_thread);
        // Ahead of the game's own work where the system allows it: a late
        // top-up is a late or broken sound.
        m_thread.start(QThread::TimeCriticalPriority);
        if (QCoreApplication::instance()) {
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] { shutdown(); });
        }
    }
    ~QtAudio() override { shutdown(); }

    bool loadEffect(const QString &path) override { return m_mixer.load(path); }

    void playEffect(const QString &path, int volume) override
    {
        SoundLog::instance().effect(path, volume);
        m_mixer.play(path, volume);
    }

    void setEffectsOn(bool on) override
    {
        if (on == m_effectsOn)
            return;
        m_effectsOn = on;
        if (on)
            QMetaObject::invokeMethod(&m_effects, [this] { m_effects.start(); }, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(&m_effects, [this] { m_effects.stop(); }, Qt::QueuedConnection);
    }

    void playMusic(const QString &path, int volume) override
    {
        ensurePlayer();
        m_player->stop();
        if (!QFile::exists(path))
            return;
        m_output->setVolume(clampVolume(volume) / 100.0);
        m_player->setSource(QUrl::fromLocalFile(path));
        m_player->setLoops(QMediaPlayer::Infinite);
        m_player->play();
    }

    void stopMusic() override
    {
        if (m_player)
            m_player->stop();
    }

    void setMusicVolume(int volume) override
    {
        ensurePlayer();
        m_output->setVolume(clampVolume(volume) / 100.0);
    }

private:
    void ensurePlayer()
    {
        if (m_player)
            return;
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
    }
    void shutdown()
    {
        if (m_thread.isRunning()) {
            QMetaObject::invokeMethod(&m_effects, [this] { m_effects.stop(); }, Qt::BlockingQueuedConnection);
            m_thread.quit();
            m_thread.wait();
        }
        m_player.reset();
        m_output.reset();
    }

    EffectMixer m_mixer;
    bool m_effectsOn = false; // on the main thread: whether the stream was asked for
    QThread m_thread;
    EffectOutput m_effects;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

class SilentAudio : public AudioOutput
{
public:
    bool loadEffect(const QString &) override { return false; }
    void playEffect(const QString &, int) override {}
    void setEffectsOn(bool) override {}
    void playMusic(const QString &, int) override {}
    void stopMusic() override {}
    void setMusicVolume(int) override {}
};

AudioOutput *g_audio = nullptr;
}

AudioOutput &AudioOutput::instance()
{
    if (g_audio)
        return *g_audio;
    // Without a GUI application (benchmarks, tools) there is nothing to play on.
    if (!QCoreApplication::instance() || qEnvironmentVariableIsSet("VIRA_SILENT")) {
        static SilentAudio silent;
        return silent;
    }
    static QtAudio real;
    return real;
}

void AudioOutput::setInstance(AudioOutput *output) { g_audio = output; }
