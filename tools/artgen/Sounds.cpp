// The sound effects: short synthesized clips, 22 050 Hz, 16-bit mono WAV.
#include "Generators.h"
#include "Synth.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <functional>

namespace Art {

using namespace Synth;

namespace {

// Half the music rate. It is a double because every use is floating-point arithmetic.
constexpr double kRate = 22050;

// Truncates toward zero; for example, 0.045 s is 992 samples.
size_t samples(double seconds) { return size_t(seconds * kRate); }
double timeOf(size_t i) { return double(i) / kRate; }

// A sine whose pitch glides exponentially from f0 to f1, decaying at `decay` per second.
Buffer glide(double seconds, double f0, double f1, double decay, double attack = 0.002)
{
    Buffer b(samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        // Exponential glide: halfway through glide(0.09, 380, 1500, ...) the pitch is 380 *
        // sqrt(1500/380), about 755 Hz. f0 must be nonzero.
        const double f = f0 * std::pow(f1 / f0, t / seconds);
        phase += 2 * kPi * f / kRate;
        // The level rises linearly over `attack` seconds, then decays as exp(-decay * t).
        const double env = std::min(1.0, t / attack) * std::exp(-decay * t);
        b[i] = float(std::sin(phase) * env);
    }
    return b;
}

// Filtered noise with an attack and an exponential decay.
Buffer noiseBurst(double seconds, Biquad filter, double decay, uint32_t seed, double attack = 0.001)
{
    // Because the filter is taken by value, the caller's copy is left unchanged.
    Buffer b(samples(seconds));
    WhiteNoise noise(seed);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        const double env = std::min(1.0, t / attack) * std::exp(-decay * t);
        b[i] = filter.process(noise.next()) * float(env);
    }
    return b;
}

Buffer inCup()
{
    Buffer out;
    // The ball rattles on the rim, then knocks the bottom of the cup.
    const double clicks[] = {0.0, 0.055, 0.095, 0.125};
    for (int i = 0; i < 4; ++i) {
        // Each later click uses a lower band (300 Hz less) and a lower gain; the fourth is at 2300
        // Hz and 0.4.
        mixInto(out, noiseBurst(0.04, Biquad::bandPass(kRate, 3200 - i * 300, 3), 120, 11 + i), samples(clicks[i]), 0.7f - i * 0.1f);
        mixInto(out, glide(0.05, 2100 - i * 150, 1900 - i * 150, 90), samples(clicks[i]), 0.25f);
    }
    // The knock starts at 0.16 s, after the last rim click, with a fainter overtone above it.
    mixInto(out, glide(0.35, 190, 150, 12), samples(0.16), 0.9f);
    mixInto(out, glide(0.3, 420, 380, 18), samples(0.16), 0.25f);
    return out;
}

Buffer hitWall()
{
    // A falling low thud, with low-passed noise and a small overtone at the same start.
    Buffer out = glide(0.16, 240, 170, 35);
    mixInto(out, noiseBurst(0.08, Biquad::lowPass(kRate, 1400), 60, 21), 0, 0.7f);
    mixInto(out, glide(0.08, 720, 640, 70), 0, 0.2f);
    return out;
}

Buffer overCup()
{
    Buffer out;
    // Two rim rings, the second 45 ms after the first, each with a noise tick.
    mixInto(out, glide(0.22, 1850, 1800, 22), 0, 0.6f);
    mixInto(out, glide(0.2, 2480, 2450, 26), samples(0.045), 0.45f);
    mixInto(out, noiseBurst(0.05, Biquad::bandPass(kRate, 3000, 2), 90, 31), 0, 0.4f);
    mixInto(out, noiseBurst(0.05, Biquad::bandPass(kRate, 2800, 2), 90, 32), samples(0.045), 0.3f);
    return out;
}

Buffer putt()
{
    // A short knock near 950 Hz with a band-passed tick and a lower body tone.
    Buffer out = glide(0.12, 980, 900, 55);
    mixInto(out, noiseBurst(0.03, Biquad::bandPass(kRate, 2500, 1.5), 180, 41), 0, 0.6f);
    mixInto(out, glide(0.1, 420, 400, 50), 0, 0.35f);
    return out;
}

Buffer swing()
{
    // A whoosh: noise through a band that sweeps up and back down.
    Buffer out(samples(0.45));
    WhiteNoise noise(51);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i) / 0.45;
        // The sin^2 envelope is zero at both ends and peaks halfway through.
        out[i] = noise.next() * float(std::pow(std::sin(kPi * t), 2.0));
    }
    // Filter in short blocks with the sweeping centre.
    Buffer filtered(out.size());
    Biquad band = Biquad::bandPass(kRate, 400, 1.4);
    for (size_t i = 0; i < out.size(); ++i) {
        if (i % 64 == 0) {
            const double t = timeOf(i) / 0.45;
            // Every 64 samples (about 2.9 ms) the band centre is reset to 350 Hz at the ends,
            // rising to 2250 Hz halfway through.
            band = Biquad::bandPass(kRate, 350 + 1900 * std::sin(kPi * t), 1.4);
        }
        filtered[i] = band.process(out[i]);
    }
    return filtered;
}

