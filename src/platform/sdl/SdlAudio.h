// The sound engine on the machine's audio device through SDL, and the game's music and effects
// devices over it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Devices.h"
#include "platform/sdl/FluidMusic.h"

struct SdlLibrary;  // SDL's functions, opened at run time (see SdlLibrary.h)

// A WAVE image as stereo float frames at the engine's rate; nothing if it is not one SDL can read,
// or there is no SDL. The first reads it with the system's SDL.
std::optional<std::vector<float>> DecodeWave(const std::vector<uint8_t>& image);
std::optional<std::vector<float>> DecodeWave(const SdlLibrary* sdl, const std::vector<uint8_t>& image);

// Saturates the engine's float samples into 16-bit ones.
void ToS16(const float* in, int16_t* out, std::size_t samples);

class SdlAudioOut {
public:
    // Opens the default output device; silent (said once on stderr) when there is none, and
    // silent with no SDL. The engine is mixed on SDL's audio thread.
    SdlAudioOut(const SdlLibrary* sdl, std::shared_ptr<SoundEngine> engine);
    ~SdlAudioOut();
    SdlAudioOut(const SdlAudioOut&) = delete;
    SdlAudioOut& operator=(const SdlAudioOut&) = delete;
    bool Ok() const { return device_ != 0; }

private:
    static void Callback(void* self, uint8_t* stream, int bytes);
    const SdlLibrary* sdl_;
    std::shared_ptr<SoundEngine> engine_;
    uint32_t device_ = 0;
    std::vector<float> mix_;
};

struct SdlSound {
    std::shared_ptr<SoundEngine> Engine;
    std::unique_ptr<SdlAudioOut> Out;
    std::unique_ptr<MusicDevice> Music;
    std::unique_ptr<EffectsDevice> Effects;
};

// The engine, the device it sounds on, and the game's two devices over them, on the system's SDL or
// on the one given (nothing sounds with none).
SdlSound CreateSdlSound();
SdlSound CreateSdlSound(const SdlLibrary* sdl);
