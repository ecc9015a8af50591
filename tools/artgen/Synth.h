#pragma once
// Small synthesis helpers shared by the sound effects and the music.
#include <cmath>
#include <cstdint>
#include <vector>

namespace Art::Synth {

constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// A two-pole filter (the usual "cookbook" biquad).
class Biquad
{
public:
    static Biquad lowPass(double rate, double frequency, double q = 0.707);
    static Biquad highPass(double rate, double frequency, double q = 0.707);
    static Biquad bandPass(double rate, double frequency, double q);
    float process(float x);
private:
    // The shape shared by the three kinds: w, the bandwidth term alpha and
    // cos w for `frequency`; `numerators(alpha, cos w)` gives b0, b1, b2
    // before everything is scaled by a0.
    template <class Numerators>
    static Biquad design(double rate, double frequency, double q, Numerators numerators);

    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Deterministic white noise in -1..1.
class WhiteNoise
{
public:
    explicit WhiteNoise(uint32_t seed) : m_state(seed * 747796405u + 2891336453u) {}
    float next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return float(int32_t(m_state)) / 2147483648.0f;
    }
    float unit() { return (next() + 1.0f) * 0.5f; }
private:
    uint32_t m_state;
};

// Adds `source` into `target` from sample `at`, scaled by `gain`.
void mixInto(Buffer &target, const Buffer &source, size_t at, float gain = 1.0f);
// Short linear fades at both ends, so a clip never starts or stops with a click.
void fadeEnds(Buffer &buffer, double rate, double fadeIn, double fadeOut);
// Scales the buffer so that its loudest sample reaches `peak`.
void normalize(Buffer &buffer, float peak);

}
