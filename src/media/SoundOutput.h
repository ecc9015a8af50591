#pragma once
// The game's one sound stream, without the sound server itself: when to
// connect, when to feed the mix, when to rest and when to try again. The
// server side (SoundServer) is the sound server's client library in the game
// and a fake in the tests; it serialises every call into this class (the
// client library's lock), so nothing here takes a lock of its own.
//
// The stream is wanted while sound effects are on or music plays. Once the
// mix has been silent for RestMs the stream is paused: nothing is fed, no
// timer runs and the server and the device may idle; the next sound resumes
// it and is in the first block the server asks for. When the server goes
// away (or is not there yet) a new connection is tried every RetryMs.
#include <QtGlobal>

#include <vector>

class EffectMixer;

class SoundServer
{
public:
    virtual ~SoundServer() = default;
    // Starts connecting and opening the playback stream; the answer comes
    // later (or at once) as SoundOutput::connected() or lost().
    virtual void connect() = 0;
    // Drops the stream and the connection; no answer follows.
    virtual void disconnect() = 0;
    // Pauses the stream, or resumes it with whatever it still held dropped,
    // so that the next block written is the next one heard.
    virtual void setPaused(bool paused) = 0;
    virtual void write(const char *data, qint64 bytes) = 0;
    // One shot: SoundOutput::timeout() after ms; a new start replaces it.
    virtual void startTimer(int ms) = 0;
    virtual void stopTimer() = 0;
};

class SoundOutput
{
public:
    static constexpr int RestMs = 500;
    static constexpr int RetryMs = 1000;

    enum class State {
        Off,        // not wanted: no connection
        Connecting, // waiting for the server's answer
        Playing,    // the server asks for blocks and gets the mix
        Resting,    // connected, the stream paused
        Waiting,    // no server: trying again after RetryMs
    };

    SoundOutput(EffectMixer &mixer, SoundServer &server) : m_mixer(mixer), m_server(server) {}

    // Opens the stream or closes it (and ends the effects that played).
    void setWanted(bool wanted);
    // A sound was started: a resting stream resumes.
    void wake();
    State state() const { return m_state; }

    // From the server.
    void connected();
    void lost();
    void writable(qint64 bytes);
    void timeout();

private:
    void connect();

    EffectMixer &m_mixer;
    SoundServer &m_server;
    State m_state = State::Off;
    bool m_reconnecting = false; // the server went away (or was not there)
    qint64 m_silentFrames = 0;
    std::vector<char> m_block;
};
