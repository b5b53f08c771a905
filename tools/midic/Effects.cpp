/*
 * Builds each sound as a run of doubles, one per sample, shaped by envelopes that start at zero
 * and fade out at the end. The mix is free to go past 1.0, because Normalise then scales the whole
 * run to a set peak and rounds it to 16 bits. WaveImage wraps such samples in a file header. Seeds
 * and lengths are constants, so nothing varies between calls.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace midic {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A fixed-seed generator so every build gives the same bytes.
struct Noise {
    uint32_t state;
    double Next() {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits over 2^23 give 0 up to just under 2, so the result can be -1 but not
        // 1.
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;  // -1 .. 1
    }
};

std::vector<int16_t> Normalise(const std::vector<double>& v, double peak) {
    // The tiny floor keeps the division below finite for silent input. With a maximum of 2.0 and a
    // peak of 0.85, the loudest sample becomes 0.85 * 32767, rounded to 27852.
    double max = 1e-9;
    for (double x : v) max = std::max(max, std::abs(x));
    std::vector<int16_t> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(v[i] / max * peak, -1.0, 1.0) * 32767.0));
    return out;
}

}  // namespace

std::vector<int16_t> SynthExplosion() {
    const int n = kSampleRate * 6 / 10;
    std::vector<double> v(n);
    Noise noise{0x51A7u};
    double low = 0, low2 = 0, phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // Noise through two one-pole low-passes whose cutoff falls from bright to dull.
        double cutoff = 200.0 + 5200.0 * std::exp(-t * 7.0);
        double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kSampleRate);
        low += a * (noise.Next() - low);
        low2 += a * (low - low2);
        double crackle = low2 * std::exp(-t * 5.5) * std::min(1.0, t / 0.003);
        // The thump: a sine sweeping down from 110 Hz to 38 Hz.
        double freq = 38.0 + 72.0 * std::exp(-t * 14.0);
        // The phase is summed step by step because the frequency changes; sin(2 * pi * freq * t)
        // would sweep at the wrong pitch.
        phase += 2.0 * kPi * freq / kSampleRate;
        double thump = std::sin(phase) * std::exp(-t * 6.0) * std::min(1.0, t / 0.002);
        // Stays at 1 until 0.55 s, then falls to 0 at 0.6 s so the end does not click.
        double fadeOut = std::min(1.0, (0.6 - t) / 0.05);
        v[i] = (1.6 * crackle + 0.9 * thump) * fadeOut;
    }
    return Normalise(v, 0.85);
}

std::vector<int16_t> SynthHit() {
    const int n = kSampleRate / 10;
    std::vector<double> v(n);
    Noise noise{0x7E11u};
    double phase1 = 0, phase2 = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double f1 = 1900.0 - 900.0 * t / 0.1;
        double f2 = f1 * 1.51;
        phase1 += 2.0 * kPi * f1 / kSampleRate;
        phase2 += 2.0 * kPi * f2 / kSampleRate;
        double tone = 0.6 * (std::sin(phase1) > 0 ? 1.0 : -1.0) * 0.5 + 0.5 * std::sin(phase2);
        double env = std::exp(-t * 38.0) * std::min(1.0, t / 0.001) * std::min(1.0, (0.1 - t) / 0.01);
        v[i] = (tone + 0.35 * noise.Next() * std::exp(-t * 90.0)) * env;
    }
    return Normalise(v, 0.8);
}

std::vector<uint8_t> WaveImage(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(v >> s));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header make 36.
    put32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kSampleRate);
    // Bytes per second, then bytes per sample frame, then bits per sample.
    put32(kSampleRate * 2);
    put16(2);
    put16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(dataBytes);
    for (int16_t s : samples) put16(static_cast<uint16_t>(s));
    return out;
}

}  // namespace midic
