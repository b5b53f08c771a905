// Music, sound effects, input devices and waiting, built on the platform interfaces.
#pragma once

#include <string>
#include <vector>

#include "core/State.h"

// Music on the one music device (the alias "MIDI" of the command strings).
void MidiOpen(DeviceState& g, const std::string& fileName);
void MidiPlay(DeviceState& g, bool repeat);
void MidiStop(DeviceState& g);
void MidiClose(DeviceState& g);
// A pause holds a playing piece where it stands and lets it play on afterwards (if "BGM" is still
// checked); the repeat of the piece is kept.
void HoldMusic(DeviceState& g);
void ReleaseMusic(DeviceState& g);
void Bgm_Check(DeviceState& g);  // the 1000 ms watchdog
// Plays a sound effect from memory if "効果音" is checked.
void PlayWave(DeviceState& g, const std::vector<uint8_t>& data);

bool JoyCheck(DeviceState& g);
// The direction code of a stick or of held keys: 0 none, 1 up, then round clockwise to 8 up-left.
// A diagonal wins over a straight direction; with opposite ways held, down and left win.
int DirectionCode(bool up, bool right, bool down, bool left);
// `buttons`, when given, takes the button word of the same reading.
int JoyDirection(DeviceState& g, uint32_t* buttons = nullptr);
bool JoyButton(DeviceState& g, int k);
int KeyDirection(DeviceState& g);
// The slow key (Shift) is down, or the pad's slow button in `padButtons` (a reading's button word).
bool SlowHeld(DeviceState& g, uint32_t padButtons);
void ShotModeInput(PlayState& g, DeviceState& devices);
// A standard pad's Start is held (never for a joystick without a pad's layout); false without
// a query while the joystick is off.
bool JoyStartPressed(DeviceState& g);
// The same, read from `device` (the pad beneath any recording of the game's readings).
bool PadStartHeld(const DeviceState& g, JoystickDevice& device);
// A pad's button for that role (JOY_PAD_START, JOY_PAD_PAUSE, JOY_PAD_ABANDON) is held.
bool PadRoleHeld(const DeviceState& g, JoystickDevice& device, uint32_t role);
// The joystick in use answers a reading from `device` (it has not been pulled out).
bool PadPlugged(const DeviceState& g, JoystickDevice& device);
// The key's state word is non-zero; for Space, a pad's Start held counts as well.
bool KeyPressed(DeviceState& g, int vk);
void WaitMs(DeviceState& g, int32_t n);
// The game's clock: the millisecond clock less the time spent paused.
uint32_t ClockNow(DeviceState& g);
// Services the window's event queue once (menu commands, the music watchdog, window messages).
// When play has been paused, it returns only once play goes on (or the game is left for the title).
void DoEvents(const PlayState& play, DeviceState& g);
// The pause key (P unless the player chose another, or the pad's pause button) pauses play and
// resumes it; losing the window's focus only pauses. Only a game in play (and its ending) pauses;
// the title and the credits do not.
void TogglePause(const PlayState& play, DeviceState& g);
// The pad's pause button (JOY_PAD_PAUSE: Start unless the player chose another) as a second pause
// key. Like the keyboard's it belongs to the window, not to play: it is read from the pad itself, so
// no recording of play sees it, and only while the ship flies (on the title, in the ending and once
// the ship is lost, the pad's start button is Space). A press counts once, after a release, so the
// press that began the game does not pause it when the two share a button.
class PadPauseKey {
public:
    bool Pressed(const PlayState& play, DeviceState& g, JoystickDevice& pad);

private:
    bool released_ = false;
};
// Losing the window's focus, opening its menu or pulling the pad out only pauses.
void PauseOnFocusLoss(const PlayState& play, DeviceState& g);
// A pad pulled out during play pauses it, as losing the focus does: the player's controls are gone.
// Read from the pad itself at each servicing, like its Start.
class PadLoss {
public:
    bool PulledOut(const PlayState& play, DeviceState& g, JoystickDevice& pad);

private:
    bool plugged_ = false;
};
