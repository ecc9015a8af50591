// The effects' mixer without a sound card: wave files decoded to the mix
// format, sounds mixed, restarted, scaled and played to their last frame.
#include "media/EffectMixer.h"
#include "media/WaveKit.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <limits>

namespace {

using namespace WaveKit;

std::vector<qint16> read(EffectMixer &mixer, int frames)
{
    std::vector<qint16> out(size_t(frames) * EffectPcm::Channels, 12345);
    const qint64 bytes = mixer.mix(reinterpret_cast<char *>(out.data()), qint64(out.size()) * 2);
    if (bytes != qint64(out.size()) * 2)
        return {};
    return out;
}

}

class TestEffectMixer : public QObject
{
    Q_OBJECT
private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::vector<qint16>>("left"); // expected left samples (right equal for mono)
        using V = std::vector<qint16>;
        QTest::newRow("mono 16-bit 44.1 kHz") << wave(1, 1, 44100, 16, int16s({1000, -2000, 3000})) << V{1000, -2000, 3000};
        QTest::newRow("mono 16-bit 22.05 kHz: every frame twice, halfway between")
            << wave(1, 1, 22050, 16, int16s({1000, 3000})) << V{1000, 2000, 3000, 3000};
        QTest::newRow("stereo 16-bit: the left side")
            << wave(1, 2, 44100, 16, int16s({1000, -1000, 2000, -2000})) << V{1000, 2000};
        QTest::newRow("8-bit unsigned") << wave(1, 1, 44100, 8, QByteArray("\x80\xC0\x40", 3)) << V{0, 16384, -16384};
        QTest::newRow("24-bit") << wave(1, 1, 44100, 24, QByteArray("\x00\x00\x40\x00\x00\xC0", 6)) << V{16384, -16384};
        float samples[2] = {0.5f, -0.25f};
        QTest::newRow("32-bit float, extensible header")
            << wave(3, 1, 44100, 32, QByteArray(reinterpret_cast<const char *>(samples), 8), true) << V{16384, -8192};
        QTest::newRow("float beyond full scale is clipped")
            << wave(3, 1, 44100, 32, QByteArray("\x00\x00\x00\x40", 4)) << V{32767};
        const float odd[4] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 0.5f};
        QTest::newRow("float that is no number is silence, infinity clipped")
            << wave(3, 1, 44100, 32, QByteArray(reinterpret_cast<const char *>(odd), 16)) << V{0, 32767, -32768, 16384};
        QByteArray cut = wave(1, 1, 44100, 16, int16s({1000, 2000, 3000}));
        cut.chop(2);
        QTest::newRow("data cut short keeps what it has") << cut << V{1000, 2000};
    }
    void decode()
    {
        QFETCH(QByteArray, file);
        QFETCH(std::vector<qint16>, left);
        QString error;
        const EffectPcm::Frames pcm = EffectPcm::decodeWave(file, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(pcm.size(), left.size() * 2);
        for (size_t i = 0; i < left.size(); ++i) {
            QVERIFY2(qAbs(pcm[2 * i] - left[i]) <= 1, qPrintable(QString::number(i)));
            if (QByteArray(QTest::currentDataTag()).startsWith("stereo"))
                QCOMPARE(pcm[2 * i + 1], qint16(-left[i]));
            else
                QCOMPARE(pcm[2 * i + 1], pcm[2 * i]);
        }
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not RIFF") << QByteArray("ID3\x03 not a wave file at all", 26);
        QTest::newRow("compressed (ADPCM)") << wave(2, 1, 44100, 4, QByteArray(8, '\0'));
        QTest::newRow("no channels") << wave(1, 0, 44100, 16, int16s({1}));
        QByteArray noData = wave(1, 1, 44100, 16, QByteArray());
        noData.replace("data", "junk");
        QTest::newRow("no data chunk") << noData;
        QTest::newRow("empty data") << wave(1, 1, 44100, 16, QByteArray());
        QTest::newRow("longer than a minute")
            << wave(1, 1, 1000, 8, QByteArray(1000 * (EffectPcm::MaxSeconds + 1), '\x80'));
    }
    void refused()
    {
        QFETCH(QByteArray, file);
        QString error;
        QVERIFY(EffectPcm::decodeWave(file, &error).empty());
        QVERIFY(!error.isEmpty());
    }

    // A file whose header promises more than a minute of sound is refused
    // before its sound data is read.
    void oversizedFileRefusedByItsHeader()
    {
        // 100 MB of 16-bit stereo at 44.1 kHz: about ten minutes.
        class HugeWave : public QIODevice
        {
        public:
            qint64 dataBytes = 100'000'000;
            qint64 served = 0;
            QByteArray head = wave(1, 2, 44100, 16, QByteArray());
            qint64 size() const override { return head.size() + dataBytes; }
            bool isSequential() const override { return false; }

        protected:
            qint64 readData(char *data, qint64 max) override
            {
                const qint64 n = std::min(max, size() - pos());
                for (qint64 i = 0; i < n; ++i)
                    data[i] = pos() + i < head.size() ? head[qsizetype(pos() + i)] : '\0';
                served += n;
                return n;
            }
            qint64 writeData(const char *, qint64) override { return -1; }
        } file;
        qToLittleEndian(quint32(file.dataBytes), file.head.data() + file.head.size() - 4);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString error;
        QVERIFY(EffectPcm::readWave(file, &error).empty());
        QVERIFY2(error.contains(QStringLiteral("longer than")), qPrintable(error));
        QVERIFY2(file.served < 65536, qPrintable(QString::number(file.served)));
    }

    // Sounds add up (clipped at full scale); volume scales; each plays to
    // its last frame and then leaves silence.
    void mixing()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.wav"), b = dir.filePath("b.wav"), loud = dir.filePath("loud.wav");
        for (const auto &[path, bytes] : {std::pair{a, flat(1000, 1000)}, std::pair{b, flat(300, 200)},
                                          std::pair{loud, flat(10, 32000)}}) {
            QVERIFY(save(path, bytes));
        }
        EffectMixer mixer;
        QVERIFY(mixer.load(a));
        QCOMPARE(mixer.frameCount(a), 1000);
        QVERIFY(!mixer.load(dir.filePath("missing.wav")));
        mixer.play(dir.filePath("missing.wav"), 100);
        QCOMPARE(read(mixer, 4), std::vector<qint16>(8, 0)); // nothing plays: silence

        mixer.play(a, 100);
        mixer.play(b, 50); // loaded on its first play
        QCOMPARE(mixer.playingCount(), 2);
        std::vector<qint16> out = read(mixer, 300);
        QCOMPARE(out.front(), qint16(1100));
        QCOMPARE(out.back(), qint16(1100));
        QCOMPARE(mixer.playingCount(), 1); // b played whole
        out = read(mixer, 699);
        QCOMPARE(out.back(), qint16(1000));
        out = read(mixer, 2);
        QCOMPARE(out[0], qint16(1000)); // the last frame of a
        QCOMPARE(out[2], qint16(0));
        QCOMPARE(mixer.playingCount(), 0);

        mixer.play(loud, 100);
        mixer.play(a, 100);
        QCOMPARE(read(mixer, 1)[0], qint16(32767)); // clipped
        mixer.play(loud, 100);
        mixer.play(b, 100);
        mixer.play(loud, 0); // the second loud one goes on, muted
        QCOMPARE(read(mixer, 1)[0], qint16(1200));
    }

    // A new play of a playing sound starts it again from its beginning.
    void restart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ramp.wav");
        QByteArray samples;
        for (int i = 0; i < 100; ++i)
            put16(samples, quint16(i * 10));
        QVERIFY(save(path, wave(1, 1, EffectPcm::SampleRate, 16, samples)));

        EffectMixer mixer;
        mixer.play(path, 100);
        QCOMPARE(read(mixer, 60)[2 * 59], qint16(590));
        mixer.play(path, 100);
        QCOMPARE(mixer.playingCount(), 1);
        std::vector<qint16> out = read(mixer, 100);
        QCOMPARE(out[0], qint16(0));
        QCOMPARE(out[2 * 99], qint16(990)); // whole, once
        QCOMPARE(read(mixer, 1)[0], qint16(0));
    }
};

QTEST_GUILESS_MAIN(TestEffectMixer)
#include "tst_effect_mixer.moc"
