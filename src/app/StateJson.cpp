// The game state of a scripted session's "state" action: every value the game keeps between frames,
// under its own name, as core/StateFields.h lists them.
#include <cstdio>
#include <cstdlib>

#include "app/Script.h"
#include "core/StateFields.h"
#include "platform/Menu.h"

namespace {
using nlohmann::json;

// Floats with 9 significant digits, enough to tell any two floats apart.
json F(float v) {
    char text[32];
    // The text is read back so that the JSON holds the short decimal, not the float's full
    // expansion: 0.1f prints as 0.100000001, where a plain cast to double would show
    // 0.10000000149011612.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return std::strtod(text, nullptr);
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

// A plain function wins over the enum template below, so this mode is written as a word while
// other enums passed to ToJson come out as numbers.
json ToJson(ReplayMode m) {
    switch (m) {
        case ReplayMode::Recording:
            return "recording";
        case ReplayMode::Playing:
            return "playing";
        case ReplayMode::None:
            break;
    }
    return "none";
}

json ToJson(float v) {
    return F(v);
}

// Takes bool too, so a flag becomes true or false rather than 0 or 1.
template <typename T>
requires std::is_integral_v<T> json ToJson(T v) {
    return v;
}

// A named number (an enemy's mode) as the number it is kept as.
template <typename T>
requires std::is_enum_v<T> json ToJson(T v) {
    return static_cast<std::underlying_type_t<T>>(v);
}

// Declared ahead for the record overload below. std::array is itself a class, so without this line
// an array field would be taken for a record; with both in view the array overload wins as the
// more specialised.
template <typename T, std::size_t N>
json ToJson(const std::array<T, N>& values);

template <typename T, std::size_t N, std::size_t M>
json ToJson(const T (&rows)[N][M]) {
    json a = json::array();
    for (const auto& row : rows) {
        json r = json::array();
        for (const T& v : row) r.push_back(ToJson(v));
        a.push_back(r);
    }
    return a;
}

template <typename R>
requires std::is_class_v<R> json ToJson(const R& record) {
    json o = json::object();
    VisitRecord(record, [&](const char* name, const auto& member) { o[name] = ToJson(member); });
    return o;
}

template <typename T, std::size_t N>
json ToJson(const std::array<T, N>& values) {
    json a = json::array();
    for (const T& v : values) a.push_back(ToJson(v));
    return a;
}

json MenuJson(const DeviceState& g) {
    json m = json::object();
    for (const MenuItemInfo& info : MenuItems())
        m[std::string(info.Name)] = {{"Checked", g.P.menu->Checked(info.Item)},
                                     {"Enabled", g.P.menu->Enabled(info.Item)}};
    return m;
}
}  // namespace

// Unlike StartState, this does not skip the names in UnplayedFields. The clock and the menu are
// reached through devices.P, so both must be set before the call.
json StateJson(const PlayState& g, const DeviceState& devices) {
    json j;
    j["where"] = SceneName(g.Where);
    j["Clock"] = devices.P.clock->Now();
    VisitState(g, devices, [&](const char* name, const auto& member) { j[name] = ToJson(member); });
    j["Menu"] = MenuJson(devices);
    return j;
}
