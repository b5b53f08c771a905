// The game's sound: one FluidSynth synthesiser, its soundfont loaded once, a MIDI player on it for
// the one open piece, and the one sound effect, mixed into a single stereo stream. It owns no audio
// device and no thread of its own after loading: whoever wants the sound (the SDL audio device, or
// a tool rendering to a file) calls Mix, and the player's time runs on the samples mixed.
//
// The synthesiser's library is opened by the loader, not linked: it brings some thirty-five
// libraries of its own (sound servers, sample file formats, a readline), which the dynamic linker
// would otherwise load and relocate before the window could open. Without it the game is silent.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/MidiLength.h"
#include "platform/SoundFontSubset.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;
struct _fluid_voice_t;
struct FluidLibrary;  // the library's functions the engine calls
struct FontPart;      // a part of the soundfont, as the synthesiser reads it

class SoundEngine {
public:
    // The synthesiser's work grows with the rate: 32 kHz keeps the sound up to 16 kHz, plenty for
    // this small soundfont and the effects, at about three quarters of the cost of 44.1 kHz.
    static constexpr int kRate = 32000;
    // The synthesiser's master gain: loud enough to sit with the effects, low enough that no piece
    // clips under them.
    static constexpr double kMusicGain = 0.5;
    // The effects are written near full scale; mixed at a quarter they sit some 6 dB under the
    // music, which carries the game, and over the loudest moment of any piece leave headroom.
    static constexpr float kEffectGain = 0.25f;
    // Voices beyond these are the oldest released notes, stolen first; the pieces rarely reach it.
    static constexpr int kPolyphony = 64;

    static constexpr const char* kLibrary = "libfluidsynth.so.3";

    // Starts opening the library, creating the synthesiser and loading the soundfont on a worker
    // thread; nothing waits for it until a piece is to sound.
    explicit SoundEngine(double gain = kMusicGain, const char* library = kLibrary);
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Waits for the worker; false if the synthesiser or its soundfont could not be had.
    bool WaitReady();

    // The piece: a standard MIDI file held in memory; played by a fresh player at each start.
    void Load(std::vector<uint8_t> smf);
    void Unload();
    void Start();
    void Pause();
    void Resume();
    void Halt();
    // The player has run out of events, or the piece has sounded for its own length; never while
    // the piece repeats.
    bool Finished();
    // With repeat on, a piece that has sounded for its own length starts again in the same mix, on
    // the frame its last bar ends: the notes still ringing carry over the seam. Off at each load.
    void SetRepeat(bool on);
    uint64_t PlayedFrames();  // frames mixed since the start, pauses not counted
    uint64_t LengthFrames();  // 0 when unknown

    // The effect: stereo float frames at kRate, replacing any effect still sounding.
    using Frames = std::shared_ptr<const std::vector<float>>;
    void PlayEffect(Frames frames);
    bool EffectSounding();

    // Writes `frames` stereo frames (left, right, ...) of music with the effect added, unclipped.
    // False when nothing sounded: the frames are silence.
    bool Mix(float* out, int frames);

private:
    void LoadSynth(double gain, const char* library);
    void PinInstruments(const std::vector<MidiInstrument>& instruments);  // with the lock held
    int LoadPresets(const std::vector<MidiInstrument>& presets);          // with the lock held
    void CutReleaseTails();                                               // with the lock held
    void DropPlayer();                                                    // with the lock held
    bool NewPlayer();                                                     // with the lock held

    std::mutex lock_;
    std::condition_variable readyChanged_;
    bool loading_ = true;
    std::thread loader_;
    std::unique_ptr<const FluidLibrary> fluid_;
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_player_t* player_ = nullptr;
    // The soundfont is loaded in parts, each the presets first needed by a piece (see LoadPresets).
    std::optional<SoundFontLayout> font_;
    std::vector<std::unique_ptr<FontPart>> parts_;
    std::vector<std::pair<MidiInstrument, int>> presets_;  // each preset loaded, and its part's id

    std::vector<uint8_t> piece_;
    uint64_t length_ = 0;
    uint64_t played_ = 0;
    bool paused_ = false;
    bool repeat_ = false;

    Frames effect_;
    std::size_t effectAt_ = 0;

    // The voices of released notes, each from the mix that first found it released until it ends.
    struct Tail {
        _fluid_voice_t* Voice = nullptr;
        unsigned Id = 0;          // the note's, told apart from a later note on the same voice
        uint64_t ReleasedAt = 0;  // frames rendered then
        uint64_t FadedAt = 0;     // frames rendered when it was faded out; 0 while it still sounds
    };
    std::array<Tail, kPolyphony> tails_{};
    std::size_t tailCount_ = 0;
    uint64_t rendered_ = 0;  // frames the synthesiser has rendered
};
