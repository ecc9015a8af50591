// A sound stream's life without a sound server: a fake server that records
// what it is told, and time that passes only as blocks the server asks for
// and as the timer the test fires.
#include "media/EffectMixer.h"
#include "media/PulseStream.h"
#include "media/SoundOutput.h"
#include "media/WaveKit.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <functional>

namespace {

class FakeServer : public SoundServer
{
public:
    SoundOutput *output = nullptr;
    bool up = true;        // a server is there to answer
    bool answerAtOnce = false;
    bool connected = false;
    bool closed = false;   // the stream closed, the connection kept
    bool refuse = false;   // writes fail
    int writes = 0;        // blocks offered
    int connects = 0;
    int timerMs = 0;       // 0: no timer runs
    qint64 owed = 0;       // asked for and not written yet
    std::vector<qint16> written;

    void connect() override
    {
        ++connects;
        if (!up)
            output->lost(); // no socket to connect to: refused at once
        else if (answerAtOnce)
            answer();
    }
    void answer()
    {
        connected = true;
        closed = false;
        output->connected();
    }
    void disconnect() override
    {
        QVERIFY2(!disconnecting, "disconnected again while disconnecting");
        disconnecting = true;
        connected = false;
        owed = 0;
        // As the client library does: ending the connection ends its
        // stream, whose end is reported while the disconnect runs.
        if (reportEndWhileDisconnecting)
            output->lost();
        disconnecting = false;
    }
    bool reportEndWhileDisconnecting = false;
    bool disconnecting = false;
    void closeStream() override { closed = true; }
    void openStream() override { closed = false; }
    void flush() override {}
    void setVolume(int) override {}
    qint64 writableSize() override { return owed; }
    bool write(const char *data, qint64 bytes) override
    {
        [&] {
            QVERIFY(connected && !closed);
            QVERIFY(bytes <= owed);
        }();
        ++writes;
        if (refuse)
            return false;
        owed -= bytes;
        const auto *samples = reinterpret_cast<const qint16 *>(data);
        written.assign(samples, samples + bytes / 2);
        return true;
    }
    void startTimer(int ms) override { timerMs = ms; }
    void stopTimer() override { timerMs = 0; }

    // The server asks for `frames` more (the client library reports all it
    // owes); returns what it was given (empty: nothing).
    std::vector<qint16> ask(int frames)
    {
        written.clear();
        owed += qint64(frames) * EffectPcm::BytesPerFrame;
        output->writable(owed);
        return written;
    }
    void fireTimer()
    {
        QVERIFY(timerMs > 0);
        timerMs = 0;
        output->timeout();
    }
};

// A short sound of a constant level, as a wave file in `dir`.
QString effectFile(const QTemporaryDir &dir, int frames, qint16 level)
{
    const QString path = dir.filePath(QStringLiteral("effect%1.wav").arg(level));
    return WaveKit::save(path, WaveKit::flat(frames, level)) ? path : QString();
}

// A sound server that plays a millisecond of the stream each tick of a fake
// clock and keeps the stream's buffer full: it asks for what is missing once
// that is at least the stream's request size. The game's side answers at
// once, except while the machine is held up.
class TimedServer : public SoundServer
{
public:
    TimedServer(const PulseStream::Kind &kind) : kind(kind) {}
    const PulseStream::Kind &kind;
    SoundOutput *output = nullptr;
    qint64 buffered = 0; // frames
    qint64 owed = 0;     // bytes
    qint64 silentMs = 0; // played while the buffer was empty
    bool heldUp = false;
    bool open = false;
    std::vector<qint16> lastWrite;
    std::deque<qint16> queue; // the left samples buffered, in order
    qint16 heard = 0;         // the left sample played last
    // A server that asks only now and then: the ms from one request to the
    // next (none: whenever what is missing reaches the request size).
    std::function<int()> askEvery;
    // From this ms on the stream then open is asked for nothing more (a
    // stalled stream); a stream opened anew is asked as before.
    qint64 stallAtMs = -1;
    bool watchdog = false;  // the stream's timer runs
    qint64 now = 0;         // ms
    qint64 timerAt = -1;    // when the timer fires; -1: it is stopped
    qint64 nextAsk = 0;
    bool stalled = false;
    std::vector<qint64> opened; // when each connection was made

