/*
 * A process-wide log that writes only when VIRA_SOUND_LOG names a file, opened for appending when
 * instance() is first called. Each public method builds one tab-separated line and hands it to
 * write(), which serialises writers with a mutex and flushes every line. When the file is missing
 * or cannot be opened, every method does nothing.
 */
#include "media/SoundLog.h"

#include <ctime>

namespace {
// Seconds with nine decimals, as the bench reads them.
QByteArray seconds(qint64 ns)
{
    // The remainder is padded to nine digits, so 1'500'000'123 ns gives "1.500000123".
    return QByteArray::number(ns / 1'000'000'000) + '.' + QByteArray::number(ns % 1'000'000'000).rightJustified(9, '0');
}
}

SoundLog &SoundLog::instance()
{
    // A function-local static is built on the first call, and the language makes that start-up
    // thread-safe.
    static SoundLog log;
    return log;
}

SoundLog::SoundLog()
{
    const QByteArray name = qgetenv("VIRA_SOUND_LOG");
    // An unset or empty variable leaves m_file null, and so does a file that fopen cannot open;
    // every logging method checks for that.
    m_file = name.isEmpty() ? nullptr : std::fopen(name.constData(), "a");
}

qint64 SoundLog::now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // For example, 2 s and 5 ns give 2'000'000'005.
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void SoundLog::effect(const QString &path, int volume)
{
    // section(u'/', -1) keeps only the part after the last slash: the file name without its
    // directories.
    if (m_file)
        write(seconds(now()) + '\t' + QByteArray::number(volume) + '\t' + path.section(u'/', -1).toUtf8());
}

void SoundLog::music(const QString &path)
{
    if (m_file)
        write("# music\t" + seconds(now()) + '\t' + path.section(u'/', -1).toUtf8());
}

void SoundLog::feedGap(const char *stream, qint64 at, qint64 gapNs)
{
    // The gap is printed in milliseconds with one decimal, so 2'345'678 ns gives "2.3".
    if (m_file)
        write("# " + QByteArray(stream) + "\t" + seconds(at) + '\t' + QByteArray::number(gapNs / 1e6, 'f', 1));
}

void SoundLog::note(const QByteArray &text)
{
    if (m_file)
        write("# " + text + '\t' + seconds(now()));
}

void SoundLog::write(const QByteArray &line)
{
    const std::lock_guard lock(m_mutex);
    std::fprintf(m_file, "%s\n", line.constData());
    // Each line is flushed at once, so a reader of the file sees it without waiting for a buffer
    // to fill.
    std::fflush(m_file);
}