Buffer hitRock()
{
    // A bright noise knock with two slightly falling tones.
    Buffer out = noiseBurst(0.12, Biquad::bandPass(kRate, 1800, 1.2), 55, 61);
    mixInto(out, glide(0.15, 620, 560, 40), 0, 0.7f);
    mixInto(out, glide(0.12, 1320, 1250, 50), 0, 0.35f);
    return out;
}

Buffer sand()
{
    // Slow 30 ms and 20 ms attacks with slow decays make a soft hiss instead of a hit.
    Buffer out = noiseBurst(0.3, Biquad::lowPass(kRate, 1800), 12, 71, 0.03);
    Buffer grains = noiseBurst(0.25, Biquad::highPass(kRate, 3000), 16, 72, 0.02);
    mixInto(out, grains, 0, 0.25f);
    return out;
}

Buffer outOfBounds()
{
    // Two falling "wah" notes.
    Buffer out;
    const double notes[][2] = {{440, 392}, {330, 262}};
    for (int n = 0; n < 2; ++n) {
        Buffer b(samples(0.36));
        double phase = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = timeOf(i);
            // A linear slide (440 to 392 Hz, then 330 to 262 Hz) with a 6 Hz vibrato of 4 Hz
            // either way.
            const double f = notes[n][0] + (notes[n][1] - notes[n][0]) * (t / 0.36) + 4 * std::sin(2 * kPi * 6 * t);
            phase += 2 * kPi * f / kRate;
            // Fades linearly to zero at 0.36 s.
            const double env = std::min(1.0, t / 0.02) * (1 - t / 0.36);
            // Soft square: a few odd harmonics.
            const double v = std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
            b[i] = float(v * env);
        }
        Biquad lp = Biquad::lowPass(kRate, 1800);
        for (float &s : b)
            s = lp.process(s);
        // The second note starts at 0.34 s, overlapping the first for 20 ms.
        mixInto(out, b, samples(n * 0.34));
    }
    return out;
}

Buffer applause()
{
    Buffer out(samples(2.2));
    WhiteNoise chance(81);
    for (int i = 0; i < 700; ++i) {
        // Claps crowd in quickly and thin out towards the end.
        const double u = chance.unit();
        // With u from 0 to 1, start times run from 0 to 1.9 s, and density falls linearly. For
        // example, u = 0.75 gives 1.9 * 0.5 = 0.95 s, so three quarters of the claps start in the
        // first half. The last 30 ms clap still ends inside 2.2 s.
        const double t = 2.0 * (1 - std::sqrt(1 - u)) * 0.95;
        Biquad band = Biquad::bandPass(kRate, 900 + 1400 * chance.unit(), 1.2);
        Buffer clap = noiseBurst(0.03, band, 140, 100 + i);
        mixInto(out, clap, samples(t), 0.3f + 0.4f * chance.unit());
    }
    return out;
}

Buffer bird()
{
    Buffer out;
    const double starts[] = {0.0, 0.14, 0.3};
    for (int c = 0; c < 3; ++c) {
        Buffer chirp(samples(0.11));
        double phase = 0;
        for (size_t i = 0; i < chirp.size(); ++i) {
            const double t = timeOf(i) / 0.11;
            // t is normalized to the chirp, so the last term is a 40 Hz wobble in real time. The
            // main sweep peaks at 4100 Hz a little past the middle and ends near 3060 Hz.
            const double f = 2600 + 1500 * std::sin(kPi * t * 0.9) + 180 * std::sin(2 * kPi * 40 * t * 0.11);
            phase += 2 * kPi * f / kRate;
            chirp[i] = float(std::sin(phase) * std::sin(kPi * t));
        }
        // Chirps start at 0, 0.14 and 0.3 s; the third is quieter.
        mixInto(out, chirp, samples(starts[c]), c == 2 ? 0.7f : 1.0f);
    }
    return out;
}

Buffer kicker()
{
    // A spring: a bent tone with a wobble.
    Buffer out(samples(0.45));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The pitch rises from 140 Hz toward 400 Hz, with an 18 Hz wobble that fades out.
        const double f = 140 + 260 * (1 - std::exp(-t * 14)) + 35 * std::sin(2 * kPi * 18 * t) * std::exp(-t * 5);
        phase += 2 * kPi * f / kRate;
        out[i] = float((std::sin(phase) + 0.3 * std::sin(2 * phase)) * std::exp(-t * 6.5) * std::min(1.0, t / 0.003));
    }
    mixInto(out, noiseBurst(0.03, Biquad::lowPass(kRate, 2500), 120, 91), 0, 0.4f);
    return out;
}

