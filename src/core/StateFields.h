// Every value the game keeps between frames, listed once, by its own name. A snapshot (the
// scripted session's `state`), a comparison or a copy walks them with a visitor called as
// v(name, member) for each; records (an enemy, a shot, the high-score table) are walked field by
// field with VisitRecord. A value added to the play or device state is added here, and every user
// of the list follows. Not listed: the random generator, the loaded sounds, the tables, the
// pictures and the editors' clipboards, which a snapshot does not show.
#pragma once

#include <type_traits>

#include "core/State.h"

template <typename R, typename V>
requires std::is_same_v<std::remove_const_t<R>, EnemyInstance>
void VisitRecord(R& e, V&& v) {
    v("X", e.X);
    v("Y", e.Y);
    v("Kind", e.Kind);
    v("Hp", e.Hp);
    v("Anime", e.Anime);
    v("Mode", e.Mode);
    v("BomFrame", e.BomFrame);
    v("Step", e.Step);
    v("LoopFlag", e.LoopFlag);
    v("LoopCount", e.LoopCount);
}

template <typename R, typename V>
requires std::is_same_v<std::remove_const_t<R>, EneShotRec>
void VisitRecord(R& s, V&& v) {
    v("Kind", s.Kind);
    v("X", s.X);
    v("Y", s.Y);
    v("TrailX", s.TrailX);
    v("TrailY", s.TrailY);
    v("DX", s.DX);
    v("DY", s.DY);
    v("Flag", s.Flag);
    v("Count", s.Count);
    v("Turns", s.Turns);
}

template <typename R, typename V>
requires std::is_same_v<std::remove_const_t<R>, MyShotRec>
void VisitRecord(R& s, V&& v) {
    v("X", s.X);
    v("Y", s.Y);
    v("DX", s.DX);
    v("DY", s.DY);
    v("Flag", s.Flag);
}

template <typename R, typename V>
requires std::is_same_v<std::remove_const_t<R>, StarRec>
void VisitRecord(R& s, V&& v) {
    v("X", s.X);
    v("Y", s.Y);
    v("Speed", s.Speed);
}

template <typename R, typename V>
requires std::is_same_v<std::remove_const_t<R>, ShotDirRec>
void VisitRecord(R& d, V&& v) {
    v("X", d.X);
    v("Y", d.Y);
}

template <typename R, typename V>
requires std::is_same_v<std::remove_const_t<R>, HiScoreRec>
void VisitRecord(R& h, V&& v) {
    v("EasyHi", h.EasyHi);
    v("NormalHi", h.NormalHi);
    v("HardHi", h.HardHi);
    v("AttackHi", h.AttackHi);
}

// The play state's and the devices' values, in the order they are kept.
template <typename S, typename V>
requires std::is_same_v<std::remove_const_t<S>, GameState>
void VisitState(S& g, V&& v) {
    v("CanvasWidth", g.CanvasWidth);
    v("CanvasHeight", g.CanvasHeight);
    v("Difficulty", g.Difficulty);
    v("StartMode", g.StartMode);
    v("HiScoreTable", g.HiScoreTable);
    v("HiScore", g.HiScore);

    v("FrameStartTime", g.FrameStartTime);
    v("FrameEndTime", g.FrameEndTime);
    v("FrameWorkTime", g.FrameWorkTime);
    v("FrameTime", g.FrameTime);
    v("ReturnToTitle", g.ReturnToTitle);
    v("EndingRequest", g.EndingRequest);

    v("ShotDir", g.ShotDir);
    v("MyFramePos", g.MyFramePos);
    v("Score", g.Score);
    v("StageNo", g.StageNo);
    v("MessageTime", g.MessageTime);
    v("MessageFlag", g.MessageFlag);
    v("AppearPos", g.AppearPos);
    v("AppearWait", g.AppearWait);
    v("BossDefeated", g.BossDefeated);
    v("StarWarp", g.StarWarp);

    v("MyX", g.MyX);
    v("MyY", g.MyY);
    v("MySpeed", g.MySpeed);
    v("MySlow", g.MySlow);
    v("MyMaxX", g.MyMaxX);
    v("MyMaxY", g.MyMaxY);
    v("MyFrame", g.MyFrame);
    v("MyPower", g.MyPower);
    v("MyDead", g.MyDead);
    v("GameOver", g.GameOver);
    v("MyDeadTick", g.MyDeadTick);
    v("ShotMode", g.ShotMode);
    v("ShotKeyReleased", g.ShotKeyReleased);

    v("MyShot", g.MyShot);
    v("MyShotWait", g.MyShotWait);
    v("HitSoundTick", g.HitSoundTick);
    v("EneShot", g.EneShot);
    v("EneShotMax", g.EneShotMax);
    v("Enemy", g.Enemy);
    v("EnemyMax", g.EnemyMax);
    v("BomCount", g.BomCount);

    v("BgScrollY", g.BgScrollY);
    v("BgScrollSpeed", g.BgScrollSpeed);
    v("Star", g.Star);
    v("StarCount", g.StarCount);

    v("Fps", g.Fps);
    v("FpsNextTime", g.FpsNextTime);
    v("FpsNowTime", g.FpsNowTime);

    v("BgmRepeat", g.BgmRepeat);
    v("JoyEnabled", g.JoyEnabled);
    v("JoyId", g.JoyId);
    v("JoyCenterX", g.JoyCenterX);
    v("JoyCenterY", g.JoyCenterY);
    v("JoyButtonBit", g.JoyButtonBit);
    v("Replay", g.Replay);
    v("Paused", g.Paused);
}
