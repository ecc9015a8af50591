// The game's own music tracks read as the game reads them, and looped as the
// music's stream loops them: no silence at the seam. The player reads ahead
// on its own thread, so a track reaches the stream with nothing else running.
#include "media/MusicTrack.h"
#include "media/WaveKit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRandomGenerator>
#include <QtEndian>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdlib>

namespace {
// The longest run of frames around `at` (within `radius` frames either side)
// whose samples all stay within `level` of zero.
int longestQuiet(const std::vector<qint16> &pcm, int at, int radius, int level)
{
    int longest = 0, run = 0;
    for (int f = at - radius; f < at + radius; ++f) {
        const bool quiet = std::abs(pcm[size_t(f) * 2]) <= level && std::abs(pcm[size_t(f) * 2 + 1]) <= level;
        run = quiet ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The whole file read straight through, as 16-bit stereo.
std::vector<qint16> readWhole(const QString &path)
{
    const auto file = SoundFile::open(path, {MusicTrack::MaxBytes, MusicTrack::MaxSeconds});
    std::vector<qint16> pcm;
    if (!file)
        return pcm;
    std::vector<float> piece(2 * 4096);
    for (qint64 n; (n = file->readStereo(piece.data(), 4096)) > 0;)
        for (qint64 i = 0; i < 2 * n; ++i)
            pcm.push_back(SoundFile::toSample(piece[size_t(i)]));
    return pcm;
}

// The frames from the first heard one to the last, as the game must loop them.
MusicTrack::Span heardSpan(const std::vector<qint16> &pcm)
{
    const auto heard = [&](size_t f) {
        return std::abs(pcm[2 * f]) > MusicTrack::QuietLevel || std::abs(pcm[2 * f + 1]) > MusicTrack::QuietLevel;
    };
    MusicTrack::Span span{-1, 0};
    for (size_t f = 0; f < pcm.size() / 2; ++f) {
        if (heard(f)) {
            if (span.first < 0)
                span.first = qint64(f);
            span.end = qint64(f) + 1;
        }
    }
    return span;
}

// `frames` frames of the loop, read in the pieces a stream asks for.
std::vector<qint16> readLoop(MusicTrack::Reader &reader, qint64 frames, qint64 piece = 4410)
{
    std::vector<qint16> out(size_t(frames) * 2, 12345);
    for (qint64 done = 0; done < frames;) {
        const qint64 n = reader.read(out.data() + done * 2, std::min(piece, frames - done));
        if (n <= 0)
            break;
        done += n;
    }
    return out;
}

std::vector<qint16> mix(MusicPlayer &player, qint64 frames)
{
    std::vector<qint16> out(size_t(frames) * 2, 12345);
    const qint64 bytes = player.mix(reinterpret_cast<char *>(out.data()), qint64(out.size()) * 2);
    out.resize(size_t(bytes / 2));
    return out;
}

QString saveWave(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    return WaveKit::save(path, bytes) ? path : QString();
}

// A counter: frame i holds i, its low 15 bits on the left and the rest on
// the right, raised so that no frame is quiet (none is left out of the loop).
std::pair<qint16, qint16> counterFrame(qint64 i) { return {qint16((i & 0x7fff) - 0x4000), qint16(200 + (i >> 15))}; }
qint64 counterValue(qint16 left, qint16 right) { return (qint64(right) - 200) << 15 | (qint64(left) + 0x4000); }

QByteArray counterWave(qint64 frames)
{
    QByteArray samples;
    for (qint64 i = 0; i < frames; ++i) {
        const auto [left, right] = counterFrame(i);
        WaveKit::put16(samples, quint16(left));
        WaveKit::put16(samples, quint16(right));
    }
    return WaveKit::wave(1, 2, 44100, 16, samples);
}
}

class TestMusicTrack : public QObject
{
    Q_OBJECT
private slots:
    void loopsWithoutAGap_data()
    {
        QTest::addColumn<QString>("file");
        const QDir music(QStringLiteral(VIRA_RUN_BIN_DIR "/Music"));
        const QStringList tracks = music.entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
        QVERIFY(!tracks.isEmpty());
        for (const QString &track : tracks)
            QTest::newRow(qPrintable(track)) << music.filePath(track);
    }
    void loopsWithoutAGap()
    {
        QFETCH(QString, file);
        QString error;
        std::unique_ptr<MusicTrack::Reader> reader = MusicTrack::Reader::open(file, &error);
        QVERIFY2(reader, qPrintable(error));
        QCOMPARE(reader->rate(), 44100);
        const std::vector<qint16> whole = readWhole(file);
        const MusicTrack::Span expected = heardSpan(whole);
        const std::vector<qint16> kept(whole.begin() + 2 * expected.first, whole.begin() + 2 * expected.end);
        const int frames = int(kept.size() / 2);
        QVERIFY2(frames > 44100 * 5, qPrintable(QString::number(frames)));
        // Only the padding is left out.
        QVERIFY2(expected.first < 4410 && whole.size() / 2 - size_t(expected.end) < 4410,
                 qPrintable(QStringLiteral("%1..%2 of %3").arg(expected.first).arg(expected.end).arg(whole.size() / 2)));

        // Twice round the loop, in the pieces a stream asks for: the first
        // time round finds the ends as it goes, the second knows them.
        QVERIFY(!reader->span());
        const std::vector<qint16> out = readLoop(*reader, 2 * qint64(frames));
        QCOMPARE(reader->span(), std::optional(expected));
        QVERIFY(std::equal(kept.begin(), kept.end(), out.begin()));
        QVERIFY(std::equal(kept.begin(), kept.end(), out.begin() + qsizetype(kept.size())));

        // Around the seam nothing is silent (below -50 dB) for 20 ms.
        const int radius = 44100 / 5;
        const int quiet = longestQuiet(out, frames, radius, 100);
        QVERIFY2(quiet < 44100 / 50, qPrintable(QStringLiteral("%1 ms of silence at the seam").arg(quiet * 1000.0 / 44100)));

        // A span known from before gives the same loop.
        reader = MusicTrack::Reader::open(file, &error, &expected);
        QVERIFY2(reader, qPrintable(error));
        QVERIFY(readLoop(*reader, frames + 4410, 3000) == std::vector<qint16>(out.begin(), out.begin() + 2 * (frames + 4410)));
    }

    // The quiet frames at both ends are left out of the loop, a quiet run
    // inside it is kept; a span known from before is taken as it is.
    void quietEndsLeftOut_data()
    {
        QTest::addColumn<QByteArray>("samples"); // 16-bit stereo
        QTest::addColumn<QVector<int>>("loop");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("end");
        QTest::newRow("padded ends") << WaveKit::int16s({0, 0, 1, -60, 500, 0, 0, 300, 0, 64, 0, 0})
                                     << QVector<int>{500, 0, 0, 300} << qint64(2) << qint64(4);
        QTest::newRow("quiet inside") << WaveKit::int16s({0, 0, 500, 0, 1, 1, 0, 0, 0, 300, 2, 0})
                                      << QVector<int>{500, 0, 1, 1, 0, 0, 0, 300} << qint64(1) << qint64(5);
        QTest::newRow("no padding") << WaveKit::int16s({400, 0, 0, -400})
                                    << QVector<int>{400, 0, 0, -400} << qint64(0) << qint64(2);
    }
    void quietEndsLeftOut()
    {
        QFETCH(QByteArray, samples);
        QFETCH(QVector<int>, loop);
        QFETCH(qint64, first);
        QFETCH(qint64, end);
        QTemporaryDir dir;
        const QString path = saveWave(dir, QStringLiteral("padded.wav"), WaveKit::wave(1, 2, 44100, 16, samples));
        auto reader = MusicTrack::Reader::open(path);
        QVERIFY(reader);
        const qint64 frames = qint64(loop.size()) / 2;
        std::vector<qint16> twice(loop.begin(), loop.end());
        twice.insert(twice.end(), loop.begin(), loop.end());
        QCOMPARE(readLoop(*reader, 2 * frames, 1), twice);
        QCOMPARE(reader->span(), std::optional(MusicTrack::Span{first, end}));

        // Known from before: the file's first frame alone, whatever it holds.
        const MusicTrack::Span known{0, 1};
        reader = MusicTrack::Reader::open(path, nullptr, &known);
        QVERIFY(reader);
        const auto sample = [&](int i) { return qFromLittleEndian<qint16>(samples.constData() + 2 * i); };
        QCOMPARE(readLoop(*reader, 2), (std::vector<qint16>{sample(0), sample(1), sample(0), sample(1)}));
    }

    // A file of more than 64 MB, or whose header promises more than ten
    // minutes, is refused from its size and its header (past the header the
    // file is zeros, left unwritten).
    void oversizedFileRefused_data() { WaveKit::oversizedRows(qint64(64) << 20, 600); }
    void oversizedFileRefused()
    {
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFETCH(qint64, dataBytes);
        QFETCH(QString, reason);
        const WaveKit::HugeWave wave(channels, rate, bits, dataBytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.wav"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(wave.head()) == wave.head().size());
        QVERIFY(file.resize(wave.size()));
        file.close();
        QString error;
        QVERIFY(!MusicTrack::Reader::open(path, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void unplayableFileReported_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::newRow("no such file") << QByteArray();
        QTest::newRow("not a sound") << QByteArray("<html>not a track</html>");
        QTest::newRow("silent throughout") << WaveKit::flat(4410, 10);
    }
    void unplayableFileReported()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("track.mp3"));
        if (!bytes.isEmpty())
            QVERIFY(WaveKit::save(path, bytes));
        QString error;
        QVERIFY(!MusicTrack::Reader::open(path, &error));
        QVERIFY(!error.isEmpty());
    }

    // The ring between the player's thread and the stream wraps round many
    // times, in the middle of what the player writes and of what the stream
    // takes: a counter read through it in pieces of any size (as a server
    // asks for them) comes out whole and in order, round the track's loop.
    void ringKeepsEveryFrameInOrder_data()
    {
        QTest::addColumn<qint64>("trackFrames");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("track longer than the ring") << qint64(100003) << 1u;
        QTest::newRow("track shorter than the ring") << qint64(10007) << 2u;
    }
    void ringKeepsEveryFrameInOrder()
    {
        QFETCH(qint64, trackFrames);
        QFETCH(quint32, seed);
        QTemporaryDir dir;
        const QString path = saveWave(dir, QStringLiteral("counter.wav"), counterWave(trackFrames));
        QVERIFY(!path.isEmpty());
        MusicPlayer player;
        player.play(path);

        const qint64 total = 8 * MusicPlayer::RingFrames + 12345;
        std::vector<qint16> out;
        out.reserve(size_t(total) * 2);
        QRandomGenerator random(seed);
        QDeadlineTimer deadline(30000); // the player's thread reads a few megabytes
        while (qint64(out.size()) / 2 < total) {
            // One request of 1 to 9,000 frames, taken as the ring gives it.
            qint64 want = std::min<qint64>(random.bounded(1, 9001), total - qint64(out.size()) / 2);
            while (want > 0) {
                QVERIFY2(!deadline.hasExpired(), qPrintable(QStringLiteral("%1 frames of %2 given").arg(out.size() / 2).arg(total)));
                const std::vector<qint16> given = mix(player, want);
                if (given.empty()) {
                    QThread::usleep(200);
                    continue;
                }
                out.insert(out.end(), given.begin(), given.end());
                want -= qint64(given.size()) / 2;
            }
        }

        qint64 wrong = 0, firstWrong = -1;
        for (qint64 f = 0; f < total; ++f) {
            if (counterValue(out[size_t(f) * 2], out[size_t(f) * 2 + 1]) != f % trackFrames) {
                ++wrong;
                if (firstWrong < 0)
                    firstWrong = f;
            }
        }
        QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 of %2 frames wrong, the first at %3 holding %4")
                                            .arg(wrong).arg(total).arg(firstWrong)
                                            .arg(firstWrong < 0 ? 0 : counterValue(out[size_t(firstWrong) * 2], out[size_t(firstWrong) * 2 + 1]))));
    }

    // The player opens and reads a track on its own thread: asked from a
    // thread that does nothing more (no event loop runs here), the stream
    // is given the track; a new track replaces it at once, and a stop or an
    // unplayable track leaves silence and tells the stream.
    void playerReadsAheadOnItsOwnThread()
    {
        QTemporaryDir dir;
        const QString low = saveWave(dir, QStringLiteral("low.wav"), WaveKit::flat(44100, 1000));
        const QString high = saveWave(dir, QStringLiteral("high.wav"), WaveKit::flat(44100, 3000));
        std::atomic<int> changes = 0, readies = 0;
        MusicPlayer player;
        player.changed = [&] { ++changes; };
        player.ready = [&] { ++readies; };
        QVERIFY(player.idle());
        QCOMPARE(mix(player, 2), (std::vector<qint16>{0, 0, 0, 0}));

        const auto heard = [&](qint16 level) {
            for (int tries = 0; tries < 500; ++tries) {
                const std::vector<qint16> block = mix(player, 441);
                if (!block.empty())
                    return block.front() == level && block.back() == level ? 1 : 0;
                QThread::msleep(10);
            }
            return -1; // never given anything
        };
        player.play(low);
        QCOMPARE(changes.load(), 1);
        QVERIFY(!player.idle());
        QCOMPARE(heard(1000), 1);
        // Asked for more than it holds: what it holds, and a call once more is there.
        const qint64 given = qint64(mix(player, 2 * MusicPlayer::RingFrames).size()) / 2;
        QVERIFY(given > 0 && given < 2 * MusicPlayer::RingFrames);
        QTRY_VERIFY(readies.load() > 0);

        player.play(high);
        QCOMPARE(changes.load(), 2);
        QCOMPARE(heard(3000), 1); // nothing of the old track is left

        player.stop();
        QCOMPARE(changes.load(), 3);
        QVERIFY(player.idle());
        QCOMPARE(mix(player, 1), (std::vector<qint16>{0, 0}));

        player.play(dir.filePath(QStringLiteral("missing.mp3")));
        QTRY_VERIFY(player.idle());
        QCOMPARE(changes.load(), 5);
        QCOMPARE(mix(player, 1), (std::vector<qint16>{0, 0}));
    }
};

QTEST_GUILESS_MAIN(TestMusicTrack)
#include "tst_music_track.moc"
