#include "platform/sdl/SdlAudio.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

#include "core/Files.h"
#include "platform/MidiLength.h"
#include "platform/PieceDevice.h"
#include "platform/WaveImage.h"
#include "platform/sdl/SdlLibrary.h"

namespace {
constexpr int kDeviceFrames = 1024;  // about 23 ms a buffer

// The sound library of Linux prints its own diagnostics straight to stderr while SDL looks for a
// device; on a machine with no sound card that is a screenful of lines before our one. Its error
// handler is a process-wide setting of the shared library SDL loads, so it is quietened here.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaLibrary() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);  // kept loaded: the handler lives there
    if (!alsa) return;
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(IgnoreAlsaMessage);
}

// The open piece on the engine. The whole file is read at open: the player reads it from memory.
// With no audio device nothing can be played, so nothing opens.
class EnginePlayer : public MusicPlayer {
public:
    EnginePlayer(std::shared_ptr<SoundEngine> engine, bool audible) : engine_(std::move(engine)), audible_(audible) {}
    bool Load(const std::filesystem::path& file) override {
        if (!audible_) return false;
        std::string why;
        std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file, FileLimit::Midi, &why);
        if (!bytes) {
            std::cerr << "quilmare: cannot play " << file.string() << ": " << why << "\n";
            return false;
        }
        // Only a piece whose every track reads to its end goes to the synthesiser.
        if (!MidiLengthSeconds(*bytes)) {
            std::cerr << "quilmare: cannot play " << file.string() << ": it is not a whole standard MIDI file\n";
            return false;
        }
        engine_->Load(std::move(*bytes));
        return true;
    }
    void Unload() override { engine_->Unload(); }
    void Start() override { engine_->Start(); }
    void Pause() override { engine_->Pause(); }
    void Resume() override { engine_->Resume(); }
    void Halt() override { engine_->Halt(); }
    bool Finished() override { return engine_->Finished(); }
    void SetRepeat(bool on) override { engine_->SetRepeat(on); }
    uint32_t LengthMs() override { return Ms(engine_->LengthFrames()); }
    uint32_t PositionMs() override { return Ms(engine_->PlayedFrames()); }

private:
    static uint32_t Ms(uint64_t frames) {
        return static_cast<uint32_t>(std::min<uint64_t>(frames * 1000 / SoundEngine::kRate, UINT32_MAX));
    }
    std::shared_ptr<SoundEngine> engine_;
    bool audible_;
};

// The music device on the engine: the one-piece device over a player it owns (the player is made
// first, so it is there when the device takes it).
struct EnginePlayerHolder {
    EnginePlayer Player;
};
class EngineMusic : private EnginePlayerHolder, public PieceDevice {
public:
    EngineMusic(std::shared_ptr<SoundEngine> engine, bool audible)
        : EnginePlayerHolder{EnginePlayer(std::move(engine), audible)}, PieceDevice(Player) {}
};

// The game plays the same two images over and over: each is read into the mix's format once, and
// kept with the bytes it was read from.
class EngineEffects : public EffectsDevice {
public:
    EngineEffects(const SdlLibrary* sdl, std::shared_ptr<SoundEngine> engine) : sdl_(sdl), engine_(std::move(engine)) {}
    void Play(const std::vector<uint8_t>& image) override {
        for (const Decoded& d : decoded_)
            if (d.Image == image) return engine_->PlayEffect(d.Frames);
        // Not a WAVE image it can play: nothing sounds, and what sounds goes on.
        std::optional<std::vector<float>> frames = DecodeWave(sdl_, image);
        if (!frames) return;
        if (decoded_.size() == kKept) decoded_.erase(decoded_.begin());
        decoded_.push_back({image, std::make_shared<const std::vector<float>>(std::move(*frames))});
        engine_->PlayEffect(decoded_.back().Frames);
    }

private:
    static constexpr std::size_t kKept = 4;
    struct Decoded {
        std::vector<uint8_t> Image;
        SoundEngine::Frames Frames;
    };
    const SdlLibrary* sdl_;
    std::shared_ptr<SoundEngine> engine_;
    std::vector<Decoded> decoded_;
};
}  // namespace

