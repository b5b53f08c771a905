// The stage script: the appearance table read as a little program, one call per frame. Records
// that are due spawn their enemies (a run of zero waits is a formation, all in one frame); command
// records award the clear bonus, bring on the boss, wait for its death and move from stage to stage.
#include <algorithm>

#include "core/Numeric.h"
#include "core/Vocabulary.h"
#include "data/Tables.h"
#include "game/Game.h"
#include "interludes/Interludes.h"
#include "platform/Services.h"
#include "render/Render.h"

namespace {

constexpr int kLastRecord = kStageRecords - 1;

// A table can only lead the cursor out through its last record; past it the script has ended.
bool CursorInTable(const PlayState& g) {
    return g.AppearPos >= 0 && g.AppearPos <= kLastRecord;
}

StageRec& Current(const PlayState& g, TableState& tables) {
    return tables.StageData[static_cast<std::size_t>(g.AppearPos)];
}

void NextRecord(PlayState& g) {
    g.AppearPos = Sat16(g.AppearPos + 1);
}

// A boss sheet into BossPic: with the stage pictures chosen, its worn copy (a worn one stays itself).
void LoadBossSheet(SurfaceState& surfaces, std::string_view sheet, bool stagePictures) {
    surfaces.BossPic.SetPicture(surfaces.Resources.Load(ShownBossSheet(sheet, stagePictures)));
    surfaces.BossPicWorn = stagePictures;
}

// The last battle needs neither the enemy sheet, the large explosions nor the background: they go,
// and the stars turn to run upward.
void FinalBattleScene(PlayState& g, SurfaceState& surfaces, DeviceState& devices) {
    surfaces.BomPic128.SetSize(32, 32);
    surfaces.BomPic128.SetPicture(EmptyImage());
    surfaces.Backdrop.SetPicture(EmptyImage());
    surfaces.EnemyPic.SetSize(32, 32);
    surfaces.EnemyPic.SetPicture(EmptyImage());
    DoEvents(g, devices);
    LoadBossSheet(surfaces, "202", StagePicturesChosen(devices));
    g.StarWarp = true;
}

void SetUpBoss(PlayState& g, SurfaceState& surfaces, DeviceState& devices, EnemyInstance& e, const StageRec& r) {
    switch (e.Kind) {
        case 37:
            e.Hp = r.Power * 2.0f;
            LoadBossSheet(surfaces, "200", StagePicturesChosen(devices));
            break;
        case 38:
            e.Hp = r.Power * 2.0f;
            LoadBossSheet(surfaces, "201", StagePicturesChosen(devices));
            break;
        case 39:
            e.Hp = r.Power * 3.0f;
            FinalBattleScene(g, surfaces, devices);
            break;
        default:
            break;
    }
}

// Puts the record's enemy into the lowest free slot. Only real enemy types spawn; with every slot
// busy the enemy is lost, not postponed.
void Spawn(PlayState& g, SurfaceState& surfaces, DeviceState& devices, const StageRec& r) {
    if (r.No < 0 || r.No >= kEnemyTypes) return;
    const int last = std::min<int>(g.EnemyMax, static_cast<int>(g.Enemy.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        EnemyInstance& e = g.Enemy[static_cast<std::size_t>(i)];
        if (e.Mode != EnemyMode::Free) continue;
        e.Kind = static_cast<uint8_t>(r.No);
        e.Mode = EnemyMode::Alive;
        e.BomFrame = 0;
        e.Step = 0;
        e.LoopFlag = 0;
        e.LoopCount = 0;
        e.Y = r.Y;
        e.X = r.X == kRandomColumn ? static_cast<float>(IntFloor32(Rnd(g) * static_cast<double>(g.CanvasWidth - 32)))
                                   : r.X;
        e.Hp = r.Power;
        SetUpBoss(g, surfaces, devices, e, r);
        surfaces.BossFullHp[static_cast<std::size_t>(i)] = IsBossKind(e.Kind) ? e.Hp : 0.0f;
        return;
    }
}

// The record at the cursor, once its wait has run out: spawns and moves on. False while it waits.
bool SpawnRule(GameState& g) {
    const StageRec r = Current(g, g);  // a copy: servicing events for the last boss may touch the table
    if (g.AppearWait < r.Counter) return false;
    if (r.No < kFirstCommand) Spawn(g, g, g, r);
    NextRecord(g);
    g.AppearWait = 0;
    return true;
}

void ChangeStage(GameState& g) {
    g.StageNo = Sat16(g.StageNo + 1);
    g.MessageFlag = false;
    g.AppearPos = 0;
    g.MessageTime = 0;

    g.MyPowerPic.SetBackColor(kBlue);
    g.MyX = IntFloor16((g.Crt.Width() - 64) / 2.0);
    g.MyY = IntFloor16(g.Crt.Height() - 58);
    g.MyPower = 10.0f;

    if (g.StartMode != StartKind::Normal) {
        // A stage-select or score-attack game is one stage long.
        g.ReturnToTitle = true;
    } else if (const StagePlan* plan = NextStagePlan(g.StageNo)) {
        LoadStagePlan(g, *plan);
    } else {
        g.EndingRequest = true;
    }

    g.Crt.Cls();
    RefreshCrt(g, g);
    WaitMs(g, 1000);
}

enum class Then { EndCall, SpawnRule };

// The boss sheet of the stage; score attack keeps whatever sheet it has.
void LoadStageBossSheet(const PlayState& g, SurfaceState& surfaces, bool stagePictures) {
    const std::string_view sheet = StageBossSheet(g.StageNo, stagePictures);
    if (!sheet.empty()) LoadBossSheet(surfaces, sheet, stagePictures);
}

void BossEntrance(const PlayState& g, SurfaceState& surfaces, DeviceState& devices) {
    if (g.GameOver == 0) {
        MidiOpen(devices, g.StageNo == 3 ? "boss02.mid" : "boss.mid");
        MidiPlay(devices, true);
    }
    LoadStageBossSheet(g, surfaces, StagePicturesChosen(devices));
}

void StageClear(PlayState& g, DeviceState& devices) {
    if (g.GameOver == 0) {
        MidiOpen(devices, "Cleared.Mid");
        MidiPlay(devices, true);
        g.Score = RoundToInt32(static_cast<double>(g.Score) + static_cast<double>(g.MyPower) * 500.0);
        if (g.Score > g.HiScore) g.HiScore = g.Score;
    }
    g.MessageFlag = true;
}

// Jumps back to record X while Y counts down, then moves on with Y reloaded from Power. A target
// outside the table holds the script on this record.
Then Repeat(PlayState& g, StageRec& r) {
    if (r.Y <= 0) {
        r.Y = r.Power;
        NextRecord(g);
        return Then::EndCall;
    }
    const double target = RoundHalfEven(static_cast<double>(r.X));
    if (!(target >= 0 && target <= kLastRecord)) return Then::EndCall;
    r.Y = r.Y - 1;
    g.AppearPos = static_cast<int16_t>(target);
    return Then::SpawnRule;
}

// Waits for the boss's death, which it takes away.
void WaitForBoss(PlayState& g, DeviceState& devices, bool stopMusic) {
    if (g.BossDefeated) {
        if (stopMusic) MidiStop(devices);
        g.BossDefeated = false;
        NextRecord(g);
    } else {
        g.AppearWait = 0;
    }
}

}  // namespace

void StageScript(GameState& g) {
    g.AppearWait = Sat16(g.AppearWait + 1);
    bool stageChanged = false;
    // A table whose records never wait would otherwise keep this frame from ending.
    for (int dispatched = 0; dispatched < kStageRecords; ++dispatched) {
        if (!CursorInTable(g)) return;
        StageRec& r = Current(g, g);
        switch (static_cast<StageCommand>(r.No)) {
            case StageCommand::StageClear:
                StageClear(g, g);
                NextRecord(g);
                return;
            case StageCommand::NextStage:
                if (g.GameOver != 0) {
                    g.AppearWait = 0;
                    return;
                }
                // One stage change per frame: a table that changes stage without waiting shows a
                // black second per frame instead of freezing.
                if (stageChanged) return;
                ChangeStage(g);
                stageChanged = true;
                break;
            case StageCommand::BossMusicEnd:
                WaitForBoss(g, g, true);
                return;
            case StageCommand::BossEntrance:
                BossEntrance(g, g, g);
                NextRecord(g);
                g.AppearWait = 0;
                return;
            case StageCommand::WaitBoss:
                WaitForBoss(g, g, false);
                return;
            case StageCommand::Restart:
                g.AppearPos = 0;
                break;
            case StageCommand::Repeat:
                if (Repeat(g, r) == Then::EndCall) return;
                break;
            default:
                break;
        }
        if (!CursorInTable(g) || !SpawnRule(g)) return;
    }
}

void StartAtRecord(GameState& g, int16_t record) {
    const int target = std::clamp<int>(record, 0, kLastRecord);
    // The calls of the stage script as they would come, one a frame, each going on through the
    // records that are due and ending at one that waits or at a command that ends its call.
    int pos = 0;
    int32_t wait = 0;
    long frames = 0;
    while (pos < target) {
        ++frames;
        ++wait;
        for (bool callGoesOn = true; callGoesOn && pos < target;) {
            const StageRec& r = g.StageData[static_cast<std::size_t>(pos)];
            switch (static_cast<StageCommand>(r.No)) {
                case StageCommand::StageClear:
                    g.MessageFlag = true;
                    callGoesOn = false;
                    ++pos;
                    break;
                case StageCommand::BossEntrance:
                    LoadStageBossSheet(g, g, StagePicturesChosen(g));
                    wait = 0;
                    callGoesOn = false;
                    ++pos;
                    break;
                case StageCommand::BossMusicEnd:
                case StageCommand::WaitBoss:
                    callGoesOn = false;  // the boss is not there: its wait passes at once
                    ++pos;
                    break;
                case StageCommand::NextStage:
                case StageCommand::Restart:
                case StageCommand::Repeat:
                    ++pos;
                    break;
                default:
                    if (wait < r.Counter) {
                        callGoesOn = false;
                        break;
                    }
                    if (r.No == kFinalBossKind) FinalBattleScene(g, g, g);
                    ++pos;
                    wait = 0;
                    break;
            }
        }
    }
    for (long f = 0; f < frames; ++f) {
        AdvanceBackground(g);
        AdvanceStars(g);
        AdvanceMessageClock(g);
    }
    g.AppearPos = static_cast<int16_t>(target);
    g.AppearWait = 0;
}
