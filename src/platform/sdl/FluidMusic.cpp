#include "platform/sdl/FluidMusic.h"

#include <fluidsynth.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

#include "platform/MidiLength.h"
#include "platform/sdl/RuntimeLibrary.h"

// The functions of the library the engine calls, found by name once it is open; each is declared
// by the library's own header, so the calls are checked as if it were linked.
// clang-format off
#define QUILMARE_FLUID_FUNCTIONS(X)        \
    X(fluid_set_log_function)              \
    X(new_fluid_settings)                  \
    X(delete_fluid_settings)               \
    X(fluid_settings_setnum)               \
    X(fluid_settings_setint)               \
    X(fluid_settings_setstr)               \
    X(new_fluid_synth)                     \
    X(delete_fluid_synth)                  \
    X(fluid_synth_set_interp_method)       \
    X(fluid_synth_sfload)                  \
    X(new_fluid_defsfloader)               \
    X(fluid_sfloader_set_callbacks)        \
    X(fluid_synth_add_sfloader)            \
    X(fluid_synth_pin_preset)              \
    X(fluid_synth_all_sounds_off)          \
    X(fluid_synth_system_reset)            \
    X(fluid_synth_get_active_voice_count)  \
    X(fluid_synth_write_float)             \
    X(new_fluid_player)                    \
    X(delete_fluid_player)                 \
    X(fluid_player_add_mem)                \
    X(fluid_player_play)                   \
    X(fluid_player_stop)                   \
    X(fluid_player_get_status)             \
    X(fluid_synth_get_voicelist)           \
    X(fluid_voice_is_on)                   \
    X(fluid_voice_is_sustained)            \
    X(fluid_voice_is_sostenuto)            \
    X(fluid_voice_get_id)                  \
    X(fluid_voice_gen_get)                 \
    X(fluid_voice_gen_set)                 \
    X(fluid_voice_update_param)
// clang-format on

struct FluidLibrary {
#define QUILMARE_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
    QUILMARE_FLUID_FUNCTIONS(QUILMARE_FLUID_MEMBER)
#undef QUILMARE_FLUID_MEMBER
};

