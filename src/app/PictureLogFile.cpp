/*
 * Turns each picture handed to Frame or Between into one line of text: the servicing count and the
 * picture's own fields come first, then Things appends what was drawn and ends the line, even when
 * the list is empty.
 */
#include "app/PictureLogFile.h"

namespace {
char Letter(Drawn what) {
    switch (what) {
        case Drawn::Background:
            return 'B';
        case Drawn::Star:
            return 'S';
        case Drawn::MyShot:
            return 'M';
        case Drawn::Ship:
            return 'P';
        case Drawn::Enemy:
            return 'E';
        case Drawn::EneShot:
            return 'U';
        case Drawn::Trail:
            return 'T';
        case Drawn::Bom:
            return 'X';
        case Drawn::Other:
            break;
    }
    return 'O';
}
}  // namespace

// The count is held by reference so that each line shows its value at the time of writing; the
// counter must therefore outlive the log.
PictureLogFile::PictureLogFile(const std::filesystem::path& file, const uint64_t& servicings)
    : out_(file, std::ios::trunc), servicings_(servicings) {}

void PictureLogFile::Things(const std::vector<PlacedThing>& things) {
    for (const PlacedThing& t : things) {
        // The cast to int makes a byte-sized slot print as digits, not as a character.
        out_ << ' ' << Letter(t.Thing.What) << static_cast<int>(t.Thing.Slot);
        if (t.Thing.What == Drawn::Trail) out_ << '.' << static_cast<int>(t.Thing.Part);
        out_ << ' ' << t.X << ' ' << t.Y;
    }
    out_ << '\n';
}

void PictureLogFile::Frame(uint32_t clock, bool sameAsCanvas, const std::vector<PlacedThing>& things) {
    out_ << servicings_ << " frame " << clock << (sameAsCanvas ? " same" : " differs");
    Things(things);
}

void PictureLogFile::Between(uint32_t clock, double fraction, const std::vector<PlacedThing>& things) {
    out_ << servicings_ << " between " << clock << ' ' << fraction;
    Things(things);
}
