// The outside world of a game played with nobody there: no joystick, music and sound effects that
// go nowhere, and a shell that shows nothing. Headless runs (verifying a replay, the players of the
// content tools) put these behind the platform.
#pragma once

#include "core/Devices.h"

struct QuietDevices {
    struct NoJoystick : JoystickDevice {
        uint32_t joyGetNumDevs() override { return 0; }
        uint32_t joyGetPosEx(uint32_t, JOYINFOEX&) override { return 167; }  // JOYERR_UNPLUGGED
    } Joystick;
    struct NoMusic : MusicDevice {
        bool Open(const std::filesystem::path&, const std::string&) override { return false; }
        void Close() override {}
        void Play() override {}
        void PlayFromStart() override {}
        void Stop() override {}
        void SeekToStart() override {}
        MusicMode Mode() override { return MusicMode::Closed; }
        uint32_t LengthMs() override { return 0; }
        uint32_t PositionMs() override { return 0; }
    } Music;
    struct NoSound : EffectsDevice {
        void Play(const std::vector<uint8_t>&) override {}
    } Sound;
    struct NoShell : Shell {
        void ShowMessage(const std::string&) override {}
        void OpenEditor(EditorKind) override {}
        void EndProgram() override {}
        void RefreshCanvas() override {}
    } Window;
};
