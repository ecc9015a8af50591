#include "media/Audio.h"

#include "media/EffectMixer.h"
#include "media/MusicTrack.h"
#include "media/PulseStream.h"
#include "media/SoundLog.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Effects are decoded once (at start-up, see loadEffect) and mixed into a
// stream of their own, which the sound server asks for the mix on a thread
// of its own, so effects are heard while a long loop (the ball in motion)
// holds the main event loop; a play only hands the sound to the mixer and
// wakes the stream if it rested. The music has a stream of its own with a
// deep buffer, connected from the start; the player opens and reads its
// track on a thread of its own, and a new track replaces what the stream
// holds at once. Nothing here waits for the main loop, the disk or the
// sound server.
class GameAudio : public AudioOutput
{
public:
    GameAudio()
    {
        m_player.changed = [this] { m_music->flush(); };
        m_player.ready = [this] { m_music->wake(); };
        m_music->setWanted(true);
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
        if (!m_music)
            return;
        SoundLog::instance().music(path);
        m_music->setVolume(clampVolume(volume));
        if (QFileInfo(path).isFile())
            m_player.play(path);
        else
            m_player.stop();
    }

    void stopMusic() override
    {
        if (m_music)
            m_player.stop();
    }

    void setMusicVolume(int volume) override
    {
        if (m_music)
            m_music->setVolume(clampVolume(volume));
    }

private:
    void shutdown()
    {
        m_player.shutdown(); // nothing calls the stream after this
        m_effects.reset();
        m_music.reset();
    }

    EffectMixer m_mixer;
    MusicPlayer m_player;
    std::unique_ptr<PulseStream> m_effects = std::make_unique<PulseStream>(m_mixer, PulseStream::Effects);
    std::unique_ptr<PulseStream> m_music = std::make_unique<PulseStream>(m_player, PulseStream::Music);
    bool m_effectsOn = false;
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
