// The Qt side of the platform: menu check marks over the window's actions, the shell (message box,
// modal editors, program end, showing the canvas) and the servicing of the event queue, which is
// also where a scripted session's actions run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/Script.h"
#include "app/qt/MainForm.h"
#include "core/State.h"
#include "platform/Services.h"

class QSettings;
class QTimer;

// Thrown by EndProgram and caught by the program's entry: the running loops are left at once and
// nothing after the point of exit runs.
struct ProgramEnd {};

class QtMenuMarks : public MenuMarks {
public:
    explicit QtMenuMarks(MainForm& form) : form_(form) {}
    bool Checked(MenuItem item) override;
    void SetChecked(MenuItem item, bool checked) override;
    bool Enabled(MenuItem item) override;
    void SetEnabled(MenuItem item, bool enabled) override;

private:
    MainForm& form_;
};

// The keyboard as the game queries it. A query sees every key press and release the window system
// has delivered up to the current millisecond of the game's clock: the first query after the clock
// has moved takes the delivered events into the table, and the queries that follow within the same
// millisecond (a frame asks a dozen in a row, all within a few microseconds) answer from the table,
// as do those straight after a servicing of the event queue, which has just taken them. So a key
// pressed during a frame's wait counts in the next frame, and a key pressed during a pause is there
// for the read that follows the pause to forget. Taking the events runs no game code: menu commands
// and the close box are only noted, and carried out at the next servicing.
class QtKeyboard : public Keyboard {
public:
    QtKeyboard(KeyStateTable& table, Clock& clock) : table_(table), clock_(clock) {}
    uint16_t GetAsyncKeyState(int vk) override;
    // From the window's events delivered up to now, as a query takes them.
    bool HeldNow(int vk) override;
    // The window's events have just been taken (by a servicing of the event queue).
    void EventsTaken();

private:
    void TakeEvents();
    KeyStateTable& table_;
    Clock& clock_;
    bool taken_ = false;
    uint32_t takenAt_ = 0;  // the clock's reading when they were last taken
};

// The window's display choices kept between runs: the factor and fullscreen, in the user's config
// folder ($XDG_CONFIG_HOME/quilmare/quilmare.conf).
struct DisplayChoice {
    int Scale = 1;
    bool FullScreen = false;
    bool SmoothMotion = false;    // [General] SmoothMotion
    bool ReduceFlashing = false;  // [General] ReduceFlashing
    bool StagePictures = false;   // [General] StagePictures
};
DisplayChoice LoadDisplayChoice(QSettings& prefs);
// The captions' language kept in [General] Language, "ja" or "en"; Japanese when there is none, and
// when it is something else (said in one line on stderr).
std::string LoadLanguageCode(QSettings& prefs);
// Shows the canvas at `asked`, or at the largest factor that fits the screen when that one does not
// (said in one line on stderr); the factor shown carries the check mark among 1x to 4x.
int ShowFittingScale(MainForm& form, int asked);

class QtShell : public Shell {
public:
    // `prefs`, when given, keeps each display choice made from the menu for the next run.
    QtShell(MainForm& form, GameState& g, KeyStateTable& keys, bool scripted, QSettings* prefs = nullptr)
        : form_(form), g_(g), keys_(keys), scripted_(scripted), prefs_(prefs) {}
    void ShowMessage(const std::string& text) override;
    void OpenEditor(EditorKind kind) override;
    [[noreturn]] void EndProgram() override;
    void RefreshCanvas() override;
    uint32_t CanvasHeldFor() override;
    void ShowScale(int factor) override;
    void ShowFullScreen(bool on) override;
    void ShowPaused(bool paused) override;
    void KeepReduceFlashing(bool on) override;
    void KeepStagePictures(bool on) override;
    void ShowHowToPlay() override;
    void UseLanguage(const std::string& code) override;
    bool SmoothMotion() override { return smooth_; }
    void UseSmoothMotion(bool on) override { SetSmoothMotion(on, true); }
    uint32_t RefreshPeriodUs() override;
    void ShowAtOnce(Surface& picture) override;
    // Smooth motion on or off; `keep` saves the choice for the next run.
    void SetSmoothMotion(bool on, bool keep);
    void OpenControls() override;
    // The pad whose buttons the controls dialog binds by pressing, and the layout it changes.
    void SetPad(JoystickDevice* pad, PadLayout* layout) {
        pad_ = pad;
        padLayout_ = layout;
    }
    std::optional<std::filesystem::path> AskFile(FileQuestion question) override;
    // A scripted session answers the file dialogs from its `file` actions.
    void SetScript(ScriptRunner* script) { script_ = script; }

private:
    MainForm& form_;
    GameState& g_;
    KeyStateTable& keys_;
    bool scripted_;
    QSettings* prefs_;
    ScriptRunner* script_ = nullptr;
    bool smooth_ = false;
    JoystickDevice* pad_ = nullptr;
    PadLayout* padLayout_ = nullptr;
};

class QtEventPump : public EventPump {
public:
    // `servicings` counts the servicings so far (the first is number 1); the trace reads it too.
    QtEventPump(MainForm& form, GameState& g, KeyStateTable& keys, std::unique_ptr<ScriptRunner> script,
                uint64_t& servicings)
        : form_(form), g_(g), keys_(keys), script_(std::move(script)), servicings_(servicings) {}
    void DoEvents() override;
    // Blocks until the window has an event; a script with actions still to come never waits.
    void WaitForEvents() override;
    // The same, for `ms` milliseconds at most; never on the virtual clock (see SetRealClock).
    void WaitForEventsAtMost(uint32_t ms) override;
    // Whether the game's clock is the real one, which a timed wait can sleep on.
    void SetRealClock(bool real) { realClock_ = real; }
    uint64_t Servicings() const { return servicings_; }
    // The pad whose Start pauses as P does: the device itself, beneath any recording.
    void SetPad(JoystickDevice* pad) { pad_ = pad; }
    // The keyboard told whenever a servicing has taken the window's events.
    void SetKeyboard(QtKeyboard* keyboard) { keyboard_ = keyboard; }
    // Something to do once, at the end of the first servicing.
    void AfterFirstServicing(std::function<void()> then) { afterFirst_ = std::move(then); }

private:
    MainForm& form_;
    GameState& g_;
    KeyStateTable& keys_;
    std::unique_ptr<ScriptRunner> script_;
    uint64_t& servicings_;
    JoystickDevice* pad_ = nullptr;
    QtKeyboard* keyboard_ = nullptr;
    std::function<void()> afterFirst_;
    bool realClock_ = false;
    QTimer* timeout_ = nullptr;  // a timed wait's end, made at the first one
    PadPauseKey padPause_;
    PadLoss padLoss_;
    bool padAbandonHeld_ = false;
    bool menuHolds_ = false;  // play is paused because a menu is open
};
