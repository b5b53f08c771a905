// Stage setup: everything a game needs before its first frame.
#include <cmath>
#include <iostream>

#include "core/Files.h"
#include "core/Numeric.h"
#include "data/Tables.h"
#include "game/Game.h"
#include "platform/Services.h"
#include "platform/WaveImage.h"
#include "render/WindowPictures.h"

namespace {

// A sound effect is played from its whole file image. A missing file, something that is not a file
// (a folder or a pipe of that name), one too large to be a sound or one that cannot be played at a
// sane cost leaves the effect silent.
std::vector<uint8_t> ReadSound(const std::filesystem::path& file) {
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file, FileLimit::Wave, &why);
    if (bytes) why = WaveImageProblem(*bytes);
    if (!why.empty()) {
        std::cerr << "quilmare: sound " << file.string() << " cannot be used (" << why << "); it stays silent\n";
        return {};
    }
    return std::move(*bytes);
}

// The eight bullet directions. The angle is rounded to a float first and then multiplied by 45
// once more, which walks the compass in steps of 225 degrees: 0, 225, 90, 315, 180, 45, 270, 135.
void FillShotDir(PlayState& g) {
    constexpr double kPi = 3.141592654;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i * 45 * kPi / 180);
        const double vx = std::cos(a * 45.0) * 50;
        const double vy = std::sin(a * 45.0) * 50;
        const double d = std::sqrt(vx * vx + vy * vy);
        g.ShotDir[static_cast<std::size_t>(i)] = {static_cast<float>(vx * 12 / d), static_cast<float>(vy * 12 / d)};
    }
}

// Stars at random places, falling at `spread` + 6 speeds from 6 upward.
void FillStars(PlayState& g, int spread) {
    for (int i = 0; i <= g.StarCount && i < static_cast<int>(g.Star.size()); ++i) {
        StarRec& s = g.Star[static_cast<std::size_t>(i)];
        s.X = IntFloor16(Rnd(g) * 321.0);
        s.Y = IntFloor16(Rnd(g) * 481.0);
        s.Speed = IntFloor16(Rnd(g) * spread + 6.0);
    }
}

void LoadFirstStage(GameState& g) {
    const StagePlan* plan = PlanForStartMode(g.StartMode);
    if (!plan) return;
    g.StageNo = plan->StageNo;
    if (g.StartMode == StartKind::ScoreAttack) {
        // Score attack: its own table at Normal strength, with a faster star field.
        g.Difficulty = DifficultyLevel::Normal;
        FillStars(g, 19);
    }
    LoadStagePlan(g, *plan);
}

}  // namespace

bool StagePicturesChosen(const DeviceState& devices) {
    return devices.P.settings && devices.P.settings->StagePictures();
}

void LoadStagePlan(GameState& g, const StagePlan& plan) {
    const std::string_view background = StageBackground(plan, StagePicturesChosen(g));
    g.Backdrop.SetPicture(background.empty() ? EmptyImage() : g.Resources.Load(background));
    ReadStageTable(UserOrProgramFile(g.P.UserDir, g.P.ProgramDir, plan.Table), g.StageData);
    MidiOpen(g, plan.Music);
    MidiPlay(g, true);
}

void StageInit(GameState& g) {
    // The window's own pictures are in place before anything of a game is drawn.
    LoadWindowPictures(g);
    g.Backdrop.SetPicture(g.Resources.Load("101"));
    g.MessagePic.SetPicture(g.Resources.Load("300"));
    g.EnemyPic.SetPicture(g.Resources.Load("250"));
    g.BomPic128.SetPicture(g.Resources.Load("150"));

    // The boss sheet comes with the boss.
    g.BossPic.SetSize(16, 16);
    g.BossPic.SetPicture(EmptyImage());
    g.BossPicWorn = false;
    g.BossFullHp = {};

    // The gauge is a plain bar of this surface's colour, up to 100 pixels long.
    if (g.MyPowerPic.Width() < 100 || g.MyPowerPic.Height() < 6) g.MyPowerPic.SetSize(128, 8);
    g.MyPowerPic.SetBackColor(kBlue);

    g.Wave1Data = ReadSound(g.P.ProgramDir / "Wave1.wav");
    g.Wave2Data = ReadSound(g.P.ProgramDir / "Wave2.wav");

    for (int16_t f = 0; f < 3; ++f) {
        g.MyFramePos[f][0] = 0;
        g.MyFramePos[f][1] = static_cast<int16_t>(f * 64);
    }

    g.Score = 0;

    Settings& settings = *g.P.settings;
    if (settings.Easy()) g.Difficulty = DifficultyLevel::Easy;
    if (settings.Normal()) g.Difficulty = DifficultyLevel::Normal;
    if (settings.Hard()) g.Difficulty = DifficultyLevel::Hard;

    g.MyX = IntFloor16((g.Crt.Width() - 64) / 2.0);
    g.MyY = IntFloor16(g.Crt.Height() - 58);
    g.MySpeed = 10;
    g.MyPower = 10.0f;
    g.MyDead = false;
    g.MyMaxX = Sat16(g.Crt.Width() - 68);
    g.MyMaxY = Sat16(g.Crt.Height() - 58);

    g.StageNo = 0;
    g.MessageTime = 0;
    g.BgScrollSpeed = 2;
    g.GameOver = 0;
    g.MessageFlag = false;
    g.StarCount = 20;
    g.EnemyMax = 30;
    g.AppearPos = 0;
    g.AppearWait = 0;
    g.EneShotMax = 40;

    for (int i = 0; i <= g.EnemyMax; ++i) g.Enemy[static_cast<std::size_t>(i)].Mode = EnemyMode::Free;
    for (int i = 0; i <= g.EneShotMax; ++i) g.EneShot[static_cast<std::size_t>(i)].Flag = 0;

    FillShotDir(g);
    FillStars(g, 11);

    // A table the player saved from an editor is played instead of the game's own.
    ReadEnemyTypeTable(UserOrProgramFile(g.P.UserDir, g.P.ProgramDir, kEnemyDataFile), g.EnemyType);
    ReadEneMoveTable(UserOrProgramFile(g.P.UserDir, g.P.ProgramDir, kEneMoveFile), g.EneMove);

    LoadFirstStage(g);
}
