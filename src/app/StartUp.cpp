// Start-up after the main window is shown, and the window's close box.
#include "app/App.h"
#include "platform/Menu.h"
#include "platform/Services.h"

void StartUp(GameState& g, const RunRequest& run) {
    g.CanvasWidth = 320;
    g.CanvasHeight = 480;
    g.Difficulty = DifficultyLevel::Normal;
    g.StartMode = StartKind::Normal;
    RemoveStaleSaves(g);
    // The music watchdog ticks every second from the moment the window exists.
    g.BgmLastCheck = ClockNow(g);
    // A joystick found at start-up is simply marked; a missing one is not mentioned.
    JoyCheck(g);
    if (g.JoyEnabled) g.P.menu->SetChecked(MenuItem::Joystick, true);
    // Clicked as the designer would, so the check marks stay the settings.
    if (run.DigestItem) MenuClick(g, *run.DigestItem);
    if (run.Invincible) g.P.menu->SetChecked(MenuItem::Invincible, true);
    if (run.Edit) g.P.shell->OpenEditor(*run.Edit);
    TitleLoop(g);
}

void Form_Unload(DeviceState& g) {
    MidiClose(g);
    g.P.shell->EndProgram();
}
