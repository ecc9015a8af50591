// The music tracks: short, looping tunes of our own, synthesized here and
// encoded to MP3 with libavcodec's MP3 encoder.
#include "Generators.h"
#include "Synth.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <QByteArray>
#include <algorithm>

namespace Art {

using namespace Synth;

namespace {

// Sample rate of every buffer built here and of the encoder, so one second of audio is 44100
// samples per channel.
constexpr int kRate = 44100;

// Equal-tempered pitch with MIDI note 69 at 440 Hz, so each semitone multiplies by 2^(1/12); for
// example, note 60 gives 440 * 2^(-9/12), about 261.6 Hz.
double noteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Two channels that render keeps at the same length; resize zero-fills both.
struct Stereo
{
    Buffer left, right;
    void resize(size_t n) { left.assign(n, 0.0f); right.assign(n, 0.0f); }
    // Mixes a mono clip in from sample `at` with equal-power panning. At pan 0 each side gets gain
    // * sqrt(0.5), about 0.707 * gain, and at pan -1 the right side gets nothing. Samples past the
    // current length are dropped, so resize must come first and a note running past the end is cut
    // off.
    void add(const Buffer &mono, size_t at, float gain, float pan) // pan -1 left .. 1 right
    {
        const float l = gain * std::sqrt((1 - pan) / 2), r = gain * std::sqrt((1 + pan) / 2);
        for (size_t i = 0; i < mono.size() && at + i < left.size(); ++i) {
            left[at + i] += mono[i] * l;
            right[at + i] += mono[i] * r;
        }
    }
};

// ---- Instruments ------------------------------------------------------------------

Buffer lead(int midi, double seconds, double brightness)
{
    // One melody note, `seconds` long. brightness scales the second and third harmonics added to
    // the sine.
    Buffer b(size_t(seconds * kRate));
    const double f = noteFrequency(midi);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // A 5.5 Hz vibrato with 0.4% depth fades in over the first 0.25 s; at t = 0.125 s it has
        // half its depth.
        const double vibrato = 1 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.25);
        // The phase is accumulated, not computed as f * t, so the wobbling frequency never makes
        // the waveform jump.
        phase += 2 * kPi * f * vibrato / kRate;
        const double tone = std::sin(phase) + brightness * (std::sin(2 * phase) * 0.35 + std::sin(3 * phase) * 0.18);
        const double attack = std::min(1.0, t / 0.012);
        // Reaches zero at the note's last sample, over a 60 ms release.
        const double release = std::min(1.0, (seconds - t) / 0.06);
        // A slight decay, from full level toward 0.75 of it.
        b[i] = float(tone * attack * release * (0.75 + 0.25 * std::exp(-t * 3)));
    }
    return b;
}

// Bass note: a triangle plus a sine, with a 6 ms attack, an exponential decay of 2.2 per second
// and a 40 ms release at the end.
Buffer bass(int midi, double seconds)
{
    Buffer b(size_t(seconds * kRate));
    const double f = noteFrequency(midi);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        phase += 2 * kPi * f / kRate;
        // asin(sin(x)) runs between -pi/2 and pi/2, so scaling by 2/pi gives a triangle wave from
        // -1 to 1.
        const double tri = 2 / kPi * std::asin(std::sin(phase));
        const double env = std::min(1.0, t / 0.006) * std::exp(-t * 2.2) * std::min(1.0, (seconds - t) / 0.04);
        b[i] = float((tri * 0.8 + std::sin(phase) * 0.5) * env);
    }
    return b;
}

// Chord pad. Each chord note gets two sawtooths tuned 0.3% flat and 0.3% sharp, and the sum goes
// through a 1600 Hz low-pass filter.
Buffer pad(const std::vector<int> &chord, double seconds)
{
    Buffer b(size_t(seconds * kRate));
    Biquad lp = Biquad::lowPass(kRate, 1600);
    // Phases are counted in cycles and kept in 0..1 by the floor below; slot n*2+d belongs to note
    // n, voice d.
    std::vector<double> phases(chord.size() * 2, 0.0);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (size_t n = 0; n < chord.size(); ++n) {
            for (int d = 0; d < 2; ++d) {
                double &ph = phases[n * 2 + d];
                ph += noteFrequency(chord[n]) * (d ? 1.003 : 0.997) / kRate;
                ph -= std::floor(ph);
                v += (2 * ph - 1) * 0.5;
            }
        }
        const double env = std::min(1.0, t / 0.25) * std::min(1.0, (seconds - t) / 0.25);
        // Dividing by the chord size keeps the level the same whatever the number of notes.
        b[i] = lp.process(float(v / chord.size() * env));
    }
    return b;
}

