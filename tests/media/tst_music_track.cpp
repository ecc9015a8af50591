// The game's own music tracks decoded as the game decodes them, and looped as
// the mixer loops them: no silence at the seam.
#include "media/EffectMixer.h"
#include "media/MusicTrack.h"

#include <QDir>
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
        const auto track = MusicTrack::decodeNow(file, &error);
        QVERIFY2(track, qPrintable(error));
        const int frames = int(track->size() / 2);
        QVERIFY2(frames > EffectPcm::SampleRate * 5, qPrintable(QString::number(frames)));

        // Twice round the loop through the mixer, at full volume.
        EffectMixer mixer;
        mixer.playMusic(track, 100);
        std::vector<qint16> out(size_t(frames) * 2 * 2);
        mixer.mix(reinterpret_cast<char *>(out.data()), qint64(out.size()) * 2);
        QVERIFY(std::equal(track->begin(), track->end(), out.begin()));
        QVERIFY(std::equal(track->begin(), track->end(), out.begin() + qsizetype(track->size())));

        // Around the seam nothing is silent (below -50 dB) for 20 ms.
        const int radius = EffectPcm::SampleRate / 5;
        const int quiet = longestQuiet(out, frames, radius, 100);
        QVERIFY2(quiet < EffectPcm::SampleRate / 50, qPrintable(QStringLiteral("%1 ms of silence at the seam")
                                                                    .arg(quiet * 1000.0 / EffectPcm::SampleRate)));
    }

    void paddingTrimmed()
    {
        EffectPcm::Frames frames{0, 0, 1, -60, 500, 0, 0, 300, 0, 64, 0, 0};
        MusicTrack::trimSilence(frames);
        QCOMPARE(frames, (EffectPcm::Frames{500, 0, 0, 300}));
        EffectPcm::Frames silent(8, 0);
        MusicTrack::trimSilence(silent);
        QVERIFY(silent.empty());
    }

    void unreadableFileReported()
    {
        QString error;
        QVERIFY(!MusicTrack::decodeNow(QStringLiteral(VIRA_FIXTURES_DIR "/no-such-track.mp3"), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMusicTrack)
#include "tst_music_track.moc"
