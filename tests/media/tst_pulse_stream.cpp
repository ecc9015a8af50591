// The game's streams on the sound servers desktops run, each of the test's
// own on a socket in a temporary folder with a null sink whose monitor is
// recorded: PulseAudio with the module that restores stream volumes, as its
// default configuration loads it, and PipeWire with WirePlumber and its
// PulseAudio server. An effect is heard, a resting stream leaves the server,
// a server that dies and comes back is heard again, a stream the server
// kills or refuses is opened anew, the music follows the game, and each
// stream plays at the game's own volume whatever the server remembers of
// the other.
//
// Every row starts with the game's music stopped, its effects off and none
// of its streams on the server. A measure of time on the recording is taken
// again before it counts as a fault: on a busy machine the recorder itself
// may fall behind, while a fault shows the same way every time.
#include "media/Audio.h"
#include "media/PulseStream.h"
#include "media/SoundOutput.h"
#include "media/WaveKit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTemporaryDir>
#include <QtTest>

#include <pulse/pulseaudio.h>
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
constexpr int Rate = 48000;
constexpr const char *Sink = "quillmere";
// Louder than this on the monitor is the tone (full scale is 32767).
constexpr int Loud = 8000;
// A server or recorder that runs is waited for this long: on a busy machine
// one may take many seconds to answer, while one that cannot start ends.
constexpr int StartMs = 60'000;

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

// Drives the server's side of a stream without the game's SoundOutput, and
// without its care (it sets its own state before it calls the server, and
// so passes over any report that comes meanwhile): the connection is let go
// from inside the report of a loss, every time one comes. Counts what the
// server's side promises any caller: one report for each loss, and none of
// a connection let go.
class Caller : public SoundReports
{
public:
    explicit Caller(Tone &tone) : m_tone(tone), m_server(PulseServer::make(tone, PulseStream::Effects, *this)) {}
    ~Caller() override { m_server.reset(); }

    void connect()
    {
        m_server->call([this] {
            m_letGo = false;
            m_server->connect();
        });
    }
    // Returns once any report under way has ended.
    void settle() { m_server->call([] {}); }

    std::atomic<int> connections{0}; // streams that came on the server
    std::atomic<int> losses{0};
    std::atomic<int> stale{0};       // reports after the connection was let go

    void connected() override
    {
        if (m_letGo)
            ++stale;
        else
            ++connections;
    }
    void lost() override
    {
        if (m_letGo)
            ++stale;
        else
            ++losses;
        m_letGo = true;
        m_server->disconnect();
    }
    void writable(qint64 bytes) override
    {
        if (m_letGo)
            ++stale;
        m_block.resize(size_t(bytes - bytes % 4));
        if (!m_block.empty())
            m_server->write(m_block.data(), m_tone.mix(m_block.data(), qint64(m_block.size())));
    }
    void timeout() override { ++stale; } // no timer is started

private:
    Tone &m_tone;
    bool m_letGo = true;
    std::vector<char> m_block;
    std::unique_ptr<PulseServer> m_server;
};
}

