// Everything the running program keeps between frames, in named groups: the tables, the editors'
// clipboards, the pictures, the devices and the play. Members carry the game's own names; tables
// are fixed arrays scanned from index 0, a slot freed by its state field.
//
// The short words the game's own names are made of:
//   Bom    explosion (BomFrame, BomPic, BomCount)
//   Ene    enemy (EneShot an enemy bullet, EneMove an enemy's movement pattern)
//   My     the player's ship (MyX, MyShot, MyPower)
//   Crt    the canvas, the picture the window shows
//   Chr    the ship's sheet: its three frames and their masks
//   Pic    a picture sheet a surface is loaded with (EnemyPic, MessagePic)
//   Bgm    the background music;  Bg  the scrolling background
//   Joy    the joystick
//   Hp     an enemy's hit points;  Anime  its animation frame
//   DX/DY  a movement per frame along x and y
//   Hi     high score (HiScoreTable)
//   Fps    frames per second, as the score line shows it
//   Rnd    a fresh random number in [0, 1)
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/Devices.h"
#include "core/DrawList.h"
#include "core/Files.h"
#include "core/Records.h"
#include "core/Resources.h"
#include "core/StagePlan.h"
#include "core/Surface.h"

// What an enemy slot holds: nothing (free for the stage script), a live enemy, or its explosion.
enum class EnemyMode : int16_t { Free = 0, Alive = 1, Exploding = 2 };

// One enemy, boss or explosion.
struct EnemyInstance {
    float X = 0;
    float Y = 0;
    uint8_t Kind = 0;
    float Hp = 0;
    uint8_t Anime = 0;
    EnemyMode Mode = EnemyMode::Free;
    int16_t BomFrame = 0;
    int16_t Step = 0;
    int16_t LoopFlag = 0;
    int16_t LoopCount = 0;
};

struct EneShotRec {
    uint8_t Kind = 0;
    float X = 0;
    float Y = 0;
    std::array<float, 6> TrailX{};
    std::array<float, 6> TrailY{};
    float DX = 0;
    float DY = 0;
    uint8_t Flag = 0;
    uint8_t Count = 0;
    uint8_t Turns = 0;
};

struct MyShotRec {
    float X = 0;
    float Y = 0;
    float DX = 0;
    float DY = 0;
    int16_t Flag = 0;
};

struct StarRec {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Speed = 0;
};

struct ShotDirRec {
    float X = 0;
    float Y = 0;
};

struct HiScoreRec {
    int32_t EasyHi = 0;
    int32_t NormalHi = 0;
    int32_t HardHi = 0;
    int32_t AttackHi = 0;
};

// The difficulty a game is played at. Its number is also the factor the enemies' volleys and
// bullets reckon their speeds with (DifficultyFactor).
enum class DifficultyLevel : int16_t { Easy = 1, Normal = 2, Hard = 5 };
constexpr int DifficultyFactor(DifficultyLevel d) {
    return static_cast<int>(d);
}

// Which loop the program is in, for scripted sessions and tests.
enum class Scene { Title, Credits, Game, Ending };

// Whether the game in progress is being recorded, or is a replay playing.
enum class ReplayMode { None, Recording, Playing };

// The game data tables: what the stage script, the enemies and the editors read and change.
struct TableState {
    StageTable StageData{};
    EnemyTypeTable EnemyType{};
    EneMoveTable EneMove{};
};

// The movement editor's clipboards: they outlive the window for the whole run.
struct EditorClipboards {
    std::array<EneMoveRec, kPatternSteps> PatternBuffer{};
    EneMoveRec StepBuffer{};
};

// The enemy table's slots: enemies, bosses and explosions.
constexpr std::size_t kEnemySlots = 41;

// The pictures: the main window's canvas and its off-screen surfaces, and the bitmap resources
// they are loaded from.
struct SurfaceState {
    ResourceStore Resources;  // bitmap resources of the program's directory
    Surface Crt{324, 484, 2, false};
    Surface Backdrop{324, 484, 2, false};  // the background layer the scroll copies onto the canvas
    // The boss, the ship, the shots and the bullets are drawn from the most, every frame: they keep
    // pixels. The other sheets keep their pictures' indices, a quarter of the memory.
    Surface Chr, EndingPic, BossPic, MyPowerPic, EneShotPic, MyShotPic;
    Surface EnemyPic{PictureStorage::Indices}, BomPic{PictureStorage::Indices}, BomPic64{PictureStorage::Indices},
        BomPic128{PictureStorage::Indices}, MessagePic{PictureStorage::Indices}, LogoPic{PictureStorage::Indices};
    // BossPic holds rows of wear below the boss's cells (a stage pictures' sheet): a boss is drawn
    // worn as its hit points fall from those it came in with, kept here for each slot. Only the
    // picture reads them; the rules never do.
    bool BossPicWorn = false;
    std::array<float, kEnemySlots> BossFullHp{};
};

// Smooth motion: the window shows a picture at every refresh of the screen, the ones between two
// frames drawn from the last frame's drawing with everything moved on by the time passed. Nothing
// here is play: the rules never read it.
struct BetweenFrames {
    DrawList CrtDrawing;     // the canvas's drawing in the frame being drawn, or the last one
    bool FrameKept = false;  // CrtDrawing holds the last frame's whole drawing
    uint64_t KeptStamp = 0;  // the canvas's stamp once that frame was drawn
    // The window's picture: the canvas's as the rules drew it at a frame, or one between frames.
    Surface ShownCrt{324, 484, 2, false};
    uint32_t FrameShownAt = 0;  // the game's clock when the last frame's picture was shown
    bool Paced = false;         // FrameShownAt and PaceFrom hold a picture of this game
    uint32_t PaceFrom = 0;      // the screen's refreshes are counted from here (the game's clock)
};