namespace {
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The library, opened for the rest of the run. Nothing if it or one of its functions is missing,
// with the reason in `why`.
std::unique_ptr<const FluidLibrary> OpenFluidLibrary(const char* name, std::string& why) {
    void* library = OpenRuntimeLibrary(name, why);
    if (!library) return nullptr;
    auto f = std::make_unique<FluidLibrary>();
#define QUILMARE_FLUID_FIND(fn) \
    if (!FindFunction(library, name, #fn, f->fn, why)) return nullptr;
    QUILMARE_FLUID_FUNCTIONS(QUILMARE_FLUID_FIND)
#undef QUILMARE_FLUID_FIND
    return f;
}

}  // namespace

// A part of the soundfont as the synthesiser reads it: a file made of the real file up to its preset
// data (its head's size told anew), then a subset of the presets in place of them. The synthesiser
// opens it by a name that carries the part's address, and opens it again whenever it reads samples.
struct FontPart {
    std::string Name;
    std::filesystem::path File;
    uint8_t Head[12] = {};
    uint32_t PresetDataAt = 0;
    std::vector<uint8_t> PresetData;
    uint64_t Size() const { return PresetDataAt + static_cast<uint64_t>(PresetData.size()); }
};

namespace {
constexpr char kPartName[] = "quilmare-soundfont-part:";

struct OpenPart {
    const FontPart* Part;
    std::FILE* File;
    uint64_t At = 0;
};

void* OpenFontPart(const char* name) {
    if (std::strncmp(name, kPartName, sizeof kPartName - 1) != 0) return nullptr;
    const auto* part = reinterpret_cast<const FontPart*>(
        static_cast<uintptr_t>(std::strtoull(name + sizeof kPartName - 1, nullptr, 16)));
    std::FILE* file = std::fopen(part->File.c_str(), "rb");
    if (!file) return nullptr;
    return new OpenPart{part, file};
}

int ReadFontPart(void* buffer, fluid_long_long_t count, void* handle) {
    auto& open = *static_cast<OpenPart*>(handle);
    const FontPart& part = *open.Part;
    if (count < 0 || static_cast<uint64_t>(count) > part.Size() - open.At) return FLUID_FAILED;
    auto* out = static_cast<uint8_t*>(buffer);
    for (auto left = static_cast<uint64_t>(count); left > 0;) {
        uint64_t n;
        if (open.At < sizeof part.Head) {
            n = std::min<uint64_t>(left, sizeof part.Head - open.At);
            std::memcpy(out, part.Head + open.At, n);
        } else if (open.At < part.PresetDataAt) {
            n = std::min<uint64_t>(left, part.PresetDataAt - open.At);
            if (fseeko(open.File, static_cast<off_t>(open.At), SEEK_SET) != 0 || std::fread(out, 1, n, open.File) != n)
                return FLUID_FAILED;
        } else {
            n = left;
            std::memcpy(out, part.PresetData.data() + (open.At - part.PresetDataAt), n);
        }
        out += n;
        open.At += n;
        left -= n;
    }
    return FLUID_OK;
}

int SeekFontPart(void* handle, fluid_long_long_t offset, int origin) {
    auto& open = *static_cast<OpenPart*>(handle);
    const auto size = static_cast<fluid_long_long_t>(open.Part->Size());
    const fluid_long_long_t from = origin == SEEK_SET   ? 0
                                   : origin == SEEK_CUR ? static_cast<fluid_long_long_t>(open.At)
                                   : origin == SEEK_END ? size
                                                        : -1;
    if (from < 0 || offset < -from || offset > size - from) return FLUID_FAILED;
    open.At = static_cast<uint64_t>(from + offset);
    return FLUID_OK;
}

fluid_long_long_t TellFontPart(void* handle) {
    return static_cast<fluid_long_long_t>(static_cast<OpenPart*>(handle)->At);
}

int CloseFontPart(void* handle) {
    auto* open = static_cast<OpenPart*>(handle);
    std::fclose(open->File);
    delete open;
    return FLUID_OK;
}

// The synthesiser's warnings (a preset missing on some channel and the like) are not the player's
// business; its errors are said once each on stderr.
void SayError(int, const char* message, void*) {
    std::cerr << "quilmare: music: " << message << "\n";
}
void Quiet(int, const char*, void*) {}
}  // namespace

SoundEngine::SoundEngine(double gain, const char* library) {
    loader_ = std::thread([this, gain, library] { LoadSynth(gain, library); });
}

SoundEngine::~SoundEngine() {
    if (loader_.joinable()) loader_.join();
    DropPlayer();
    if (synth_) fluid_->delete_fluid_synth(synth_);
    if (settings_) fluid_->delete_fluid_settings(settings_);
}

void SoundEngine::LoadSynth(double gain, const char* library) {
    std::string why;
    std::unique_ptr<const FluidLibrary> fluid = OpenFluidLibrary(library, why);
    if (!fluid) {
        std::cerr << "quilmare: cannot open the synthesiser (" << why << "); the music stays silent\n";
        std::lock_guard<std::mutex> hold(lock_);
        loading_ = false;
        readyChanged_.notify_all();
        return;
    }
    const FluidLibrary& fl = *fluid;
    fl.fluid_set_log_function(FLUID_PANIC, SayError, nullptr);
    fl.fluid_set_log_function(FLUID_ERR, SayError, nullptr);
    fl.fluid_set_log_function(FLUID_WARN, Quiet, nullptr);
    fl.fluid_set_log_function(FLUID_INFO, Quiet, nullptr);
    fl.fluid_set_log_function(FLUID_DBG, Quiet, nullptr);
    fluid_settings_t* settings = fl.new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    if (settings) {
        fl.fluid_settings_setnum(settings, "synth.sample-rate", kRate);
        fl.fluid_settings_setnum(settings, "synth.gain", gain);
        // Every call into the synthesiser is made under this engine's own lock, from the audio
        // device's thread or the game's: the library need not lock again, and it renders on the
        // calling thread alone, with no workers of its own.
        fl.fluid_settings_setint(settings, "synth.threadsafe-api", 0);
        fl.fluid_settings_setint(settings, "synth.cpu-cores", 1);
        fl.fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
        fl.fluid_settings_setint(settings, "synth.reverb.active", 0);
        fl.fluid_settings_setint(settings, "synth.chorus.active", 0);
        // The player keeps time by the samples rendered, not by a timer thread of its own.
        fl.fluid_settings_setstr(settings, "player.timing-source", "sample");
        // A new player leaves the synthesiser as it stands: a repeating piece's new round must not
        // cut the notes still ringing from the round before (Start resets it for a piece of its own).
        fl.fluid_settings_setint(settings, "player.reset-synth", 0);
        // Only the samples of the instruments the game's pieces play are read into memory, each
        // when a piece that needs it is loaded (see Load), a fraction of the whole soundfont.
        fl.fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        synth = fl.new_fluid_synth(settings);
    }
    // Linear interpolation: the soundfont's small samples sound the same, at a fraction of the
    // cost of the default fourth-order one.
    if (synth) fl.fluid_synth_set_interp_method(synth, -1, FLUID_INTERP_LINEAR);
    // The soundfont's presets are loaded in parts through a loader of its own (see FontPart): at
    // first only what every channel starts with, the piano and the standard drum kit.
    std::optional<SoundFontLayout> font = ReadSoundFontLayout(kSoundFont, why);
    if (synth && font) {
        fluid_sfloader_t* loader = fl.new_fluid_defsfloader(settings);
        if (loader && fl.fluid_sfloader_set_callbacks(loader, OpenFontPart, ReadFontPart, SeekFontPart, TellFontPart,
                                                      CloseFontPart) == FLUID_OK) {
            fl.fluid_synth_add_sfloader(synth, loader);
        } else {
            font.reset();
            why = "the synthesiser has no loader for it";
        }
    }
    std::lock_guard<std::mutex> hold(lock_);
    fluid_ = std::move(fluid);
    settings_ = settings;
    synth_ = synth;
    font_ = std::move(font);
    if (synth_ && (!font_ || LoadPresets({{0, 0}, {kDrumBank, 0}}) == FLUID_FAILED)) {
        std::cerr << "quilmare: cannot load the soundfont " << kSoundFont << " (" << (font_ ? "its presets" : why)
                  << "); the music stays silent\n";
        fl.delete_fluid_synth(synth_);
        synth_ = nullptr;
    }
    // What reading the soundfont allocated and let go stays in this thread's own malloc arena after
    // the thread has ended, unless it is handed back to the system here.
    malloc_trim(0);
    loading_ = false;
    readyChanged_.notify_all();
}

bool SoundEngine::WaitReady() {
    std::unique_lock<std::mutex> hold(lock_);
    readyChanged_.wait(hold, [this] { return !loading_; });
    return synth_ != nullptr;
}

void SoundEngine::DropPlayer() {
    if (!player_) return;
    fluid_->fluid_player_stop(player_);
    fluid_->delete_fluid_player(player_);
    player_ = nullptr;
    if (synth_) fluid_->fluid_synth_all_sounds_off(synth_, -1);
}

// Presets the synthesiser has not yet loaded go in as one more part of the soundfont; the player
// finds a preset in whichever part holds it. The id of the part, or FLUID_FAILED.
int SoundEngine::LoadPresets(const std::vector<MidiInstrument>& presets) {
    std::optional<std::vector<uint8_t>> data = SubsetPresetData(*font_, presets);
    if (!data) return FLUID_FAILED;
    auto part = std::make_unique<FontPart>();
    part->File = kSoundFont;
    std::copy(font_->Head.begin(), font_->Head.end(), part->Head);
    part->PresetDataAt = font_->PresetDataAt;
    part->PresetData = std::move(*data);
    const auto riffSize = static_cast<uint32_t>(part->Size() - 8);
    for (int s = 0; s < 4; ++s) part->Head[4 + s] = static_cast<uint8_t>(riffSize >> (8 * s));
    char name[sizeof kPartName + 2 * sizeof(uintptr_t)];
    std::snprintf(name, sizeof name, "%s%jx", kPartName,
                  static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(part.get())));
    part->Name = name;
    // The first part sets every channel's preset; later ones leave the channels as they are.
    const int id = fluid_->fluid_synth_sfload(synth_, part->Name.c_str(), parts_.empty() ? 1 : 0);
    if (id == FLUID_FAILED) return FLUID_FAILED;
    parts_.push_back(std::move(part));
    for (const MidiInstrument& p : presets) presets_.emplace_back(p, id);
    return id;
}

// An instrument stays in memory once pinned, so the synthesiser never reads the soundfont while it
// renders: the player's program changes, made on the audio thread, find their samples loaded. What
// the soundfont lacks is pinned as the synthesiser will stand in for it (PresetPlayedFor).
void SoundEngine::PinInstruments(const std::vector<MidiInstrument>& instruments) {
    std::vector<MidiInstrument> played, missing;
    for (const MidiInstrument& i : instruments)
        if (const std::optional<MidiInstrument> p = PresetPlayedFor(*font_, i)) played.push_back(*p);
    for (const MidiInstrument& p : played) {
        const bool loaded = std::any_of(presets_.begin(), presets_.end(), [&p](const auto& l) { return l.first == p; });
        if (!loaded && std::find(missing.begin(), missing.end(), p) == missing.end()) missing.push_back(p);
    }
    if (!missing.empty()) LoadPresets(missing);
    for (const auto& [preset, id] : presets_)
        if (std::find(played.begin(), played.end(), preset) != played.end())
            fluid_->fluid_synth_pin_preset(synth_, id, preset.Bank, preset.Program);
}

namespace {
// The synthesiser's volume envelope falls by 96 dB over a note's release time, in equal decibels
// per second, from wherever the note stood when it was released: 60 dB down is reached at 5/8 of
// the release time at the latest, and from there it is only heard as the tail of a note that has
// already died away. Most of the voices sounding at any moment are such tails, and each costs the
// audio thread as much as a note being played.
constexpr double kEnvelopeRangeDb = 96.0;
constexpr double kTailCutDb = 60.0;
constexpr int kSynthBlock = 64;  // the synthesiser renders in blocks of these frames

// A release time as the synthesiser reads it (timecents, within its own limits), in frames.
double ReleaseFrames(float timecents) {
    return std::exp2(std::clamp(static_cast<double>(timecents), -7200.0, 8000.0) / 1200.0) * SoundEngine::kRate;
}
}  // namespace

// A tail 60 dB down is faded out over the next block (its attenuation raised to the most), and a
// mix later, silent, it is ended (its release made the shortest), which frees its voice. Ending it
// without the fade would leave a step in the wave.
void SoundEngine::CutReleaseTails() {
    const FluidLibrary& fl = *fluid_;
    std::array<fluid_voice_t*, kPolyphony + 1> voices{};
    fl.fluid_synth_get_voicelist(synth_, voices.data(), kPolyphony, -1);
    std::array<Tail, kPolyphony> tails{};
    std::size_t count = 0;
    for (fluid_voice_t* voice : voices) {
        if (!voice || count == tails.size()) break;
        if (fl.fluid_voice_is_on(voice) || fl.fluid_voice_is_sustained(voice) || fl.fluid_voice_is_sostenuto(voice))
            continue;
        const unsigned id = fl.fluid_voice_get_id(voice);
        Tail tail{voice, id, rendered_, 0};
        for (std::size_t i = 0; i < tailCount_; ++i)
            if (tails_[i].Voice == voice && tails_[i].Id == id) tail = tails_[i];
        if (tail.FadedAt == 0) {
            const double release = ReleaseFrames(fl.fluid_voice_gen_get(voice, GEN_VOLENVRELEASE));
            if (static_cast<double>(rendered_ - tail.ReleasedAt) >= release * kTailCutDb / kEnvelopeRangeDb) {
                fl.fluid_voice_gen_set(voice, GEN_ATTENUATION, 1440.0f);
                fl.fluid_voice_update_param(voice, GEN_ATTENUATION);
                tail.FadedAt = rendered_;
            }
        } else if (rendered_ - tail.FadedAt >= 2 * kSynthBlock) {
            fl.fluid_voice_gen_set(voice, GEN_VOLENVRELEASE, -12000.0f);
            fl.fluid_voice_update_param(voice, GEN_VOLENVRELEASE);
        }
        tails[count++] = tail;
    }
    tails_ = tails;
    tailCount_ = count;
}

void SoundEngine::Load(std::vector<uint8_t> smf) {
    const std::optional<double> seconds = MidiLengthSeconds(smf);
    const std::optional<std::vector<MidiInstrument>> instruments = MidiInstruments(smf);
    const bool ready = WaitReady();
    std::lock_guard<std::mutex> hold(lock_);
    DropPlayer();
    // On the game's thread, while the piece is opened: the samples read here (only the first time
    // a piece needs them) keep the audio thread waiting on the lock a millisecond or two.
    if (ready && instruments) PinInstruments(*instruments);
    piece_ = std::move(smf);
    length_ = seconds ? static_cast<uint64_t>(std::llround(*seconds * kRate)) : 0;
    played_ = 0;
    paused_ = false;
    repeat_ = false;
}

void SoundEngine::Unload() {
    std::lock_guard<std::mutex> hold(lock_);
    DropPlayer();
    piece_.clear();
    length_ = 0;
    played_ = 0;
    repeat_ = false;
}

void SoundEngine::Start() {
    if (!WaitReady()) return;
    std::lock_guard<std::mutex> hold(lock_);
    DropPlayer();
    played_ = 0;
    paused_ = false;
    if (piece_.empty()) return;
    // Each start is a fresh player reading the piece from memory: it begins at tick 0 with the
    // channels reset, whatever the previous run left behind.
    fluid_->fluid_synth_system_reset(synth_);
    NewPlayer();
}

bool SoundEngine::NewPlayer() {
    player_ = fluid_->new_fluid_player(synth_);
    if (!player_) return false;
    if (fluid_->fluid_player_add_mem(player_, piece_.data(), piece_.size()) != FLUID_OK ||
        fluid_->fluid_player_play(player_) != FLUID_OK) {
        DropPlayer();
        return false;
    }
    return true;
}

void SoundEngine::SetRepeat(bool on) {
    std::lock_guard<std::mutex> hold(lock_);
    repeat_ = on;
}

void SoundEngine::Pause() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!player_ || paused_) return;
    fluid_->fluid_player_stop(player_);  // keeps its place
    fluid_->fluid_synth_all_sounds_off(synth_, -1);
    paused_ = true;
}

