// The two sound effects, synthesised: 16-bit PCM, 44100 Hz, mono WAVE images.
#pragma once

#include <cstdint>
#include <vector>

namespace midic {

constexpr int kSampleRate = 44100;

// The explosion: a burst of noise under a closing low-pass filter, over a low thump (about 0.6 s).
std::vector<int16_t> SynthExplosion();
// The damage sound: a short bright metallic hit (about 0.1 s).
std::vector<int16_t> SynthHit();
// A complete RIFF/WAVE file image of the samples.
std::vector<uint8_t> WaveImage(const std::vector<int16_t>& samples);

}  // namespace midic
