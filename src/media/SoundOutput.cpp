#include "media/SoundOutput.h"

#include "media/EffectMixer.h"

void SoundOutput::setWanted(bool wanted)
{
    if (wanted == (m_state != State::Off))
        return;
    if (wanted) {
        connect();
        return;
    }
    m_server.stopTimer();
    m_server.disconnect();
    m_mixer.stopEffects(); // a sound cut off now never plays on later
    m_reconnecting = false;
    m_state = State::Off;
}

void SoundOutput::wake()
{
    if (m_state != State::Resting)
        return;
    m_silentFrames = 0;
    m_state = State::Playing;
    m_server.setPaused(false);
}

void SoundOutput::connected()
{
    if (m_state != State::Connecting)
        return;
    if (m_reconnecting)
        m_mixer.stopEffects(); // what was asked for while no server was there is long past
    m_reconnecting = false;
    m_silentFrames = 0;
    m_state = State::Playing;
}

void SoundOutput::lost()
{
    if (m_state == State::Off || m_state == State::Waiting)
        return;
    m_server.disconnect();
    m_mixer.stopEffects();
    m_reconnecting = true;
    m_state = State::Waiting;
    m_server.startTimer(RetryMs);
}

void SoundOutput::writable(qint64 bytes)
{
    if (m_state != State::Playing)
        return; // a paused stream is not fed
    bytes -= bytes % EffectPcm::BytesPerFrame;
    if (bytes <= 0)
        return;
    m_block.resize(size_t(bytes));
    const bool silent = m_mixer.idle();
    m_mixer.mix(m_block.data(), bytes);
    m_server.write(m_block.data(), bytes);
    m_silentFrames = silent && m_mixer.idle() ? m_silentFrames + bytes / EffectPcm::BytesPerFrame : 0;
    if (m_silentFrames >= qint64(RestMs) * EffectPcm::SampleRate / 1000) {
        m_state = State::Resting;
        m_server.setPaused(true);
    }
}

void SoundOutput::timeout()
{
    if (m_state == State::Waiting)
        connect();
}

void SoundOutput::connect()
{
    m_state = State::Connecting;
    m_server.connect(); // may answer at once
}
