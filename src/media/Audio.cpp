#include "media/Audio.h"

#include "media/EffectMixer.h"
#include "media/MusicTrack.h"
#include "media/PulseStream.h"
#include "media/SoundLog.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Effects are decoded once (at start-up, see loadEffect) and music once per
// track; both are mixed into the one stream of the sound server, which asks
// for the mix on a thread of its own, so effects are heard while a long loop
// (the ball in motion) holds the main event loop. A play only hands the sound
// to the mixer and wakes the stream if it rested.
class GameAudio : public AudioOutput
{
public:
    GameAudio()
    {
        if (QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] { shutdown(); });
    }
    ~GameAudio() override { shutdown(); }

    bool loadEffect(const QString &path) override { return m_mixer.load(path); }

    void playEffect(const QString &path, int volume) override
    {
        SoundLog::instance().effect(path, volume);
        if (!m_effectsOn || !m_stream)
            return;
        m_mixer.play(path, volume);
        m_stream->wake();
    }

    void setEffectsOn(bool on) override
    {
        if (on == m_effectsOn)
            return;
        m_effectsOn = on;
        if (!on)
            m_mixer.stopEffects();
        updateStream();
    }

    void playMusic(const QString &path, int volume) override
    {
        stopMusic();
        if (!QFile::exists(path))
            return;
        m_musicPath = path;
        m_musicVolume = clampVolume(volume);
        if (m_trackPath == path && m_track) {
            startTrack();
            return;
        }
        // The last decoding is kept until the next request: it may still be
        // inside its own call.
        m_decoding = MusicTrack::decode(path, [this, path](std::shared_ptr<const EffectPcm::Frames> track,
                                                           const QString &error) {
            if (!track) {
                qWarning("Music %s cannot be played: %s", qPrintable(path), qPrintable(error));
                return;
            }
            m_track = std::move(track);
            m_trackPath = path;
            if (m_musicPath == path)
                startTrack();
        });
    }

    void stopMusic() override
    {
        m_musicPath.clear();
        m_mixer.stopMusic();
        updateStream();
    }

    void setMusicVolume(int volume) override
    {
        m_musicVolume = clampVolume(volume);
        m_mixer.setMusicVolume(m_musicVolume);
    }

private:
    void startTrack()
    {
        m_mixer.playMusic(m_track, m_musicVolume);
        updateStream();
        if (m_stream)
            m_stream->wake();
    }
    void updateStream()
    {
        if (!m_stream)
            return;
        m_stream->setWanted(m_effectsOn || !m_mixer.idle());
    }
    void shutdown()
    {
        m_decoding.reset();
        m_stream.reset();
    }

    EffectMixer m_mixer;
    std::unique_ptr<PulseStream> m_stream = std::make_unique<PulseStream>(m_mixer);
    bool m_effectsOn = false;
    QString m_musicPath; // asked for, while music plays or is being decoded
    int m_musicVolume = 100;
    std::unique_ptr<MusicTrack::Decoding> m_decoding;
    std::shared_ptr<const EffectPcm::Frames> m_track; // the last track decoded
    QString m_trackPath;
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
