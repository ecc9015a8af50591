#pragma once
// Sound output. Effects are fire-and-forget (nothing ever waits for one to
// end); music loops until stopped. Tests install a recording output.
#include <QString>
#include <QStringList>
#include <memory>

class AudioOutput
{
public:
    virtual ~AudioOutput() = default;
    // Decodes an effect's file ahead of its first play (start-up does this for
    // every effect of the catalog); false when it cannot be played.
    virtual bool loadEffect(const QString &path) = 0;
    virtual void playEffect(const QString &path, int volume) = 0; // volume 0-100
    // The sound stream is open only while sound effects are on or music
    // plays; turning effects off ends the ones that play.
    virtual void setEffectsOn(bool on) = 0;
    virtual void playMusic(const QString &path, int volume) = 0;  // loops; replaces any music
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(int volume) = 0;

    static AudioOutput &instance();
    static void setInstance(AudioOutput *output); // nullptr restores the real output
    static int clampVolume(int volume) { return volume < 0 ? 0 : (volume > 100 ? 100 : volume); }
};

class RecordingAudio : public AudioOutput
{
public:
    RecordingAudio() { AudioOutput::setInstance(this); }
    ~RecordingAudio() override { AudioOutput::setInstance(nullptr); }
    bool loadEffect(const QString &path) override { loadedEffects << path; return true; }
    void playEffect(const QString &path, int volume) override { effects << path; lastEffectVolume = volume; }
    void setEffectsOn(bool on) override { effectsOn = on; }
    void playMusic(const QString &path, int volume) override { music << path; musicPlaying = path; musicVolume = volume; }
    void stopMusic() override { ++stops; musicPlaying.clear(); }
    void setMusicVolume(int volume) override { musicVolume = volume; }

    QStringList effects;
    QStringList loadedEffects;
    bool effectsOn = false;
    QStringList music;
    QString musicPlaying;
    int musicVolume = -1;
    int lastEffectVolume = -1;
    int stops = 0;
};

// A sound effect from the asset catalog: its file, played once at a volume.
class Sound
{
public:
    explicit Sound(QString path) : m_path(std::move(path)) {}
    const QString &path() const { return m_path; }
    int Volume = 100;
    void Play() { AudioOutput::instance().playEffect(m_path, AudioOutput::clampVolume(Volume)); }
private:
    QString m_path;
};
using SoundPtr = std::shared_ptr<Sound>;
