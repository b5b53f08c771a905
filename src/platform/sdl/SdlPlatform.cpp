// The joystick over SDL2 (the sound is in SdlAudio.cpp). The stick mapping is read by plain code
// in platform/; this file only moves data between that code and the library.
#include "platform/sdl/SdlPlatform.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "core/Files.h"
#include "core/VirtualPad.h"
#include "platform/JoyMapping.h"
#include "platform/sdl/SdlLibrary.h"

namespace {
constexpr uint32_t kJoyDriverSlots = 16;  // joysticks the driver could serve
constexpr uint32_t JOYERR_PARMS = 165;
constexpr uint32_t JOYERR_UNPLUGGED = 167;

static_assert(JoyHatUp == SDL_HAT_UP && JoyHatRight == SDL_HAT_RIGHT && JoyHatDown == SDL_HAT_DOWN &&
              JoyHatLeft == SDL_HAT_LEFT);

// SDL is a guest in a Qt program: it must not take over Ctrl+C, and with no SDL window of its own
// the stick has to be read whatever window has the focus.
void SetGuestHints(const SdlLibrary& sdl) {
    sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl.SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
}

// One joystick in use: a standard pad read through its mapping, or a plain joystick read by
// the numbers of its axes and buttons.
struct HeldStick {
    SDL_GameController* Pad = nullptr;
    SDL_Joystick* Stick = nullptr;  // the pad's own joystick, or the plain one
};

StickReading ReadPlainStick(const SdlLibrary& sdl, SDL_Joystick* j) {
    StickReading r;
    if (sdl.SDL_JoystickNumAxes(j) >= 2) {
        r.X = sdl.SDL_JoystickGetAxis(j, 0);
        r.Y = sdl.SDL_JoystickGetAxis(j, 1);
    }
    if (sdl.SDL_JoystickNumHats(j) >= 1) r.Hat = sdl.SDL_JoystickGetHat(j, 0);
    const int buttons = sdl.SDL_JoystickNumButtons(j);
    for (int b = 0; b < buttons && b < kJoyRawButtons; ++b)
        if (sdl.SDL_JoystickGetButton(j, b)) r.Buttons |= 1u << b;
    return r;
}

PadReading ReadPad(const SdlLibrary& sdl, SDL_GameController* c) {
    auto button = [&sdl, c](SDL_GameControllerButton b) { return sdl.SDL_GameControllerGetButton(c, b) != 0; };
    PadReading r;
    r.X = sdl.SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    r.Y = sdl.SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    if (button(SDL_CONTROLLER_BUTTON_DPAD_UP)) r.Dpad |= JoyHatUp;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) r.Dpad |= JoyHatRight;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) r.Dpad |= JoyHatDown;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) r.Dpad |= JoyHatLeft;
    // The library names the buttons by their place on the pad: A is South, B East, X West; the
    // buttons' numbers are its own.
    for (int b = 0; b < static_cast<int>(kPadButtonNames.size()); ++b)
        if (button(static_cast<SDL_GameControllerButton>(b))) r.Buttons |= PadBit(b);
    return r;
}

// The player's own pad mappings, beside the library's database and SDL_GAMECONTROLLERCONFIG
// (which wins where both name the same pad). No file is the usual case and says nothing.
// The file is read through the file module and handed to the library from memory, so a FIFO or a
// device under its name is refused rather than waited on.
void AddUserMappings(const SdlLibrary& sdl, const std::filesystem::path& file) {
    constexpr std::size_t kMaxMappingFile = 4u << 20;  // the library's own database is ~1 MB
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return;
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file, kMaxMappingFile, &why);
    if (!bytes || bytes->empty()) {
        std::cerr << "quilmare: " << file.string() << " is not a pad mapping file ("
                  << (bytes ? std::string("it is empty") : why) << "); it is ignored\n";
        return;
    }
    SDL_RWops* rw = sdl.SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw || sdl.SDL_GameControllerAddMappingsFromRW(rw, 1) < 0)
        std::cerr << "quilmare: cannot read " << file.string() << ": " << sdl.SDL_GetError() << "\n";
}

