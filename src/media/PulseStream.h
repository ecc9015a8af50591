#pragma once
// A sound stream on the sound server (PulseAudio's client library, which
// PipeWire serves as well), driven by SoundOutput: a thread of its own
// answers the server's requests for blocks from the source, closes the
// stream (keeping the connection) when the source is silent and connects
// again when the server comes back. Callable from any thread; nothing here
// waits for the server.
#include "media/SoundOutput.h"

#include <functional>
#include <memory>

class PulseStream
{
public:
    struct Kind
    {
        const char *name;  // the stream's name; its thread is "pulse-" and this
        int bufferMs;      // what the server holds ahead of the source
        int requestMs;     // the least it asks for at a time (0: the server's choice)
        int startMs;       // what it waits for before it plays (0: the whole buffer)
        bool lowLatency;   // the buffer is the whole way to the speaker
        int feedGapMs;     // a top-up later than this after the last is logged,
        const char *feedGapLine; // as this line
        // Asked for nothing for this long, a playing stream is stalled: its
        // whole buffer and a second more, so that a server that tops up a
        // deep buffer only now and then is left alone.
        int watchdogMs() const;
    };
    // The effects: a new sound is heard about 40 ms after its play.
    static const Kind Effects;
    // The music: a deep buffer rides out a machine too busy to feed it for
    // more than a second, topped up a few times a second; it starts as soon
    // as a little is there.
    static const Kind Music;

    PulseStream(SoundSource &source, const Kind &kind);
    ~PulseStream();
    // Connects and opens the stream, or closes both.
    void setWanted(bool wanted);
    // A sound was started, or more of it is ready (SoundOutput::wake).
    void wake();
    // What plays changed at once (SoundOutput::flush).
    void flush();
    // The stream's own volume, 0-100: heard at once.
    void setVolume(int volume);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// The server's side of a stream alone: the client library on a thread of
// its own, reporting to whoever drives it (the game's SoundOutput in a
// PulseStream). Every report comes with the stream's lock held, and every
// call into it is made through call(), which holds it too.
class PulseServer : public SoundServer
{
public:
    static std::unique_ptr<PulseServer> make(SoundSource &source, const PulseStream::Kind &kind, SoundReports &reports);
    virtual void call(const std::function<void()> &f) = 0;
};
