#include "media/Audio.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QMediaPlayer>
#include <QMetaObject>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <map>

namespace {

// Effects play on a thread of their own, so that they are heard while a long
// loop (the ball in motion) holds the main event loop.
class EffectWorker : public QObject
{
public:
    void play(const QString &path, int volume)
    {
        auto &effect = m_effects[path];
        if (!effect) {
            effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl::fromLocalFile(path));
        }
        effect->setVolume(volume / 100.0);
        effect->play();
    }
    void clear() { m_effects.clear(); }
private:
    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
};

class QtAudio : public AudioOutput
{
public:
    QtAudio()
    {
        m_thread.setObjectName(QStringLiteral("sound effects"));
        m_worker.moveToThread(&m_thread);
        m_thread.start();
        if (QCoreApplication::instance()) {
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] { shutdown(); });
        }
    }
    ~QtAudio() override { shutdown(); }

    void playEffect(const QString &path, int volume) override
    {
        if (!QFile::exists(path))
            return;
        QMetaObject::invokeMethod(&m_worker, [this, path, volume] { m_worker.play(path, volume); }, Qt::QueuedConnection);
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
            QMetaObject::invokeMethod(&m_worker, [this] { m_worker.clear(); }, Qt::BlockingQueuedConnection);
            m_thread.quit();
            m_thread.wait();
        }
        m_player.reset();
        m_output.reset();
    }

    QThread m_thread;
    EffectWorker m_worker;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

class SilentAudio : public AudioOutput
{
public:
    void playEffect(const QString &, int) override {}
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
