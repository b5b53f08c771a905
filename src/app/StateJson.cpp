// The game state of a scripted session's "state" action: every value the game keeps between frames,
// under its own name. A value added to GameState belongs here too.
#include <cstdio>
#include <cstdlib>

#include "app/Script.h"
#include "platform/Menu.h"

namespace {
using nlohmann::json;

// Floats with 9 significant digits, enough to tell any two floats apart.
json F(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return std::strtod(text, nullptr);
}

template <std::size_t N>
json Floats(const std::array<float, N>& values) {
    json a = json::array();
    for (float v : values) a.push_back(F(v));
    return a;
}

const char* SceneName(Scene s) {
    switch (s) {
        case Scene::Title:
            return "title";
        case Scene::Credits:
            return "credits";
        case Scene::Game:
            return "game";
        case Scene::Ending:
            return "ending";
    }
    return "title";
}

json EnemyJson(const EnemyInstance& e) {
    return {{"X", F(e.X)},
            {"Y", F(e.Y)},
            {"Kind", e.Kind},
            {"Hp", F(e.Hp)},
            {"Anime", e.Anime},
            {"Mode", e.Mode},
            {"BomFrame", e.BomFrame},
            {"Step", e.Step},
            {"LoopFlag", e.LoopFlag},
            {"LoopCount", e.LoopCount}};
}

json EneShotJson(const EneShotRec& s) {
    return {
        {"Kind", s.Kind}, {"X", F(s.X)},   {"Y", F(s.Y)},    {"TrailX", Floats(s.TrailX)}, {"TrailY", Floats(s.TrailY)},
        {"DX", F(s.DX)},  {"DY", F(s.DY)}, {"Flag", s.Flag}, {"Count", s.Count},           {"Turns", s.Turns}};
}

json MyShotJson(const MyShotRec& s) {
    return {{"X", F(s.X)}, {"Y", F(s.Y)}, {"DX", F(s.DX)}, {"DY", F(s.DY)}, {"Flag", s.Flag}};
}

template <typename T, std::size_t N, typename Fn>
json Table(const std::array<T, N>& table, Fn&& one) {
    json a = json::array();
    for (const T& rec : table) a.push_back(one(rec));
    return a;
}

json MenuJson(GameState& g) {
    json m = json::object();
    for (const MenuItemInfo& info : MenuItems())
        m[std::string(info.Name)] = {{"Checked", g.P.menu->Checked(info.Item)},
                                     {"Enabled", g.P.menu->Enabled(info.Item)}};
    return m;
}
}  // namespace

json StateJson(GameState& g) {
    json j;
    j["where"] = SceneName(g.Where);
    j["Clock"] = g.P.clock->Now();

    j["CanvasWidth"] = g.CanvasWidth;
    j["CanvasHeight"] = g.CanvasHeight;
    j["Difficulty"] = g.Difficulty;
    j["StartMode"] = g.StartMode;
    j["HiScoreTable"] = {{"EasyHi", g.HiScoreTable.EasyHi},
                         {"NormalHi", g.HiScoreTable.NormalHi},
                         {"HardHi", g.HiScoreTable.HardHi},
                         {"AttackHi", g.HiScoreTable.AttackHi}};
    j["HiScore"] = g.HiScore;

    j["FrameStartTime"] = g.FrameStartTime;
    j["FrameEndTime"] = g.FrameEndTime;
    j["FrameWorkTime"] = g.FrameWorkTime;
    j["FrameTime"] = g.FrameTime;
    j["ReturnToTitle"] = g.ReturnToTitle;
    j["EndingRequest"] = g.EndingRequest;

    j["ShotDir"] = Table(g.ShotDir, [](const ShotDirRec& d) { return json{{"X", F(d.X)}, {"Y", F(d.Y)}}; });
    j["MyFramePos"] = {{g.MyFramePos[0][0], g.MyFramePos[0][1]},
                       {g.MyFramePos[1][0], g.MyFramePos[1][1]},
                       {g.MyFramePos[2][0], g.MyFramePos[2][1]}};
    j["Score"] = g.Score;
    j["StageNo"] = g.StageNo;
    j["MessageTime"] = g.MessageTime;
    j["MessageFlag"] = g.MessageFlag;
    j["AppearPos"] = g.AppearPos;
    j["AppearWait"] = g.AppearWait;
    j["BossDefeated"] = g.BossDefeated;
    j["StarWarp"] = g.StarWarp;

    j["MyX"] = g.MyX;
    j["MyY"] = g.MyY;
    j["MySpeed"] = g.MySpeed;
    j["MyMaxX"] = g.MyMaxX;
    j["MyMaxY"] = g.MyMaxY;
    j["MyFrame"] = g.MyFrame;
    j["MyPower"] = F(g.MyPower);
    j["MyDead"] = g.MyDead;
    j["GameOver"] = g.GameOver;
    j["MyDeadTick"] = g.MyDeadTick;

    j["MyShot"] = Table(g.MyShot, MyShotJson);
    j["MyShotWait"] = g.MyShotWait;
    j["HitSoundTick"] = g.HitSoundTick;
    j["EneShot"] = Table(g.EneShot, EneShotJson);
    j["EneShotMax"] = g.EneShotMax;
    j["Enemy"] = Table(g.Enemy, EnemyJson);
    j["EnemyMax"] = g.EnemyMax;
    j["BomCount"] = g.BomCount;

    j["BgScrollY"] = g.BgScrollY;
    j["BgScrollSpeed"] = g.BgScrollSpeed;
    j["Star"] = Table(g.Star, [](const StarRec& s) { return json{{"X", s.X}, {"Y", s.Y}, {"Speed", s.Speed}}; });
    j["StarCount"] = g.StarCount;

    j["Fps"] = g.Fps;
    j["FpsNextTime"] = g.FpsNextTime;
    j["FpsNowTime"] = g.FpsNowTime;

    j["BgmRepeat"] = g.BgmRepeat;
    j["JoyEnabled"] = g.JoyEnabled;
    j["JoyId"] = g.JoyId;
    j["JoyCenterX"] = g.JoyCenterX;
    j["JoyCenterY"] = g.JoyCenterY;
    j["JoyButtonBit"] = g.JoyButtonBit;
    j["ShotMode"] = g.ShotMode;
    j["ShotKeyReleased"] = g.ShotKeyReleased;

    j["Menu"] = MenuJson(g);
    return j;
}
