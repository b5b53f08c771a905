// The click handlers of the menu bar. The check marks are the settings: these handlers only move
// marks and the few values mirrored beside them (Difficulty, StartMode, JoyEnabled).
#include <initializer_list>
#include <sstream>

#include "app/App.h"
#include "app/Replay.h"
#include "platform/Services.h"

namespace {
using M = MenuItem;

// Callers that pass the new state on read the mark back after this call, so the flip has to come
// before the shell is told.
void Toggle(MenuMarks& marks, MenuItem item) {
    marks.SetChecked(item, !marks.Checked(item));
}

// Radio groups through the handlers alone: check the chosen item, uncheck the rest.
void CheckOnly(MenuMarks& marks, MenuItem chosen, std::initializer_list<MenuItem> group) {
    // Clicking the item already chosen leaves it checked. The chosen item must itself be in the
    // group, or the whole group ends up unchecked.
    for (MenuItem item : group) marks.SetChecked(item, item == chosen);
}

void BgmClick(DeviceState& g) {
    MenuMarks& marks = *g.P.menu;
    if (marks.Checked(M::Bgm)) {
        marks.SetChecked(M::Bgm, false);
        MidiStop(g);
    } else {
        // Checked first: MidiPlay plays only while "BGM" is checked. The open piece resumes once,
        // without repeat.
        marks.SetChecked(M::Bgm, true);
        MidiPlay(g, false);
    }
}

void JoystickClick(DeviceState& g) {
    MenuMarks& marks = *g.P.menu;
    if (marks.Checked(M::Joystick)) {
        marks.SetChecked(M::Joystick, false);
        g.JoyEnabled = false;
        return;
    }
    // The outcome of the detection is read back from JoyEnabled, so the mark is set only when a
    // joystick was found. On failure the item stays unchecked and the player is told.
    JoyCheck(g);
    if (g.JoyEnabled)
        marks.SetChecked(M::Joystick, true);
    else
        g.P.shell->ShowMessage("ジョイスティックを検出出来ませんでした");
}

// The mark and Difficulty must move together: HiScoreField picks the score's field by the checked
// difficulty, not by this value.
void DifficultyClick(PlayState& g, DeviceState& devices, MenuItem item, DifficultyLevel difficulty) {
    CheckOnly(*devices.P.menu, item, {M::Easy, M::Normal, M::Hard});
    g.Difficulty = difficulty;
}

// "リプレイ": the last game saved, a replay watched from the title, a replay verified where it
// stands (headless, beside the window's own game, writing nothing).
void ReplayClick(DeviceState& g, MenuItem item) {
    // Without a replay session the item does nothing, and the player is not asked for a file.
    if (!g.P.replays) return;
    // Only saving asks for a file to write; watching and verifying both ask for one to open.
    const auto file = g.P.shell->AskFile(item == M::SaveLastGame ? FileQuestion::SaveReplay : FileQuestion::OpenReplay);
    if (!file) return;
    std::string why;
    if (item == M::SaveLastGame) {
        if (!g.P.replays->SaveLastGame(*file, why)) g.P.shell->ShowMessage(why);
    } else if (item == M::WatchReplay) {
        // Success shows nothing here, because the replay is only queued: the next RunGame plays it
        // in place of a recorded game.
        if (!g.P.replays->WatchFile(*file, why)) g.P.shell->ShowMessage(why);
    } else {
        std::ostringstream out, err;
        // The run has its own GameState, so the window's game is untouched. The return code is
        // dropped because the text already tells the outcome: verdicts go to out, load and decode
        // failures to err.
        VerifyReplay(*file, GamePaths{g.P.ProgramDir, g.P.UserDir, g.P.ConfigDir}, out, err, PipeRead::Refused);
        std::string said = out.str() + err.str();
        // Only the final newline goes. A replay of two games still shows its two "ok, score" lines
        // one under the other.
        if (!said.empty() && said.back() == '\n') said.pop_back();
        g.P.shell->ShowMessage(said);
    }
}

// HiScoreField also reads StartMode: Normal and ScoreAttack lead to a high score, while Stage2 and
// Stage3 give nullptr.
void StartModeClick(PlayState& g, DeviceState& devices, MenuItem item, StartKind mode) {
    CheckOnly(*devices.P.menu, item, {M::DigestNone, M::DigestStage2, M::DigestStage3, M::DigestScoreAttack});
    g.StartMode = mode;
}

void ScaleClick(DeviceState& g, MenuItem item, int factor) {
    CheckOnly(*g.P.menu, item, {M::Scale1x, M::Scale2x, M::Scale3x, M::Scale4x});
    g.P.shell->ShowScale(factor);
}

void FullScreenClick(DeviceState& g) {
    Toggle(*g.P.menu, M::FullScreen);
    g.P.shell->ShowFullScreen(g.P.menu->Checked(M::FullScreen));
}
}  // namespace