// The outside world and what the game keeps about its devices: the music watchdog and the joystick.
struct DeviceState {
    Platform P;

    // Music
    bool BgmRepeat = false;
    uint32_t BgmLastCheck = 0;  // clock of the watchdog's last tick

    // Input devices
    bool JoyEnabled = false;
    int32_t JoyId = 0;
    int32_t JoyCenterX = 0;
    int32_t JoyCenterY = 0;
    std::array<uint32_t, 5> JoyButtonBit{0, 1, 2, 4, 8};

    ReplayMode Replay = ReplayMode::None;

    // Pause: play stands still between two frames. The game's clock leaves out the time spent
    // paused, so no timer of the game jumps when play goes on.
    bool Paused = false;
    uint32_t PausedTime = 0;  // milliseconds spent paused so far
    bool MusicHeld = false;   // the pause stopped a playing piece and plays it on afterwards
};

// Everything a game in progress (and the title and ending around it) keeps between frames.
struct PlayState {
    std::mt19937 Rng;  // the game's random generator, seeded at every game start
    Scene Where = Scene::Title;

    // Application shell
    int CanvasWidth = 320;
    int CanvasHeight = 480;
    DifficultyLevel Difficulty = DifficultyLevel::Normal;
    StartKind StartMode = StartKind::Normal;
    HiScoreRec HiScoreTable;
    int32_t HiScore = 0;
    // A save of the high scores failed: the table in memory is newer than Scores.DAT and stays the
    // one the games read for the rest of the run (said once in a message box).
    bool HiScoresUnsaved = false;
    bool HiScoresUnsavedShown = false;

    // Frame loop and timing
    int32_t FrameStartTime = 0;
    int32_t FrameEndTime = 0;
    int32_t FrameWorkTime = 0;
    int32_t FrameTime = 0;
    bool ReturnToTitle = false;
    bool EndingRequest = false;

    // Stage setup and stage script
    std::vector<uint8_t> Wave1Data;
    std::vector<uint8_t> Wave2Data;
    std::array<ShotDirRec, 8> ShotDir{};
    int16_t MyFramePos[3][2] = {{0, 0}, {0, 64}, {0, 128}};
    int32_t Score = 0;
    int16_t StageNo = 0;
    int32_t MessageTime = 0;
    bool MessageFlag = false;
    int16_t AppearPos = 0;
    int16_t AppearWait = 0;
    bool BossDefeated = false;
    bool StarWarp = false;

    // Player
    int16_t MyX = 130;
    int16_t MyY = 426;
    uint8_t MySpeed = 10;
    bool MySlow = false;  // the slow key held this frame: half steps, and the hit box shown
    int16_t MyMaxX = 256;
    int16_t MyMaxY = 426;
    uint8_t MyFrame = 0;
    float MyPower = 10.0f;
    bool MyDead = false;
    int16_t GameOver = 0;
    int16_t MyDeadTick = 0;
    uint8_t ShotMode = 0;
    bool ShotKeyReleased = false;

    // Player shots
    std::array<MyShotRec, 51> MyShot{};
    int16_t MyShotWait = 0;
    int16_t HitSoundTick = 0;

    // Enemy bullets
    std::array<EneShotRec, 100> EneShot{};
    int16_t EneShotMax = 40;

    // Enemies and explosions
    std::array<EnemyInstance, kEnemySlots> Enemy{};
    int16_t EnemyMax = 30;
    int16_t BomCount = 0;

    // Background and stars
    int16_t BgScrollY = 0;
    int16_t BgScrollSpeed = 2;
    std::array<StarRec, 21> Star{};
    uint8_t StarCount = 20;

    // Score line
    int32_t Fps = 0;
    int32_t FpsNextTime = 0;
    int32_t FpsNowTime = 0;
};

// The whole program's state: every group, each member under its own name (g.Score, g.StageData).
// A routine that needs only some groups takes just those; the editors take an EditorScope.
struct GameState : TableState, SurfaceState, DeviceState, PlayState, EditorClipboards, BetweenFrames {};

// What the table editors work on and nothing more: the tables, their clipboards, the folders of
// the table files and the start mode that chooses the appearance file.
struct EditorScope {
    // Not explicit: the shell hands the editors its whole state, and they keep only this view.
    EditorScope(GameState& g)
        : T(g), Clipboards(g), ProgramDir(g.P.ProgramDir), UserDir(g.P.UserDir), StartMode(g.StartMode) {}
    TableState& T;
    EditorClipboards& Clipboards;
    const std::filesystem::path& ProgramDir;
    const std::filesystem::path& UserDir;
    const StartKind& StartMode;

    // A table is loaded from the player's saved copy when there is one, else from the game's own
    // file, the one the game plays.
    std::filesystem::path TableToLoad(const std::string& name) const {
        return UserOrProgramFile(UserDir, ProgramDir, name);
    }
    // A table is saved into the player's folder, so an installed game's own files are never
    // touched; the bare name, which the editors refuse to save to, when the player has no folder.
    std::filesystem::path TableToSave(const std::string& name) const { return UserDir / name; }
};

// A fresh uniform random number in [0, 1).
inline float Rnd(PlayState& g) {
    return static_cast<float>(g.Rng() >> 8) * (1.0f / 16777216.0f);
}
