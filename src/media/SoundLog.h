#pragma once
// With VIRA_SOUND_LOG set to a file name, every effect asked for is written
// there with the CLOCK_MONOTONIC time of the request, so that a bench can
// compare it with a recording of the output; so is every top-up of a sound
// stream that came later than its stream's gap after the one before
// ("# effects feed gap", "# music feed gap"), every music track asked for
// ("# music"), and what a stream noticed of the server ("# ", the stream's
// name and a few words: "music: underflow" when the server ran out of it).
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <mutex>

class SoundLog
{
public:
    static SoundLog &instance();
    bool enabled() const { return m_file != nullptr; }
    static qint64 now(); // CLOCK_MONOTONIC, ns
    void effect(const QString &path, int volume);
    // A music track asked for ("# music" and its file).
    void music(const QString &path);
    void feedGap(const char *stream, qint64 at, qint64 gapNs);
    void note(const QByteArray &text);

private:
    SoundLog();
    void write(const QByteArray &line);

    std::mutex m_mutex;
    FILE *m_file = nullptr;
};