    void connect() override
    {
        opened.push_back(now);
        stalled = false;
        nextAsk = now; // a new stream asks at once
        open = true;
        output->connected();
    }
    void disconnect() override { closeStream(); }
    void closeStream() override
    {
        open = false;
        owed = 0; // a new stream asks anew
        flush();
    }
    void openStream() override { open = true; }
    void flush() override
    {
        buffered = 0; // what it held is dropped
        queue.clear();
    }
    void setVolume(int) override {}
    qint64 writableSize() override { return owed; }
    bool write(const char *data, qint64 bytes) override
    {
        owed -= bytes;
        buffered += bytes / EffectPcm::BytesPerFrame;
        const auto *samples = reinterpret_cast<const qint16 *>(data);
        lastWrite.assign(samples, samples + bytes / 2);
        for (qint64 i = 0; i < bytes / 2; i += 2)
            queue.push_back(samples[i]);
        return true;
    }
    void startTimer(int ms) override { timerAt = now + ms; }
    void stopTimer() override { timerAt = -1; }

    qint64 framesPerMs() const { return EffectPcm::SampleRate / 1000; }
    void tick()
    {
        ++now;
        if (watchdog && timerAt >= 0 && now >= timerAt) {
            timerAt = -1;
            output->timeout();
        }
        if (!open)
            return;
        if (buffered >= framesPerMs()) {
            buffered -= framesPerMs();
            heard = queue[size_t(framesPerMs()) - 1];
            queue.erase(queue.begin(), queue.begin() + framesPerMs());
        } else {
            ++silentMs;
        }
        const qint64 target = kind.bufferMs * framesPerMs() * EffectPcm::BytesPerFrame;
        const qint64 request = std::max(kind.requestMs, 10) * framesPerMs() * EffectPcm::BytesPerFrame;
        const qint64 missing = target - buffered * EffectPcm::BytesPerFrame - owed;
        if (now == stallAtMs)
            stalled = true;
        if (missing >= request && !stalled && (!askEvery || now >= nextAsk)) {
            owed += missing;
            if (askEvery)
                nextAsk = now + askEvery();
        }
        if (owed > 0 && !heldUp)
            output->writable(owed);
    }
};

// A sound that never ends, at one level.
class Tone : public SoundSource
{
public:
    qint16 level = 700;
    bool playing = true;
    bool ready = true; // false: asked to play, nothing read yet
    int sampleRate() const override { return EffectPcm::SampleRate; }
    qint64 mix(char *out, qint64 bytes) override
    {
        if (playing && !ready)
            return 0;
        std::fill_n(reinterpret_cast<qint16 *>(out), bytes / 2, playing ? level : qint16(0));
        return bytes;
    }
    bool idle() const override { return !playing; }
    void cutOff() override {}
};

constexpr int Block = 441; // 10 ms
constexpr int RestBlocks = SoundOutput::RestMs * EffectPcm::SampleRate / 1000 / Block;

}

class TestSoundOutput : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    EffectMixer m_mixer;
    FakeServer m_server;
    std::unique_ptr<SoundOutput> m_output;
    QString m_effect;

