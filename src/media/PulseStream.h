#pragma once
// The game's sound stream on the sound server (PulseAudio's client library,
// which PipeWire serves as well), driven by SoundOutput: its own thread
// answers the server's requests for blocks, pauses the stream when the mix is
// silent and connects again when the server comes back. Callable from any
// thread; nothing here waits for the server.
#include <memory>

class EffectMixer;

class PulseStream
{
public:
    explicit PulseStream(EffectMixer &mixer);
    ~PulseStream();
    // Open while sound effects are on or music plays.
    void setWanted(bool wanted);
    // A sound was started: a resting stream resumes.
    void wake();

private:
    class Server;
    std::unique_ptr<Server> m_server;
};
