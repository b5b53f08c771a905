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
template <typename P, typename D, typename V>
requires std::is_same_v<std::remove_const_t<P>, PlayState> && std::is_same_v<std::remove_const_t<D>, DeviceState>
void VisitState(P& play, D& devices, V&& v) {
    v("CanvasWidth", play.CanvasWidth);
    v("CanvasHeight", play.CanvasHeight);
    v("Difficulty", play.Difficulty);
    v("StartMode", play.StartMode);
    v("HiScoreTable", play.HiScoreTable);
    v("HiScore", play.HiScore);

    v("FrameStartTime", play.FrameStartTime);
    v("FrameEndTime", play.FrameEndTime);
    v("FrameWorkTime", play.FrameWorkTime);
    v("FrameTime", play.FrameTime);
    v("ReturnToTitle", play.ReturnToTitle);
    v("EndingRequest", play.EndingRequest);

    v("ShotDir", play.ShotDir);
    v("MyFramePos", play.MyFramePos);
    v("Score", play.Score);
    v("StageNo", play.StageNo);
    v("MessageTime", play.MessageTime);
    v("MessageFlag", play.MessageFlag);
    v("AppearPos", play.AppearPos);
    v("AppearWait", play.AppearWait);
    v("BossDefeated", play.BossDefeated);
    v("StarWarp", play.StarWarp);

    v("MyX", play.MyX);
    v("MyY", play.MyY);
    v("MySpeed", play.MySpeed);
    v("MySlow", play.MySlow);
    v("MyMaxX", play.MyMaxX);
    v("MyMaxY", play.MyMaxY);
    v("MyFrame", play.MyFrame);
    v("MyPower", play.MyPower);
    v("MyDead", play.MyDead);
    v("GameOver", play.GameOver);
    v("MyDeadTick", play.MyDeadTick);
    v("ShotMode", play.ShotMode);
    v("ShotKeyReleased", play.ShotKeyReleased);

    v("MyShot", play.MyShot);
    v("MyShotWait", play.MyShotWait);
    v("HitSoundTick", play.HitSoundTick);
    v("EneShot", play.EneShot);
    v("EneShotMax", play.EneShotMax);
    v("Enemy", play.Enemy);
    v("EnemyMax", play.EnemyMax);
    v("BomCount", play.BomCount);

    v("BgScrollY", play.BgScrollY);
    v("BgScrollSpeed", play.BgScrollSpeed);
    v("Star", play.Star);
    v("StarCount", play.StarCount);

    v("Fps", play.Fps);
    v("FpsNextTime", play.FpsNextTime);
    v("FpsNowTime", play.FpsNowTime);

    v("BgmRepeat", devices.BgmRepeat);
    v("JoyEnabled", devices.JoyEnabled);
    v("JoyId", devices.JoyId);
    v("JoyCenterX", devices.JoyCenterX);
    v("JoyCenterY", devices.JoyCenterY);
    v("JoyButtonBit", devices.JoyButtonBit);
    v("Replay", devices.Replay);
    v("Paused", devices.Paused);
}