private slots:
    void init()
    {
        m_mixer.stopEffects();
        m_server = FakeServer();
        m_output = std::make_unique<SoundOutput>(m_mixer, m_server);
        m_server.output = m_output.get();
        m_effect = effectFile(m_dir, 3 * Block, 1000);
        QVERIFY(!m_effect.isEmpty());
    }

    // After the quiet time nothing is fed and the stream is paused; a play
    // resumes it with the effect at the start of the next block.
    void restsWhenQuietAndWakesForTheNextSound()
    {
        m_output->setWanted(true);
        QCOMPARE(m_output->state(), SoundOutput::State::Connecting);
        m_server.answer();
        for (int i = 0; i < RestBlocks - 1; ++i)
            QCOMPARE(m_server.ask(Block), std::vector<qint16>(2 * Block, 0));
        QVERIFY(!m_server.closed);
        m_server.ask(Block);
        QVERIFY(m_server.closed);
        QCOMPARE(m_output->state(), SoundOutput::State::Closed);
        QVERIFY(m_server.ask(Block).empty()); // a closed stream is not fed
        QCOMPARE(m_server.timerMs, 0);         // and nothing ticks

        m_mixer.play(m_effect, 100);
        m_output->wake();
        QVERIFY(!m_server.closed);
        const std::vector<qint16> block = m_server.ask(Block);
        QCOMPARE(block.size(), size_t(2 * Block));
        QCOMPARE(block.front(), qint16(1000));

        // A sound that plays keeps the stream going.
        const QString longEffect = effectFile(m_dir, 3 * RestBlocks * Block, 50);
        m_mixer.play(longEffect, 100);
        for (int i = 0; i < 2 * RestBlocks; ++i)
            QVERIFY(!m_server.ask(Block).empty());
        QCOMPARE(m_output->state(), SoundOutput::State::Playing);
    }

    // The close is on its way while the server asks for one more block: the
    // client library counts it as owed and the server never asks for it
    // again, so the wake writes it at once, the new sound at its start.
    void requestWhileRestingHonouredAtWake()
    {
        m_output->setWanted(true);
        m_server.answer();
        for (int i = 0; i < RestBlocks; ++i)
            m_server.ask(Block);
        QCOMPARE(m_output->state(), SoundOutput::State::Closed);
        QVERIFY(m_server.ask(Block).empty());
        QCOMPARE(m_server.owed, qint64(Block) * EffectPcm::BytesPerFrame);

        m_mixer.play(m_effect, 100);
        m_server.written.clear();
        m_output->wake();
        QCOMPARE(m_server.written.size(), size_t(2 * Block));
        QCOMPARE(m_server.written.front(), qint16(1000));
        QCOMPARE(m_server.owed, qint64(0));
    }

    // A stream that should play is watched: asked for nothing for a whole
    // watchdog period, it is fed what it owes or, owing nothing, opened
    // anew; one that is asked for blocks is left alone.
    void stalledStreamRecovered_data()
    {
        QTest::addColumn<int>("owedFrames");
        QTest::newRow("asked and never fed") << Block;
        QTest::newRow("asked for nothing") << 0;
    }
    void stalledStreamRecovered()
    {
        QFETCH(int, owedFrames);
        m_output->setWanted(true);
        m_server.answer();
        m_mixer.play(m_effect, 100);
        m_server.ask(Block);
        QCOMPARE(m_server.timerMs, SoundOutput::WatchdogMs);
        m_server.fireTimer(); // fed since the last look: nothing happens
        QCOMPARE(m_server.connects, 1);
        QCOMPARE(m_server.timerMs, SoundOutput::WatchdogMs);

        m_server.owed = qint64(owedFrames) * EffectPcm::BytesPerFrame;
        m_server.written.clear();
        m_server.fireTimer();
        if (owedFrames > 0) {
            QCOMPARE(m_server.written.size(), size_t(2 * owedFrames));
            QCOMPARE(m_server.written.front(), qint16(1000)); // the effect goes on where it was
            QCOMPARE(m_server.connects, 1);
            QCOMPARE(m_output->state(), SoundOutput::State::Playing);
        } else {
            QVERIFY(!m_server.connected);
            QCOMPARE(m_server.connects, 2);
            QCOMPARE(m_output->state(), SoundOutput::State::Connecting);
            m_server.answer();
            QCOMPARE(m_server.ask(Block).front(), qint16(1000)); // kept across the new stream
        }
        QCOMPARE(m_server.timerMs, SoundOutput::WatchdogMs);
    }

    // The music's stream holds enough to ride out the game's thread held up
    // on a busy machine; the effects' stream holds so little that a new
    // sound is heard within 50 ms.
    void bufferRidesOutHoldUps_data()
    {
        QTest::addColumn<bool>("music");
        QTest::addColumn<int>("holdUpMs");
        QTest::newRow("music, quiet machine") << true << 0;
        QTest::newRow("music, held up 150 ms") << true << 150;
        QTest::newRow("music, held up 300 ms") << true << 300;
        QTest::newRow("music, held up 1500 ms") << true << 1500;
        QTest::newRow("effects, quiet machine") << false << 0;
    }
    void bufferRidesOutHoldUps()
    {
        QFETCH(bool, music);
        QFETCH(int, holdUpMs);
        const PulseStream::Kind &kind = music ? PulseStream::Music : PulseStream::Effects;
        Tone tone;
        TimedServer server(kind);
        SoundOutput output(tone, server);
        server.output = &output;
        output.setWanted(true);
        for (int ms = 0; ms < 4000; ++ms) {
            server.heldUp = ms >= 1000 && ms < 1000 + holdUpMs;
            server.tick();
        }
        QCOMPARE(server.silentMs, qint64(1)); // the first millisecond, before anything was written
        QVERIFY(server.lastWrite.size() > 0);
        QCOMPARE(server.lastWrite.front(), tone.level);
        // A sound written now is heard after all that is buffered ahead of it.
        const qint64 aheadMs = server.buffered / server.framesPerMs();
        if (music)
            QVERIFY2(kind.bufferMs >= 250 && kind.requestMs >= 50, qPrintable(QString::number(kind.bufferMs)));
        else
            QVERIFY2(aheadMs <= 50, qPrintable(QString::number(aheadMs)));
    }

    // Some servers top up the music's deep buffer only every 1.6-1.8 s: a
    // stream that plays on without a gap is left alone, while one the server
    // stops asking is opened anew, silent for less than two watchdog periods.
    void musicWatchdogWaitsForASlowServer_data()
    {
        QTest::addColumn<qint64>("stallAtMs");
        QTest::addColumn<int>("reopens");
        QTest::newRow("asked every 1.6-1.8 s") << qint64(-1) << 0;
        QTest::newRow("then asked for nothing more") << qint64(10000) << 1;
    }
    void musicWatchdogWaitsForASlowServer()
    {
        QFETCH(qint64, stallAtMs);
        QFETCH(int, reopens);
        const PulseStream::Kind &kind = PulseStream::Music;
        Tone tone;
        TimedServer server(kind);
        QRandomGenerator random(3);
        server.askEvery = [&] { return random.bounded(1600, 1801); };
        server.stallAtMs = stallAtMs;
        server.watchdog = true;
        SoundOutput output(tone, server, kind.name, kind.watchdogMs());
        server.output = &output;
        output.setWanted(true);
        for (int ms = 0; ms < 30000; ++ms)
            server.tick();

        QStringList opened;
        for (qint64 at : server.opened)
            opened << QStringLiteral("%1 ms").arg(at);
        QVERIFY2(int(server.opened.size()) == 1 + reopens, qPrintable(QStringLiteral("opened at ") + opened.join(QStringLiteral(", "))));
        QCOMPARE(output.state(), SoundOutput::State::Playing);
        QVERIFY(!server.lastWrite.empty());
        QCOMPARE(server.lastWrite.front(), tone.level);
        // Heard throughout, but for the first millisecond and a stall.
        if (reopens == 0)
            QCOMPARE(server.silentMs, qint64(1));
        else
            QVERIFY2(server.silentMs < 2 * kind.watchdogMs(), qPrintable(QStringLiteral("%1 ms silent").arg(server.silentMs)));
    }

    // What plays changes at once (a new track, or a stop): what the deep
    // music stream holds is dropped, so the change is heard within a few
    // milliseconds and nothing of the old sound after it; with nothing left
    // to play the stream is closed at once.
    void changeHeardAtOnce_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("another track") << false;
        QTest::newRow("stopped") << true;
    }
    void changeHeardAtOnce()
    {
        QFETCH(bool, stop);
        Tone tone;
        TimedServer server(PulseStream::Music);
        SoundOutput output(tone, server);
        server.output = &output;
        output.setWanted(true);
        for (int ms = 0; ms < 3000; ++ms)
            server.tick();
        QCOMPARE(server.heard, tone.level);
        QVERIFY(server.buffered > server.framesPerMs() * 1000);

        if (stop)
            tone.playing = false;
        else
            tone.level = 1400;
        output.flush();
        if (stop) {
            QVERIFY(!server.open);
            QCOMPARE(output.state(), SoundOutput::State::Closed);
            return;
        }
        int ms = 0;
        for (; ms < 2500 && server.heard != 1400; ++ms)
            server.tick();
        QVERIFY2(ms <= 5, qPrintable(QStringLiteral("the new sound heard after %1 ms").arg(ms)));
        QVERIFY(std::find(server.queue.begin(), server.queue.end(), qint16(700)) == server.queue.end());
    }

    // A source whose sound is not read yet gives nothing: what the server
    // asked for stays owed, and is written as soon as the sound is ready.
    void owedUntilTheSoundIsReady()
    {
        Tone tone;
        tone.ready = false;
        FakeServer server;
        SoundOutput output(tone, server);
        server.output = &output;
        output.setWanted(true);
        server.answer();
        QVERIFY(server.ask(Block).empty());
        QCOMPARE(server.owed, qint64(Block) * EffectPcm::BytesPerFrame);
        tone.ready = true;
        output.wake();
        QCOMPARE(server.written.size(), size_t(2 * Block));
        QCOMPARE(server.written.front(), tone.level);
        QCOMPARE(server.owed, qint64(0));
    }

    // A block the server did not take is not counted as fed: the watchdog
    // still finds the stream stalled and offers it again.
    void refusedWriteIsNoFeed()
    {
        m_output->setWanted(true);
        m_server.answer();
        m_mixer.play(m_effect, 100);
        m_server.refuse = true;
        m_server.ask(Block);
        QCOMPARE(m_server.writes, 1);
        m_server.refuse = false;
        m_server.fireTimer();
        QCOMPARE(m_server.writes, 2);
        QCOMPARE(m_server.written.front(), qint16(1000));
        QCOMPARE(m_output->state(), SoundOutput::State::Playing);
    }

    // A server that takes the connection and never answers (stopped, or
    // hung) is given up after ConnectMs and tried again like a missing one.
    void unansweredConnectionTriedAgain()
    {
        m_output->setWanted(true);
        QCOMPARE(m_server.timerMs, SoundOutput::ConnectMs);
        m_server.fireTimer();
        QVERIFY(!m_server.connected);
        QCOMPARE(m_output->state(), SoundOutput::State::Waiting);
        QCOMPARE(m_server.timerMs, SoundOutput::RetryMs);
        m_server.answerAtOnce = true;
        m_server.fireTimer();
        QCOMPARE(m_output->state(), SoundOutput::State::Playing);
        QCOMPARE(m_server.connects, 2);
    }

    // A server that goes away (or is not there yet) is tried again every
    // RetryMs until it answers; then effects play again.
    void connectsAgainUntilTheServerIsBack_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("server gone mid-game") << false;
        QTest::newRow("server not there at start") << true;
    }
    void connectsAgainUntilTheServerIsBack()
    {
        QFETCH(bool, atStart);
        if (atStart) {
            m_server.up = false;
            m_output->setWanted(true);
        } else {
            m_output->setWanted(true);
            m_server.answer();
            m_mixer.play(m_effect, 100);
            m_server.ask(Block);
            m_server.up = false;
            m_output->lost();
            QVERIFY(!m_server.connected);
        }
        QCOMPARE(m_output->state(), SoundOutput::State::Waiting);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(m_server.timerMs, SoundOutput::RetryMs);
            m_server.fireTimer();
        }
        QCOMPARE(m_output->state(), SoundOutput::State::Waiting);
        m_mixer.play(m_effect, 100); // no server to hear it
        m_output->wake();
        m_server.up = true;
        m_server.answerAtOnce = true;
        m_server.fireTimer();
        QCOMPARE(m_output->state(), SoundOutput::State::Playing);
        QCOMPARE(m_server.timerMs, SoundOutput::WatchdogMs);
        QCOMPARE(m_server.connects, 5);
        // What played when the server went away, or while it was away, does
        // not play on.
        QCOMPARE(m_server.ask(Block).front(), qint16(0));
        m_mixer.play(m_effect, 100);
        m_output->wake();
        QCOMPARE(m_server.ask(Block).front(), qint16(1000));
    }

    // The server reports the stream's end while it is being disconnected,
    // whatever disconnected it: that news is passed over, never met by a
    // second disconnect, and the output goes on to where the first one led.
    void endReportedWhileDisconnecting_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<SoundOutput::State>("after");
        QTest::newRow("stream failed") << QStringLiteral("lost") << SoundOutput::State::Waiting;
        QTest::newRow("sounds turned off") << QStringLiteral("off") << SoundOutput::State::Off;
        QTest::newRow("stalled stream opened anew") << QStringLiteral("stall") << SoundOutput::State::Connecting;
    }
    void endReportedWhileDisconnecting()
    {
        QFETCH(QString, cause);
        QFETCH(SoundOutput::State, after);
        m_output->setWanted(true);
        m_server.answer();
        m_server.ask(Block);
        m_server.reportEndWhileDisconnecting = true;
        if (cause == QLatin1String("lost")) {
            m_output->lost();
        } else if (cause == QLatin1String("off")) {
            m_output->setWanted(false);
        } else {
            m_server.fireTimer(); // fed: the watchdog looks again
            m_server.fireTimer(); // asked for nothing since
        }
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_output->state(), after);
        const int expectedTimer = after == SoundOutput::State::Waiting ? SoundOutput::RetryMs
                                  : after == SoundOutput::State::Off   ? 0
                                                                       : SoundOutput::ConnectMs;
        QCOMPARE(m_server.timerMs, expectedTimer);
    }

    // Closing the stream ends the effects that played: turning sounds off
    // and on does not play the rest of one that was cut off.
    void stoppingClearsTheVoices()
    {
        m_output->setWanted(true);
        m_server.answer();
        m_mixer.play(m_effect, 100);
        QCOMPARE(m_server.ask(Block).front(), qint16(1000));
        m_output->setWanted(false);
        QCOMPARE(m_output->state(), SoundOutput::State::Off);
        QVERIFY(!m_server.connected);
        QCOMPARE(m_server.timerMs, 0);
        m_output->setWanted(true);
        m_server.answer();
        QCOMPARE(m_server.ask(Block), std::vector<qint16>(2 * Block, 0));
    }
};

QTEST_GUILESS_MAIN(TestSoundOutput)
#include "tst_sound_output.moc"
