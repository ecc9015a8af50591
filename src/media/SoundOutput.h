#pragma once
// One sound stream of the game, without the sound server itself: when to
// connect, when to feed the source, when to rest, when to try again and when
// a stream has stalled. The server side (SoundServer) is the sound server's
// client library in the game and a fake in the tests; it serialises every
// call into this class (the client library's lock), so nothing here takes a
// lock of its own.
//
// The connection is kept while the stream is wanted. Once its source has
// been silent for RestMs the stream is closed, the connection kept: nothing
// is fed, no timer runs and the server and the device may idle; the next
// sound opens a new stream, and what the server asked for meanwhile is
// written at once. A stream that plays but has been asked for nothing for
// its watchdog period is fed what it may take, or opened anew. When the
// server goes away (is not there yet, or does not answer within ConnectMs)
// a new connection is tried every RetryMs.
#include <QtGlobal>

#include <vector>

// What a stream plays: interleaved stereo 16-bit frames at sampleRate().
class SoundSource
{
public:
    virtual ~SoundSource() = default;
    virtual int sampleRate() const = 0;
    // Writes the next sound to `out`, at most `bytes` (whole frames), and
    // returns how many bytes it wrote: silence where nothing plays. Less
    // than asked only while the sound is not ready yet (a track still being
    // read); the rest is owed until it is, see SoundOutput::wake().
    virtual qint64 mix(char *out, qint64 bytes) = 0;
    // Nothing plays: the stream may rest.
    virtual bool idle() const = 0;
    // The stream was closed or lost: what plays now must not play on later
    // (an effect), or may (the music, which goes on where it was).
    virtual void cutOff() = 0;
};

// What a server tells the stream that drives it (SoundOutput in the game),
// serialised with every call into the server. Only the current connection
// and stream are reported on: none of a connection or stream let go.
class SoundReports
{
public:
    virtual ~SoundReports() = default;
    // The stream is on the server and asks for blocks.
    virtual void connected() = 0;
    // The connection or the stream ended, or could not be made.
    virtual void lost() = 0;
    // The server asks for `bytes` more.
    virtual void writable(qint64 bytes) = 0;
    // The timer started last has run out.
    virtual void timeout() = 0;
};

class SoundServer
{
public:
    virtual ~SoundServer() = default;
    // Starts connecting and opening the playback stream; the answer comes
    // later (or at once) as SoundReports::connected() or lost().
    virtual void connect() = 0;
    // Drops the stream and the connection; no answer follows.
    virtual void disconnect() = 0;
    // Closes the playback stream, the connection kept; opens a new one, in
    // which the next block written is the next one heard.
    virtual void closeStream() = 0;
    virtual void openStream() = 0;
    // Drops what the stream holds, so that the next block written is the
    // next one heard.
    virtual void flush() = 0;
    // The stream's own volume, 0-100, for this stream and the next ones.
    virtual void setVolume(int volume) = 0;
    // What the server has asked for and not been given yet.
    virtual qint64 writableSize() = 0;
    // False when the server did not take the block.
    virtual bool write(const char *data, qint64 bytes) = 0;
    // One shot: SoundReports::timeout() after ms; a new start replaces it.
    virtual void startTimer(int ms) = 0;
    virtual void stopTimer() = 0;
};

class SoundOutput : public SoundReports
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
        Closed,     // connected, the stream closed while nothing plays
        Waiting,    // no server: trying again after RetryMs
    };

    // `name` starts the lines this stream writes to the sound log; a stream
    // is stalled when asked for nothing for `watchdogMs` (a deep buffer
    // lets the server wait longer between requests).
    SoundOutput(SoundSource &source, SoundServer &server, const char *name = "sound", int watchdogMs = WatchdogMs)
        : m_source(source), m_server(server), m_name(name), m_watchdogMs(watchdogMs) {}

    // Connects and opens the stream, or closes both (and cuts off what
    // played).
    void setWanted(bool wanted);
    // A sound was started, or more of it is ready: a closed stream is opened
    // anew, and what the server asked for is written.
    void wake();
    // What plays changed at once (a new track, or none): what the stream
    // holds is dropped; with nothing left to play the stream is closed.
    void flush();
    void setVolume(int volume) { m_server.setVolume(volume); }
    State state() const { return m_state; }

    // From the server.
    void connected() override;
    void lost() override;
    void writable(qint64 bytes) override;
    void timeout() override;

private:
    void connect();
    void play();
    void feed(qint64 bytes);
    void close();
    void note(const char *text);

    SoundSource &m_source;
    SoundServer &m_server;
    const char *m_name;
    const int m_watchdogMs;
    int m_streamRate = 0; // the rate the open stream was made for
    State m_state = State::Off;
    bool m_reconnecting = false; // the server went away (or was not there)
    bool m_fed = false;          // a block was written since the watchdog last looked
    qint64 m_silentFrames = 0;
    std::vector<char> m_block;
};
