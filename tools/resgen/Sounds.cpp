/*
 * Cues are synthesised in memory. Silence sets a buffer of zeroed double samples at 22050 Hz,
 * AddTone and AddWhoosh mix decaying tones and filtered noise into it, and ToWave turns the sum
 * into a 16-bit RIFF/WAVE file. The buffer's length bounds every layer, because both adders stop
 * at its end, so a cue's duration comes only from its Silence call.
 */
#include "Sounds.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {
constexpr int SampleRate = 22050;
constexpr double TwoPi = 2 * std::numbers::pi;

using Samples = std::vector<double>;

Samples Silence(double seconds)
{
    // The length is truncated: 0.10 s gives 2205 samples.
    return Samples(size_t(seconds * SampleRate), 0.0);
}

// A decaying tone with a few partials, starting `start` seconds in. The pitch
// may glide from `from` to `to` Hz over the tone.
void AddTone(Samples& out, double start, double from, double to, double amplitude, double decay,
             std::initializer_list<std::pair<double, double>> partials)
{
    const size_t first = size_t(start * SampleRate);
    double phase = 0;
    // The tone runs on to the end of the buffer; only its exponential decay makes it fade.
    for (size_t i = first; i < out.size(); ++i) {
        const double t = double(i - first) / SampleRate;
        // The glide has a 40 ms time constant: for 1500 to 1100 Hz, the pitch after 40 ms is about
        // 1100 + 400 * 0.37, or 1247 Hz.
        const double glide = std::exp(-t / 0.04);
        const double f = to + (from - to) * glide;
        // Phase is accumulated sample by sample, not taken as 2 pi f t, so a changing pitch never
        // makes the wave jump.
        phase += TwoPi * f / SampleRate;
        // A 3 ms linear attack, about 66 samples, starts the tone without a click.
        const double attack = std::min(1.0, t / 0.003);
        double v = 0;
        for (const auto& [ratio, weight] : partials)
            v += weight * std::sin(phase * ratio);
        out[i] += amplitude * attack * std::exp(-t / decay) * v;
    }
}

// Band-limited noise whose brightness and loudness swell and fall: a whoosh.
void AddWhoosh(Samples& out, double start, double length, double amplitude)
{
    // The fixed seed makes the noise, and so the file, the same on every run.
    uint32_t seed = 0x5EED1234u;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the generator are mapped to the range -1 to 1.
        return double(seed >> 8) / double(1u << 24) * 2.0 - 1.0;
    };
    double low = 0, lower = 0;
    const size_t first = size_t(start * SampleRate);
    const size_t count = size_t(length * SampleRate);
    for (size_t n = 0; n < count && first + n < out.size(); ++n) {
        const double x = double(n) / count;
        const double swell = std::sin(std::numbers::pi * x);
        const double cutoff = 500 + 2500 * swell;
        // A one-pole low-pass whose cutoff follows the swell, from 500 Hz at both ends to 3000 Hz
        // in the middle.
        const double k = 1 - std::exp(-TwoPi * cutoff / SampleRate);
        low += k * (noise() - low);
        // A much slower low-pass; subtracting it below removes the lowest rumble and leaves a band
        // of noise.
        lower += 0.02 * (low - lower);
        // Squaring the swell gives zero loudness at both ends of the whoosh.
        out[first + n] += amplitude * swell * swell * (low - lower);
    }
}

QByteArray ToWave(Samples samples)
{
    // A short fade at the end so the cue never stops on a click.
    const size_t fade = std::min(samples.size(), size_t(0.006 * SampleRate));
    // 0.006 s is 132 samples; the last sample is multiplied by 0 and the ramp climbs back towards
    // 1 going earlier.
    for (size_t i = 0; i < fade; ++i)
        samples[samples.size() - 1 - i] *= double(i) / fade;

    QByteArray data;
    data.reserve(int(samples.size() * 2));
    for (double v : samples) {
        // Clamping keeps overlapping layers that sum past 1 from wrapping around in the 16-bit
        // conversion.
        const auto s = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        char bytes[2];
        qToLittleEndian(s, bytes);
        data.append(bytes, 2);
    }

    QByteArray wave;
    auto u32 = [&wave](uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        wave.append(b, 4);
    };
    auto u16 = [&wave](uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        wave.append(b, 2);
    };
    wave.append("RIFF");
    // 36 is the byte count between this field and the sample data: "WAVE", the 8-byte fmt header,
    // its 16-byte body and the 8-byte data header.
    u32(uint32_t(36 + data.size()));
    wave.append("WAVEfmt ");
    u32(16);
    u16(1);   // PCM
    u16(1);   // mono
    u32(SampleRate);
    u32(SampleRate * 2);   // bytes per second
    u16(2);                // bytes per frame
    u16(16);               // bits per sample
    wave.append("data");
    u32(uint32_t(data.size()));
    wave.append(data);
    return wave;
}
}   // namespace

QByteArray SynthesiseCue(int id)
{
    Samples s;
    switch (id) {
    case 159:
        s = Silence(0.10);
        AddTone(s, 0, 1500, 1100, 0.40, 0.022, {{1, 1.0}, {2, 0.12}});
        break;
    case 161:
        s = Silence(0.36);
        AddTone(s, 0.00, 1046.5, 1046.5, 0.30, 0.09, {{1, 1.0}, {2, 0.25}, {3, 0.08}});
        AddTone(s, 0.09, 1568.0, 1568.0, 0.30, 0.11, {{1, 1.0}, {2, 0.25}, {3, 0.08}});
        break;
    case 162:
        s = Silence(0.22);
        AddWhoosh(s, 0, 0.17, 0.55);
        AddTone(s, 0.13, 420, 170, 0.38, 0.025, {{1, 1.0}});
        break;
    // Any id other than 159, 161 or 162 falls through to this tone.
    default:   // 158
        s = Silence(0.15);
        AddTone(s, 0, 520, 400, 0.32, 0.035, {{1, 1.0}, {3, 0.15}});
        break;
    }
    return ToWave(std::move(s));
}
