/*
 * Designs audio filters and applies simple operations to sample buffers. The three Biquad
 * factories share design, which derives w, alpha and cos w from the frequency and divides every
 * coefficient by a0. process keeps the last two inputs and outputs, so one filter instance should
 * be fed one signal in sample order. mixInto grows its target with zeros when needed, while
 * fadeEnds and normalize scale a buffer in place.
 */
#include "Synth.h"

#include <algorithm>
#include <array>

namespace Art::Synth {


template <class Numerators>
Biquad Biquad::design(double rate, double frequency, double q, Numerators numerators)
{
    Biquad f;
    // For example, rate 44100 and frequency 11025 give w = pi/2, so c = 0 and alpha = 1/(2q).
    const double w = 2 * kPi * frequency / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    const double a0 = 1 + alpha;
    const auto [b0, b1, b2] = numerators(alpha, c);
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::lowPass(double rate, double frequency, double q)
{
    return design(rate, frequency, q, [](double, double c) {
        return std::array<double, 3> {(1 - c) / 2, 1 - c, (1 - c) / 2};
    });
}

Biquad Biquad::highPass(double rate, double frequency, double q)
{
    return design(rate, frequency, q, [](double, double c) {
        return std::array<double, 3> {(1 + c) / 2, -(1 + c), (1 + c) / 2};
    });
}

Biquad Biquad::bandPass(double rate, double frequency, double q)
{
    return design(rate, frequency, q, [](double alpha, double) {
        return std::array<double, 3> {alpha, 0, -alpha};
    });
}

float Biquad::process(float x)
{
    // Difference equation over the stored history; the shifts below must follow it so the next
    // call sees this sample as x1 and y1.
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return float(y);
}

void mixInto(Buffer &target, const Buffer &source, size_t at, float gain)
{
    // Only grows the target, so mixing a short source never truncates existing samples.
    if (target.size() < at + source.size())
        target.resize(at + source.size(), 0.0f);
    for (size_t i = 0; i < source.size(); ++i)
        target[at + i] += source[i] * gain;
}

void fadeEnds(Buffer &buffer, double rate, double fadeIn, double fadeOut)
{
    // Fade lengths are truncated to whole samples and clamped to the buffer, so a fade longer than
    // the clip covers all of it.
    const size_t in = std::min(buffer.size(), size_t(fadeIn * rate));
    const size_t out = std::min(buffer.size(), size_t(fadeOut * rate));
    for (size_t i = 0; i < in; ++i)
        buffer[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i)
        buffer[buffer.size() - 1 - i] *= float(i) / float(out);
}

void normalize(Buffer &buffer, float peak)
{
    float loudest = 0;
    for (float s : buffer)
        loudest = std::max(loudest, std::fabs(s));
    // An all-silent buffer is left unchanged, which avoids dividing by zero.
    if (loudest <= 0)
        return;
    const float k = peak / loudest;
    for (float &s : buffer)
        s *= k;
}

}
