#include "app/web/WebPlatform.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>

#include "app/App.h"
#include "app/Script.h"
#include "core/Files.h"
#include "platform/JoyMapping.h"
#include "platform/Menu.h"
#include "platform/MidiLength.h"

// The page's script (page.js) is Module.page; these are the only ways the game reaches it.
// clang-format off
EM_JS(void, JsPaint, (const uint8_t* rgba, int width, int height), {
    Module.page.paint(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(int, JsPad, (int id, int32_t* out), { return Module.page.pad(id, HEAP32, out >> 2); });
EM_JS(int, JsPadSlots, (), { return Module.page.padSlots(); });
// The page decodes an effect from its own copy of the bytes, so it is only lent the game's image.
EM_JS(void, JsEffect, (const uint8_t* image, int size), { Module.page.effect(HEAPU8.subarray(image, image + size)); });
EM_JS(void, JsMusic, (int command, const uint8_t* bytes, int size), {
    Module.page.music(command, bytes ? HEAPU8.slice(bytes, bytes + size) : null);
});
EM_JS(int, JsTakeClick, (), { return Module.page.takeClick(); });
EM_JS(void, JsAfterClick, (int item), { Module.page.afterClick(item); });
EM_JS(int, JsTakePauseKeys, (), { return Module.page.takePauseKeys(); });
EM_JS(int, JsTakeFocusLoss, (), { return Module.page.takeFocusLoss() ? 1 : 0; });
EM_JS(int, JsTakePadArrival, (), { return Module.page.takePadArrival() ? 1 : 0; });
EM_JS(int, JsEventCount, (), { return Module.page.eventCount; });
EM_JS(char*, JsAnswerFile, (), {
    const file = Module.page.answerFile;
    return file ? allocateUTF8(file) : 0;
});
EM_JS(void, JsMessage, (const char* text), { Module.page.message(UTF8ToString(text)); });
EM_JS(void, JsPaused, (int paused), { Module.page.paused(!!paused); });
EM_JS(void, JsMarks, (const char* json), { Module.page.marks(JSON.parse(UTF8ToString(json))); });
EM_JS(void, JsKeepPlayerFiles, (), { Module.page.keepPlayerFiles(); });
EM_JS(void, JsTurn, (double workMs), { Module.page.turn(workMs); });
// clang-format on

namespace {
// The browser's turn is due at least this often while the game runs without waiting ("Wait" off).
constexpr uint32_t kLongestWithoutTurn = 30;
uint32_t lastTurn = 0;
double resumedAt = -1;  // when the browser last gave the game back its turn

// What the page's event handlers reach: set once by ConnectPage.
GameState* pageGame = nullptr;
KeyStateTable* pageKeys = nullptr;

uint32_t PageNow() {
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

int16_t Axis(int32_t raw) {
    return static_cast<int16_t>(std::clamp<int32_t>(raw, -32768, 32767));
}
}  // namespace

void ConnectPage(GameState& g, KeyStateTable& keys) {
    pageGame = &g;
    pageKeys = &keys;
}

extern "C" {
// A key went down (down != 0) or up, as the game's virtual-key code; repeats are dropped by the page.
EMSCRIPTEN_KEEPALIVE void WebKey(int vk, int down) {
    if (!pageKeys) return;
    if (down)
        pageKeys->KeyDown(vk);
    else
        pageKeys->KeyUp(vk);
}

// The page lost its keyboard: every held key counts as released.
EMSCRIPTEN_KEEPALIVE void WebReleaseKeys() {
    if (pageKeys) pageKeys->ReleaseAll();
}

// The menu bar as the window defines it, item by item in the order of MenuItem: the page builds its
// bar from it.
EMSCRIPTEN_KEEPALIVE const char* WebMenuTable() {
    static std::string text;
    nlohmann::json items = nlohmann::json::array();
    for (const MenuItemInfo& info : MenuItems())
        items.push_back(
            {{"name", info.Name}, {"caption", info.Caption}, {"top", info.TopLevel}, {"checkable", info.Checkable}});
    text = items.dump();
    return text.c_str();
}

// The state as the desktop's `state` action writes it, for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* WebStateJson() {
    static std::string text;
    text = pageGame ? StateJson(*pageGame, *pageGame).dump() : "{}";
    return text.c_str();
}
}

void Yield(WebShell& shell, uint32_t ms) {
    shell.Show();
    const double now = emscripten_get_now();
    if (resumedAt >= 0) JsTurn(now - resumedAt);
    lastTurn = PageNow();
    emscripten_sleep(ms);
    resumedAt = emscripten_get_now();
}

uint32_t WebClock::Now() {
    return PageNow();
}

void WebClock::IdlePast(uint32_t since, int32_t n) {
    for (;;) {
        const int64_t passed = ClockDiff(Now(), since);
        if (passed > n) return;
        Yield(shell_, static_cast<uint32_t>(n + 1 - passed));
    }
}

uint32_t WebJoystick::joyGetNumDevs() {
    return static_cast<uint32_t>(JsPadSlots());
}

uint32_t WebJoystick::joyGetPosEx(uint32_t id, JOYINFOEX& info) {
    constexpr uint32_t kJoyErrUnplugged = 167;
    // connected, standard, x, y, d-pad (JoyHat bits), south, east, west, start, buttons
    int32_t r[10] = {};
    info.dwXpos = info.dwYpos = info.dwButtons = 0;
    if (id > 15 || !JsPad(static_cast<int>(id), r)) return kJoyErrUnplugged;
    if (r[1]) {
        PadReading pad;
        pad.X = Axis(r[2]);
        pad.Y = Axis(r[3]);
        pad.Dpad = static_cast<uint8_t>(r[4]);
        pad.South = r[5] != 0;
        pad.East = r[6] != 0;
        pad.West = r[7] != 0;
        pad.Start = r[8] != 0;
        FillPadInfo(pad, info);
    } else {
        StickReading stick;
        stick.X = Axis(r[2]);
        stick.Y = Axis(r[3]);
        stick.Hat = static_cast<uint8_t>(r[4]);
        stick.Buttons = static_cast<uint32_t>(r[9]) & ((1u << kJoyRawButtons) - 1);
        FillJoyInfo(stick, info);
    }
    return 0;
}

namespace {
enum MusicCommand { kLoad, kStart, kPause, kResume, kHalt, kUnload };
}

bool WebMusicPlayer::Load(const std::filesystem::path& file) {
    std::optional<std::vector<uint8_t>> smf = ReadWholeFile(file, FileLimit::Midi);
    if (!smf) return false;
    const std::optional<double> seconds = MidiLengthSeconds(*smf);
    if (!seconds) return false;
    length_ = static_cast<uint32_t>(std::lround(std::min(*seconds, 86400.0) * 1000));
    played_ = 0;
    since_.reset();
    JsMusic(kLoad, smf->data(), static_cast<int>(smf->size()));
    return true;
}

void WebMusicPlayer::Unload() {
    since_.reset();
    length_ = played_ = 0;
    JsMusic(kUnload, nullptr, 0);
}

void WebMusicPlayer::Start() {
    played_ = 0;
    since_ = clock_.Now();
    JsMusic(kStart, nullptr, 0);
}

void WebMusicPlayer::Pause() {
    played_ = PositionMs();
    since_.reset();
    JsMusic(kPause, nullptr, 0);
}

void WebMusicPlayer::Resume() {
    since_ = clock_.Now();
    JsMusic(kResume, nullptr, 0);
}

void WebMusicPlayer::Halt() {
    played_ = 0;
    since_.reset();
    JsMusic(kHalt, nullptr, 0);
}

uint32_t WebMusicPlayer::PositionMs() {
    const uint64_t now = since_ ? played_ + static_cast<uint64_t>(clock_.Now() - *since_) : played_;
    return static_cast<uint32_t>(std::min<uint64_t>(now, length_));
}

void WebEffects::Play(const std::vector<uint8_t>& image) {
    JsEffect(image.data(), static_cast<int>(image.size()));
}

void WebShell::ShowMessage(const std::string& text) {
    JsMessage(text.c_str());
}

void WebShell::ShowPaused(bool paused) {
    Show();
    JsPaused(paused ? 1 : 0);
}

std::optional<std::filesystem::path> WebShell::AskFile(FileQuestion question) {
    if (question == FileQuestion::SaveReplay) return std::filesystem::path("/tmp/saved.qrp");
    char* file = JsAnswerFile();
    if (!file) return std::nullopt;
    std::filesystem::path answer(file);
    std::free(file);
    return answer;
}

void WebShell::Show() {
    if (!Pending && !g_.Crt.Dirty) return;
    Pending = false;
    g_.Crt.Dirty = false;
    const int w = g_.Crt.InnerWidth(), h = g_.Crt.InnerHeight();
    rgba_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    uint8_t* out = rgba_.data();
    const Surface& crt = g_.Crt;
    for (int y = 0; y < h; ++y) {
        const Pixel* row = crt.Row(y);
        for (int x = 0; x < w; ++x, out += 4) {
            const Pixel p = row[x];  // 0xFFRRGGBB
            out[0] = static_cast<uint8_t>(p >> 16);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p);
            out[3] = 255;
        }
    }
    JsPaint(rgba_.data(), w, h);
}

void WebEventPump::DoEvents() {
    shell_.Show();
    if (PageNow() - lastTurn >= kLongestWithoutTurn) Yield(shell_, 0);
    for (int n = JsTakePauseKeys(); n > 0; --n) TogglePause(g_, g_);
    if (pad_ && padPause_.Pressed(g_, g_, *pad_)) TogglePause(g_, g_);
    if (pad_ && padLoss_.PulledOut(g_, g_, *pad_)) PauseOnFocusLoss(g_, g_);
    if (JsTakeFocusLoss()) PauseOnFocusLoss(g_, g_);
    // A pad says nothing until one of its buttons is pressed; then it is taken up as the joystick
    // menu item would take it, unless the player has one in use already.
    if (JsTakePadArrival() && !g_.JoyEnabled) {
        JoyCheck(g_);
        if (g_.JoyEnabled) marks_.SetChecked(MenuItem::Joystick, true);
    }
    RunClicks();
    // A game has just ended: its high score and replay are written; the browser keeps them.
    if (g_.Where == Scene::Title && lastScene_ != Scene::Title && lastScene_ != Scene::Credits) JsKeepPlayerFiles();
    lastScene_ = g_.Where;
    ShareMarks();
}

void WebEventPump::RunClicks() {
    for (int item = JsTakeClick(); item >= 0; item = JsTakeClick()) {
        if (item >= static_cast<int>(MenuItem::Count)) continue;
        const MenuItem m = static_cast<MenuItem>(item);
        if (!marks_.Enabled(m) || !marks_.Enabled(MenuParent(m))) continue;
        MenuClick(g_, m);
        JsAfterClick(item);
    }
}

// The bar shows each item's check mark and availability as the menu table holds them.
// They are read every turn but seldom change, so the page hears them only when they do.
void WebEventPump::ShareMarks() {
    decltype(sharedMarks_) marks{};
    std::size_t at = 0;
    for (const MenuItemInfo& info : MenuItems()) {
        marks[at++] = marks_.Checked(info.Item) ? 1 : 0;
        marks[at++] = marks_.Enabled(info.Item) ? 1 : 0;
    }
    if (marksShared_ && marks == sharedMarks_) return;
    sharedMarks_ = marks;
    marksShared_ = true;
    std::string json = "[";
    for (uint8_t mark : marks) {
        if (json.size() > 1) json += ',';
        json += mark ? '1' : '0';
    }
    json += ']';
    JsMarks(json.c_str());
}

void WebEventPump::WaitForEvents() {
    // A pad tells the page nothing: while one is in use, the wait gives way often enough for its
    // Start to end a pause.
    const int before = JsEventCount();
    const uint32_t start = PageNow();
    do Yield(shell_, 20);
    while (JsEventCount() == before && !(pad_ && g_.JoyEnabled) && PageNow() - start < 1000);
}

void WebEventPump::WaitForEventsAtMost(uint32_t ms) {
    const int before = JsEventCount();
    const uint32_t start = PageNow();
    for (uint32_t passed = 0; passed < ms && JsEventCount() == before; passed = PageNow() - start)
        Yield(shell_, std::min<uint32_t>(ms - passed, 50));
}