class TestPulseStream : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/vira-pulse-XXXXXX")};
    QString m_socket;
    QString m_kind;    // the server that runs: "PulseAudio" or "PipeWire"
    QString m_failure; // why it could not start
    int m_starts = 0;
    std::vector<std::unique_ptr<QProcess>> m_server; // in the order they started
    std::unique_ptr<QProcess> m_recorder;
    bool m_heard = false;
    QString m_effect, m_low, m_high; // an effect and two music tracks, each at one level
    QString m_raw;                   // raw frames at the effect's level, for another program
    QString m_blip;                  // a tenth of a second of them, to check the recorder
    QString m_tools;                 // why the test's own tools cannot run: empty when they can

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
        if (!process.waitForFinished(10'000)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        if (out)
            *out = process.readAllStandardOutput();
        const bool done = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!done)
            qInfo("pactl %s: %s", qPrintable(arguments.join(QLatin1Char(' '))), process.readAllStandardError().trimmed().constData());
        return done;
    }

    static QString missing(const QStringList &programs)
    {
        for (const QString &program : programs) {
            if (QStandardPaths::findExecutable(program).isEmpty())
                return QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(program);
        }
        return {};
    }

    // Starts one of the server's processes, with its own home, runtime
    // folder and session bus: nothing of the user's is read or written.
    QProcess *spawn(const QString &program, const QStringList &arguments = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_dir.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("run/bus")));
        auto process = child(program, arguments);
        process->setProcessEnvironment(env);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(m_dir.filePath(QStringLiteral("%1-%2.log").arg(QFileInfo(program).fileName()).arg(m_starts)));
        process->start();
        m_server.push_back(std::move(process));
        return m_server.back().get();
    }

    bool running() const
    {
        return !m_server.empty() && std::all_of(m_server.begin(), m_server.end(), [](const auto &process) {
                   return process->state() != QProcess::NotRunning;
               });
    }

    // Starts the row's server on the socket (again) and returns once it
    // answers with its null sink as the default: empty, or why it did not.
    QString startServer()
    {
        ++m_starts;
        QFile::remove(m_socket);
        if (m_kind == QLatin1String("PulseAudio")) {
            if (QString why = missing({QStringLiteral("pulseaudio")}); !why.isEmpty())
                return why;
            spawn(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"),
                   QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                   QStringLiteral("--log-target=file:%1/pulseaudio-%2.log").arg(m_dir.path()).arg(m_starts),
                   QStringLiteral("-L"), QStringLiteral("module-stream-restore"),
                   QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=%1 rate=%2 channels=2").arg(Sink).arg(Rate),
                   QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=%1").arg(m_socket)});
        } else {
            if (QString why = missing({QStringLiteral("dbus-daemon"), QStringLiteral("pipewire"),
                                       QStringLiteral("wireplumber"), QStringLiteral("pipewire-pulse")});
                !why.isEmpty())
                return why;
            // Its null sink, and its PulseAudio server on our socket.
            const QDir config(m_dir.filePath(QStringLiteral("config/pipewire")));
            const bool configured =
                config.mkpath(QStringLiteral("pipewire.conf.d")) && config.mkpath(QStringLiteral("pipewire-pulse.conf.d"))
                && WaveKit::save(config.filePath(QStringLiteral("pipewire.conf.d/sink.conf")),
                                 QStringLiteral("context.objects = [ { factory = adapter args = { factory.name = "
                                                "support.null-audio-sink node.name = \"%1\" media.class = Audio/Sink "
                                                "audio.position = [ FL FR ] audio.rate = %2 monitor.channel-volumes = true } } ]\n")
                                     .arg(Sink).arg(Rate).toUtf8())
                && WaveKit::save(config.filePath(QStringLiteral("pipewire-pulse.conf.d/socket.conf")),
                                 QStringLiteral("pulse.properties = { server.address = [ \"unix:%1\" ] }\n").arg(m_socket).toUtf8());
            if (!configured)
                return QStringLiteral("PipeWire's configuration could not be written");
            const QString bus = m_dir.filePath(QStringLiteral("run/bus"));
            QFile::remove(bus);
            spawn(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--nopidfile"), QStringLiteral("--address=unix:path=") + bus});
            if (!within(StartMs, [&] { return QFile::exists(bus) || !running(); }) || !running())
                return QStringLiteral("the session bus did not start");
            const QString pipewire = m_dir.filePath(QStringLiteral("run/pipewire-0"));
            QFile::remove(pipewire);
            spawn(QStringLiteral("pipewire"));
            if (!within(StartMs, [&] { return QFile::exists(pipewire) || !running(); }) || !running())
                return QStringLiteral("PipeWire did not start");
            spawn(QStringLiteral("wireplumber"));
            spawn(QStringLiteral("pipewire-pulse"));
        }
        QElapsedTimer clock;
        clock.start();
        QByteArray info;
        while (clock.elapsed() < StartMs && running()) {
            if (pactl({QStringLiteral("info")}, &info) && info.contains(QByteArray("Default Sink: ") + Sink))
                return {};
            QTest::qWait(20);
        }
        return QStringLiteral("the %1 server did not start (its logs are in %2)").arg(m_kind, m_dir.path());
    }

    void killServer()
    {
        if (m_recorder)
            m_server.insert(m_server.begin(), std::move(m_recorder));
        for (auto process = m_server.rbegin(); process != m_server.rend(); ++process) {
            if ((*process)->state() != QProcess::NotRunning) {
                (*process)->kill();
                (*process)->waitForFinished(5000);
            }
        }
        m_server.clear();
    }

    // Records the sink's monitor from now on, and checks that the recording
    // hears another program's sound before it is trusted (a busy server may
    // leave a new recorder unlinked for a while): a recorder that does not
    // hear it is started anew. False when none does.
    bool startRecorder()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (startRecording() && otherProgramHeardAt({QStringLiteral("application.name=tst_pulse_stream check")}, m_blip) > 0) {
                take();
                m_heard = false;
                return true;
            }
            qInfo("the recorder is started again");
        }
        return false;
    }

    bool startRecording()
    {
        m_heard = false;
        m_recorder = child(QStringLiteral("parec"),
                           {QStringLiteral("--device=%1.monitor").arg(Sink), QStringLiteral("--format=s16le"),
                            QStringLiteral("--rate=%1").arg(Rate), QStringLiteral("--channels=2"),
                            QStringLiteral("--latency-msec=20"), QStringLiteral("--raw")});
        m_recorder->setStandardErrorFile(m_dir.filePath(QStringLiteral("recorder.log")), QIODevice::Append);
        m_recorder->start();
        QElapsedTimer clock;
        clock.start();
        while (count("source-outputs") < 1) {
            if (clock.elapsed() > StartMs || m_recorder->state() == QProcess::NotRunning)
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

    // The left channel of what the monitor carried since the last call.
    std::vector<qint16> take()
    {
        // Whole frames only: the rest waits for the next call.
        const QByteArray bytes = m_recorder ? m_recorder->read(m_recorder->bytesAvailable() & ~qint64(3)) : QByteArray();
        const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
        std::vector<qint16> left(size_t(bytes.size() / 4));
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = samples[2 * i];
        return left;
    }

    // What the monitor carries for the next `forMs`: false when it stops.
    bool record(int forMs, std::vector<qint16> &pcm)
    {
        pcm.clear();
        return within(forMs + 3000, [&] {
            const std::vector<qint16> more = take();
            pcm.insert(pcm.end(), more.begin(), more.end());
            return ms(qint64(pcm.size())) >= forMs;
        });
    }

    static qint64 ms(qint64 samples) { return samples * 1000 / Rate; }
    static bool near(int sample, int level) { return std::abs(sample - level) <= level / 10; }
    // The first sample at `level` from `from` on, or -1.
    static qint64 firstAt(const std::vector<qint16> &pcm, int level, size_t from = 0)
    {
        for (size_t i = from; i < pcm.size(); ++i)
            if (near(pcm[i], level))
                return qint64(i);
        return -1;
    }
    static qint64 firstHeard(const std::vector<qint16> &pcm)
    {
        const auto heard = std::find_if(pcm.begin(), pcm.end(), [](qint16 sample) { return std::abs(sample) > 100; });
        return heard == pcm.end() ? -1 : heard - pcm.begin();
    }
    // The level of what was heard: the middle one of the samples heard.
    static int levelHeard(const std::vector<qint16> &pcm)
    {
        std::vector<int> heard;
        for (qint16 sample : pcm)
            if (std::abs(sample) > 100)
                heard.push_back(std::abs(sample));
        if (heard.empty())
            return 0;
        std::nth_element(heard.begin(), heard.begin() + qsizetype(heard.size() / 2), heard.end());
        return heard[heard.size() / 2];
    }
    static int loudest(const std::vector<qint16> &pcm, size_t from = 0)
    {
        int most = 0;
        for (size_t i = from; i < pcm.size(); ++i)
            most = std::max(most, std::abs(int(pcm[i])));
        return most;
    }

    // Passes over what was recorded so far: heard() tells of what comes next.
    void listen()
    {
        m_heard = false;
        take();
    }

    // Whether the monitor has carried a loud frame since listen().
    bool heard()
    {
        for (qint16 sample : take())
            m_heard = m_heard || std::abs(int(sample)) > Loud;
        return m_heard;
    }

    // Has the server end a playback stream as it does when the stream's
    // sink goes or a mixer kills it (pactl has no command for it).
    static bool killStream(uint32_t index)
    {
        pa_mainloop *loop = pa_mainloop_new();
        pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "tst_pulse_stream");
        int result = -1; // -1: waiting, 0: refused, 1: killed
        const auto wait = [&](auto done) {
            QElapsedTimer clock;
            clock.start();
            while (!done() && clock.elapsed() < 10'000)
                if (pa_mainloop_iterate(loop, 0, nullptr) < 0 || !(QThread::msleep(5), true))
                    break;
            return done();
        };
        const auto ready = [&] {
            const pa_context_state_t state = pa_context_get_state(context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        };
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 && wait(ready)
            && pa_context_get_state(context) == PA_CONTEXT_READY) {
            if (pa_operation *operation = pa_context_kill_sink_input(
                    context, index, [](pa_context *, int success, void *userdata) { *static_cast<int *>(userdata) = success ? 1 : 0; },
                    &result)) {
                wait([&] { return result >= 0; });
                pa_operation_unref(operation);
            }
        }
        pa_context_disconnect(context);
        pa_context_unref(context);
        pa_mainloop_free(loop);
        return result == 1;
    }

    // The indexes of the server's playback streams (none when it does not
    // answer).
    static std::vector<uint32_t> streams()
    {
        QByteArray out;
        std::vector<uint32_t> indexes;
        if (!pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}, &out))
            return indexes;
        for (const QByteArray &line : out.trimmed().split('\n')) {
            bool listed = false;
            const uint32_t index = line.split('\t').value(0).toUInt(&listed);
            if (listed)
                indexes.push_back(index);
        }
        return indexes;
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

    // Every stream of the game has rested and left the server.
    bool rest() { return within(10'000, [&] { return count("sink-inputs") == 0; }); }

    // A measure on the recording, taken up to three times: empty when it
    // held once, else why it failed the last time.
    template<typename Measure> static QString holds(Measure measure)
    {
        QString failure;
        for (int attempt = 0; attempt < 3; ++attempt) {
            failure = measure();
            if (failure.isEmpty())
                return {};
            qInfo("measured again: %s", qPrintable(failure));
        }
        return failure;
    }

    // What the server says of the first playback stream named `name`, as
    // its "key = value" properties.
    QHash<QString, QString> streamProperties(const QString &name)
    {
        QByteArray out;
        if (!pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}, &out))
            return {};
        QHash<QString, QString> properties;
        const auto found = [&] { return properties.value(QStringLiteral("media.name")) == name; };
        for (const QByteArray &line : out.split('\n')) {
            if (line.startsWith("Sink Input #")) {
                if (found())
                    return properties;
                properties.clear();
            }
            const qsizetype equals = line.indexOf(" = \"");
            if (equals > 0 && line.endsWith('"'))
                properties.insert(QString::fromUtf8(line.left(equals).trimmed()),
                                  QString::fromUtf8(line.mid(equals + 4, line.size() - equals - 5)));
        }
        if (found())
            return properties;
        return {};
    }

    // Another program plays `m_raw` (the effect's level) with these
    // properties and no volume of its own: the server gives it what it
    // remembers for them. The level it is heard at once the server has
    // had time to apply that.
    int otherProgramHeardAt(const QStringList &properties, const QString &file = {})
    {
        QStringList arguments{QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(Rate),
                              QStringLiteral("--channels=2")};
        for (const QString &property : properties)
            arguments << QStringLiteral("--property=") + property;
        arguments << (file.isEmpty() ? m_raw : file);
        take();
        QProcess other;
        other.start(QStringLiteral("pacat"), arguments);
        std::vector<qint16> pcm;
        within(10'000, [&] {
            const std::vector<qint16> more = take();
            pcm.insert(pcm.end(), more.begin(), more.end());
            return other.state() == QProcess::NotRunning;
        });
        if (other.state() != QProcess::NotRunning || other.exitCode() != 0)
            return -1;
        QTest::qWait(200);
        const std::vector<qint16> tail = take();
        pcm.insert(pcm.end(), tail.begin(), tail.end());
        // The second half of what was heard, when a restored volume has
        // long been applied.
        const qint64 first = firstHeard(pcm);
        const auto last = std::find_if(pcm.rbegin(), pcm.rend(), [](qint16 sample) { return std::abs(sample) > 100; });
        if (first < 0)
            return 0;
        const qint64 end = qint64(pcm.rend() - last);
        return levelHeard(std::vector<qint16>(pcm.begin() + (first + end) / 2, pcm.begin() + end));
    }

    // The game's music at `volume` (a track of `level` plays) is heard at
    // its level.
    bool musicHeardAt(int level, int volume)
    {
        take();
        return within(10'000, [&] { return firstAt(take(), level * volume / 100) >= 0; });
    }

    // The server hears the music at full volume (the low track), then its
    // stream rests: the next track opens a new stream.
    bool musicHeardLoudThenStopped()
    {
        AudioOutput &audio = AudioOutput::instance();
        audio.playMusic(m_low, 100);
        const bool heard = musicHeardAt(5000, 100);
        audio.stopMusic();
        return heard && rest();
    }

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("PulseAudio") << QStringLiteral("PulseAudio");
        QTest::newRow("PipeWire") << QStringLiteral("PipeWire");
    }

    void initTestCase()
    {
        m_tools = missing({QStringLiteral("pactl"), QStringLiteral("parec"), QStringLiteral("pacat")});
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("run")));
        QVERIFY(QFile::setPermissions(m_dir.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_socket = m_dir.filePath(QStringLiteral("native"));
        // The client library reads these when it connects: our server, no
        // server started of its own, and no cookie in the user's home.
        const QString clientConfig = m_dir.filePath(QStringLiteral("client.conf"));
        QVERIFY(WaveKit::save(clientConfig, "autospawn = no\n"));
        qputenv("PULSE_SERVER", ("unix:" + m_socket).toUtf8());
        qputenv("PULSE_CLIENTCONFIG", clientConfig.toUtf8());
        qputenv("PULSE_COOKIE", m_dir.filePath(QStringLiteral("cookie")).toUtf8());
        qunsetenv("VIRA_SILENT"); // the game's own output, not the silent one of the tests

        m_effect = m_dir.filePath(QStringLiteral("effect.wav"));
        m_low = m_dir.filePath(QStringLiteral("low.wav"));
        m_high = m_dir.filePath(QStringLiteral("high.wav"));
        QVERIFY(WaveKit::save(m_effect, WaveKit::flat(44100 / 4, 12000)));
        QVERIFY(WaveKit::save(m_low, WaveKit::flat(4 * 44100, 5000)));
        QVERIFY(WaveKit::save(m_high, WaveKit::flat(4 * 44100, 15000)));
        m_raw = m_dir.filePath(QStringLiteral("other.raw"));
        QVERIFY(WaveKit::save(m_raw, QByteArray(Rate, '\0').replace(QByteArray(1, '\0'), WaveKit::int16s({12000, 12000}))));
        m_blip = m_dir.filePath(QStringLiteral("blip.raw"));
        QVERIFY(WaveKit::save(m_blip, QByteArray(Rate / 10, '\0').replace(QByteArray(1, '\0'), WaveKit::int16s({12000, 12000}))));
    }

    // Each row runs on its own server, started here when the row before
    // ran on the other. A server that cannot start, or a tool of the test's
    // that is missing, skips the rows, or fails them where the test run
    // says both servers must run (VIRA_SOUND_SERVERS=required). Whatever
    // the row before did, the game's music is stopped, its effects are off
    // and none of its streams is left on the server.
    void init()
    {
        QFETCH_GLOBAL(QString, server);
        if (!m_tools.isEmpty()) {
            m_failure = m_tools;
        } else if (server != m_kind) {
            killServer();
            m_kind = server;
            m_failure = startServer();
            if (m_failure.isEmpty() && !startRecorder())
                m_failure = QStringLiteral("the sink could not be recorded");
        }
        if (m_failure.isEmpty()) {
            AudioOutput &audio = AudioOutput::instance();
            audio.stopMusic();
            audio.setEffectsOn(false);
            QVERIFY2(rest(), running() ? "a stream of the game's stays on the server from the row before"
                                       : qPrintable(QStringLiteral("the %1 server ended").arg(m_kind)));
            take();
            return;
        }
        if (qgetenv("VIRA_SOUND_SERVERS") == "required")
            QFAIL(qPrintable(m_failure));
        QSKIP(qPrintable(m_failure));
    }

    void cleanupTestCase() { killServer(); }

    // An effect reaches the sink while the stream is on the server; once
    // the stream has rested, it is gone from the server, and the next
    // effect opens it again at once.
    void playsAndLeavesTheServerAtRest()
    {
        Tone tone;
        PulseStream stream(tone, PulseStream::Effects);
        listen();
        tone.play(10'000);
        stream.setWanted(true);
        QVERIFY2(within(10'000, [&] { return heard(); }), "no sound on the sink");
        QVERIFY2(within(10'000, [&] { return count("sink-inputs") == 1; }), "no stream on the server while playing");
        tone.stop();
        QVERIFY2(rest(), "the stream stays on the server at rest");

        // The stream opened anew is heard at once (a few tens of ms), not
        // after the watchdog's second, which would mend one left shut.
        const QString late = holds([&]() -> QString {
            QElapsedTimer clock;
            clock.start();
            listen();
            tone.play(300);
            stream.wake();
            if (!within(3000, [&] { return heard(); }))
                return QStringLiteral("no sound after the rest's end");
            const qint64 heardAfter = clock.elapsed();
            if (!rest())
                return QStringLiteral("the stream stays on the server at rest");
            return heardAfter <= 500 ? QString() : QStringLiteral("heard %1 ms after the rest's end").arg(heardAfter);
        });
        QVERIFY2(late.isEmpty(), qPrintable(late));
    }

    // A sound that ends as soon as it starts closes the stream while the
    // server is still making it: the stream leaves the server all the same.
    void streamClosedAsItOpensLeavesTheServer()
    {
        Tone tone;
        PulseStream stream(tone, PulseStream::Music);
        listen();
        tone.play(300);
        stream.setWanted(true);
        QVERIFY2(within(10'000, [&] { return heard(); }), "no sound on the sink");
        QVERIFY2(rest(), "the stream stays on the server at rest");
        for (int i = 0; i < 10; ++i) {
            tone.play(10'000);
            stream.wake();
            tone.stop();
            stream.flush();
        }
        QVERIFY2(rest(), qPrintable(QStringLiteral("%1 streams stay on the server").arg(count("sink-inputs"))));
        listen();
        tone.play(300);
        stream.wake();
        QVERIFY2(within(10'000, [&] { return heard(); }), "no sound after the streams closed as they opened");
    }

    // The server is killed and started again on the same socket: an effect
    // played after it is back is heard within a few seconds (the game tries
    // again every second).
    void heardAgainAfterTheServerComesBack()
    {
        Tone tone;
        PulseStream stream(tone, PulseStream::Effects);
        listen();
        stream.setWanted(true);
        tone.play(300);
        QVERIFY2(within(10'000, [&] { return heard(); }), "no sound on the sink");

        const QString late = holds([&]() -> QString {
            killServer();
            if (const QString failure = startServer(); !failure.isEmpty())
                return failure;
            if (!startRecorder())
                return QStringLiteral("the sink could not be recorded again");
            QElapsedTimer back;
            back.start();
            // Effects one after another, as a round plays them.
            const bool heardBack = within(10'000, [&] {
                if (tone.idle()) {
                    tone.play(100);
                    stream.wake();
                }
                return heard();
            });
            if (heardBack && back.elapsed() <= 5000)
                return {};
            return QStringLiteral("nothing heard %1 ms after the server came back").arg(back.elapsed());
        });
        QVERIFY2(late.isEmpty(), qPrintable(late));
    }

    // The server ends the stream itself: it kills it while it plays, or
    // (PulseAudio, once its only sink is gone) refuses every new one. The
    // game tries again until a stream plays, and is heard once there is a
    // sink again.
    void streamEndedByTheServer_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("killed while it plays") << false;
        QTest::newRow("refused while there is no sink") << true;
    }
    void streamEndedByTheServer()
    {
        QFETCH(bool, refused);
        if (refused && m_kind == QLatin1String("PipeWire"))
            QSKIP("PipeWire takes a stream while there is no sink, and links it once there is one");
        Tone tone;
        PulseStream stream(tone, PulseStream::Effects);
        // Sound after sound, as a round plays them (a loss cuts one off).
        const auto play = [&] {
            if (tone.idle()) {
                tone.play(10'000);
                stream.wake();
            }
        };
        const auto heardAgain = [&](int ms) {
            listen();
            return within(ms, [&] {
                play();
                return heard();
            });
        };
        // The game's stream on the server other than `old`, while the game
        // plays (a silent one would rest and leave the server before it is
        // seen): its index, or -1 after ten seconds.
        const auto playingStream = [&](qint64 old) {
            qint64 found = -1;
            within(10'000, [&] {
                play();
                for (uint32_t index : streams())
                    if (qint64(index) != old)
                        found = index;
                return found >= 0;
            });
            return found;
        };
        stream.setWanted(true);
        QVERIFY2(heardAgain(5000), "no sound on the sink");

        if (!refused) {
            // The stream that replaces a killed one is killed in turn. It is
            // listened to once it is on the server: before, a recorder that
            // fell behind may still carry what the sink played before the
            // kill.
            qint64 killed = -1;
            for (int kill = 1; kill <= 3; ++kill) {
                const qint64 index = playingStream(killed);
                QVERIFY2(index >= 0, qPrintable(QStringLiteral("no stream on the server before kill %1").arg(kill)));
                QVERIFY2(killStream(uint32_t(index)), qPrintable(QStringLiteral("the server did not kill stream %1").arg(index)));
                killed = index;
                QVERIFY2(playingStream(killed) >= 0, qPrintable(QStringLiteral("no new stream on the server after kill %1").arg(kill)));
                QVERIFY2(heardAgain(10'000), qPrintable(QStringLiteral("nothing heard after kill %1").arg(kill)));
            }
            return;
        }

        QByteArray modules;
        QVERIFY(pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")}, &modules));
        QByteArray sinkModule;
        for (const QByteArray &line : modules.split('\n'))
            if (line.contains("module-null-sink"))
                sinkModule = line.split('\t').value(0);
        QVERIFY(!sinkModule.isEmpty());
        QVERIFY(pactl({QStringLiteral("unload-module"), QString::fromLatin1(sinkModule)}));
        // Long enough for the game to be refused a few times over.
        QTest::qWait(3 * SoundOutput::RetryMs);
        QVERIFY(pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=%1").arg(Sink),
                       QStringLiteral("rate=%1").arg(Rate), QStringLiteral("channels=2")}));
        QVERIFY2(startRecorder(), "the sink could not be recorded again");
        QVERIFY2(heardAgain(10'000), "nothing heard once the sink was back");
    }

    // The server's side of the stream keeps its word to a caller that lets
    // go of the connection from inside the report that the server killed
    // the stream: the kill is reported once, and nothing of the connection
    // let go reaches the caller, though the client library winds up the
    // killed stream while it disconnects.
    void lossReportedOnceToACallerThatLetsGo()
    {
        Tone tone;
        Caller caller(tone);
        for (int kill = 1; kill <= 3; ++kill) {
            tone.play(60'000);
            caller.connect();
            std::vector<uint32_t> playing;
            QVERIFY2(within(10'000, [&] { return caller.connections == kill && !(playing = streams()).empty(); }),
                     qPrintable(QStringLiteral("no stream on the server before kill %1").arg(kill)));
            QVERIFY2(killStream(playing.front()), qPrintable(QStringLiteral("the server did not kill stream %1").arg(playing.front())));
            QVERIFY2(within(10'000, [&] { return caller.losses == kill; }),
                     qPrintable(QStringLiteral("kill %1 not reported").arg(kill)));
            caller.settle();
            QVERIFY2(caller.stale == 0, qPrintable(QStringLiteral("%1 reports of a connection let go, by kill %2").arg(caller.stale).arg(kill)));
        }
        QVERIFY2(rest(), "the stream stays on the server");
    }

    // The game's music on the real server. A new track is heard a moment
    // after it is asked for while the main thread is held for a second (as
    // the cube's turn between holes holds it), and plays on without a gap
    // for longer than the stream's watchdog waits; a volume change and a
    // stop are heard at once.
    void musicChangesWhileTheMainThreadIsHeld()
    {
        AudioOutput &audio = AudioOutput::instance();
        std::vector<qint16> pcm;
        // A fault here is a track heard a second late or held up for the
        // stream's watchdog: hundreds of ms, far above these bounds.
        const QString changed = holds([&]() -> QString {
            audio.playMusic(m_low, 100);
            if (!musicHeardAt(5000, 100))
                return QStringLiteral("the first track is not heard again");
            take();
            audio.playMusic(m_high, 100);
            QThread::msleep(1000);
            if (!record(4000, pcm))
                return QStringLiteral("the sink could not be recorded");
            const qint64 start = firstAt(pcm, 15000);
            if (start < 0 || ms(start) > 400)
                return QStringLiteral("the new track heard after %1 ms").arg(start < 0 ? -1 : ms(start));
            qint64 gap = 0, longest = 0, old = 0;
            for (size_t i = size_t(start); i < pcm.size(); ++i) {
                gap = near(pcm[i], 15000) ? 0 : gap + 1;
                longest = std::max(longest, gap);
                old += near(pcm[i], 5000);
            }
            if (ms(longest) >= 100)
                return QStringLiteral("a gap of %1 ms in the new track").arg(ms(longest));
            return old == 0 ? QString() : QStringLiteral("%1 samples of the old track after the new one").arg(old);
        });
        QVERIFY2(changed.isEmpty(), qPrintable(changed));

        const QString softer = holds([&]() -> QString {
            audio.setMusicVolume(100);
            if (!musicHeardAt(15000, 100))
                return QStringLiteral("the music is not heard at full volume");
            take();
            audio.setMusicVolume(50);
            if (!record(1000, pcm))
                return QStringLiteral("the sink could not be recorded");
            const qint64 at = firstAt(pcm, 7500);
            return at >= 0 && ms(at) <= 400 ? QString() : QStringLiteral("volume heard after %1 ms").arg(at < 0 ? -1 : ms(at));
        });
        QVERIFY2(softer.isEmpty(), qPrintable(softer));

        const QString stopped = holds([&]() -> QString {
            audio.playMusic(m_low, 100);
            if (!musicHeardAt(5000, 100))
                return QStringLiteral("the music is not heard before its stop");
            take();
            audio.stopMusic();
            if (!record(1500, pcm))
                return QStringLiteral("the sink could not be recorded");
            // The last sound heard: a recorder that fell behind may have left
            // a short silence before it, or still carry what the sink played
            // before the stop, while music that goes on is heard to the
            // recording's end.
            const auto last = std::find_if(pcm.rbegin(), pcm.rend(), [](qint16 sample) { return std::abs(sample) >= 100; });
            const qint64 lastHeard = ms(qint64(pcm.rend() - last));
            return lastHeard <= 400 ? QString() : QStringLiteral("the music heard %1 ms after its stop").arg(lastHeard);
        });
        QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
    }

    // A server that restores stream volumes must not hand the music's
    // volume to the effects, whose stream opens anew after every rest, nor
    // to another program. What it remembers for the effects' stream is
    // asked of it by another program that plays with the same identity and
    // no volume of its own, just after the music's volume went down and
    // before any effect plays again.
    void effectsKeepTheirLevelWhateverTheMusicsVolume()
    {
        AudioOutput &audio = AudioOutput::instance();
        audio.setEffectsOn(true);
        QVERIFY(audio.loadEffect(m_effect));
        std::vector<qint16> pcm;
        // The level of the effect, once its stream plays it (the first may
        // come while the stream still connects).
        const auto effectHeard = [&] {
            int level = 0;
            for (int attempt = 0; attempt < 3 && level == 0; ++attempt) {
                take();
                audio.playEffect(m_effect, 100);
                level = record(2000, pcm) ? levelHeard(pcm) : -1;
            }
            return level;
        };
        const int before = effectHeard();
        QVERIFY2(near(before, 12000), qPrintable(QStringLiteral("the effect heard at %1").arg(before)));
        const QString effectsName = QStringLiteral("Quillmere Rira-Vira effects");
        // The stream is on the server while an effect plays and for a
        // moment after.
        QHash<QString, QString> identity;
        for (int attempt = 0; attempt < 5 && identity.isEmpty(); ++attempt) {
            audio.playEffect(m_effect, 100);
            within(1000, [&] {
                identity = streamProperties(effectsName);
                return !identity.isEmpty();
            });
        }
        QVERIFY2(!identity.isEmpty(), "the effects' stream is not on the server");
        QStringList asTheEffects;
        for (const char *key : {"application.id", "application.name", "media.role"})
            if (identity.contains(QLatin1String(key)))
                asTheEffects << QLatin1String(key) + QLatin1Char('=') + identity.value(QLatin1String(key));
        QVERIFY(rest());

        audio.playMusic(m_high, 100);
        QVERIFY2(musicHeardAt(15000, 100), "the music is not heard");
        audio.setMusicVolume(10);
        QVERIFY2(musicHeardAt(15000, 10), "the music's volume is not heard");
        audio.stopMusic();
        QVERIFY(rest());

        const int remembered = otherProgramHeardAt(asTheEffects);
        QVERIFY2(near(remembered, 12000),
                 qPrintable(QStringLiteral("a stream as the effects' (%1) heard at %2 after the music went to 10")
                                .arg(asTheEffects.join(QLatin1String(", ")))
                                .arg(remembered)));
        const int otherGame = otherProgramHeardAt({QStringLiteral("media.role=game")});
        QVERIFY2(near(otherGame, 12000), qPrintable(QStringLiteral("another game heard at %1").arg(otherGame)));

        const int after = effectHeard();
        QVERIFY2(near(after, before),
                 qPrintable(QStringLiteral("the effect heard at %1 after the music's volume changed, at %2 before").arg(after).arg(before)));
    }

    // The music starts at its volume, though the server last heard it
    // louder: nothing of the track is heard louder, from its first block
    // on. (The server last played the other track, whose end may still
    // reach the recording as the new one starts.)
    void musicHeardAtItsVolumeFromItsFirstBlock()
    {
        QVERIFY(musicHeardLoudThenStopped());
        AudioOutput &audio = AudioOutput::instance();
        std::vector<qint16> pcm;
        take();
        audio.playMusic(m_high, 10);
        QVERIFY(record(4000, pcm));
        // A busy machine may start the track later: the recording goes on
        // until it is heard.
        within(10'000, [&] {
            const std::vector<qint16> more = take();
            pcm.insert(pcm.end(), more.begin(), more.end());
            return firstAt(pcm, 1500) >= 0;
        });
        audio.stopMusic();
        const qint64 loud = firstAt(pcm, 15000);
        QVERIFY2(loud < 0, qPrintable(QStringLiteral("the music heard at full volume %1 ms after the recording started, at volume 10").arg(ms(loud))));
        const qint64 heard = firstAt(pcm, 1500);
        QVERIFY2(heard >= 0, "the music is not heard at volume 10");
        QVERIFY2(loudest(pcm, size_t(heard)) <= 1650, "the music heard louder than its volume");
    }

    // A volume set while the music's stream is being opened is heard: at
    // once, and for good.
    void volumeSetWhileTheStreamOpensIsHeard()
    {
        AudioOutput &audio = AudioOutput::instance();
        std::vector<qint16> pcm;
        const QString late = holds([&]() -> QString {
            if (!musicHeardLoudThenStopped())
                return QStringLiteral("the music is not heard loud, or does not rest");
            take();
            audio.playMusic(m_high, 100);
            audio.setMusicVolume(10);
            const bool recorded = record(4000, pcm);
            audio.stopMusic();
            if (!recorded)
                return QStringLiteral("the sink could not be recorded");
            // From the track's first sound, at whichever volume.
            const qint64 full = firstAt(pcm, 15000);
            const qint64 softer = firstAt(pcm, 1500);
            const qint64 first = full >= 0 && full < softer ? full : softer;
            if (softer < 0 || ms(softer - first) > 400)
                return QStringLiteral("the volume heard %1 ms after the music started").arg(softer < 0 ? -1 : ms(softer - first));
            return loudest(pcm, size_t(softer)) <= 1650 ? QString() : QStringLiteral("the music louder again after its volume was heard");
        });
        QVERIFY2(late.isEmpty(), qPrintable(late));
    }
};

QTEST_GUILESS_MAIN(TestPulseStream)
#include "tst_pulse_stream.moc"