// Kick drum: the pitch falls from 140 Hz toward 50 Hz at 30 per second. The 2 ms ramp keeps the
// first sample from clicking.
Buffer kick()
{
    Buffer b(size_t(0.25 * kRate));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        phase += 2 * kPi * (50 + 90 * std::exp(-t * 30)) / kRate;
        b[i] = float(std::sin(phase) * std::exp(-t * 14) * std::min(1.0, t / 0.002));
    }
    return b;
}

// Snare drum: noise band-passed at 2200 Hz plus a 190 Hz tone. The seed fixes the noise, so each
// run gives the same hit.
Buffer snare(uint32_t seed)
{
    Buffer b(size_t(0.18 * kRate));
    WhiteNoise noise(seed);
    Biquad band = Biquad::bandPass(kRate, 2200, 0.8);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        phase += 2 * kPi * 190 / kRate;
        b[i] = float((band.process(noise.next()) * 1.4 + std::sin(phase) * 0.4) * std::exp(-t * 22) * std::min(1.0, t / 0.002));
    }
    return b;
}

// Hi-hat: noise high-passed at 7 kHz, 80 ms long. decay sets how fast it dies, so a larger value
// gives a shorter hat.
Buffer hat(uint32_t seed, double decay)
{
    Buffer b(size_t(0.08 * kRate));
    WhiteNoise noise(seed);
    Biquad hp = Biquad::highPass(kRate, 7000);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        b[i] = float(hp.process(noise.next()) * std::exp(-t * decay) * std::min(1.0, t / 0.001));
    }
    return b;
}

// ---- Tunes ---------------------------------------------------------------------------

struct Tune
{
    const char *file;
    int key;                      // MIDI note of the tonic
    bool minor;
    double bpm;
    // Its length sets the number of bars rendered.
    std::vector<int> progression; // scale degrees (0-based) of the chord roots, one chord a bar
    // Only the first eight steps are played.
    std::vector<int> motif;       // melody steps in eighths: scale steps above the chord root, -99 = rest
    // Seeds the snare and hat noise and the random melody changes, so the output repeats exactly
    // from run to run.
    uint32_t seed;
    double brightness;
    bool swing;
};

// Maps a scale degree, which may be negative or above 6, to a MIDI note. The octave rounds toward
// minus infinity: degree -1 gives octave (-1-6)/7 = -1 and step 6, so in major it is key - 12 + 11
// = key - 1. Degree 9 gives octave 1 and step 2, which is key + 16.
int scaleNote(int key, bool minor, int degree)
{
    static const int major[] = {0, 2, 4, 5, 7, 9, 11};
    static const int natural[] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int step = degree - octave * 7;
    return key + 12 * octave + (minor ? natural[step] : major[step]);
}

