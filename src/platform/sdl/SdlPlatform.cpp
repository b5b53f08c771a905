// The joystick, the music device and the sound effects over SDL2 and SDL2_mixer. The command
// strings and the stick mapping are read by plain code in platform/; this file only moves data
// between that code and the library.
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>

#include "platform/JoyMapping.h"
#include "platform/MciCommand.h"
#include "platform/MidiLength.h"
#include "platform/WaveImage.h"

namespace {
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr uint32_t kJoyDriverSlots = 16;  // joysticks the driver could serve
constexpr uint32_t JOYERR_PARMS = 165;
constexpr uint32_t JOYERR_UNPLUGGED = 167;
constexpr int kEffectChannel = 0;

static_assert(JoyHatUp == SDL_HAT_UP && JoyHatRight == SDL_HAT_RIGHT && JoyHatDown == SDL_HAT_DOWN &&
              JoyHatLeft == SDL_HAT_LEFT);

// SDL is a guest in a Qt program: it must not take over Ctrl+C, and with no SDL window of its own
// the stick has to be read whatever window has the focus.
void SetGuestHints() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
}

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

class SdlJoystick : public JoystickDevice {
public:
    SdlJoystick() {
        SetGuestHints();
        ok_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        // Readings are polled; no joystick events pile up in a queue nobody reads, and Qt's own
        // events never pass through SDL.
        if (ok_) SDL_JoystickEventState(SDL_IGNORE);
    }
    ~SdlJoystick() override {
        for (SDL_Joystick*& j : open_)
            if (j) SDL_JoystickClose(j);
        if (ok_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    uint32_t joyGetNumDevs() override { return ok_ ? kJoyDriverSlots : 0; }
    uint32_t joyGetPosEx(uint32_t id, JOYINFOEX& info) override {
        if (!ok_ || id >= open_.size()) return JOYERR_PARMS;
        SDL_JoystickUpdate();  // also notices sticks plugged in or pulled out
        SDL_Joystick* j = Attach(static_cast<int>(id));
        if (!j) return JOYERR_UNPLUGGED;
        StickReading r;
        if (SDL_JoystickNumAxes(j) >= 2) {
            r.X = SDL_JoystickGetAxis(j, 0);
            r.Y = SDL_JoystickGetAxis(j, 1);
        }
        if (SDL_JoystickNumHats(j) >= 1) r.Hat = SDL_JoystickGetHat(j, 0);
        const int buttons = SDL_JoystickNumButtons(j);
        for (int b = 0; b < buttons && b < 32; ++b)
            if (SDL_JoystickGetButton(j, b)) r.Buttons |= 1u << b;
        FillJoyInfo(r, info);
        return 0;
    }

private:
    // The stick at device index id, opened on first use and reopened if it was replaced.
    SDL_Joystick* Attach(int id) {
        SDL_Joystick*& j = open_[static_cast<std::size_t>(id)];
        const bool present = id < SDL_NumJoysticks();
        if (j && (!present || !SDL_JoystickGetAttached(j) ||
                  SDL_JoystickInstanceID(j) != SDL_JoystickGetDeviceInstanceID(id))) {
            SDL_JoystickClose(j);
            j = nullptr;
        }
        if (!j && present) j = SDL_JoystickOpen(id);
        return j;
    }
    bool ok_ = false;
    std::array<SDL_Joystick*, 2> open_{};
};

// The audio device, shared by the music and the effects; silent when the machine has none.
class AudioSession {
public:
    AudioSession() {
        SetGuestHints();
        SilenceAlsaLibrary();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Silent(SDL_GetError());
            return;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Silent(Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Mix_SetSoundFonts(kSoundFont);
        Mix_Init(MIX_INIT_MID);
        Mix_AllocateChannels(1);
        ok_ = true;
    }
    ~AudioSession() {
        if (!ok_) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    AudioSession(const AudioSession&) = delete;
    AudioSession& operator=(const AudioSession&) = delete;
    bool Ok() const { return ok_; }

private:
    static void Silent(const char* why) {
        std::cerr << "quilmare: no audio device (" << why << "); the game runs silently\n";
    }
    bool ok_ = false;
};

// The open piece. It counts as finished when the library has stopped it, or as soon as it has
// played for its own length: the synthesiser lets the last notes ring for a couple of seconds more,
// and a repeating piece should start again about when it ends.
class SdlMusicPlayer : public MusicPlayer {
public:
    explicit SdlMusicPlayer(std::shared_ptr<AudioSession> audio) : audio_(std::move(audio)) {}
    ~SdlMusicPlayer() override { Unload(); }
    bool Load(const std::filesystem::path& file) override {
        Unload();
        if (!audio_->Ok()) return false;
        music_ = Mix_LoadMUS(file.c_str());
        if (!music_) {
            std::cerr << "quilmare: cannot play " << file.string() << ": " << Mix_GetError() << "\n";
            return false;
        }
        length_ = PieceLength(file);
        return true;
    }
    void Unload() override {
        if (!music_) return;
        Mix_FreeMusic(music_);  // halts it first if it is sounding
        music_ = nullptr;
        length_.reset();
    }
    void Start() override {
        if (!music_) return;
        Mix_PlayMusic(music_, 0);
        played_ = {};
        since_ = Clock::now();
        paused_ = false;
    }
    void Pause() override {
        Mix_PauseMusic();
        if (!paused_) played_ += Clock::now() - since_;
        paused_ = true;
    }
    void Resume() override {
        Mix_ResumeMusic();
        if (paused_) since_ = Clock::now();
        paused_ = false;
    }
    void Halt() override { Mix_HaltMusic(); }
    bool Finished() override {
        if (!music_ || !Mix_PlayingMusic()) return true;
        if (!length_ || paused_) return false;
        const std::chrono::duration<double> played = played_ + (Clock::now() - since_);
        return played.count() >= *length_ + kEndMargin;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr double kEndMargin = 0.1;  // seconds: the device's own buffering
    static std::optional<double> PieceLength(const std::filesystem::path& file) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        if (ec || size > (16u << 20)) return std::nullopt;
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            return std::nullopt;
        return MidiLengthSeconds(bytes);
    }
    std::shared_ptr<AudioSession> audio_;
    Mix_Music* music_ = nullptr;
    std::optional<double> length_;
    Clock::duration played_{};
    Clock::time_point since_{};
    bool paused_ = false;
};

class SdlMci : public MciDevice {
public:
    explicit SdlMci(std::shared_ptr<AudioSession> audio) : player_(std::move(audio)), device_(player_) {}
    uint32_t mciSendString(const std::string& command, std::string* reply, int replyLength) override {
        return device_.mciSendString(command, reply, replyLength);
    }

private:
    SdlMusicPlayer player_;
    CommandStringDevice device_;
};

// One effect at a time on one channel: a new one cuts off the one still sounding.
class SdlWaveOut : public WaveOut {
public:
    explicit SdlWaveOut(std::shared_ptr<AudioSession> audio) : audio_(std::move(audio)) {}
    ~SdlWaveOut() override { Free(); }
    void sndPlaySound(const std::vector<uint8_t>& image) override {
        if (!audio_->Ok() || !LooksLikeWaveImage(image) || image.size() > static_cast<std::size_t>(INT32_MAX)) return;
        // The image is decoded into the chunk's own buffer here; nothing keeps pointing at it.
        SDL_RWops* rw = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
        if (!rw) return;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
        if (!chunk) return;  // not a WAVE image it can play: nothing sounds
        Free();
        chunk_ = chunk;
        Mix_PlayChannel(kEffectChannel, chunk_, 0);
    }

private:
    void Free() {
        if (!chunk_) return;
        Mix_HaltChannel(kEffectChannel);
        Mix_FreeChunk(chunk_);
        chunk_ = nullptr;
    }
    std::shared_ptr<AudioSession> audio_;
    Mix_Chunk* chunk_ = nullptr;
};
}  // namespace

SdlServices CreateSdlServices() {
    auto audio = std::make_shared<AudioSession>();
    return {std::make_unique<SdlJoystick>(), std::make_unique<SdlMci>(audio), std::make_unique<SdlWaveOut>(audio)};
}
