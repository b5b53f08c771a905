// A small music notation compiled into Standard MIDI Files.
//
// A piece is a text file: `title`, `tempo BPM`, `file NAME.mid`, `define NAME body` and
// `part NAME options` statements; indented lines continue the statement above them, `#` starts a
// comment. A body is MML-like: notes a..g with + or # (sharp) and - (flat), a length (1 2 4 8 16 32,
// 3 6 12 24 for triplets) and dots; `r` rest; `o4` octave, `<` and `>` octave down/up; `l8` default
// length; `v100` velocity; `q7` gate in eighths of the length; `key+2` transposition; `[c e g]4` a
// chord; `&` ties the next note to the previous; `(...)x4` repeats; an upper-case word plays a
// `define`; `|` is a bar line for the reader. In a drum part the letters are drums: k kick, s snare,
// h closed hat, o open hat, c crash, i ride, t m f high/mid/floor tom, p clap.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace midic {

constexpr int kTicksPerQuarter = 480;

struct NoteEvent {
    int64_t Start = 0;
    int64_t Length = 0;
    int Key = 60;
    int Velocity = 100;
    int Gate = 8;  // sounding part of the length, in eighths
};

struct Part {
    std::string Name;
    int Program = 1;  // General MIDI program, 1-based as in the GM list
    int Channel = 1;  // 1-based; 10 is drums
    int Volume = 100;
    int Pan = 64;
    int Reverb = 40;
    int Chorus = 0;
    bool Drums = false;
    std::vector<NoteEvent> Notes;
    int64_t Length = 0;  // ticks
};

struct Piece {
    std::string Title;
    std::string FileName;
    double Tempo = 120;
    std::vector<Part> Parts;
    int64_t Length = 0;  // ticks; every part has this length
    double Seconds() const { return static_cast<double>(Length) / kTicksPerQuarter * 60.0 / Tempo; }
};

struct ScoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses a piece; throws ScoreError with "line N: what" on a mistake.
Piece ParsePiece(const std::string& text);
// Standard MIDI File, format 1: a tempo track, then one track per part.
std::vector<uint8_t> WriteMidi(const Piece& piece);

}  // namespace midic