// Joysticks by the game's identifiers 0 and 1. Each identifier holds on to the stick it was given
// until that stick is pulled out; then it reads as unplugged until another stick comes along that
// the other identifier does not hold, which it takes at its next reading. With no library there is
// no joystick driver at all.
class SdlJoystick : public JoystickDevice {
public:
    SdlJoystick(const SdlLibrary* sdl, const std::filesystem::path& userMappings, const PadLayout* layout)
        : sdl_(sdl), layout_(layout) {
        if (!sdl_) return;
        SetGuestHints(*sdl_);
        // Fire is the bottom face button on every pad, whatever its label: a Nintendo pad's B
        // sits where an Xbox pad's A does.
        sdl_->SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
        ok_ = sdl_->SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!ok_) return;
        // Readings are polled; no joystick events pile up in a queue nobody reads, and Qt's own
        // events never pass through SDL.
        sdl_->SDL_JoystickEventState(SDL_IGNORE);
        sdl_->SDL_GameControllerEventState(SDL_IGNORE);
        AddUserMappings(*sdl_, userMappings);
    }
    ~SdlJoystick() override {
        if (!ok_) return;
        for (HeldStick& held : held_) Release(held);
        sdl_->SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    uint32_t joyGetNumDevs() override { return ok_ ? kJoyDriverSlots : 0; }
    uint32_t joyGetPosEx(uint32_t id, JOYINFOEX& info) override {
        if (!ok_ || id >= held_.size()) return JOYERR_PARMS;
        sdl_->SDL_GameControllerUpdate();  // also notices sticks plugged in or pulled out
        HeldStick& held = held_[id];
        if (held.Stick && !sdl_->SDL_JoystickGetAttached(held.Stick)) Release(held);
        if (!held.Stick) TakeUp(held);
        if (!held.Stick) return JOYERR_UNPLUGGED;
        if (held.Pad)
            FillPadInfo(ReadPad(*sdl_, held.Pad), info, layout_ ? *layout_ : kDefaultLayout);
        else
            FillJoyInfo(ReadPlainStick(*sdl_, held.Stick), info);
        return 0;
    }

private:
    void Release(HeldStick& held) {
        if (held.Pad)
            sdl_->SDL_GameControllerClose(held.Pad);
        else if (held.Stick)
            sdl_->SDL_JoystickClose(held.Stick);
        held = {};
    }
    bool Held(SDL_JoystickID instance) const {
        for (const HeldStick& h : held_)
            if (h.Stick && sdl_->SDL_JoystickInstanceID(h.Stick) == instance) return true;
        return false;
    }
    // The first stick in the machine that nobody holds, as a pad if the library knows its layout.
    void TakeUp(HeldStick& held) {
        const int count = sdl_->SDL_NumJoysticks();
        for (int index = 0; index < count && !held.Stick; ++index) {
            if (Held(sdl_->SDL_JoystickGetDeviceInstanceID(index))) continue;
            if (sdl_->SDL_IsGameController(index)) {
                held.Pad = sdl_->SDL_GameControllerOpen(index);
                held.Stick = held.Pad ? sdl_->SDL_GameControllerGetJoystick(held.Pad) : nullptr;
            } else {
                held.Stick = sdl_->SDL_JoystickOpen(index);
            }
        }
    }
    static inline const PadLayout kDefaultLayout{};
    const SdlLibrary* sdl_;
    const PadLayout* layout_;
    bool ok_ = false;
    std::array<HeldStick, 2> held_{};
};

// The pad of a scripted session: a virtual joystick with a standard pad's layout, which the
// library maps by itself. With no library there is none (the library's absence is said already).
class SdlVirtualPad : public VirtualPad {
public:
    explicit SdlVirtualPad(const SdlLibrary* sdl) : sdl_(sdl) {
        if (!sdl_) return;
        ok_ = sdl_->SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!ok_) std::cerr << "quilmare: no virtual pad: " << sdl_->SDL_GetError() << "\n";
        Plug();
    }
    ~SdlVirtualPad() override {
        Unplug();
        if (ok_) sdl_->SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Plug() override {
        if (!ok_ || stick_) return;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.button_mask = (1u << desc.nbuttons) - 1;
        desc.axis_mask = (1u << desc.naxes) - 1;
        desc.name = "Quilmare virtual pad";
        const int index = sdl_->SDL_JoystickAttachVirtualEx(&desc);
        stick_ = index < 0 ? nullptr : sdl_->SDL_JoystickOpen(index);
        if (!stick_) std::cerr << "quilmare: no virtual pad: " << sdl_->SDL_GetError() << "\n";
    }
    void Unplug() override {
        if (!stick_) return;
        const SDL_JoystickID instance = sdl_->SDL_JoystickInstanceID(stick_);
        for (int index = 0; index < sdl_->SDL_NumJoysticks(); ++index)
            if (sdl_->SDL_JoystickGetDeviceInstanceID(index) == instance) sdl_->SDL_JoystickDetachVirtual(index);
        sdl_->SDL_JoystickClose(stick_);
        stick_ = nullptr;
    }
    void SetButton(PadButton button, bool down) override {
        if (stick_) sdl_->SDL_JoystickSetVirtualButton(stick_, LibraryButton(button), down ? 1 : 0);
    }
    void SetStick(int16_t x, int16_t y) override {
        if (!stick_) return;
        sdl_->SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTX, x);
        sdl_->SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTY, y);
    }