void SoundEngine::Resume() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!player_ || !paused_) return;
    fluid_->fluid_player_play(player_);
    paused_ = false;
}

void SoundEngine::Halt() {
    std::lock_guard<std::mutex> hold(lock_);
    DropPlayer();
    played_ = 0;
    paused_ = false;
}

bool SoundEngine::Finished() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!player_) return true;
    if (paused_ || (repeat_ && length_ > 0)) return false;
    return fluid_->fluid_player_get_status(player_) == FLUID_PLAYER_DONE || (length_ > 0 && played_ >= length_);
}

uint64_t SoundEngine::PlayedFrames() {
    std::lock_guard<std::mutex> hold(lock_);
    return played_;
}

uint64_t SoundEngine::LengthFrames() {
    std::lock_guard<std::mutex> hold(lock_);
    return length_;
}

void SoundEngine::PlayEffect(Frames frames) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        std::swap(effect_, frames);
        effectAt_ = 0;
    }
    // The one replaced is let go here, on the game's thread, never on the audio thread.
}

bool SoundEngine::EffectSounding() {
    std::lock_guard<std::mutex> hold(lock_);
    return effect_ && effectAt_ < effect_->size();
}

bool SoundEngine::Mix(float* out, int frames) {
    const std::size_t samples = static_cast<std::size_t>(std::max(frames, 0)) * 2;
    std::fill(out, out + samples, 0.0f);
    std::lock_guard<std::mutex> hold(lock_);
    // With no piece and no note still ringing there is nothing to render: the title screen costs
    // the audio thread next to nothing.
    bool sounded = false;
    if (synth_ && (player_ || fluid_->fluid_synth_get_active_voice_count(synth_) > 0)) {
        // A repeating piece's round ends inside these frames: what comes before its end is
        // rendered, then the next round's player begins on the very next frame.
        int done = 0;
        while (done < frames) {
            int n = frames - done;
            const bool rounds = player_ && !paused_ && repeat_ && length_ > 0;
            const uint64_t left = rounds ? length_ - std::min(played_, length_) : UINT64_MAX;
            if (left < static_cast<uint64_t>(n)) n = static_cast<int>(left);
            fluid_->fluid_synth_write_float(synth_, n, out + 2 * done, 0, 2, out + 2 * done, 1, 2);
            rendered_ += static_cast<uint64_t>(n);
            if (player_ && !paused_) played_ += static_cast<uint64_t>(n);
            done += n;
            if (rounds && played_ >= length_) {
                // The old player has sent every note-off; deleting it leaves their tails ringing.
                fluid_->delete_fluid_player(player_);
                player_ = nullptr;
                played_ = 0;
                NewPlayer();
            }
        }
        CutReleaseTails();
        sounded = true;
    } else if (player_ && !paused_) {
        played_ += static_cast<uint64_t>(std::max(frames, 0));
    }
    if (!effect_) return sounded;
    const std::vector<float>& effect = *effect_;
    const std::size_t n = std::min(samples, effect.size() - effectAt_);
    for (std::size_t i = 0; i < n; ++i) out[i] += kEffectGain * effect[effectAt_ + i];
    effectAt_ += n;
    return sounded || n > 0;
}
