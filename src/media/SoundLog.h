#pragma once
// With VIRA_SOUND_LOG set to a file name, every effect asked for is written
// there with the CLOCK_MONOTONIC time of the request, so that a bench can
// compare it with a recording of the output; so is every top-up of the
// sound stream that came later than FeedGapNs after the one before.
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <mutex>

class SoundLog
{
public:
    static constexpr qint64 FeedGapNs = 25'000'000;

    static SoundLog &instance();
    bool enabled() const { return m_file != nullptr; }
    static qint64 now(); // CLOCK_MONOTONIC, ns
    void effect(const QString &path, int volume);
    void feedGap(qint64 at, qint64 gapNs);

private:
    SoundLog();
    void write(const QByteArray &line);

    std::mutex m_mutex;
    FILE *m_file = nullptr;
};
