// Stage banners over the play canvas, and the credits screen of the idle title.
#include <cstdint>

#include "core/Numeric.h"
#include "interludes/Interludes.h"
#include "platform/Services.h"
#include "render/Render.h"

namespace {
// A block of the message sheet and where it goes on the canvas.
struct Banner {
    int SheetX, SheetY, Width, Height, CanvasX, CanvasY;
};

constexpr Banner kStageWord{0, 0, 180, 50, 60, 200};
constexpr Banner kStageDigitRow{0, 144, 48, 48, 230, 200};  // cell k holds the digit k + 1
constexpr Banner kAttackStageWord{0, 0, 172, 48, 80, 180};
constexpr Banner kScoreAttackWord{0, 96, 272, 48, 35, 228};
constexpr Banner kGameOver{0, 200, 180, 90, 85, 190};
constexpr Banner kNiceClear{0, 293, 300, 60, 40, 190};

constexpr int32_t kBannerFrom = 20;
constexpr int32_t kBannerTo = 100;
constexpr int32_t kMessageTimeMax = 110;
constexpr int kDigitCells = 5;

constexpr int32_t kCreditTimeout = 6000;
constexpr int kCreditButton = 2;

// OR keeps the sheet's black out of the picture.
void Show(SurfaceState& g, const Banner& b, int sheetX) {
    BitBlt(g.Crt, b.CanvasX, b.CanvasY, b.Width, b.Height, g.MessagePic, sheetX, b.SheetY, Rop::Or);
}
void Show(SurfaceState& g, const Banner& b) {
    Show(g, b, b.SheetX);
}
}  // namespace

void AdvanceMessageClock(PlayState& g) {
    if (g.MessageTime < kMessageTimeMax) ++g.MessageTime;
}

void DrawBanners(const PlayState& play, SurfaceState& g) {
    if (play.MessageTime >= kBannerFrom && play.MessageTime <= kBannerTo) {
        if (play.StageNo == 0) {
            Show(g, kAttackStageWord);
            Show(g, kScoreAttackWord);
        } else if (play.StageNo >= 1 && play.StageNo <= kDigitCells) {
            Show(g, kStageWord);
            Show(g, kStageDigitRow, kStageDigitRow.Width * (play.StageNo - 1));
        }
    }
    if (play.GameOver == 1) Show(g, kGameOver);
    if (play.MessageFlag && play.GameOver == 0) Show(g, kNiceClear);
}

void DrawMessage(PlayState& play, SurfaceState& s) {
    AdvanceMessageClock(play);
    DrawBanners(play, s);
}

void CreditScreen(PlayState& g, SurfaceState& surfaces, DeviceState& devices) {
    g.Where = Scene::Credits;
    surfaces.Backdrop.SetPicture(surfaces.Resources.Load(101));
    surfaces.MessagePic.SetPicture(surfaces.Resources.Load(103));
    // The picture is ORed over the scrolling background at every pass, a hundred times a second:
    // its black does nothing there, so only its ink is transferred.
    const std::vector<InkRun> ink = FindInk(surfaces.MessagePic);
    g.BgScrollSpeed = 1;
    const uint32_t start = ClockNow(devices);
    g.FrameStartTime = static_cast<int32_t>(start);
    // A button still held from the title must be let go before it can end the screen.
    bool buttonReleased = false;
    for (;;) {
        // A picture the window would hold for the screen's refresh is never seen: this loop next
        // services its events after a newer one has been drawn and shown, and that takes its
        // place. Such a pass only moves the background on. The drawing and the showing take far
        // less than the margin, so a picture held for less is drawn, whatever comes of it.
        constexpr uint32_t kHeldForSure = 2;
        if (CanvasHeldFor(devices) > kHeldForSure) {
            AdvanceBackground(g);
        } else {
            ScrollBackgroundUnder(g, surfaces, surfaces.MessagePic, ink);
            RefreshCrt(devices, surfaces);
        }
        DoEvents(g, devices);
        const uint32_t now = ClockNow(devices);
        const bool space = KeyPressed(devices, VK_SPACE);
        const bool timedOut = ClockDiff(now, start) >= kCreditTimeout;
        const bool button = JoyButton(devices, kCreditButton);
        if (space || timedOut || (button && buttonReleased)) break;
        WaitMs(devices, 10);
        if (!JoyButton(devices, kCreditButton)) buttonReleased = true;
    }
    g.Where = Scene::Title;
}
