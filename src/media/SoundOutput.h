#pragma once
// One sound stream of the game, without the sound server itself: when to
// connect, when to feed the source, when to rest, when to try again and when
// a stream has stalled. The server side (SoundServer) is the sound server's
// client library in the game and a fake in the tests; it serialises every
// call into this class (the client library's lock), so nothing here takes a
// lock of its own.
//
// The stream is open while it is wanted. Once its source has been silent
// for RestMs the stream is paused: nothing is fed, no timer runs and the
// server and the device may idle; the next sound resumes it, and what the
// server asked for meanwhile is written at once. A stream that plays but has
// been asked for nothing for WatchdogMs is fed what it may take, or opened
// anew. When the server goes away (is not there yet, or does not answer
// within ConnectMs) a new connection is tried every RetryMs.
#include <QtGlobal>

#include <vector>

// What a stream plays: interleaved stereo 16-bit frames at sampleRate().
class SoundSource
{
public:
    virtual ~SoundSource() = default;
    virtual int sampleRate() const = 0;
    // The next `bytes` (whole frames) of sound, silence where nothing plays.
    virtual void mix(char *out, qint64 bytes) = 0;
    // Nothing plays: the stream may rest.
    virtual bool idle() const = 0;
    // The stream was closed or lost: what plays now must not play on later
    // (an effect), or may (the music, which goes on where it was).
    virtual void cutOff() = 0;
};

class SoundServer
{
public:
    virtual ~SoundServer() = default;
    // Starts connecting and opening the playback stream; the answer comes
    // later (or at once) as SoundOutput::connected() or lost().
    virtual void connect() = 0;
    // Drops the stream and the connection; no answer follows.
    virtual void disconnect() = 0;
    // Pauses the stream, or resumes it with nothing stale left in it, so
    // that the next block written is the next one heard (the game's server
    // closes a paused stream and opens a new one).
    virtual void setPaused(bool paused) = 0;
    // What the server has asked for and not been given yet.
    virtual qint64 writableSize() = 0;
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
    static constexpr int ConnectMs = 3000;
    static constexpr int WatchdogMs = 1000;

    enum class State {
        Off,        // not wanted: no connection
        Connecting, // waiting for the server's answer
        Playing,    // the server asks for blocks and gets the source's sound
        Resting,    // connected, the stream paused
        Waiting,    // no server: trying again after RetryMs
    };

    SoundOutput(SoundSource &source, SoundServer &server) : m_source(source), m_server(server) {}

    // Opens the stream or closes it (and cuts off what played).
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
    void play();
    void feed(qint64 bytes);

    SoundSource &m_source;
    SoundServer &m_server;
    State m_state = State::Off;
    bool m_reconnecting = false; // the server went away (or was not there)
    bool m_fed = false;          // a block was written since the watchdog last looked
    qint64 m_silentFrames = 0;
    std::vector<char> m_block;
};
