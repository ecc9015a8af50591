/*
 * Reads a music file as a seamless loop on a thread of its own and hands it to the sound stream
 * through a ring buffer. Reader finds the loop's span on its first pass, skipping the quiet start
 * and dropping a short quiet end, and afterwards reads only that span, seeking back to its start
 * each time round. MusicPlayer's run thread opens a Reader for each play or stop request and
 * refills the ring while a piece fits, and mix drains it. m_generation, bumped by every request,
 * tells the thread that what it opened or read is stale. Spans are kept by path, size and
 * modification time, so a replay skips the scan.
 */
#include "media/MusicTrack.h"

#include <QFileInfo>

#include <pthread.h>

#include <algorithm>
#include <cstdlib>

namespace MusicTrack {

namespace {
constexpr qint64 PieceFrames = 4096;

bool quiet(const std::int16_t *frame)
{
    return std::abs(frame[0]) <= QuietLevel && std::abs(frame[1]) <= QuietLevel;
}

QString noSound() { return QStringLiteral("no sound in the file"); }
}

std::unique_ptr<Reader> Reader::open(const QString &path, QString *error, const Span *known)
{
    auto file = SoundFile::open(path, {MaxBytes, MaxSeconds}, error);
    if (!file)
        return nullptr;
    std::unique_ptr<Reader> reader(new Reader(std::move(file)));
    // With a span from an earlier play, the scan is skipped: reading starts at its first frame and
    // readPiece stops at its end. An empty span means a file without sound.
    if (known) {
        if (known->end <= known->first) {
            if (error)
                *error = noSound();
            return nullptr;
        }
        if (!reader->m_file->seek(known->first)) {
            if (error)
                *error = QStringLiteral("cannot read the file");
            return nullptr;
        }
        reader->m_span = *known;
        reader->m_known = true;
        reader->m_position = known->first;
        return reader;
    }
    // The quiet start is passed over: the loop starts at the first frame heard.
    while (reader->readPiece()) {
        std::vector<std::int16_t> piece;
        piece.swap(reader->m_ready);
        // at is the file frame of piece[0], since readPiece has already moved m_position past the
        // piece.
        const qint64 at = reader->m_position - qint64(piece.size()) / 2;
        for (size_t i = 0; i < piece.size(); i += 2) {
            if (!quiet(&piece[i])) {
                reader->m_span.first = at + qint64(i) / 2;
                // From the first heard frame on, the piece goes through take, which fills m_ready
                // and sets the span's end.
                reader->take(piece, i, reader->m_span.first);
                return reader;
            }
        }
    }
    if (error)
        *error = noSound();
    return nullptr;
}

bool Reader::readPiece()
{
    qint64 want = PieceFrames;
    // Once the span is known, reading stops at its end, so readPiece returns false there and read
    // wraps.
    if (m_known)
        want = std::min(want, m_span.end - m_position);
    m_piece.resize(size_t(PieceFrames) * 2);
    const qint64 n = want > 0 ? m_file->readStereo(m_piece.data(), want) : 0;
    if (n <= 0)
        return false;
    const size_t first = m_ready.size();
    m_ready.resize(first + size_t(n) * 2);
    for (size_t i = 0; i < size_t(n) * 2; ++i)
        m_ready[first + i] = SoundFile::toSample(m_piece[i]);
    m_position += n;
    return true;
}

bool Reader::wrap()
{
    if (!m_known) {
        // The first time round is over: what was held back is the quiet end.
        m_held.clear();
        m_known = true;
    }
    m_ready.clear();
    m_taken = 0;
    if (!m_file->seek(m_span.first))
        return false;
    m_position = m_span.first;
    return true;
}

void Reader::take(const std::vector<std::int16_t> &piece, size_t from, qint64 at)
{
    // The first time round: a quiet run is held back until a heard frame
    // follows it; the end of the file drops it.
    for (size_t i = from; i < piece.size(); i += 2) {
        const auto frame = piece.begin() + qsizetype(i);
        const bool heard = !quiet(&piece[i]);
        if (!heard) {
            m_held.insert(m_held.end(), frame, frame + 2);
            // A quiet run is held only up to MaxHeldFrames; one frame more flushes it, so a long
            // quiet passage inside the track is kept, and only the last part of a quiet end, at
            // most MaxHeldFrames frames, is lost.
            if (qint64(m_held.size()) / 2 <= MaxHeldFrames)
                continue;
        }
        m_ready.insert(m_ready.end(), m_held.begin(), m_held.end());
        m_held.clear();
        if (heard)
            m_ready.insert(m_ready.end(), frame, frame + 2);
        // The span ends after the last frame passed on, and frames still held do not extend it; at
        // is the file frame of piece[from].
        m_span.end = at + qint64(i - from) / 2 + 1;
    }
}

qint64 Reader::read(std::int16_t *out, qint64 frames)
{
    qint64 done = 0;
    bool wrapped = false; // a wrap with no frame read since: the file fails
    while (done < frames) {
        if (m_taken < m_ready.size()) {
            const qint64 n = std::min(frames - done, qint64(m_ready.size() - m_taken) / 2);
            std::copy_n(m_ready.begin() + qsizetype(m_taken), n * 2, out + done * 2);
            m_taken += size_t(n) * 2;
            done += n;
            continue;
        }
        m_ready.clear();
        m_taken = 0;
        if (!readPiece()) {
            // A failed read right after a wrap means the span cannot be read, and read returns
            // fewer frames than asked.
            if (wrapped || !wrap())
                break;
            wrapped = true;
            continue;
        }
        wrapped = false;
        // Only the first pass runs pieces through take to hold back quiet; afterwards readPiece's
        // output plays as it is.
        if (!m_known) {
            std::vector<std::int16_t> piece;
            piece.swap(m_ready);
            take(piece, 0, m_position - qint64(piece.size()) / 2);
        }
    }
    return done;
}

}