private:
    static SDL_GameControllerButton LibraryButton(PadButton b) {
        // In the order of PadButton.
        static constexpr SDL_GameControllerButton kButtons[] = {
            SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
            SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
            SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_DPAD_UP,
            SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,
            SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        };
        static_assert(std::size(kButtons) == static_cast<std::size_t>(PadButton::Count));
        const auto i = static_cast<std::size_t>(b);
        return i < std::size(kButtons) ? kButtons[i] : SDL_CONTROLLER_BUTTON_INVALID;
    }
    const SdlLibrary* sdl_;
    bool ok_ = false;
    SDL_Joystick* stick_ = nullptr;
};

}  // namespace

class SoundOnDemand::LateMusic : public MusicDevice {
public:
    explicit LateMusic(SoundOnDemand& sound) : sound_(sound) {}
    bool Open(const std::filesystem::path& dir, const std::string& name) override { return Device().Open(dir, name); }
    void Close() override { Device().Close(); }
    void Play() override { Device().Play(); }
    void PlayFromStart() override { Device().PlayFromStart(); }
    void Stop() override { Device().Stop(); }
    void SeekToStart() override { Device().SeekToStart(); }
    MusicMode Mode() override { return Device().Mode(); }
    void SetRepeat(bool on) override { Device().SetRepeat(on); }
    uint32_t LengthMs() override { return Device().LengthMs(); }
    uint32_t PositionMs() override { return Device().PositionMs(); }

private:
    MusicDevice& Device() { return *sound_.Opened().Music; }
    SoundOnDemand& sound_;
};

class SoundOnDemand::LateEffects : public EffectsDevice {
public:
    explicit LateEffects(SoundOnDemand& sound) : sound_(sound) {}
    void Play(const std::vector<uint8_t>& image) override { sound_.Opened().Effects->Play(image); }

private:
    SoundOnDemand& sound_;
};

SoundOnDemand::SoundOnDemand(const SdlLibrary* sdl)
    : sdl_(sdl), music_(std::make_unique<LateMusic>(*this)), effects_(std::make_unique<LateEffects>(*this)) {}
SoundOnDemand::~SoundOnDemand() = default;

SdlSound& SoundOnDemand::Opened() {
    if (!open_) {
        sound_ = CreateSdlSound(sdl_);
        open_ = true;
    }
    return sound_;
}

MusicDevice& SoundOnDemand::Music() {
    return *music_;
}
EffectsDevice& SoundOnDemand::Effects() {
    return *effects_;
}

SdlServices CreateSdlServices(const SdlOptions& options) {
    const SdlLibrary* library = SharedSdlLibrary(options.Library);
    SdlServices sdl;
    sdl.Joystick = std::make_unique<SdlJoystick>(library, options.PadMappings, options.Layout);
    if (options.VirtualPad) sdl.Pad = std::make_unique<SdlVirtualPad>(library);
    sdl.Sound = std::make_unique<SoundOnDemand>(library);
    return sdl;
}

SdlStart::SdlStart(const SdlOptions& options) {
    thread_ = std::thread([this, options] {
        const SdlLibrary* sdl = SharedSdlLibrary(options.Library);
        // What SDL keeps for a thread it did not make (the text of its last error) it frees only
        // when asked, before the thread ends.
        struct Cleanup {
            const SdlLibrary* sdl;
            ~Cleanup() {
                if (sdl) sdl->SDL_TLSCleanup();
            }
        } cleanup{sdl};
        std::unique_lock<std::mutex> hold(lock_);
        opened_ = true;
        told_.notify_all();
        told_.wait(hold, [this] { return go_ != Go::Wait; });
        if (go_ == Go::Stop) return;
        hold.unlock();
        SdlServices made = CreateSdlServices(options);
        hold.lock();
        services_ = std::move(made);
    });
}

SdlStart::~SdlStart() {
    if (!thread_.joinable()) return;
    Let(Go::Stop);
    thread_.join();
}

void SdlStart::Let(Go go) {
    std::lock_guard<std::mutex> hold(lock_);
    if (go_ == Go::Wait) go_ = go;
    told_.notify_all();
}

void SdlStart::WaitUntilOpened() {
    std::unique_lock<std::mutex> hold(lock_);
    told_.wait(hold, [this] { return opened_; });
}

void SdlStart::EnvironmentSettled() {
    Let(Go::Start);
}

SdlServices SdlStart::Take() {
    Let(Go::Start);
    if (thread_.joinable()) thread_.join();
    return std::move(services_);
}