void MenuClick(GameState& g, MenuItem item) {
    switch (item) {
        case M::BackToTitle:
            // Only a request is left here; the handler itself does not end the game.
            g.ReturnToTitle = true;
            break;
        case M::Quit:
            // The music is stopped and closed first, since nothing after EndProgram can be counted
            // on to run. A shell whose EndProgram does nothing, such as the one in QuietDevices,
            // does come back to the break.
            MidiStop(g);
            MidiClose(g);
            g.P.shell->EndProgram();
            break;
        case M::Wait:
        case M::Invincible:
        case M::SoundEffects:
            Toggle(*g.P.menu, item);
            break;
        case M::Bgm:
            BgmClick(g);
            break;
        case M::Joystick:
            JoystickClick(g);
            break;
        case M::Easy:
            // The same object is passed twice because GameState is both the PlayState that holds
            // Difficulty and the DeviceState that leads to the menu.
            DifficultyClick(g, g, item, DifficultyLevel::Easy);
            break;
        case M::Normal:
            DifficultyClick(g, g, item, DifficultyLevel::Normal);
            break;
        case M::Hard:
            DifficultyClick(g, g, item, DifficultyLevel::Hard);
            break;
        case M::DigestNone:
            StartModeClick(g, g, item, StartKind::Normal);
            break;
        case M::DigestStage2:
            StartModeClick(g, g, item, StartKind::Stage2);
            break;
        case M::DigestStage3:
            StartModeClick(g, g, item, StartKind::Stage3);
            break;
        case M::DigestScoreAttack:
            StartModeClick(g, g, item, StartKind::ScoreAttack);
            break;
        case M::AppearanceEditor:
            g.P.shell->OpenEditor(EditorKind::Stage);
            break;
        case M::EnemyDataEditor:
            g.P.shell->OpenEditor(EditorKind::Enemy);
            break;
        case M::EnemyMoveEditor:
            g.P.shell->OpenEditor(EditorKind::Move);
            break;
        case M::Scale1x:
            ScaleClick(g, item, 1);
            break;
        case M::Scale2x:
            ScaleClick(g, item, 2);
            break;
        case M::Scale3x:
            ScaleClick(g, item, 3);
            break;
        case M::Scale4x:
            ScaleClick(g, item, 4);
            break;
        case M::FullScreen:
            FullScreenClick(g);
            break;
        case M::SmoothMotion:
            Toggle(*g.P.menu, M::SmoothMotion);
            g.P.shell->UseSmoothMotion(g.P.menu->Checked(M::SmoothMotion));
            break;
        case M::Controls:
            g.P.shell->OpenControls();
            break;
        case M::LanguageJapanese:
        case M::LanguageEnglish:
            CheckOnly(*g.P.menu, item, {M::LanguageJapanese, M::LanguageEnglish});
            // The group has two items, so whatever is not English here is Japanese.
            g.P.shell->UseLanguage(item == M::LanguageEnglish ? "en" : "ja");
            break;
        case M::HowToPlay:
            g.P.shell->ShowHowToPlay();
            break;
        case M::ReduceFlashing:
            Toggle(*g.P.menu, item);
            g.P.shell->KeepReduceFlashing(g.P.menu->Checked(item));
            break;
        case M::StagePictures:
            Toggle(*g.P.menu, item);
            g.P.shell->KeepStagePictures(g.P.menu->Checked(item));
            break;
        case M::SaveLastGame:
        case M::WatchReplay:
        case M::VerifyReplay:
            ReplayClick(g, item);
            break;
        // A menu item added without a case of its own also lands here and is silently ignored.
        default:  // top-level menus and separators have no command
            break;
    }
}
