#pragma once
// Wave files for the sound tests, made from raw samples.
#include "media/EffectMixer.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QTest>
#include <QtEndian>

#include <algorithm>

namespace WaveKit {

inline void put16(QByteArray &b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); }
inline void put32(QByteArray &b, quint32 v) { put16(b, quint16(v & 0xffff)); put16(b, quint16(v >> 16)); }

// A wave file of the given encoding around raw sample bytes.
inline QByteArray wave(int format, int channels, int rate, int bits, const QByteArray &samples, bool extensible = false)
{
    QByteArray fmt;
    put16(fmt, quint16(extensible ? 0xFFFE : format));
    put16(fmt, quint16(channels));
    put32(fmt, quint32(rate));
    put32(fmt, quint32(rate * channels * bits / 8));
    put16(fmt, quint16(channels * bits / 8));
    put16(fmt, quint16(bits));
    if (extensible) {
        put16(fmt, 22);
        put16(fmt, quint16(bits));
        put32(fmt, 3);
        put16(fmt, quint16(format)); // the sub-format's GUID: the format, then the standard tail
        fmt.append(QByteArray("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14));
    }
    QByteArray body = "WAVE";
    body += "fmt ";
    put32(body, quint32(fmt.size()));
    body += fmt;
    body += "LIST";            // a chunk a reader must step over
    put32(body, 3);
    body += QByteArray("abc\0", 4); // odd size: padded
    body += "data";
    put32(body, quint32(samples.size()));
    body += samples;
    QByteArray file = "RIFF";
    put32(file, quint32(body.size()));
    return file + body;
}

inline QByteArray int16s(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        put16(b, quint16(qint16(v)));
    return b;
}

// A mono 44.1 kHz sound of `frames` frames at a constant level.
inline QByteArray flat(int frames, int level)
{
    QByteArray samples;
    for (int i = 0; i < frames; ++i)
        put16(samples, quint16(qint16(level)));
    return wave(1, 1, EffectPcm::SampleRate, 16, samples);
}

// A wave file of `dataBytes` of zeros behind a real header, made up as it is
// read, so that a file of any size costs no memory; `served` counts the
// bytes read.
class HugeWave : public QIODevice
{
public:
    HugeWave(int channels, int rate, int bits, qint64 dataBytes) : m_dataBytes(dataBytes)
    {
        m_head = wave(1, channels, rate, bits, QByteArray());
        qToLittleEndian(quint32(dataBytes), m_head.data() + m_head.size() - 4);
    }
    const QByteArray &head() const { return m_head; }
    qint64 served = 0;

    qint64 size() const override { return m_head.size() + m_dataBytes; }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = std::min(max, size() - pos());
        for (qint64 i = 0; i < n; ++i)
            data[i] = pos() + i < m_head.size() ? m_head[qsizetype(pos() + i)] : '\0';
        served += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_head;
    qint64 m_dataBytes;
};

// Rows (channels, rate, bits, dataBytes, reason) of the files just over a
// reader's limits, refused from their size or their header alone: one a
// header larger than maxBytes (its sound a few seconds long), one whose
// header promises a tenth of a second more than maxSeconds (in a file of
// a few megabytes).
inline void oversizedRows(qint64 maxBytes, int maxSeconds)
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<qint64>("dataBytes");
    QTest::addColumn<QString>("reason");
    // 8 channels of 32 bits at 384 kHz: 12 MB a second.
    QTest::newRow("by its bytes") << 8 << 384000 << 32 << maxBytes << QStringLiteral("larger than");
    // 8-bit mono at 8 kHz.
    QTest::newRow("by its length") << 1 << 8000 << 8 << qint64(8000) * maxSeconds + 800 << QStringLiteral("longer than");
}

// Writes `bytes` to `path`; false when it cannot.
inline bool save(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}