MusicPlayer::MusicPlayer() : m_thread([this] { run(); }) {}

MusicPlayer::~MusicPlayer() { shutdown(); }

void MusicPlayer::shutdown()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
    // After a join the thread is no longer joinable, so a second shutdown only sets m_quit again.
    if (m_thread.joinable())
        m_thread.join();
}

void MusicPlayer::play(const QString &path) { ask(true, path); }

void MusicPlayer::stop() { ask(false, {}); }

void MusicPlayer::ask(bool wanted, const QString &path)
{
    {
        const std::lock_guard lock(m_mutex);
        m_path = path;
        ++m_generation;
        m_wanted = wanted;
        m_ringCount = 0; // nothing read for what played before is heard
        m_short = false;
    }
    m_wake.notify_one();
    // changed runs outside the lock on the caller's thread; run also calls it from the reader
    // thread.
    if (changed)
        changed();
}

bool MusicPlayer::playing() const
{
    const std::lock_guard lock(m_mutex);
    return m_wanted;
}

int MusicPlayer::sampleRate() const
{
    const std::lock_guard lock(m_mutex);
    return m_rate;
}

qint64 MusicPlayer::mix(char *out, qint64 bytes)
{
    auto *samples = reinterpret_cast<std::int16_t *>(out);
    const qint64 frames = bytes / 4;
    qint64 done = 0;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_wanted) {
            std::fill_n(samples, frames * 2, std::int16_t(0));
            return frames * 4;
        }
        while (done < frames && m_ringCount > 0) {
            // Each step copies at most up to the ring's end: with 100 frames before the end and
            // 250 asked, 100 come from the end and then 150 from the start.
            const qint64 n = std::min({frames - done, m_ringCount, RingFrames - m_ringStart});
            std::copy_n(m_ring.begin() + qsizetype(m_ringStart) * 2, n * 2, samples + done * 2);
            m_ringStart = (m_ringStart + n) % RingFrames;
            m_ringCount -= n;
            done += n;
        }
        // A shortfall is marked so that run calls ready after its next fill; the short byte count
        // tells the stream how much is real.
        if (done < frames)
            m_short = true;
    }
    m_wake.notify_one(); // room for more
    return done * 4;
}

QString MusicPlayer::trackKey(const QString &path)
{
    const QFileInfo file(path);
    // Size and modification time in the key make an edited file scan again rather than reuse an
    // old span.
    return path + u'\n' + QString::number(file.size()) + u'\n' + QString::number(file.lastModified().toMSecsSinceEpoch());
}

