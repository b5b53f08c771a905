/*
 * Turns a text script into a list of timed actions and carries them out while the program runs.
 * ParseScript checks the whole text first and gives either every action or one error, so a bad
 * line is found before anything happens. ScriptRunner::Run is then called with a servicing number
 * and performs the actions due on it, moving a cursor that never goes back; this depends on the
 * ascending order the parser enforces. Actions reach the key table, the menu, the window or the
 * virtual pad, while a file answer waits in the runner until it is taken.
 */
#include "app/Script.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <utility>

#include "app/App.h"
#include "core/StbImage.h"
#include "platform/Menu.h"
#include "platform/Services.h"

namespace {
// The pause key is the window's, not the game's: it never reaches the key states.
constexpr int kPauseKey = 'P';

// Names are matched exactly, case included. No entry may have the code 0, which ParseLine uses to
// mean that no name matched.
constexpr std::pair<std::string_view, int> kKeys[] = {
    {"Space", VK_SPACE}, {"Escape", VK_ESCAPE}, {"X", VK_X},      {"Z", VK_Z}, {"Left", VK_LEFT}, {"Up", VK_UP},
    {"Right", VK_RIGHT}, {"Down", VK_DOWN},     {"P", kPauseKey}, {"F", 'F'},  // speeds a watched replay up while held
    {"Shift", VK_SHIFT},                                                       // the slow key
};

constexpr std::pair<std::string_view, ScriptVerb> kVerbs[] = {
    {"down", ScriptVerb::Down}, {"up", ScriptVerb::Up},     {"tap", ScriptVerb::Tap},
    {"menu", ScriptVerb::Menu}, {"shot", ScriptVerb::Shot}, {"state", ScriptVerb::State},
    {"quit", ScriptVerb::Quit}, {"pad", ScriptVerb::Pad},   {"file", ScriptVerb::File},
};

// ParsePad tests plug, unplug and stick before it looks here, so a button with one of those names
// could not be reached.
constexpr std::pair<std::string_view, PadButton> kPadButtons[] = {
    {"South", PadButton::South},         {"East", PadButton::East},
    {"West", PadButton::West},           {"North", PadButton::North},
    {"Start", PadButton::Start},         {"DpadUp", PadButton::DpadUp},
    {"DpadDown", PadButton::DpadDown},   {"DpadLeft", PadButton::DpadLeft},
    {"DpadRight", PadButton::DpadRight}, {"LeftShoulder", PadButton::LeftShoulder},
};

// Carriage return is included so that lines ending in CR LF trim cleanly. Line feed is not needed,
// as ParseScript has already cut the text there.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A "#" at the start of a line or after a blank begins a comment.
std::string_view StripComment(std::string_view line) {
    // "shot a#1.png" keeps its whole name, while "shot a #1.png" is cut to "shot a " because a
    // blank comes before the mark.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
    return line;
}

// Takes the first word off rest and leaves rest trimmed, so callers can use rest.empty() to ask
// whether anything follows. At the end of the line the word is empty. Both are views into the
// script text and copy nothing.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !IsSpace(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest = Trim(rest.substr(end));
    return word;
}

// A stick position in percent of its travel, -100..100, as the library's axis value.
bool ParseStickPercent(std::string_view word, int16_t& axis) {
    int percent = 0;
    // std::from_chars takes a minus sign but not a plus, so "+50" needs its sign removed first.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), percent);
    // The end must be the end of the word, otherwise "50x" would pass as 50. An empty word, from a
    // missing number, fails here too.
    if (ec != std::errc{} || end != word.data() + word.size() || percent < -100 || percent > 100) return false;
    // Adding 50 with the sign of the value rounds to nearest instead of toward zero: 50 gives
    // 1638400 / 100 = 16384, and -50 gives -16384. The ends, 100 and -100, give 32767 and -32767,
    // so the result fits int16_t.
    axis = static_cast<int16_t>((percent * 32767 + (percent < 0 ? -50 : 50)) / 100);
    return true;
}

