// The sound stream's life without a sound server: a fake server that records
// what it is told, and time that passes only as blocks the server asks for
// and as the retry timer the test fires.
#include "media/EffectMixer.h"
#include "media/SoundOutput.h"
#include "media/WaveKit.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

class FakeServer : public SoundServer
{
public:
    SoundOutput *output = nullptr;
    bool up = true;        // a server is there to answer
    bool answerAtOnce = false;
    bool connected = false;
    bool paused = false;
    int connects = 0;
    int timerMs = 0;       // 0: no timer runs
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
        paused = false;
        output->connected();
    }
    void disconnect() override { connected = false; }
    void setPaused(bool p) override { paused = p; }
    void write(const char *data, qint64 bytes) override
    {
        QVERIFY(connected && !paused);
        const auto *samples = reinterpret_cast<const qint16 *>(data);
        written.assign(samples, samples + bytes / 2);
    }
    void startTimer(int ms) override { timerMs = ms; }
    void stopTimer() override { timerMs = 0; }

    // The server asks for `frames`; returns what it was given (empty: nothing).
    std::vector<qint16> ask(int frames)
    {
        written.clear();
        output->writable(qint64(frames) * EffectPcm::BytesPerFrame);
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
        m_mixer.stopMusic();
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
        QVERIFY(!m_server.paused);
        m_server.ask(Block);
        QVERIFY(m_server.paused);
        QCOMPARE(m_output->state(), SoundOutput::State::Resting);
        QVERIFY(m_server.ask(Block).empty()); // a paused stream is not fed
        QCOMPARE(m_server.timerMs, 0);         // and nothing ticks

        m_mixer.play(m_effect, 100);
        m_output->wake();
        QVERIFY(!m_server.paused);
        const std::vector<qint16> block = m_server.ask(Block);
        QCOMPARE(block.size(), size_t(2 * Block));
        QCOMPARE(block.front(), qint16(1000));

        // A sound that plays (here the music) keeps the stream going.
        m_mixer.playMusic(std::make_shared<EffectPcm::Frames>(2 * Block, qint16(50)), 100);
        for (int i = 0; i < 2 * RestBlocks; ++i)
            QVERIFY(!m_server.ask(Block).empty());
        QCOMPARE(m_output->state(), SoundOutput::State::Playing);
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
        QCOMPARE(m_server.timerMs, 0);
        QCOMPARE(m_server.connects, 5);
        // What played when the server went away, or while it was away, does
        // not play on.
        QCOMPARE(m_server.ask(Block).front(), qint16(0));
        m_mixer.play(m_effect, 100);
        m_output->wake();
        QCOMPARE(m_server.ask(Block).front(), qint16(1000));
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
