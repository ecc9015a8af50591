#include "media/SoundOutput.h"

#include "media/SoundLog.h"

namespace {
constexpr qint64 BytesPerFrame = 4;
}

void SoundOutput::setWanted(bool wanted)
{
    if (wanted == (m_state != State::Off))
        return;
    if (wanted) {
        connect();
        return;
    }
    // The state first: the server may call back while it disconnects.
    m_state = State::Off;
    m_reconnecting = false;
    m_server.stopTimer();
    m_server.disconnect();
    m_source.cutOff(); // a sound cut off now never plays on later
}

void SoundOutput::wake()
{
    if (m_state == State::Closed) {
        play();
        m_server.openStream();
    } else if (m_state != State::Playing) {
        return;
    }
    // What the server asked for and was not given (while the stream was
    // being closed, or before the sound was ready) is still owed: the
    // server will not ask for those bytes again.
    feed(m_server.writableSize());
}

void SoundOutput::flush()
{
    if (m_state != State::Playing) {
        if (!m_source.idle())
            wake();
        return;
    }
    if (m_source.idle() || m_source.sampleRate() != m_streamRate) {
        close(); // nothing left to play, or a stream of another rate wanted
        if (!m_source.idle())
            wake();
        return;
    }
    m_server.flush();
    feed(m_server.writableSize());
}

void SoundOutput::connected()
{
    if (m_state != State::Connecting)
        return;
    if (m_reconnecting)
        m_source.cutOff(); // what was asked for while no server was there is long past
    m_reconnecting = false;
    play();
}

void SoundOutput::lost()
{
    if (m_state == State::Off || m_state == State::Waiting)
        return;
    // Waiting before the server is told: the client library ends the
    // connection's streams as it disconnects, and their news of it is
    // passed over here, never met by a second disconnect.
    m_state = State::Waiting;
    m_reconnecting = true;
    m_server.disconnect();
    m_source.cutOff();
    m_server.startTimer(RetryMs);
}

void SoundOutput::writable(qint64 bytes)
{
    if (m_state == State::Playing)
        feed(bytes); // a closed stream is not fed; what it asked for is owed until the next one opens
}

void SoundOutput::timeout()
{
    switch (m_state) {
    case State::Waiting:
        connect();
        break;
    case State::Connecting:
        note("no answer from the sound server");
        lost();
        break;
    case State::Playing:
        if (!m_fed) {
            // Asked for nothing for a whole watchdog period: give it what it
            // may take, or open the stream anew.
            const qint64 owed = m_server.writableSize();
            note(owed > 0 ? "stream stalled: fed" : "stream stalled: reopened");
            if (owed > 0) {
                feed(owed);
            } else {
                m_state = State::Waiting; // as in lost(): no second disconnect
                m_server.disconnect();
                connect();
                return;
            }
        }
        m_fed = false;
        if (m_state == State::Playing)
            m_server.startTimer(m_watchdogMs);
        break;
    default:
        break;
    }
}

void SoundOutput::connect()
{
    m_state = State::Connecting;
    m_server.startTimer(ConnectMs);
    m_server.connect(); // may answer at once
}

void SoundOutput::play()
{
    m_silentFrames = 0;
    m_fed = false;
    m_streamRate = m_source.sampleRate();
    m_state = State::Playing;
    m_server.startTimer(m_watchdogMs);
}

void SoundOutput::close()
{
    m_state = State::Closed;
    m_server.stopTimer();
    m_server.closeStream();
}

void SoundOutput::feed(qint64 bytes)
{
    bytes -= bytes % BytesPerFrame;
    if (bytes <= 0)
        return;
    m_block.resize(size_t(bytes));
    const bool silent = m_source.idle();
    const qint64 given = m_source.mix(m_block.data(), bytes);
    if (given <= 0 || !m_server.write(m_block.data(), given))
        return; // nothing fed: owed until the sound is ready, or the watchdog looks
    m_fed = true;
    m_silentFrames = silent && m_source.idle() ? m_silentFrames + given / BytesPerFrame : 0;
    if (m_silentFrames >= qint64(RestMs) * m_source.sampleRate() / 1000)
        close();
}

void SoundOutput::note(const char *text)
{
    SoundLog::instance().note(QByteArray(m_name) + ": " + text);
}
