// The game's stream on a real sound server: a PulseAudio of the test's own,
// on a socket in a temporary folder, with a null sink whose monitor is
// recorded. An effect is heard, a resting stream leaves the server, and a
// server that dies and comes back is heard again.
#include "media/Audio.h"
#include "media/PulseStream.h"
#include "media/SoundOutput.h"
#include "media/WaveKit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <memory>

namespace {
constexpr int Rate = 48000;
constexpr const char *Sink = "quillmere";
// Louder than this on the monitor is the tone (full scale is 32767).
constexpr int Loud = 8000;

// A square tone at half scale when asked, silence otherwise.
class Tone : public SoundSource
{
public:
    void play(int ms) { m_left = qint64(Rate) * ms / 1000; }
    void stop() { m_left = 0; }

    int sampleRate() const override { return Rate; }
    qint64 mix(char *out, qint64 bytes) override
    {
        auto *samples = reinterpret_cast<qint16 *>(out);
        const qint64 frames = bytes / 4;
        const qint64 loud = std::clamp(qint64(m_left), qint64(0), frames);
        m_left -= loud;
        for (qint64 f = 0; f < frames; ++f)
            samples[2 * f] = samples[2 * f + 1] = f < loud ? ((m_phase++ / 50) % 2 ? 16000 : -16000) : 0;
        return bytes;
    }
    bool idle() const override { return m_left <= 0; }
    void cutOff() override { stop(); }

private:
    std::atomic<qint64> m_left{0};
    int m_phase = 0;
};
}

