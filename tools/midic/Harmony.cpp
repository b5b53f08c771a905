/*
 * Reads chords out of parsed notes by cutting the piece into bars of four quarters and looking at
 * the melodic parts together. BarChords does the analysis, and Progression rewrites its roots
 * relative to the first bar that has one, so transposed pieces give the same text.
 */
#include "Harmony.h"

#include <algorithm>
#include <set>

namespace midic {

namespace {
constexpr int64_t kBar = 4 * kTicksPerQuarter;
}

std::vector<BarChord> BarChords(const Piece& piece) {
    std::vector<BarChord> bars;
    for (int64_t start = 0; start < piece.Length; start += kBar) {
        const int64_t beatEnd = start + kTicksPerQuarter;
        // One above the highest MIDI key, so it still stands if no melodic note sounds on the
        // first beat.
        int lowest = 128;
        std::set<int> classes;
        for (const Part& part : piece.Parts) {
            if (part.Drums) continue;
            for (const NoteEvent& n : part.Notes) {
                // Notes held over from an earlier bar count, but one ending exactly on the bar
                // line does not.
                if (n.Start >= start + kBar || n.Start + n.Length <= start) continue;
                classes.insert(n.Key % 12);
                if (n.Start < beatEnd) lowest = std::min(lowest, n.Key);
            }
        }
        BarChord c;
        if (lowest < 128) {
            c.Root = lowest % 12;
            const bool minor = classes.count((c.Root + 3) % 12) != 0;
            const bool major = classes.count((c.Root + 4) % 12) != 0;
            // Major wins when both thirds sound in the bar.
            c.Colour = major ? 'M' : minor ? 'm' : '5';
        }
        bars.push_back(c);
    }
    return bars;
}

std::string ChordName(const BarChord& c) {
    static const char* kNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    if (c.Root < 0) return "-";
    return std::string(kNames[c.Root]) + (c.Colour == 'm' ? "m" : c.Colour == '5' ? "5" : "");
}

std::string Progression(const Piece& piece) {
    const std::vector<BarChord> bars = BarChords(piece);
    int key = -1;
    for (const BarChord& c : bars)
        if (c.Root >= 0) {
            key = c.Root;
            break;
        }
    std::string out;
    for (const BarChord& c : bars) {
        if (!out.empty()) out += ' ';
        // Adding 12 keeps the step positive: root 2 in key 9 gives 5.
        if (c.Root < 0)
            out += '-';
        else
            out += std::to_string((c.Root - key + 12) % 12) + c.Colour;
    }
    return out;
}

}  // namespace midic