std::unique_ptr<MusicTrack::Reader> MusicPlayer::open(const QString &path, const QString &key)
{
    const auto known = m_spans.constFind(key);
    QString error;
    auto reader = MusicTrack::Reader::open(path, &error, known == m_spans.constEnd() ? nullptr : &known.value());
    if (!reader) {
        qWarning("Music %s cannot be played: %s", qPrintable(path), qPrintable(error));
        return nullptr;
    }
    return reader;
}

void MusicPlayer::run()
{
    pthread_setname_np(pthread_self(), "music-reader");
    std::unique_ptr<MusicTrack::Reader> reader;
    QString readerKey; // where its span goes once known; empty when stored
    std::uint64_t readerGeneration = 0;
    std::vector<std::int16_t> piece(size_t(MusicTrack::PieceFrames) * 2);
    std::unique_lock lock(m_mutex);
    const auto unlocked = [&lock](auto &&f) {
        lock.unlock();
        f();
        lock.lock();
    };
    while (!m_quit) {
        // On a request, the old reader is closed and the new one opened with the lock released, so
        // mix and ask never wait on the disk.
        if (readerGeneration != m_generation) {
            // Another track, or none: the one read so far is closed.
            const std::uint64_t generation = m_generation;
            const bool wanted = m_wanted;
            const QString path = m_path;
            std::unique_ptr<MusicTrack::Reader> opened;
            QString key;
            unlocked([&] {
                reader.reset();
                if (wanted) {
                    key = trackKey(path);
                    opened = open(path, key);
                }
            });
            // A request made while opening makes this reader stale; it is dropped unlocked and the
            // loop takes up the latest request.
            if (generation != m_generation) {
                unlocked([&] { opened.reset(); });
                continue; // asked for another meanwhile
            }
            readerGeneration = generation;
            reader = std::move(opened);
            // readerKey is kept only while the span is still unknown, that is, on a first pass.
            readerKey = reader && !reader->span() ? key : QString();
            bool tell = false;
            // A failed open turns playing false, and a new rate is stored; both go through changed
            // so the stream can react.
            if (wanted && !reader) {
                m_wanted = false; // cannot be played: the music stays stopped
                tell = true;
            } else if (reader && reader->rate() != m_rate) {
                m_rate = reader->rate();
                tell = true;
            }
            if (tell && changed)
                unlocked([&] { changed(); });
            continue;
        }
        // The thread sleeps while there is no reader or the ring lacks room for a whole piece; mix
        // and ask wake it.
        if (!reader || m_ringCount + MusicTrack::PieceFrames > RingFrames) {
            m_wake.wait(lock);
            continue;
        }
        qint64 n = 0;
        unlocked([&] { n = reader->read(piece.data(), MusicTrack::PieceFrames); });
        if (readerGeneration != m_generation)
            continue; // what was read is no longer wanted
        // When the file fails mid-play, bumping the generation makes the next round close the
        // reader and, with nothing wanted, open none.
        if (n <= 0) {
            qWarning("Music %s cannot be read any more", qPrintable(m_path));
            m_wanted = false;
            ++m_generation;
            if (changed)
                unlocked([&] { changed(); });
            continue;
        }
        // As soon as the reader reports its span, it is stored under the track's key, once.
        if (!readerKey.isEmpty() && reader->span()) {
            m_spans.insert(readerKey, *reader->span());
            readerKey.clear();
        }
        // Writing starts after the frames already held; a piece that passes the ring's end is
        // split into two copies, and the wait above ensured it fits.
        const qint64 end = (m_ringStart + m_ringCount) % RingFrames;
        const qint64 first = std::min(n, RingFrames - end);
        std::copy_n(piece.begin(), first * 2, m_ring.begin() + qsizetype(end) * 2);
        std::copy_n(piece.begin() + qsizetype(first) * 2, (n - first) * 2, m_ring.begin());
        m_ringCount += n;
        // ready is called only after mix ran short, so a stream that rested for lack of data is
        // woken.
        if (m_short) {
            m_short = false;
            if (ready)
                unlocked([&] { ready(); });
        }
    }
}
