// The click handlers of the menu bar. The check marks are the settings: these handlers only move
// marks and the few values mirrored beside them (Difficulty, StartMode, JoyEnabled).
#include <initializer_list>
#include <sstream>

#include "app/App.h"
#include "app/Replay.h"
#include "platform/Services.h"

namespace {
using M = MenuItem;

void Toggle(MenuMarks& marks, MenuItem item) {
    marks.SetChecked(item, !marks.Checked(item));
}

// Radio groups through the handlers alone: check the chosen item, uncheck the rest.
void CheckOnly(MenuMarks& marks, MenuItem chosen, std::initializer_list<MenuItem> group) {
    for (MenuItem item : group) marks.SetChecked(item, item == chosen);
}

void BgmClick(GameState& g) {
    MenuMarks& marks = *g.P.menu;
    if (marks.Checked(M::Menu006)) {
        marks.SetChecked(M::Menu006, false);
        MidiStop(g);
    } else {
        // Checked first: MidiPlay plays only while "BGM" is checked. The open piece resumes once,
        // without repeat.
        marks.SetChecked(M::Menu006, true);
        MidiPlay(g, false);
    }
}

void JoystickClick(GameState& g) {
    MenuMarks& marks = *g.P.menu;
    if (marks.Checked(M::Menu008)) {
        marks.SetChecked(M::Menu008, false);
        g.JoyEnabled = false;
        return;
    }
    JoyCheck(g);
    if (g.JoyEnabled)
        marks.SetChecked(M::Menu008, true);
    else
        g.P.shell->ShowMessage("ジョイスティックを検出出来ませんでした");
}

void DifficultyClick(GameState& g, MenuItem item, int16_t difficulty) {
    CheckOnly(*g.P.menu, item, {M::MENU101, M::MENU102, M::MENU103});
    g.Difficulty = difficulty;
}

// "リプレイ": the last game saved, a replay watched from the title, a replay verified where it
// stands (headless, beside the window's own game, writing nothing).
void ReplayClick(GameState& g, MenuItem item) {
    if (!g.P.replays) return;
    const auto file = g.P.shell->AskFile(item == M::Menu601 ? FileQuestion::SaveReplay : FileQuestion::OpenReplay);
    if (!file) return;
    std::string why;
    if (item == M::Menu601) {
        if (!g.P.replays->SaveLastGame(*file, why)) g.P.shell->ShowMessage(why);
    } else if (item == M::Menu602) {
        if (!g.P.replays->WatchFile(*file, why)) g.P.shell->ShowMessage(why);
    } else {
        std::ostringstream out, err;
        VerifyReplay(*file, GamePaths{g.P.ProgramDir, g.P.UserDir, g.P.ConfigDir}, out, err);
        std::string said = out.str() + err.str();
        if (!said.empty() && said.back() == '\n') said.pop_back();
        g.P.shell->ShowMessage(said);
    }
}

void StartModeClick(GameState& g, MenuItem item, uint8_t mode) {
    CheckOnly(*g.P.menu, item, {M::Menu401, M::Menu402, M::Menu403, M::Menu404});
    g.StartMode = mode;
}

void ScaleClick(GameState& g, MenuItem item, int factor) {
    CheckOnly(*g.P.menu, item, {M::Menu501, M::Menu502, M::Menu503, M::Menu504});
    g.P.shell->ShowScale(factor);
}

void FullScreenClick(GameState& g) {
    Toggle(*g.P.menu, M::Menu506);
    g.P.shell->ShowFullScreen(g.P.menu->Checked(M::Menu506));
}
}  // namespace

void MenuClick(GameState& g, MenuItem item) {
    switch (item) {
        case M::Menu301:
            g.ReturnToTitle = true;
            break;
        case M::Menu303:
            MidiStop(g);
            MidiClose(g);
            g.P.shell->EndProgram();
            break;
        case M::Menu002:
        case M::Menu003:
        case M::Menu004:
            Toggle(*g.P.menu, item);
            break;
        case M::Menu006:
            BgmClick(g);
            break;
        case M::Menu008:
            JoystickClick(g);
            break;
        case M::MENU101:
            DifficultyClick(g, item, 1);
            break;
        case M::MENU102:
            DifficultyClick(g, item, 2);
            break;
        case M::MENU103:
            DifficultyClick(g, item, 5);
            break;
        case M::Menu401:
            StartModeClick(g, item, 0);
            break;
        case M::Menu402:
            StartModeClick(g, item, 2);
            break;
        case M::Menu403:
            StartModeClick(g, item, 3);
            break;
        case M::Menu404:
            StartModeClick(g, item, 4);
            break;
        case M::Menu201:
            g.P.shell->OpenEditor(EditorKind::Stage);
            break;
        case M::Menu202:
            g.P.shell->OpenEditor(EditorKind::Enemy);
            break;
        case M::Menu203:
            g.P.shell->OpenEditor(EditorKind::Move);
            break;
        case M::Menu501:
            ScaleClick(g, item, 1);
            break;
        case M::Menu502:
            ScaleClick(g, item, 2);
            break;
        case M::Menu503:
            ScaleClick(g, item, 3);
            break;
        case M::Menu504:
            ScaleClick(g, item, 4);
            break;
        case M::Menu506:
            FullScreenClick(g);
            break;
        case M::Menu601:
        case M::Menu602:
        case M::Menu603:
            ReplayClick(g, item);
            break;
        default:  // top-level menus and separators have no command
            break;
    }
}
