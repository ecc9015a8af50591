#include "media/Audio.h"

#include "media/EffectMixer.h"
#include "media/MusicTrack.h"
#include "media/PulseStream.h"
#include "media/SoundLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QThreadPool>

#include <atomic>
#include <optional>

namespace {

// Effects are decoded once (at start-up, see loadEffect) and mixed into a
// stream of their own, which the sound server asks for the mix on a thread
// of its own, so effects are heard while a long loop (the ball in motion)
// holds the main event loop; a play only hands the sound to the mixer and
// wakes the stream if it rested. The music has a stream of its own with a
// deep buffer, read from its file as it plays; a track is opened (and
// measured, the first time) on a worker thread, as that may take a while.
class GameAudio : public AudioOutput
{
public:
    GameAudio()
    {
        m_opener.setMaxThreadCount(1);
        if (QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] { shutdown(); });
    }
    ~GameAudio() override { shutdown(); }

    bool loadEffect(const QString &path) override { return m_mixer.load(path); }

    void playEffect(const QString &path, int volume) override
    {
        SoundLog::instance().effect(path, volume);
        if (!m_effectsOn || !m_effects)
            return;
        m_mixer.play(path, volume);
        m_effects->wake();
    }

    void setEffectsOn(bool on) override
    {
        if (on == m_effectsOn || !m_effects)
            return;
        m_effectsOn = on;
        if (!on)
            m_mixer.stopEffects();
        m_effects->setWanted(on);
    }

    void playMusic(const QString &path, int volume) override
    {
        stopMusic();
        if (!m_music)
            return;
        m_musicVolume = clampVolume(volume);
        const QFileInfo file(path);
        if (!file.isFile())
            return;
        // A track is measured once; the same file unchanged keeps its span.
        const QString key = path + u'\n' + QString::number(file.size()) + u'\n'
                            + QString::number(file.lastModified().toMSecsSinceEpoch());
        const auto known = m_spans.constFind(key);
        const std::optional<MusicTrack::Span> span =
            known == m_spans.constEnd() ? std::nullopt : std::optional(known.value());
        const auto cancel = m_cancel = std::make_shared<std::atomic<bool>>(false);
        m_opener.start([this, path, key, span, cancel] {
            QString error;
            auto track = std::make_shared<MusicTrack::Track>(
                MusicTrack::open(path, &error, span ? &*span : nullptr, cancel.get()));
            if (cancel->load())
                return;
            QMetaObject::invokeMethod(&m_receiver, [this, path, key, track, error, cancel] {
                if (cancel->load())
                    return; // another track was asked for meanwhile
                if (!track->file) {
                    qWarning("Music %s cannot be played: %s", qPrintable(path), qPrintable(error));
                    return;
                }
                m_spans.insert(key, track->span);
                m_player.play(std::move(*track), m_musicVolume);
                m_music->setWanted(true);
            });
        });
    }

    void stopMusic() override
    {
        if (m_cancel)
            m_cancel->store(true);
        m_cancel.reset();
        m_player.stop();
        if (m_music)
            m_music->setWanted(false);
    }

    void setMusicVolume(int volume) override
    {
        m_musicVolume = clampVolume(volume);
        m_player.setVolume(m_musicVolume);
    }

private:
    void shutdown()
    {
        if (m_cancel)
            m_cancel->store(true);
        m_opener.clear();
        m_opener.waitForDone();
        m_effects.reset();
        m_music.reset();
    }

    EffectMixer m_mixer;
    MusicPlayer m_player;
    std::unique_ptr<PulseStream> m_effects = std::make_unique<PulseStream>(m_mixer, PulseStream::Effects);
    std::unique_ptr<PulseStream> m_music = std::make_unique<PulseStream>(m_player, PulseStream::Music);
    bool m_effectsOn = false;
    int m_musicVolume = 100;
    QThreadPool m_opener;
    QObject m_receiver;                           // on the main thread: where an opened track arrives
    std::shared_ptr<std::atomic<bool>> m_cancel;  // the track being opened, or null
    QHash<QString, MusicTrack::Span> m_spans;     // by file, its size and its time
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
    static GameAudio real;
    return real;
}

void AudioOutput::setInstance(AudioOutput *output) { g_audio = output; }
