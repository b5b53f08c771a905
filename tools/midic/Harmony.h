// What the harmony of a piece is, bar by bar, as a reader of the score hears it: the lowest note
// sounding on the bar's first beat is the root, and a major or else a minor third above it sounding
// in the bar gives the chord its colour.
#pragma once

#include <string>
#include <vector>

#include "Score.h"

namespace midic {

struct BarChord {
    int Root = -1;      // pitch class 0 (C) .. 11 (B); -1 for a bar of drums or silence
    char Colour = ' ';  // 'm' minor, 'M' major, '5' neither third
};

std::vector<BarChord> BarChords(const Piece& piece);
// The key of a piece is taken to be its first chord: "D", "F#m".
std::string ChordName(const BarChord& c);
// The chords of every bar as steps above the key's root: "0M 7M 9m 5M ..."; "-" for a bar without
// harmony.
std::string Progression(const Piece& piece);

}  // namespace midic
