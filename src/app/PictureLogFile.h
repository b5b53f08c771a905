// The log of a scripted session's pictures with smooth motion on (--picture-log): one line a
// picture the window is given, the servicing it came after, its kind and moment, and where each
// thing of play was drawn in it:
//   SERVICING frame CLOCK same|differs THING X Y ...      a frame's own picture (same: the canvas's pixels)
//   SERVICING between CLOCK FRACTION THING X Y ...        a picture between two frames
// THING is a letter and the slot (B background, S star, M shot, P ship, E enemy, U bullet,
// T trail, X explosion), a trail's with ".PART": "E3", "T7.2"; a scroll's Y is its row.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/DrawList.h"

class PictureLogFile : public PictureLog {
public:
    PictureLogFile(const std::filesystem::path& file, const uint64_t& servicings);
    bool Good() const { return out_.good(); }
    void Frame(uint32_t clock, bool sameAsCanvas, const std::vector<PlacedThing>& things) override;
    void Between(uint32_t clock, double fraction, const std::vector<PlacedThing>& things) override;

private:
    void Things(const std::vector<PlacedThing>& things);
    std::ofstream out_;
    const uint64_t& servicings_;
};