class TestPulseStream : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/vira-pulse-XXXXXX")};
    QString m_socket;
    int m_starts = 0;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_recorder;
    bool m_heard = false;

    // Whether done() came true within `ms` of wall time (QTRY's timeouts
    // count its steps, and each look here may start a process).
    template<typename Done> static bool within(int ms, Done done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > ms)
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    // A process that dies with the test, even when the test is killed.
    static std::unique_ptr<QProcess> child(const QString &program, const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process->setProgram(program);
        process->setArguments(arguments);
        return process;
    }

    static bool pactl(const QStringList &arguments, QByteArray *out = nullptr)
    {
        QProcess process;
        process.start(QStringLiteral("pactl"), arguments);
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        if (out)
            *out = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // Starts the server on the socket (again) and returns once it answers.
    bool startServer()
    {
        ++m_starts;
        m_server = child(QStringLiteral("pulseaudio"),
                         {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                          QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"),
                          QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                          QStringLiteral("--log-target=file:%1/server-%2.log").arg(m_dir.path()).arg(m_starts),
                          QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=%1 rate=%2 channels=2").arg(Sink).arg(Rate),
                          QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=%1").arg(m_socket)});
        // Its own home and runtime folder: nothing of the user's is read or written.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        m_server->setProcessEnvironment(env);
        m_server->setStandardOutputFile(QProcess::nullDevice());
        m_server->setStandardErrorFile(QProcess::nullDevice());
        m_server->start();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10'000 && m_server->state() != QProcess::NotRunning) {
            if (pactl({QStringLiteral("info")}))
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    void killServer()
    {
        for (auto *process : {m_recorder.get(), m_server.get()}) {
            if (process && process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        m_recorder.reset();
        m_server.reset();
    }

    // Records the sink's monitor from now on; false when the recording does
    // not start.
    bool startRecorder()
    {
        m_heard = false;
        m_recorder = child(QStringLiteral("parec"),
                           {QStringLiteral("--device=%1.monitor").arg(Sink), QStringLiteral("--format=s16le"),
                            QStringLiteral("--rate=%1").arg(Rate), QStringLiteral("--channels=1"),
                            QStringLiteral("--latency-msec=20"), QStringLiteral("--raw")});
        m_recorder->setStandardErrorFile(m_dir.filePath(QStringLiteral("recorder.log")), QIODevice::Append);
        m_recorder->start();
        QElapsedTimer clock;
        clock.start();
        while (count("source-outputs") < 1) {
            if (clock.elapsed() > 5000 || m_recorder->state() == QProcess::NotRunning)
                return false;
            QTest::qWait(10);
        }
        // A null sink that has played nothing yet works ahead in blocks of
        // two seconds, and the recording would wait for the next: suspended
        // and resumed, it starts again at the recorder's pace.
        const QString sink = QString::fromLatin1(Sink);
        return pactl({QStringLiteral("suspend-sink"), sink, QStringLiteral("1")})
               && pactl({QStringLiteral("suspend-sink"), sink, QStringLiteral("0")});
    }

    // Passes over what was recorded so far: heard() tells of what comes next.
    void listen()
    {
        m_heard = false;
        if (m_recorder)
            m_recorder->readAllStandardOutput();
    }

    // Whether the monitor has carried a loud frame since listen().
    bool heard()
    {
        if (!m_recorder)
            return false;
        // Whole samples only: a byte left over waits for its partner.
        const QByteArray bytes = m_recorder->read(m_recorder->bytesAvailable() & ~qint64(1));
        const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
        for (qsizetype i = 0; i < bytes.size() / 2 && !m_heard; ++i)
            m_heard = std::abs(int(samples[i])) > Loud;
        return m_heard;
    }

    // How many of `what` (sink-inputs: playback streams, source-outputs:
    // recordings) the server has; -1 when it does not answer.
    int count(const QString &what)
    {
        QByteArray out;
        if (!pactl({QStringLiteral("list"), QStringLiteral("short"), what}, &out))
            return -1;
        return int(out.trimmed().isEmpty() ? 0 : out.trimmed().split('\n').size());
    }

private slots:
    void initTestCase()
    {
        for (const char *program : {"pulseaudio", "pactl", "parec"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(program)));
        }
        QVERIFY(m_dir.isValid());
        m_socket = m_dir.filePath(QStringLiteral("native"));
        // The client library reads these when it connects: our server, no
        // server started of its own, and no cookie in the user's home.
        const QString clientConfig = m_dir.filePath(QStringLiteral("client.conf"));
        QFile config(clientConfig);
        QVERIFY(config.open(QIODevice::WriteOnly) && config.write("autospawn = no\n") > 0);
        config.close();
        qputenv("PULSE_SERVER", ("unix:" + m_socket).toUtf8());
        qputenv("PULSE_CLIENTCONFIG", clientConfig.toUtf8());
        qputenv("PULSE_COOKIE", m_dir.filePath(QStringLiteral("cookie")).toUtf8());
        QVERIFY2(startServer(), "the sound server did not start");
        QVERIFY2(startRecorder(), "the sink could not be recorded");
    }

    void cleanupTestCase() { killServer(); }

    // An effect reaches the sink while the stream is on the server; once
    // the stream has rested, it is gone from the server, and the next
    // effect opens it again at once.
    void playsAndLeavesTheServerAtRest()
    {
        QVERIFY(m_server);
        Tone tone;
        PulseStream stream(tone, PulseStream::Effects);
        listen();
        tone.play(10'000);
        stream.setWanted(true);
        QVERIFY2(within(3000, [&] { return heard(); }), "no sound on the sink");
        QVERIFY2(within(3000, [&] { return count("sink-inputs") == 1; }), "no stream on the server while playing");
        tone.stop();
        QVERIFY2(within(3000, [&] { return count("sink-inputs") == 0; }), "the stream stays on the server at rest");

        // The stream opened anew is heard at once (a few tens of ms), not
        // after the watchdog's second, which would mend one left shut.
        listen();
        tone.play(300);
        stream.wake();
        QVERIFY2(within(500, [&] { return heard(); }), "no sound within 500 ms of the rest's end");
        QVERIFY2(within(3000, [&] { return count("sink-inputs") == 0; }), "the stream stays on the server at rest");
    }

    // The server is killed and started again on the same socket: an effect
    // played after it is back is heard within 3 s.
    void heardAgainAfterTheServerComesBack()
    {
        QVERIFY(m_server);
        Tone tone;
        PulseStream stream(tone, PulseStream::Effects);
        listen();
        stream.setWanted(true);
        tone.play(300);
        QVERIFY2(within(3000, [&] { return heard(); }), "no sound on the sink");

        killServer();
        QVERIFY2(startServer(), "the sound server did not start again");
        QElapsedTimer back;
        back.start();
        QVERIFY2(startRecorder(), "the sink could not be recorded again");
        // Effects one after another, as a round plays them.
        const bool heardBack = within(3000 - int(back.elapsed()), [&] {
            if (tone.idle()) {
                tone.play(100);
                stream.wake();
            }
            return heard();
        });
        QVERIFY2(heardBack, qPrintable(QStringLiteral("nothing heard %1 ms after the server came back").arg(back.elapsed())));
    }

    // The game's music on the real server. A new track is heard a moment
    // after it is asked for while the main thread is held for a second (as
    // the cube's turn between holes holds it), and plays on without a gap
    // for longer than the stream's watchdog waits; a volume change and a
    // stop are heard at once.
    void musicChangesWhileTheMainThreadIsHeld()
    {
        QVERIFY(m_server);
        QTemporaryDir tracks;
        const QString low = tracks.filePath(QStringLiteral("low.wav"));
        const QString high = tracks.filePath(QStringLiteral("high.wav"));
        QVERIFY(WaveKit::save(low, WaveKit::flat(4 * 44100, 5000)));
        QVERIFY(WaveKit::save(high, WaveKit::flat(4 * 44100, 15000)));
        qunsetenv("VIRA_SILENT"); // the game's own output, not the silent one of the tests
        AudioOutput &audio = AudioOutput::instance();

        // What the monitor carried since the last call, one level a sample.
        const auto take = [this] {
            const QByteArray bytes = m_recorder->read(m_recorder->bytesAvailable() & ~qint64(1));
            const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
            return std::vector<qint16>(samples, samples + bytes.size() / 2);
        };
        const auto near = [](qint16 sample, int level) { return std::abs(sample - level) <= level / 10; };
        // The first sample at `level` from `from` on, or -1.
        const auto firstAt = [&](const std::vector<qint16> &pcm, int level, size_t from = 0) {
            for (size_t i = from; i < pcm.size(); ++i)
                if (near(pcm[i], level))
                    return qint64(i);
            return qint64(-1);
        };
        const auto ms = [](qint64 samples) { return samples * 1000 / Rate; };
        std::vector<qint16> pcm;
        const auto record = [&](int forMs) {
            pcm.clear();
            return within(forMs + 3000, [&] {
                const std::vector<qint16> more = take();
                pcm.insert(pcm.end(), more.begin(), more.end());
                return ms(qint64(pcm.size())) >= forMs;
            });
        };

        take();
        audio.playMusic(low, 100);
        QVERIFY2(within(3000, [&] { return firstAt(take(), 5000) >= 0; }), "the first track is not heard");

        take();
        audio.playMusic(high, 100);
        QThread::msleep(1000);
        QVERIFY2(record(4000), "the sink could not be recorded");
        const qint64 start = firstAt(pcm, 15000);
        // Heard at once (tens of ms; the bench measures it): the bound leaves
        // room for a loaded test machine, far below the second held.
        QVERIFY2(start >= 0 && ms(start) <= 400,
                 qPrintable(QStringLiteral("the new track heard after %1 ms").arg(start < 0 ? -1 : ms(start))));
        qint64 gap = 0, longest = 0, old = 0;
        for (size_t i = size_t(start); i < pcm.size(); ++i) {
            gap = near(pcm[i], 15000) ? 0 : gap + 1;
            longest = std::max(longest, gap);
            old += near(pcm[i], 5000);
        }
        QVERIFY2(ms(longest) < 20, qPrintable(QStringLiteral("a gap of %1 ms in the new track").arg(ms(longest))));
        QCOMPARE(old, qint64(0));

        take();
        audio.setMusicVolume(50);
        QVERIFY(record(500));
        const qint64 softer = firstAt(pcm, 7500);
        QVERIFY2(softer >= 0 && ms(softer) <= 400, qPrintable(QStringLiteral("volume heard after %1 ms").arg(softer < 0 ? -1 : ms(softer))));

        take();
        audio.stopMusic();
        QVERIFY(record(500));
        const auto silent = std::find_if(pcm.begin(), pcm.end(), [](qint16 sample) { return std::abs(sample) < 100; });
        QVERIFY2(silent != pcm.end() && ms(silent - pcm.begin()) <= 400, "the music goes on after its stop");
        QVERIFY(std::all_of(silent, pcm.end(), [](qint16 sample) { return std::abs(sample) < 100; }));
    }
};

QTEST_GUILESS_MAIN(TestPulseStream)
#include "tst_pulse_stream.moc"