std::optional<std::vector<float>> DecodeWave(const std::vector<uint8_t>& image) {
    return DecodeWave(SharedSdlLibrary(), image);
}

std::optional<std::vector<float>> DecodeWave(const SdlLibrary* sdl, const std::vector<uint8_t>& image) {
    // An effect at an absurd rate would cost a conversion of hours of sound: it is not played.
    if (!sdl || !WaveImageProblem(image).empty() || image.size() > static_cast<std::size_t>(INT32_MAX))
        return std::nullopt;
    SDL_RWops* rw = sdl->SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
    if (!rw) return std::nullopt;
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!sdl->SDL_LoadWAV_RW(rw, 1, &wav, &data, &length)) return std::nullopt;
    std::optional<std::vector<float>> frames;
    SDL_AudioCVT cvt;
    if (sdl->SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 2, SoundEngine::kRate) >= 0) {
        std::vector<uint8_t> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
        std::copy(data, data + length, buffer.begin());
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(length);
        if (sdl->SDL_ConvertAudio(&cvt) == 0) {
            const std::size_t samples = static_cast<std::size_t>(cvt.len_cvt) / sizeof(float) / 2 * 2;
            frames.emplace(samples);
            std::copy_n(reinterpret_cast<const float*>(buffer.data()), samples, frames->data());
        }
    }
    sdl->SDL_FreeWAV(data);
    return frames;
}

void ToS16(const float* in, int16_t* out, std::size_t samples) {
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = static_cast<int16_t>(std::lrint(std::clamp(in[i], -1.0f, 1.0f) * 32767.0f));
}

SdlAudioOut::SdlAudioOut(const SdlLibrary* sdl, std::shared_ptr<SoundEngine> engine)
    : sdl_(sdl), engine_(std::move(engine)) {
    if (!sdl_) return;  // the library's absence is said already
    // SDL is a guest in a Qt program: it must not take over Ctrl+C.
    sdl_->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SilenceAlsaLibrary();
    if (sdl_->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "quilmare: no audio device (" << sdl_->SDL_GetError() << "); the game runs silently\n";
        return;
    }
    SDL_AudioSpec want{};
    want.freq = SoundEngine::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The device takes exactly this format: SDL converts for the hardware if it must.
    device_ = sdl_->SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        std::cerr << "quilmare: no audio device (" << sdl_->SDL_GetError() << "); the game runs silently\n";
        sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mix_.resize(static_cast<std::size_t>(have.samples) * 2);
    sdl_->SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOut::~SdlAudioOut() {
    if (device_ == 0) return;
    sdl_->SDL_CloseAudioDevice(device_);
    sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOut::Callback(void* self, uint8_t* stream, int bytes) {
    auto& out = *static_cast<SdlAudioOut*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(int16_t));
    const std::size_t samples = static_cast<std::size_t>(frames) * 2;
    if (out.mix_.size() < samples) out.mix_.resize(samples);  // never: sized for the device's own buffer when it opened
    if (out.engine_->Mix(out.mix_.data(), frames))
        ToS16(out.mix_.data(), reinterpret_cast<int16_t*>(stream), samples);
    else
        std::memset(stream, 0, static_cast<std::size_t>(bytes));  // silence, with no sample to convert
}

SdlSound CreateSdlSound() {
    return CreateSdlSound(SharedSdlLibrary());
}

SdlSound CreateSdlSound(const SdlLibrary* sdl) {
    SdlSound s;
    s.Engine = std::make_shared<SoundEngine>();
    s.Out = std::make_unique<SdlAudioOut>(sdl, s.Engine);
    s.Music = std::make_unique<EngineMusic>(s.Engine, s.Out->Ok());
    s.Effects = std::make_unique<EngineEffects>(sdl, s.Engine);
    return s;
}