// Builds a tune one bar at a time on the shared Stereo, layering pad, bass, drums and melody. It
// then scales the whole mix to a fixed peak.
Stereo render(const Tune &tune)
{
    const double beat = 60.0 / tune.bpm;
    const double bar = 4 * beat;
    const int bars = int(tune.progression.size());
    Stereo out;
    size_t total = size_t(bars * bar * kRate);
    // Rounds up to a multiple of 1152 samples. For example, 8 bars at 120 bpm is 16 s, or 705600
    // samples, which is 612.5 frames, so the length becomes 613 * 1152 = 706176.
    total = (total + 1151) / 1152 * 1152; // whole MP3 frames
    out.resize(total);
    // Draws the random variations in order, so they depend only on the seed and the motif.
    WhiteNoise chance(tune.seed);

    for (int b = 0; b < bars; ++b) {
        const int root = tune.progression[size_t(b)];
        const size_t barStart = size_t(b * bar * kRate);
        // Chord pad: root, third and fifth of the bar's chord.
        const std::vector<int> chord = {scaleNote(tune.key - 12, tune.minor, root), scaleNote(tune.key - 12, tune.minor, root + 2),
                                        scaleNote(tune.key - 12, tune.minor, root + 4)};
        // The chord sits an octave below the key, and the bass sits two octaves below.
        out.add(pad(chord, bar), barStart, 0.16f, 0.0f);
        // Bass: root on 1 and 3, fifth on the "and" of 4.
        const int bassRoot = scaleNote(tune.key - 24, tune.minor, root);
        // The root is held for 1.5 beats from beat 1, then for one beat from beat 3. The fifth
        // lasts half a beat from beat 3.5.
        out.add(bass(bassRoot, beat * 1.5), barStart, 0.42f, -0.1f);
        out.add(bass(bassRoot, beat * 1.0), barStart + size_t(2 * beat * kRate), 0.38f, -0.1f);
        out.add(bass(scaleNote(tune.key - 24, tune.minor, root + 4), beat * 0.5), barStart + size_t(3.5 * beat * kRate), 0.32f, -0.1f);
        // Drums.
        for (int q = 0; q < 4; ++q) {
            const size_t at = barStart + size_t(q * beat * kRate);
            // Kicks fall on beats 1 and 3 and snares on 2 and 4. Each snare gets its own seed, so
            // no two hits are identical.
            if (q == 0 || q == 2)
                out.add(kick(), at, 0.5f, 0.0f);
            else
                out.add(snare(tune.seed + b * 4 + q), at, 0.22f, 0.05f);
            for (int e = 0; e < 2; ++e) {
                // Two hats per beat. With swing the off-beat moves from 0.5 to 0.66 of a beat. The
                // off-beat hat is quieter and decays faster.
                const double off = (e ? (tune.swing ? 0.66 : 0.5) : 0.0) * beat;
                out.add(hat(tune.seed + b * 8 + q * 2 + e, e ? 70 : 45), at + size_t(off * kRate), e ? 0.06f : 0.09f, 0.3f);
            }
        }
        // Melody: the motif over the chord, varied a little on every other bar.
        const bool answer = b % 2 == 1;
        // Each step is an eighth note, so eight steps fill one 4-beat bar.
        for (size_t e = 0; e < tune.motif.size() && e < 8; ++e) {
            int step = tune.motif[e];
            if (step == -99)
                continue;
            // Hold notes through the following rests.
            size_t length = 1;
            // A note holds through the rests that follow it, for up to 4 eighths. For example, 4
            // followed by -99 gives 2 eighths, or 0.95 beat after the gap below.
            while (e + length < tune.motif.size() && length < 4 && tune.motif[e + length] == -99)
                ++length;
            // On odd bars, second-half notes move randomly up or down: odd steps by 1 and even
            // steps by 2.
            if (answer && e >= 4)
                step += (chance.unit() < 0.5 ? 1 : -1) * (step % 2 ? 1 : 2);
            // In the last bar, step 4 becomes the chord root and later notes are silenced. Rests
            // were already skipped, so a rest at step 4 leaves that beat empty.
            if (b == bars - 1 && e >= 4)
                step = e == 4 ? 0 : -99; // end the loop on the chord root
            if (step == -99)
                continue;
            // Delays odd eighths by 0.16 beat, so the swung melody lands at 0.66 beat, with the
            // swung hats.
            const double swingOffset = (tune.swing && e % 2 == 1) ? beat * 0.16 : 0.0;
            const size_t at = barStart + size_t((e * beat / 2 + swingOffset) * kRate);
            const int note = scaleNote(tune.key + 12, tune.minor, root + step);
            // Playing 95% of the length leaves a short gap before the next note.
            out.add(lead(note, length * beat / 2 * 0.95, tune.brightness), at, 0.3f, 0.15f);
        }
    }
    // Gentle limiter and seam fades.
    float loudest = 0;
    for (size_t i = 0; i < total; ++i)
        loudest = std::max({loudest, std::fabs(out.left[i]), std::fabs(out.right[i])});
    // Scales the peak sample to 0.85. An all-silent mix keeps a factor of 1, so nothing is divided
    // by zero.
    const float k = loudest > 0 ? 0.85f / loudest : 1.0f;
    for (size_t i = 0; i < total; ++i) {
        out.left[i] *= k;
        out.right[i] *= k;
    }
    fadeEnds(out.left, kRate, 0.005, 0.03);
    fadeEnds(out.right, kRate, 0.005, 0.03);
    return out;
}

