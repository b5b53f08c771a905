#include "platform/sdl/FluidMusic.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

#include "platform/MidiLength.h"

namespace {
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The synthesiser's warnings (a preset missing on some channel and the like) are not the player's
// business; its errors are said once each on stderr.
void SayError(int, const char* message, void*) {
    std::cerr << "quilmare: music: " << message << "\n";
}
void Quiet(int, const char*, void*) {}
}  // namespace

SoundEngine::SoundEngine(double gain) {
    loader_ = std::thread([this, gain] { LoadSynth(gain); });
}

SoundEngine::~SoundEngine() {
    if (loader_.joinable()) loader_.join();
    DropPlayer();
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

void SoundEngine::LoadSynth(double gain) {
    fluid_set_log_function(FLUID_PANIC, SayError, nullptr);
    fluid_set_log_function(FLUID_ERR, SayError, nullptr);
    fluid_set_log_function(FLUID_WARN, Quiet, nullptr);
    fluid_set_log_function(FLUID_INFO, Quiet, nullptr);
    fluid_set_log_function(FLUID_DBG, Quiet, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    if (settings) {
        fluid_settings_setnum(settings, "synth.sample-rate", kRate);
        fluid_settings_setnum(settings, "synth.gain", gain);
        // Every call into the synthesiser is made under this engine's own lock, from the audio
        // device's thread or the game's: the library need not lock again, and it renders on the
        // calling thread alone, with no workers of its own.
        fluid_settings_setint(settings, "synth.threadsafe-api", 0);
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        // Voices beyond these are the oldest released notes, stolen first; the pieces rarely reach it.
        fluid_settings_setint(settings, "synth.polyphony", 64);
        fluid_settings_setint(settings, "synth.reverb.active", 0);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        // The player keeps time by the samples rendered, not by a timer thread of its own.
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        synth = new_fluid_synth(settings);
    }
    // Linear interpolation: the soundfont's small samples sound the same, at a fraction of the
    // cost of the default fourth-order one.
    if (synth) fluid_synth_set_interp_method(synth, -1, FLUID_INTERP_LINEAR);
    if (synth && fluid_synth_sfload(synth, kSoundFont, 1) == FLUID_FAILED) {
        std::cerr << "quilmare: cannot load the soundfont " << kSoundFont << "; the music stays silent\n";
        delete_fluid_synth(synth);
        synth = nullptr;
    }
    std::lock_guard<std::mutex> hold(lock_);
    settings_ = settings;
    synth_ = synth;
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
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    player_ = nullptr;
    if (synth_) fluid_synth_all_sounds_off(synth_, -1);
}

void SoundEngine::Load(std::vector<uint8_t> smf) {
    const std::optional<double> seconds = MidiLengthSeconds(smf);
    std::lock_guard<std::mutex> hold(lock_);
    DropPlayer();
    piece_ = std::move(smf);
    length_ = seconds ? static_cast<uint64_t>(std::llround(*seconds * kRate)) : 0;
    played_ = 0;
    paused_ = false;
}

void SoundEngine::Unload() {
    std::lock_guard<std::mutex> hold(lock_);
    DropPlayer();
    piece_.clear();
    length_ = 0;
    played_ = 0;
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
    player_ = new_fluid_player(synth_);
    if (!player_) return;
    if (fluid_player_add_mem(player_, piece_.data(), piece_.size()) != FLUID_OK ||
        fluid_player_play(player_) != FLUID_OK)
        DropPlayer();
}

void SoundEngine::Pause() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!player_ || paused_) return;
    fluid_player_stop(player_);  // keeps its place
    fluid_synth_all_sounds_off(synth_, -1);
    paused_ = true;
}

void SoundEngine::Resume() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!player_ || !paused_) return;
    fluid_player_play(player_);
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
    if (paused_) return false;
    return fluid_player_get_status(player_) == FLUID_PLAYER_DONE || (length_ > 0 && played_ >= length_);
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

void SoundEngine::Mix(float* out, int frames) {
    const std::size_t samples = static_cast<std::size_t>(std::max(frames, 0)) * 2;
    std::fill(out, out + samples, 0.0f);
    std::lock_guard<std::mutex> hold(lock_);
    // With no piece and no note still ringing there is nothing to render: the title screen costs
    // the audio thread next to nothing.
    if (synth_ && (player_ || fluid_synth_get_active_voice_count(synth_) > 0))
        fluid_synth_write_float(synth_, frames, out, 0, 2, out, 1, 2);
    if (player_ && !paused_) played_ += static_cast<uint64_t>(frames);
    if (!effect_) return;
    const std::vector<float>& effect = *effect_;
    const std::size_t n = std::min(samples, effect.size() - effectAt_);
    for (std::size_t i = 0; i < n; ++i) out[i] += kEffectGain * effect[effectAt_ + i];
    effectAt_ += n;
}
