#include "media/MusicTrack.h"

#include <algorithm>
#include <cstdlib>

namespace MusicTrack {

namespace {
constexpr qint64 PieceFrames = 4096;

bool quiet(const float *frame)
{
    return std::abs(SoundFile::toSample(frame[0])) <= QuietLevel && std::abs(SoundFile::toSample(frame[1])) <= QuietLevel;
}
}

Track open(const QString &path, QString *error, const Span *known, const std::atomic<bool> *cancel)
{
    Track track;
    track.file = SoundFile::open(path, {MaxBytes, MaxSeconds}, error);
    if (!track.file)
        return {};
    if (known) {
        track.span = *known;
    } else {
        // Once through: the first and the last frame that is heard.
        std::vector<float> piece(size_t(PieceFrames) * 2);
        qint64 at = 0, first = -1, end = 0;
        for (qint64 n; (n = track.file->readStereo(piece.data(), PieceFrames)) > 0; at += n) {
            if (cancel && cancel->load())
                return {};
            for (qint64 i = 0; i < n; ++i) {
                if (!quiet(piece.data() + 2 * i)) {
                    if (first < 0)
                        first = at + i;
                    end = at + i + 1;
                }
            }
        }
        track.span = {std::max<qint64>(first, 0), end};
    }
    if (track.span.end <= track.span.first) {
        if (error)
            *error = QStringLiteral("no sound in the file");
        return {};
    }
    if (!track.file->seek(track.span.first)) {
        if (error)
            *error = QStringLiteral("cannot read the file");
        return {};
    }
    return track;
}

}

void MusicPlayer::play(MusicTrack::Track track, int volume)
{
    const std::lock_guard lock(m_mutex);
    std::swap(m_track, track); // the old one is closed once the lock is let go
    m_position = m_track.span.first;
    m_gain = std::clamp(volume, 0, 100) * 256 / 100;
}

void MusicPlayer::stop()
{
    play({}, 0);
}

void MusicPlayer::setVolume(int volume)
{
    const std::lock_guard lock(m_mutex);
    m_gain = std::clamp(volume, 0, 100) * 256 / 100;
}

bool MusicPlayer::playing() const
{
    const std::lock_guard lock(m_mutex);
    return m_track.file != nullptr;
}

int MusicPlayer::sampleRate() const
{
    const std::lock_guard lock(m_mutex);
    return m_track.file ? m_track.file->rate() : 44100;
}

void MusicPlayer::mix(char *out, qint64 bytes)
{
    auto *samples = reinterpret_cast<std::int16_t *>(out);
    const qint64 frames = bytes / 4;
    const std::lock_guard lock(m_mutex);
    qint64 done = 0;
    bool wrapped = false; // a second wrap without a frame read: the file fails
    while (m_track.file && done < frames) {
        if (m_position >= m_track.span.end) {
            if (wrapped || !m_track.file->seek(m_track.span.first))
                break;
            m_position = m_track.span.first;
            wrapped = true;
        }
        const qint64 want = std::min({frames - done, m_track.span.end - m_position, MusicTrack::PieceFrames});
        m_piece.resize(size_t(want) * 2);
        const qint64 n = m_track.file->readStereo(m_piece.data(), want);
        if (n <= 0) {
            m_position = m_track.span.end; // the file ends early: round again
            continue;
        }
        for (qint64 i = 0; i < 2 * n; ++i)
            samples[2 * done + i] = std::int16_t(SoundFile::toSample(m_piece[size_t(i)]) * m_gain / 256);
        done += n;
        m_position += n;
        wrapped = false;
    }
    std::fill(samples + 2 * done, samples + 2 * frames, std::int16_t(0));
}