// Reads what follows "pad" and returns an error text, or an empty string on success. Surplus words
// stay in rest for ParseLine to reject.
std::string ParsePad(std::string_view& rest, ScriptAction& action) {
    const std::string_view what = NextWord(rest);
    if (what == "plug" || what == "unplug") {
        action.PadDo = what == "plug" ? PadVerb::Plug : PadVerb::Unplug;
        return {};
    }
    if (what == "stick") {
        action.PadDo = PadVerb::Stick;
        // Declarators are evaluated from left to right, so the first word is X and the second Y.
        const std::string_view x = NextWord(rest), y = NextWord(rest);
        if (!ParseStickPercent(x, action.StickX) || !ParseStickPercent(y, action.StickY))
            return "pad stick needs X and Y in percent, -100 to 100";
        return {};
    }
    action.PadDo = PadVerb::Button;
    bool known = false;
    for (auto [name, b] : kPadButtons)
        if (name == what) action.Button = b, known = true;
    if (!known) return "pad needs plug, unplug, stick or a button (South East West North Start DpadUp ...)";
    const std::string_view how = NextWord(rest);
    if (how != "down" && how != "up") return "pad " + std::string(what) + " needs down or up";
    action.Down = how == "down";
    return {};
}

// Parses one non-blank line; returns what is wrong with it, or an empty string.
std::string ParseLine(std::string_view rest, ScriptAction& action) {
    std::string_view at = NextWord(rest);
    // A number too large for At sets ec, and "12a" stops short of the word's end; both are
    // refused, as is 0, because servicings count from 1.
    auto [end, ec] = std::from_chars(at.data(), at.data() + at.size(), action.At);
    if (ec != std::errc{} || end != at.data() + at.size() || action.At == 0)
        return "'" + std::string(at) + "' is not a servicing number (a whole number from 1)";

    std::string_view verb = NextWord(rest);
    if (verb.empty()) return "an action is missing after " + std::string(at);
    bool known = false;
    for (auto [name, v] : kVerbs)
        if (name == verb) action.Verb = v, known = true;
    if (!known) return "unknown action '" + std::string(verb) + "'";

    switch (action.Verb) {
        case ScriptVerb::Down:
        case ScriptVerb::Up:
        case ScriptVerb::Tap: {
            std::string_view key = NextWord(rest);
            if (key.empty()) return std::string(verb) + " needs a key (Space, Escape, X, Z, Left, Up, Right, Down, P)";
            action.Key = 0;
            for (auto [name, vk] : kKeys)
                if (name == key) action.Key = vk;
            if (action.Key == 0) return "unknown key '" + std::string(key) + "'";
            break;
        }
        case ScriptVerb::Menu: {
            std::string_view name = NextWord(rest);
            if (name.empty()) return "menu needs the control name of an item";
            // Looked up while parsing, so a misspelt item stops the script before it starts.
            auto item = MenuItemByName(name);
            if (!item) return "no menu item is named '" + std::string(name) + "'";
            action.Item = *item;
            break;
        }
        case ScriptVerb::Shot:
        case ScriptVerb::State:
        case ScriptVerb::File:
            // The file name is the rest of the line, so it may hold blanks.
            if (rest.empty()) return std::string(verb) + " needs a file name";
            action.File = std::string(rest);
            // Emptied because the name has used up the line; the check for leftovers below would
            // otherwise report it.
            rest = {};
            break;
        case ScriptVerb::Pad:
            if (std::string what = ParsePad(rest, action); !what.empty()) return what;
            break;
        case ScriptVerb::Quit:
            break;
    }
    // Catches surplus words for all verbs at once: "5 quit now" fails with "unexpected 'now' after
    // quit".
    if (!rest.empty()) return "unexpected '" + std::string(rest) + "' after " + std::string(verb);
    return {};
}

void ShowScriptProblem(const ScriptAction& a, const std::string& what) {
    std::cerr << "quilmare: script line " << a.Line << ": " << what << "\n";
}
}  // namespace

// Stops at the first bad line and sets error only then. A text with nothing but blanks and
// comments gives an empty list, which is not a failure.
std::optional<std::vector<ScriptAction>> ParseScript(std::string_view text, std::string& error) {
    std::vector<ScriptAction> actions;
    uint64_t lastAt = 0;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark from a text editor
    // The count rises in the loop header, so skipped blank and comment lines are numbered too and
    // messages match what an editor shows.
    for (int lineNo = 1; !text.empty(); ++lineNo) {
        std::size_t nl = text.find('\n');
        std::string_view line = Trim(StripComment(text.substr(0, nl)));
        // Without a further line feed this was the last line, and the empty view ends the loop.
        // Adding 1 to npos would wrap to 0 and read the same text again.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (line.empty()) continue;
        ScriptAction action;
        action.Line = lineNo;
        std::string what = ParseLine(line, action);
        // Equal numbers are allowed, and such actions run in file order: 12, 12, 15 passes, while
        // 12, 11 is refused.
        if (what.empty() && action.At < lastAt)
            what = "servicing " + std::to_string(action.At) + " comes after " + std::to_string(lastAt) +
                   "; lines must be in order";
        if (!what.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        }
        lastAt = action.At;
        actions.push_back(std::move(action));
    }
    return actions;
}