Buffer drip()
{
    // Two rising blips, the second at 0.13 s and quieter, over a faint low rumble.
    Buffer out = glide(0.09, 380, 1500, 28, 0.004);
    mixInto(out, glide(0.08, 600, 1900, 35, 0.004), samples(0.13), 0.45f);
    mixInto(out, noiseBurst(0.15, Biquad::lowPass(kRate, 900), 25, 95), samples(0.01), 0.25f);
    return out;
}

Buffer spinner()
{
    Buffer out(samples(0.5));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The pitch rises linearly from 180 to 520 Hz.
        const double f = 180 + 340 * (t / 0.5);
        phase += 2 * kPi * f / kRate;
        // Maps the phase in cycles to a sawtooth from -1 to 1.
        const double saw = 2 * (phase / (2 * kPi) - std::floor(phase / (2 * kPi) + 0.5));
        // A 28 Hz flutter swings the level between 0.2 and 1.0.
        const double flutter = 0.6 + 0.4 * std::sin(2 * kPi * 28 * t);
        out[i] = float(saw * flutter * std::sin(kPi * t / 0.5));
    }
    Biquad lp = Biquad::lowPass(kRate, 2200);
    for (float &s : out)
        s = lp.process(s);
    return out;
}

Buffer gopherSound()
{
    Buffer out;
    for (int n = 0; n < 2; ++n) {
        Buffer squeak(samples(0.13));
        double phase = 0;
        for (size_t i = 0; i < squeak.size(); ++i) {
            const double t = timeOf(i) / 0.13;
            // As in bird, t is normalized, so the last term is a 30 Hz wobble.
            const double f = 1250 + 600 * std::sin(kPi * t) + 60 * std::sin(2 * kPi * 30 * t * 0.13);
            phase += 2 * kPi * f / kRate;
            squeak[i] = float((std::sin(phase) + 0.2 * std::sin(2 * phase)) * std::sin(kPi * t));
        }
        // The second squeak starts 0.16 s after the first and is quieter.
        mixInto(out, squeak, samples(n * 0.16), n ? 0.8f : 1.0f);
    }
    return out;
}

// The clip is taken by value, so fading and normalizing change only this copy.
bool writeWav(const QString &path, Buffer clip, QString *error)
{
    fadeEnds(clip, kRate, 0.003, 0.02);
    normalize(clip, 0.8f);
    QByteArray data;
    data.reserve(int(clip.size() * 2));
    for (float s : clip) {
        // Each sample is written as two bytes, low byte first, as WAV requires.
        const qint16 v = qint16(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        data.append(char(v & 0xff));
        data.append(char((v >> 8) & 0xff));
    }
    QByteArray header;
    auto u32 = [&header](quint32 v) { char b[4]; qToLittleEndian(v, b); header.append(b, 4); };
    auto u16 = [&header](quint16 v) { char b[2]; qToLittleEndian(v, b); header.append(b, 2); };
    header.append("RIFF");
    // The RIFF size counts everything after this field: 4 for "WAVE", 24 for the fmt chunk and 8
    // for the data chunk header, plus the samples.
    u32(36 + quint32(data.size()));
    header.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(kRate));
    // Byte rate is the sample rate times 2 bytes, for one 16-bit channel; the block alignment
    // after it is 2.
    u32(quint32(kRate) * 2);
    u16(2);
    u16(16);
    header.append("data");
    u32(quint32(data.size()));
    QFile file(path);
    // A short write counts as failure, the same as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(header + data) != header.size() + data.size()) {
        *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

}

bool writeSounds(const QString &folder, QString *error)
{
    // Pairs each file name with its generator.
    const struct { const char *file; std::function<Buffer()> make; } sounds[] = {
        {"In Cup.wav", inCup},     {"Hit Wall.wav", hitWall},       {"Over Cup.wav", overCup},
        {"Putt.wav", putt},        {"Swing.wav", swing},            {"Hit Rock.wav", hitRock},
        {"Sand.wav", sand},        {"OutOfBounds.wav", outOfBounds}, {"applause.wav", applause},
        {"bird3.wav", bird},       {"kicker.wav", kicker},          {"drip.wav", drip},
        {"spinner.wav", spinner},  {"gophersnd.wav", gopherSound},
    };
    // Stops at the first file that fails to write, leaving error as writeWav set it.
    for (const auto &sound : sounds) {
        if (!writeWav(folder + u'/' + QString::fromLatin1(sound.file), sound.make(), error))
            return false;
    }
    return true;
}

}