// Built once, on the first call. Every entry has eight bars and an eight-step motif.
const std::vector<Tune> &tunes()
{
    static const std::vector<Tune> list = {
        // The hub: bright and bouncy.
        {"mOpen.mp3", 60, false, 120, {0, 4, 5, 3, 0, 4, 3, 4}, {4, -99, 2, 4, 5, 4, 2, -99}, 1, 0.8, false},
        {"Hole1.mp3", 67, false, 110, {0, 3, 4, 0, 5, 3, 4, 0}, {0, 2, 4, -99, 2, 1, 0, -99}, 2, 0.6, false},
        {"Hole2.mp3", 65, false, 100, {1, 4, 0, 5, 1, 4, 0, 0}, {2, -99, 4, 2, 0, -99, 1, 2}, 3, 0.5, true},
        {"Hole3.mp3", 62, false, 126, {0, 5, 3, 4, 0, 5, 3, 4}, {7, 4, 2, 4, 5, -99, 4, 2}, 4, 0.9, false},
        {"Hole4.mp3", 57, true, 96, {0, 5, 2, 6, 0, 5, 2, 6}, {4, -99, 2, 0, 2, -99, 4, -99}, 5, 0.5, false},
        {"Hole5.mp3", 70, false, 116, {0, 2, 3, 4, 0, 2, 3, 4}, {2, 4, 7, -99, 4, 2, 0, -99}, 6, 0.7, false},
        {"Hole6.mp3", 64, false, 104, {0, 3, 0, 4, 0, 3, 4, 0}, {0, -99, 4, 2, -99, 4, 5, 4}, 7, 0.6, true},
        // The final score: slower, warm, and home on the tonic.
        {"mEnding.mp3", 60, false, 88, {3, 4, 2, 5, 3, 4, 3, 0}, {4, -99, -99, 2, 4, -99, 7, -99}, 8, 0.4, false},
    };
    return list;
}

