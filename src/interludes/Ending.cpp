// The ending: the staff roll climbs a black panel on the right while the stars keep moving on the
// left; the logo follows the last line and comes to rest, and Space or Escape then leaves for the
// title.
#include <cstdint>

#include "core/Numeric.h"
#include "interludes/Interludes.h"
#include "interludes/StaffText.h"
#include "platform/Services.h"
#include "render/Render.h"

namespace {
constexpr int kRollWidth = 320;
constexpr int kRollHeight = 700;
constexpr int kLineX = 40;
constexpr int kNewLineY = 490;   // ten pixels below the part of the roll that is shown
constexpr int kLineTicks = 30;   // one line every 30 passes, so lines are 30 pixels apart
constexpr int kFirstTick = -80;  // with the 30 above, the first line comes at pass 110
constexpr int kLogoTick = 200;   // passes after the last line
constexpr int kLogoWidth = 192;
constexpr int kLogoHeight = 50;
constexpr int kKeysTick = 500;  // Space or Escape counts from here on
constexpr int kRestTick = 510;  // the roll stands still from here on
constexpr int kScrollHeight = 540;
constexpr int kPanelX = 120;
constexpr int kPanelWidth = 240;
constexpr int kPanelHeight = 480;
constexpr int32_t kStartPause = 2000;
constexpr int32_t kFrameBudget = 38;

struct Roll {
    StaffTextTable StaffText;
    int RollLine = 0;           // next line to print
    int RollTick = kFirstTick;  // passes since the last printed line
};

void StartEnding(PlayState& g, SurfaceState& surfaces, DeviceState& devices, Roll& roll) {
    surfaces.Backdrop.SetPicture(surfaces.Resources.Load(101));
    roll.StaffText = MakeStaffText(ReadStaffNames(devices.P.ProgramDir));
    surfaces.EndingPic.SetSize(kRollWidth, kRollHeight);
    surfaces.EndingPic.SetBackColor(kBlack);
    surfaces.EndingPic.ForeColor = kBlue;
    surfaces.EndingPic.FontBold = true;
    g.StarWarp = false;
    MidiOpen(devices, "End.mid");
    MidiPlay(devices, false);  // once: the resting picture waits in silence
    WaitMs(devices, kStartPause);
}

void AdvanceRoll(SurfaceState& g, Roll& roll) {
    ++roll.RollTick;
    if (roll.RollTick >= kLineTicks && roll.RollLine < kRollLines) {
        const auto rows = RollRows(roll.StaffText[static_cast<std::size_t>(roll.RollLine)]);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            g.EndingPic.CurrentX = kLineX;
            g.EndingPic.CurrentY = kNewLineY + kRollRowSpacing * static_cast<int>(r);
            Print(g.EndingPic, rows[r]);
        }
        roll.RollTick = 0;
        ++roll.RollLine;
    }
    if (roll.RollTick == kLogoTick) {
        BitBlt(g.EndingPic, 0, kNewLineY, kLogoWidth, kLogoHeight, g.LogoPic, 0, 0, Rop::Copy);
    }
    if (roll.RollTick > kRestTick) {
        --roll.RollTick;
    } else {
        BitBlt(g.EndingPic, 0, 0, kRollWidth, kScrollHeight, g.EndingPic, 0, 1, Rop::Copy);
    }
}

// Both keys are read every time, so a press made while the roll still climbs is forgotten.
bool LeaveKey(DeviceState& g) {
    const bool escape = KeyPressed(g, VK_ESCAPE);
    const bool space = KeyPressed(g, VK_SPACE);
    return escape || space;
}

void FrameWait(PlayState& g, DeviceState& devices) {
    g.FrameEndTime = static_cast<int32_t>(ClockNow(devices));
    g.FrameWorkTime = ClockDiff(static_cast<uint32_t>(g.FrameEndTime), static_cast<uint32_t>(g.FrameStartTime));
    if (devices.P.settings->Wait() && g.FrameWorkTime < kFrameBudget) {
        WaitMs(devices, kFrameBudget - g.FrameWorkTime);
    }
    g.FrameTime = ClockDiff(ClockNow(devices), static_cast<uint32_t>(g.FrameStartTime));
}

// One pass of the ending loop; true when the player leaves.
bool EndingPass(PlayState& g, SurfaceState& surfaces, DeviceState& devices, Roll& roll) {
    g.FrameStartTime = static_cast<int32_t>(ClockNow(devices));
    AdvanceRoll(surfaces, roll);
    ScrollBackground(g, surfaces);
    DrawStars(g, surfaces);
    BitBlt(surfaces.Crt, kPanelX, 0, kPanelWidth, kPanelHeight, surfaces.EndingPic, 0, 0, Rop::Copy);
    RefreshCrt(devices, surfaces);
    DoEvents(g, devices);
    if (LeaveKey(devices) && roll.RollTick >= kKeysTick) return true;
    LeaveKey(devices);
    FrameWait(g, devices);
    return false;
}
}  // namespace

void Ending(PlayState& g, SurfaceState& surfaces, DeviceState& devices) {
    const Scene before = g.Where;
    g.Where = Scene::Ending;
    Roll roll;
    StartEnding(g, surfaces, devices, roll);
    while (!EndingPass(g, surfaces, devices, roll)) {
    }
    MidiStop(devices);
    g.ReturnToTitle = true;
    surfaces.EndingPic.SetSize(16, 16);
    surfaces.EndingPic.SetPicture(EmptyImage());
    g.Where = before;
}
