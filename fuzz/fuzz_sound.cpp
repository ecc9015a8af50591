// Sound files: the input is the bytes of a file, written to a scratch file
// and read as the game reads its sounds, without any sound server:
//  - as an effect (EffectPcm::read, what the mixer loads), whose PCM is
//    whole frames and no longer than the longest effect allows;
//  - as a music track (MusicTrack::Reader), read round its loop until the
//    loop's span is known, and then opened again with that span, as the
//    player does the next time the track plays: the loop found must be a
//    span of the file that opens again, and in a file of plain samples
//    (whose seek lands on the very frame) the second reader must play the
//    same frames as the first. A decoder of MP3 and other coded sound
//    carries state from frame to frame, so after a seek into a damaged
//    file it may decode a few frames otherwise.
// A track of more than a few million frames is read as an effect only, so
// that one input stays quick; the reader's code is the same for any length.
// A crash, a sanitizer report or a broken promise stops the fuzzer.
#include "FuzzFolder.h"

#include "media/EffectMixer.h"
#include "media/MusicTrack.h"
#include "media/SoundFile.h"

#include <QFile>

#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void broken(const QString &what)
{
    std::fprintf(stderr, "broken promise: %s\n", qPrintable(what));
    std::abort();
}

constexpr qint64 MaxTrackFrames = qint64(1) << 22;

// True when the file holds plain samples, one for one.
bool plainSamples(const QString &path)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return false;
    sf_close(file);
    switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return true;
    default:
        return false;
    }
}
constexpr qint64 Piece = 4096;

// Reads the loop until `frames` frames came (fewer when the file fails).
std::vector<std::int16_t> play(MusicTrack::Reader &reader, qint64 frames)
{
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> piece(size_t(Piece) * 2);
    while (qint64(out.size()) / 2 < frames) {
        const qint64 n = reader.read(piece.data(), std::min(Piece, frames - qint64(out.size()) / 2));
        if (n <= 0)
            break;
        out.insert(out.end(), piece.begin(), piece.begin() + n * 2);
    }
    return out;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzFolder() + QStringLiteral("/sound");
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || out.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            broken(QStringLiteral("the scratch file cannot be written"));
    }

    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            broken(QStringLiteral("the scratch file cannot be read"));
        const EffectPcm::Frames pcm = EffectPcm::read(file);
        if (pcm.size() % EffectPcm::Channels != 0)
            broken(QStringLiteral("an effect of %1 samples: no whole frames").arg(pcm.size()));
        if (qint64(pcm.size()) / EffectPcm::Channels > qint64(EffectPcm::MaxSeconds + 1) * EffectPcm::SampleRate)
            broken(QStringLiteral("an effect of %1 frames, longer than an effect may be").arg(pcm.size() / 2));
    }

    const auto sound = SoundFile::open(path, {MusicTrack::MaxBytes, MusicTrack::MaxSeconds});
    if (!sound || sound->frames() > MaxTrackFrames)
        return 0;
    const qint64 fileFrames = sound->frames();

    const auto first = MusicTrack::Reader::open(path);
    if (!first)
        return 0;
    // Round the loop once (the first time round ends at the file's end) and
    // a little further.
    std::vector<std::int16_t> heard;
    while (!first->span() && qint64(heard.size()) / 2 < 2 * MaxTrackFrames) {
        const auto more = play(*first, Piece);
        if (more.empty())
            break;
        heard.insert(heard.end(), more.begin(), more.end());
    }
    const auto span = first->span();
    if (!span)
        return 0; // the file failed before its end
    if (span->first < 0 || span->end <= span->first)
        broken(QStringLiteral("a loop of frames %1 to %2").arg(span->first).arg(span->end));
    const auto further = play(*first, 512);
    heard.insert(heard.end(), further.begin(), further.end());

    const auto second = MusicTrack::Reader::open(path, nullptr, &*span);
    if (!second)
        broken(QStringLiteral("the loop %1 to %2 (of %3 frames) found in the file does not open")
                   .arg(span->first)
                   .arg(span->end)
                   .arg(fileFrames));
    const auto again = play(*second, qint64(heard.size()) / 2);
    if (again.empty())
        broken(QStringLiteral("the loop %1 to %2 opens again but plays nothing").arg(span->first).arg(span->end));
    if (again != heard && plainSamples(path)) {
        qint64 at = 0;
        while (size_t(at) < std::min(again.size(), heard.size()) && again[size_t(at)] == heard[size_t(at)])
            ++at;
        broken(QStringLiteral("the loop %1 to %2 plays otherwise the second time: %3 frames against %4, "
                              "unlike from frame %5")
                   .arg(span->first)
                   .arg(span->end)
                   .arg(again.size() / 2)
                   .arg(heard.size() / 2)
                   .arg(at / 2));
    }
    return 0;
}
