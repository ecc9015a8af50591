// The effects' mixer without a sound card: sound files decoded to the mix
// format, sounds mixed, restarted, scaled and played to their last frame.
#include "media/EffectMixer.h"
#include "media/WaveKit.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace WaveKit;

// Fills the buffer with 12345 before mixing, so any sample the mixer does not write keeps a value
// that none of these tests expect. The byte count is twice the sample count because each sample is
// a qint16: 4 frames make 8 samples, which is 16 bytes.
std::vector<qint16> read(EffectMixer &mixer, int frames)
{
    std::vector<qint16> out(size_t(frames) * EffectPcm::Channels, 12345);
    mixer.mix(reinterpret_cast<char *>(out.data()), qint64(out.size()) * 2);
    return out;
}

// Half a second of a 440 Hz tone at half scale, mono 44.1 kHz: its samples,
// and the same encoded as MP3 (by the library that decodes it, so the test
// needs no file of its own).
std::vector<float> tone()
{
    // 22050 samples at 44100 Hz make half a second. Sample i is 0.5·sin(2π·440·i/44100), so sample
    // 0 is exactly 0.
    std::vector<float> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * float(std::sin(2 * M_PI * 440 * double(i) / 44100));
    return samples;
}

// Encodes the samples through libsndfile into a file in a temporary folder and reads the file
// back. It returns an empty array if the file cannot be opened for writing or fewer frames are
// written, and decode's first check then fails.
QByteArray mp3(const std::vector<float> &samples)
{
    QTemporaryDir dir;
    // sf_open takes a char path, so the folder path is converted to the local 8-bit encoding.
    const QByteArray path = dir.filePath(QStringLiteral("tone.mp3")).toLocal8Bit();
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE *file = sf_open(path.constData(), SFM_WRITE, &info);
    if (!file)
        return {};
    const bool written = sf_writef_float(file, samples.data(), sf_count_t(samples.size())) == sf_count_t(samples.size());
    // The file is closed before it is read, so the whole encoded stream is on disk when readAll
    // runs.
    sf_close(file);
    QFile encoded(QString::fromLocal8Bit(path));
    // The bytes are copied out here, before the QTemporaryDir goes out of scope and removes the
    // folder.
    return written && encoded.open(QIODevice::ReadOnly) ? encoded.readAll() : QByteArray();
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
        QTest::addColumn<int>("tolerance");
        using V = std::vector<qint16>;
        // Each row gives a file and the left samples expected after decoding to the mixer's stereo
        // format. A tolerance of 1 allows for rounding.
        QTest::newRow("mono 16-bit 44.1 kHz") << wave(1, 1, 44100, 16, int16s({1000, -2000, 3000})) << V{1000, -2000, 3000} << 1;
        // At 22.05 kHz each source frame becomes two output frames. The in-between frame is
        // (1000+3000)/2 = 2000, and the last source frame is repeated because nothing follows it.
        QTest::newRow("mono 16-bit 22.05 kHz: every frame twice, halfway between")
            << wave(1, 1, 22050, 16, int16s({1000, 3000})) << V{1000, 2000, 3000, 3000} << 1;
        // The right samples are the negated left ones, which decode checks through the data tag's
        // "stereo" prefix.
        QTest::newRow("stereo 16-bit: the left side")
            << wave(1, 2, 44100, 16, int16s({1000, -1000, 2000, -2000})) << V{1000, 2000} << 1;
        QTest::newRow("8-bit unsigned") << wave(1, 1, 44100, 8, QByteArray("\x80\xC0\x40", 3)) << V{0, 16384, -16384} << 1;
        QTest::newRow("24-bit") << wave(1, 1, 44100, 24, QByteArray("\x00\x00\x40\x00\x00\xC0", 6)) << V{16384, -16384} << 1;
        float samples[2] = {0.5f, -0.25f};
        // With full scale at 32768, 0.5 becomes 16384 and -0.25 becomes -8192.
        QTest::newRow("32-bit float, extensible header")
            << wave(3, 1, 44100, 32, QByteArray(reinterpret_cast<const char *>(samples), 8), true) << V{16384, -8192} << 1;
        QTest::newRow("float beyond full scale is clipped")
            << wave(3, 1, 44100, 32, QByteArray("\x00\x00\x00\x40", 4)) << V{32767} << 1;
        const float odd[4] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 0.5f};
        // A NaN sample becomes 0, +infinity clips to 32767, -infinity clips to -32768, and 0.5
        // becomes 16384.
        QTest::newRow("float that is no number is silence, infinity clipped")
            << wave(3, 1, 44100, 32, QByteArray(reinterpret_cast<const char *>(odd), 16)) << V{0, 32767, -32768, 16384} << 1;
        QByteArray cut = wave(1, 1, 44100, 16, int16s({1000, 2000, 3000}));
        // Chopping 2 bytes removes the last 16-bit sample, but the data chunk's size still says 6
        // bytes. The decoder must stop at the end of the file and keep the two whole samples.
        cut.chop(2);
        QTest::newRow("data cut short keeps what it has") << cut << V{1000, 2000} << 1;
        // MP3 is lossy: every sample near the tone's, none missing or added.
        const std::vector<float> sound = tone();
        V sine;
        for (float v : sound)
            sine.push_back(qint16(std::lrint(v * 32768)));
        QTest::newRow("MP3") << mp3(sound) << sine << 400;
    }
    void decode()
    {
        QFETCH(QByteArray, file);
        QFETCH(std::vector<qint16>, left);
        QFETCH(int, tolerance);
        QVERIFY(!file.isEmpty());
        QString error;
        const EffectPcm::Frames pcm = EffectPcm::decode(file, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The decoded frames are interleaved left and right, so there are twice as many samples as
        // expected left values.
        QCOMPARE(pcm.size(), left.size() * 2);
        for (size_t i = 0; i < left.size(); ++i) {
            QVERIFY2(qAbs(pcm[2 * i] - left[i]) <= tolerance,
                     qPrintable(QStringLiteral("frame %1: %2, not %3").arg(i).arg(pcm[2 * i]).arg(left[i])));
            // The row is picked by its tag's prefix, so a stereo row named any other way would be
            // checked as mono.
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
        // 0x1234 is a format tag that the decoder is expected to refuse.
        QTest::newRow("an encoding no reader knows") << wave(0x1234, 1, 44100, 16, int16s({1, 2}));
        QTest::newRow("no channels") << wave(1, 0, 44100, 16, int16s({1}));
        QByteArray noData = wave(1, 1, 44100, 16, QByteArray());
        // The file contains only one "data" id, so after this replacement the chunks left are fmt,
        // LIST and junk.
        noData.replace("data", "junk");
        QTest::newRow("no data chunk") << noData;
        QTest::newRow("empty data") << wave(1, 1, 44100, 16, QByteArray());
        QTest::newRow("longer than a minute")
            << wave(1, 1, 1000, 8, QByteArray(1000 * (EffectPcm::MaxSeconds + 1), '\x80'));
        QByteArray truncatedHeader = wave(1, 1, 44100, 16, int16s({1, 2}));
        // The fmt body starts after 20 bytes (RIFF, size, WAVE, "fmt ", size) and is 16 bytes
        // long. Cutting at 30 leaves only 10 of those bytes.
        truncatedHeader.truncate(30);
        QTest::newRow("header cut short") << truncatedHeader;
    }
    void refused()
    {
        QFETCH(QByteArray, file);
        QString error;
        // A refusal must give both an empty result and a non-empty message.
        QVERIFY(EffectPcm::decode(file, &error).empty());
        QVERIFY(!error.isEmpty());
    }

    // A file of more than 16 MB, or whose header promises more than a
    // minute of sound, is refused before its sound data is read.
    void oversizedFileRefusedUnread_data() { oversizedRows(qint64(16) << 20, 60); }
    void oversizedFileRefusedUnread()
    {
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFETCH(qint64, dataBytes);
        QFETCH(QString, reason);
        // HugeWave makes its bytes as they are read. With dataBytes = 16 MB the file is 16 MB plus
        // its header. The length row is 8000·60+800 bytes, which is 60.1 s at 8000 bytes a second.
        HugeWave file(channels, rate, bits, dataBytes);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString error;
        QVERIFY(EffectPcm::read(file, &error).empty());
        QVERIFY2(error.contains(reason), qPrintable(error));
        // Fewer than 64 KiB served shows that read judged the file from its size and header
        // without pulling in the sound data.
        QVERIFY2(file.served < 65536, qPrintable(QString::number(file.served)));
    }

    // Sounds add up (clipped at full scale); volume scales; each plays to
    // its last frame and then leaves silence.
    void mixing()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.wav"), b = dir.filePath("b.wav"), loud = dir.filePath("loud.wav");
        // All three files are mono at the mix rate, so no resampling is involved. a is 1000 frames
        // at level 1000, b is 300 frames at 200, and loud is 10 frames at 32000.
        for (const auto &[path, bytes] : {std::pair{a, flat(1000, 1000)}, std::pair{b, flat(300, 200)},
                                          std::pair{loud, flat(10, 32000)}}) {
            QVERIFY(save(path, bytes));
        }
        EffectMixer mixer;
        QVERIFY(mixer.load(a));
        QCOMPARE(mixer.frameCount(a), 1000);
        QVERIFY(!mixer.load(dir.filePath("missing.wav")));
        mixer.play(dir.filePath("missing.wav"), 100);
        // Zeros in place of the 12345 marker show that mix writes silence when nothing plays.
        QCOMPARE(read(mixer, 4), std::vector<qint16>(8, 0)); // nothing plays: silence

        mixer.play(a, 100);
        mixer.play(b, 50); // loaded on its first play
        QCOMPARE(mixer.playingCount(), 2);
        std::vector<qint16> out = read(mixer, 300);
        // The volume is a percentage: 1000·100/100 + 200·50/100 = 1100.
        QCOMPARE(out.front(), qint16(1100));
        QCOMPARE(out.back(), qint16(1100));
        // After 300 frames b has none left and is dropped, while a has 700 left.
        QCOMPARE(mixer.playingCount(), 1); // b played whole
        out = read(mixer, 699);
        QCOMPARE(out.back(), qint16(1000));
        // 699 more frames leave a with one frame, so out[0] is that frame and out[2], the next
        // frame's left sample, is silence.
        out = read(mixer, 2);
        QCOMPARE(out[0], qint16(1000)); // the last frame of a
        QCOMPARE(out[2], qint16(0));
        QCOMPARE(mixer.playingCount(), 0);

        mixer.play(loud, 100);
        mixer.play(a, 100);
        // 32000 + 1000 = 33000, which clips to 32767.
        QCOMPARE(read(mixer, 1)[0], qint16(32767)); // clipped
        mixer.play(loud, 100);
        mixer.play(b, 100);
        mixer.play(loud, 0); // the second loud one goes on, muted
        // loud restarted at volume 0 adds nothing, a (still playing) gives 1000 and b gives 200,
        // so the sum is 1200.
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
        // After 60 frames, the last left sample read is frame 59's, which is 590.
        QCOMPARE(read(mixer, 60)[2 * 59], qint16(590));
        mixer.play(path, 100);
        // The second play restarts the sound instead of adding a second copy, so the count stays
        // 1.
        QCOMPARE(mixer.playingCount(), 1);
        std::vector<qint16> out = read(mixer, 100);
        QCOMPARE(out[0], qint16(0));
        QCOMPARE(out[2 * 99], qint16(990)); // whole, once
        // After exactly 100 frames the sound has ended, which shows it played once from its start.
        QCOMPARE(read(mixer, 1)[0], qint16(0));
    }
};

QTEST_GUILESS_MAIN(TestEffectMixer)
#include "tst_effect_mixer.moc"