QString averr(int code)
{
    // The zeroed buffer keeps the text terminated even if av_strerror writes nothing.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Encodes the two channels to an MP3 file at 128 kb/s. The body runs inside an immediately invoked
// lambda, so every early failure still reaches the frees at the end. A missing encoder or muxer
// returns before anything is allocated.
bool encodeMp3(const QString &path, const Stereo &audio, QString *error)
{
    // Prefers the LAME-based encoder and falls back to any encoder registered for MP3.
    const AVCodec *codec = avcodec_find_encoder_by_name("libmp3lame");
    if (!codec)
        codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
    if (!codec) {
        *error = QStringLiteral("this libavcodec has no MP3 encoder (Debian's libavcodec with libmp3lame is needed)");
        return false;
    }
    const QByteArray file = path.toUtf8();
    AVFormatContext *format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp3", file.constData()) < 0 || !format) {
        *error = QStringLiteral("no MP3 muxer");
        return false;
    }
    AVCodecContext *context = avcodec_alloc_context3(codec);
    AVFrame *frame = av_frame_alloc();
    AVPacket *packet = av_packet_alloc();
    bool ok = false;
    auto fail = [&](const QString &what, int code) {
        *error = what + QStringLiteral(": ") + averr(code);
        return false;
    };
    // Sends every packet the encoder has ready to the muxer. EAGAIN (it wants more input) and EOF
    // (the flush is done) count as success and return 0.
    auto drain = [&]() -> int {
        int r;
        while ((r = avcodec_receive_packet(context, packet)) >= 0) {
            packet->stream_index = 0;
            // Converts timestamps from the encoder's 1/44100 time base to the stream's, which the
            // muxer may have changed when the header was written.
            av_packet_rescale_ts(packet, context->time_base, format->streams[0]->time_base);
            const int w = av_interleaved_write_frame(format, packet);
            if (w < 0)
                return w;
        }
        return (r == AVERROR(EAGAIN) || r == AVERROR_EOF) ? 0 : r;
    };
    [&] {
        AVStream *stream = avformat_new_stream(format, nullptr);
        if (!stream)
            return fail(QStringLiteral("cannot add the audio stream"), AVERROR(ENOMEM));
        context->bit_rate = 128000;
        context->sample_rate = kRate;
        av_channel_layout_default(&context->ch_layout, 2);
        // Uses 16-bit planar samples unless the encoder lists planar float, which takes the
        // samples without rounding.
        context->sample_fmt = AV_SAMPLE_FMT_S16P;
        for (const AVSampleFormat *f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f) {
            if (*f == AV_SAMPLE_FMT_FLTP) {
                context->sample_fmt = AV_SAMPLE_FMT_FLTP;
                break;
            }
        }
        context->time_base = AVRational{1, kRate};
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int r = avcodec_open2(context, codec, nullptr);
        if (r < 0)
            return fail(QStringLiteral("cannot open the MP3 encoder"), r);
        if ((r = avcodec_parameters_from_context(stream->codecpar, context)) < 0)
            return fail(QStringLiteral("cannot set the stream"), r);
        // Must be set before the header is written, because the muxer reads it there.
        stream->time_base = context->time_base;
        if ((r = avio_open(&format->pb, file.constData(), AVIO_FLAG_WRITE)) < 0)
            return fail(QStringLiteral("cannot create ") + path, r);
        if ((r = avformat_write_header(format, nullptr)) < 0)
            return fail(QStringLiteral("cannot write the MP3 header"), r);

        // Falls back to 1152 samples, the MP3 frame size, if the encoder reports none.
        const int frameSize = context->frame_size > 0 ? context->frame_size : 1152;
        frame->nb_samples = frameSize;
        frame->format = context->sample_fmt;
        frame->sample_rate = kRate;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        if ((r = av_frame_get_buffer(frame, 0)) < 0)
            return fail(QStringLiteral("cannot make an audio frame"), r);
        const size_t total = audio.left.size();
        // A final short block is padded with zeros. render already pads tunes to whole 1152-sample
        // frames, so with that frame size no padding occurs.
        for (size_t at = 0; at < total; at += size_t(frameSize)) {
            if ((r = av_frame_make_writable(frame)) < 0)
                return fail(QStringLiteral("cannot reuse the audio frame"), r);
            for (int ch = 0; ch < 2; ++ch) {
                const Buffer &source = ch ? audio.right : audio.left;
                for (int i = 0; i < frameSize; ++i) {
                    // Clamps to -1..1 so the int16 conversion cannot wrap.
                    const float s = at + size_t(i) < total ? std::clamp(source[at + size_t(i)], -1.0f, 1.0f) : 0.0f;
                    if (context->sample_fmt == AV_SAMPLE_FMT_FLTP)
                        reinterpret_cast<float *>(frame->data[ch])[i] = s;
                    else
                        reinterpret_cast<int16_t *>(frame->data[ch])[i] = int16_t(s * 32767);
                }
            }
            // Counts pts in samples, which matches the 1/kRate time base.
            frame->pts = int64_t(at);
            if ((r = avcodec_send_frame(context, frame)) < 0)
                return fail(QStringLiteral("cannot encode"), r);
            if ((r = drain()) < 0)
                return fail(QStringLiteral("cannot write ") + path, r);
        }
        // A null frame switches the encoder to flush mode, and the drain that follows collects its
        // last packets.
        avcodec_send_frame(context, nullptr);
        if ((r = drain()) < 0)
            return fail(QStringLiteral("cannot write ") + path, r);
        if ((r = av_write_trailer(format)) < 0)
            return fail(QStringLiteral("cannot finish ") + path, r);
        ok = true;
        return true;
    }();
    // pb is set only if avio_open succeeded.
    if (format->pb)
        avio_closep(&format->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    avformat_free_context(format);
    return ok;
}

}

// Writes the tunes in list order and stops at the first failure, leaving error as encodeMp3 set
// it. Files written before the failure stay on disk.
bool writeMusic(const QString &folder, QString *error)
{
    for (const Tune &tune : tunes()) {
        if (!encodeMp3(folder + u'/' + QString::fromLatin1(tune.file), render(tune), error))
            return false;
    }
    return true;
}

}