// Meant to be called with rising servicing numbers. One call performs every action due on that
// number, in script order.
void ScriptRunner::Run(GameState& g, KeyStateTable& keys, uint64_t servicing) {
    while (next_ < actions_.size() && actions_[next_].At <= servicing) {
        // The cursor moves before the action runs, so an action that throws or leads back into Run
        // is not performed twice.
        const ScriptAction& a = actions_[next_++];
        // Missed actions are dropped, not made up for: if calls go from 4 to 7, an action for 5 is
        // passed over and one for 7 still runs.
        if (a.At < servicing) continue;  // a servicing that has passed unseen
        switch (a.Verb) {
            case ScriptVerb::Down:
            case ScriptVerb::Tap:
                // Pause is a toggle with no held state, so down and tap do the same and the
                // matching up below does nothing.
                if (a.Key == kPauseKey)
                    TogglePause(g, g);
                else if (a.Verb == ScriptVerb::Down)
                    keys.KeyDown(a.Key);
                else
                    keys.Tap(a.Key);
                break;
            case ScriptVerb::Up:
                if (a.Key != kPauseKey) keys.KeyUp(a.Key);
                break;
            case ScriptVerb::Menu:
                // A greyed item, or one in a greyed menu, cannot be chosen.
                if (MenuChoosable(*g.P.menu, a.Item)) MenuClick(g, a.Item);
                break;
            case ScriptVerb::Shot:
                // WriteShot reports the path itself; this adds the script line. A failed save does
                // not end the script.
                if (!WriteShot(g.Crt, a.File)) ShowScriptProblem(a, "the picture could not be saved");
                break;
            case ScriptVerb::State:
                if (!WriteState(g, g, a.File)) ShowScriptProblem(a, "the state could not be saved");
                break;
            case ScriptVerb::Quit:
                Form_Unload(g);
                break;
            case ScriptVerb::Pad:
                RunPad(a);
                break;
            case ScriptVerb::File:
                // A single slot: a later file action replaces an answer that has not been taken
                // yet.
                fileAnswer_ = a.File;
                break;
        }
    }
}

// Empties the slot as it reads it, so each answer is handed out once; with none waiting the result
// is nullopt.
std::optional<std::string> ScriptRunner::TakeFileAnswer() {
    return std::exchange(fileAnswer_, std::nullopt);
}

void ScriptRunner::RunPad(const ScriptAction& a) {
    // The pad is optional, so its absence is reported for the action at hand and the script goes
    // on.
    if (!pad_) {
        ShowScriptProblem(a, "there is no virtual pad (run with QUILMARE_VIRTUAL_PAD=1)");
        return;
    }
    switch (a.PadDo) {
        case PadVerb::Plug:
            pad_->Plug();
            break;
        case PadVerb::Unplug:
            pad_->Unplug();
            break;
        case PadVerb::Button:
            pad_->SetButton(a.Button, a.Down);
            break;
        case PadVerb::Stick:
            pad_->SetStick(a.StickX, a.StickY);
            break;
    }
}

// Copies the inner area of the surface into tightly packed RGB bytes and saves them as a PNG.
bool WriteShot(const Surface& crt, const std::filesystem::path& file) {
    const int w = crt.InnerWidth(), h = crt.InnerHeight();
    // Widened before multiplying, so the byte count is not worked out in int.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        const Pixel* row = crt.Row(y);
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; each cast keeps the
            // low eight bits. 0x123456 becomes 0x12, 0x34, 0x56, and anything above bit 23 is
            // dropped.
            p[0] = static_cast<unsigned char>(row[x] >> 16);
            p[1] = static_cast<unsigned char>(row[x] >> 8);
            p[2] = static_cast<unsigned char>(row[x]);
        }
    }
    // The last argument is the distance between rows in bytes, w * 3 because rows have no padding.
    // The function returns 0 on failure.
    if (stbi_write_png(file.string().c_str(), w, h, 3, rgb.data(), w * 3)) return true;
    std::cerr << "quilmare: could not write " << file.string() << "\n";
    return false;
}

bool WriteState(const PlayState& g, const DeviceState& devices, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::trunc);
    // The state is built only if the file opened. A stream that failed to open stays failed, so
    // the next test covers that case as well as a write error the stream has noticed.
    if (out) out << StateJson(g, devices).dump(1) << "\n";
    if (out) return true;
    std::cerr << "quilmare: could not write " << file.string() << "\n";
    return false;
}
