// The game's own music tracks read as the game reads them, and looped as the
// music's stream loops them: no silence at the seam.
#include "media/MusicTrack.h"
#include "media/WaveKit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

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

std::vector<qint16> play(MusicPlayer &player, qint64 frames)
{
    std::vector<qint16> out(size_t(frames) * 2, 12345);
    player.mix(reinterpret_cast<char *>(out.data()), qint64(out.size()) * 2);
    return out;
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
        MusicTrack::Track track = MusicTrack::open(file, &error);
        QVERIFY2(track.file, qPrintable(error));
        QCOMPARE(track.file->rate(), 44100);
        const std::vector<qint16> whole = readWhole(file);
        const std::vector<qint16> kept(whole.begin() + 2 * track.span.first, whole.begin() + 2 * track.span.end);
        const int frames = int(kept.size() / 2);
        QVERIFY2(frames > 44100 * 5, qPrintable(QString::number(frames)));
        // Only the padding is left out.
        QVERIFY2(track.span.first < 4410 && whole.size() / 2 - size_t(track.span.end) < 4410,
                 qPrintable(QStringLiteral("%1..%2 of %3").arg(track.span.first).arg(track.span.end).arg(whole.size() / 2)));

        // Twice round the loop, at full volume, in the pieces a stream asks for.
        MusicPlayer player;
        player.play(std::move(track), 100);
        std::vector<qint16> out;
        while (out.size() < 2 * kept.size()) {
            const std::vector<qint16> piece = play(player, 4410);
            out.insert(out.end(), piece.begin(), piece.end());
        }
        QVERIFY(std::equal(kept.begin(), kept.end(), out.begin()));
        QVERIFY(std::equal(kept.begin(), kept.end(), out.begin() + qsizetype(kept.size())));

        // Around the seam nothing is silent (below -50 dB) for 20 ms.
        const int radius = 44100 / 5;
        const int quiet = longestQuiet(out, frames, radius, 100);
        QVERIFY2(quiet < 44100 / 50, qPrintable(QStringLiteral("%1 ms of silence at the seam").arg(quiet * 1000.0 / 44100)));
    }

    // The quiet frames at both ends are left out of the loop; a span known
    // from before is taken as it is, without reading the file through.
    void paddingLeftOut()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("padded.wav"));
        QVERIFY(WaveKit::save(path, WaveKit::wave(1, 2, 44100, 16,
                                                  WaveKit::int16s({0, 0, 1, -60, 500, 0, 0, 300, 0, 64, 0, 0}))));
        MusicTrack::Track track = MusicTrack::open(path);
        QVERIFY(track.file);
        QCOMPARE(track.span, (MusicTrack::Span{2, 4}));
        MusicPlayer player;
        player.play(std::move(track), 100);
        QCOMPARE(play(player, 4), (std::vector<qint16>{500, 0, 0, 300, 500, 0, 0, 300}));
        player.setVolume(50);
        QCOMPARE(play(player, 1), (std::vector<qint16>{250, 0}));

        const MusicTrack::Span known{1, 3};
        track = MusicTrack::open(path, nullptr, &known);
        QCOMPARE(track.span, known);
        player.play(std::move(track), 100);
        QCOMPARE(play(player, 3), (std::vector<qint16>{1, -60, 500, 0, 1, -60}));
        player.stop();
        QVERIFY(player.idle());
        QCOMPARE(play(player, 1), (std::vector<qint16>{0, 0}));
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
        QVERIFY(!MusicTrack::open(path, &error).file);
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
        QVERIFY(!MusicTrack::open(path, &error).file);
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMusicTrack)
#include "tst_music_track.moc"
