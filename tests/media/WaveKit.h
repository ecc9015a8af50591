#pragma once
// Wave files for the sound tests, made from raw samples.
#include "media/EffectMixer.h"

#include <QByteArray>
#include <QFile>
#include <QString>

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

// Writes `bytes` to `path`; false when it cannot.
inline bool save(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}
