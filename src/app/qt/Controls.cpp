/*
 * Ties the game's actions to keyboard keys and pad buttons and keeps the player's changes in the
 * settings. One constant table drives it all, giving each action its defaults and the name of its
 * settings entry. ReadBindings starts from the defaults, takes over the entries that parse and
 * then undoes clashes; WriteBindings stores only what differs from the defaults. ActionOfKey and
 * Layout turn the resulting Bindings into what play needs: the action a key stands for, and the
 * button bits each action listens to.
 */
#include "app/qt/Controls.h"

#include <QKeySequence>
#include <QSettings>

#include "core/Devices.h"

namespace {
using A = GameAction;
// Action, entry, caption, default key, virtual key, default pad button.
const std::array<ActionInfo, kGameActions> kActions{{
    {A::Up, "Up", "上", Qt::Key_Up, VK_UP, nullptr},
    {A::Down, "Down", "下", Qt::Key_Down, VK_DOWN, nullptr},
    {A::Left, "Left", "左", Qt::Key_Left, VK_LEFT, nullptr},
    {A::Right, "Right", "右", Qt::Key_Right, VK_RIGHT, nullptr},
    {A::Fire, "Fire", "ショット", Qt::Key_X, VK_X, "a"},
    {A::ShotMode, "ShotMode", "ショット切り替え", Qt::Key_Z, VK_Z, "x"},
    {A::Slow, "Slow", "低速移動", Qt::Key_Shift, VK_SHIFT, "leftshoulder"},
    {A::Start, "Start", "スタート", Qt::Key_Space, VK_SPACE, "start"},
    {A::Pause, "Pause", "一時停止", Qt::Key_P, 0, "start"},
    {A::Abandon, "Abandon", "ゲームをやめる", Qt::Key_Escape, VK_ESCAPE, ""},
    {A::Fullscreen, "Fullscreen", "フルスクリーン", Qt::Key_F11, 0, nullptr},
}};

// Keys that are not keys of their own: Ctrl, Alt and the like belong to the toolkit's shortcuts (the
// window's Alt+Enter among them). Shift is a key of its own: the slow key's.
bool Bindable(int qtKey) {
    return qtKey != 0 && qtKey != Qt::Key_unknown && qtKey != Qt::Key_Control && qtKey != Qt::Key_Alt &&
           qtKey != Qt::Key_Meta && qtKey != Qt::Key_AltGr;
}

std::string Said(const QSettings& prefs, const QString& entry, const QString& value, const char* why) {
    return (prefs.fileName() + ": " + entry + "=" + value + " " + why).toStdString();
}
}  // namespace

const std::array<ActionInfo, kGameActions>& GameActions() {
    return kActions;
}

// Relies on the table's rows standing in the order of Index(action), as does ReadGroup where it
// looks up kActions[k]; a row out of place would answer for another action.
const ActionInfo& ActionOf(GameAction action) {
    return kActions.at(Index(action));
}

Bindings Bindings::Defaults() {
    Bindings b;
    for (const ActionInfo& a : kActions) {
        b.Keys[Index(a.Action)] = a.DefaultKey;
        // A null pad name means the action takes no pad setting at all, and ReadGroup passes it
        // over. Abandon's name is not null, so the settings may give it a button. -1 stands for no
        // button.
        const auto pad = a.DefaultPad ? PadButtonNamed(a.DefaultPad) : std::nullopt;
        b.Pad[Index(a.Action)] = pad ? *pad : -1;
    }
    return b;
}

std::optional<GameAction> Bindings::ActionOfKey(int qtKey) const {
    if (!Bindable(qtKey)) return std::nullopt;
    for (const ActionInfo& a : kActions)
        if (Keys[Index(a.Action)] == qtKey) return a.Action;
    return std::nullopt;
}

PadLayout Bindings::Layout() const {
    auto bit = [this](GameAction a) { return PadBit(Pad[Index(a)]); };
    PadLayout layout;
    layout.Fire = bit(A::Fire);
    layout.ShotMode = bit(A::ShotMode);
    layout.Start = bit(A::Start);
    layout.Pause = bit(A::Pause);
    layout.Abandon = bit(A::Abandon);
    layout.Slow = bit(A::Slow);
    const uint32_t taken = layout.Fire | layout.Start | layout.Pause | layout.Abandon | layout.Slow;
    // While ShotMode is on its default button, B works as a second one, unless another action has
    // taken it. With Fire moved to B, `taken` holds that bit and ShotMode keeps its own button
    // alone.
    if (Pad[Index(A::ShotMode)] == Defaults().Pad[Index(A::ShotMode)] && !(taken & PadBit(PadB)))
        layout.ShotMode |= PadBit(PadB);
    return layout;
}

QString KeyName(int qtKey) {
    // Portable text does not change with the user's language, so KeyNamed can read back what was
    // written here.
    return QKeySequence(qtKey).toString(QKeySequence::PortableText);
}

std::optional<int> KeyNamed(const QString& name) {
    const QKeySequence seq = QKeySequence::fromString(name.trimmed(), QKeySequence::PortableText);
    // "X, Z" is a sequence of two keys and is refused here, as is text that gives no key; seq[0]
    // below needs exactly one.
    if (seq.count() != 1) return std::nullopt;
    const QKeyCombination combination = seq[0];
    // A key with Ctrl, Alt or Shift held is a combination, not a key of its own.
    if (combination.keyboardModifiers() != Qt::NoModifier) return std::nullopt;
    const int key = combination.key();
    if (!Bindable(key)) return std::nullopt;
    return key;
}

QString PadButtonName(int button) {
    if (button < 0 || button >= static_cast<int>(kPadButtonNames.size())) return {};
    return QString::fromLatin1(kPadButtonNames[static_cast<std::size_t>(button)].data(),
                               static_cast<int>(kPadButtonNames[static_cast<std::size_t>(button)].size()));
}

bool MayShareKey(GameAction, GameAction) {
    return false;
}

// Start and Pause have the same default button, so that pair must be allowed. Both orders are
// accepted because ReadGroup asks about each pair both ways round.
bool MaySharePadButton(GameAction a, GameAction b) {
    return (a == A::Start && b == A::Pause) || (a == A::Pause && b == A::Start);
}

namespace {
// Reads one group: each action's entry, parsed, or its default. `parse` gives the value of a name.
template <typename Parse, typename Share>
void ReadGroup(QSettings& prefs, const char* group, std::array<int, kGameActions>& values,
               const std::array<int, kGameActions>& defaults, bool pad, Parse parse, Share mayShare,
               std::vector<std::string>& problems) {
    // Marks the values that came from the settings. Only these can be put back later; an action
    // already on its default stays there.
    std::array<bool, kGameActions> fromFile{};
    prefs.beginGroup(QString::fromLatin1(group));
    for (const ActionInfo& a : kActions) {
        if (pad && !a.DefaultPad) continue;
        // The full path is for messages only. The group is open while reading, so lookups use the
        // bare name.
        const QString entry = QString::fromLatin1(group) + "/" + a.Name;
        if (!prefs.contains(QString::fromLatin1(a.Name))) continue;
        const QString value = prefs.value(QString::fromLatin1(a.Name)).toString().trimmed();
        if (value.isEmpty()) {
            problems.push_back(Said(prefs, entry, value, "is empty; the default is kept"));
            continue;
        }
        const std::optional<int> parsed = parse(value);
        if (!parsed) {
            problems.push_back(
                Said(prefs, entry, value,
                     pad ? "is no pad button's name; the default is kept" : "is no key's name; the default is kept"));
            continue;
        }
        values[Index(a.Action)] = *parsed;
        fromFile[Index(a.Action)] = true;
    }
    prefs.endGroup();
    // A value two actions may not share: each of them read from the file goes back to its default,
    // until no two clash (the defaults never do, so this ends).
    for (bool clashed = true; clashed;) {
        // Clashes are looked for only after all entries are read, so a swap (Fire=Z, ShotMode=X)
        // is accepted. One pass may not do: with Up=X and Fire=Z, Fire clashes with ShotMode's
        // default Z and goes back to X, which now clashes with Up; the next pass puts Up back.
        // Each further pass needs a mark cleared, so the loop ends.
        clashed = false;
        for (const ActionInfo& a : kActions)
            for (const ActionInfo& b : kActions) {
                const std::size_t i = Index(a.Action), j = Index(b.Action);
                // Negative values are skipped because actions without a button do not clash with
                // one another.
                if (i == j || values[i] < 0 || values[i] != values[j] || mayShare(a.Action, b.Action)) continue;
                // When both values came from the settings, both go back to their defaults; neither
                // is preferred.
                for (std::size_t k : {i, j}) {
                    if (!fromFile[k]) continue;
                    const ActionInfo& who = kActions[k];
                    // Taken before the value is overwritten, so the message names the refused one.
                    const QString name = pad ? PadButtonName(values[k]) : KeyName(values[k]);
                    problems.push_back(Said(prefs, QString::fromLatin1(group) + "/" + who.Name, name,
                                            "is another action's too; the default is kept"));
                    values[k] = defaults[k];
                    fromFile[k] = false;
                    clashed = true;
                }
            }
    }
}
}  // namespace

Bindings ReadBindings(QSettings& prefs, std::vector<std::string>& problems) {
    const Bindings defaults = Bindings::Defaults();
    Bindings b = defaults;
    ReadGroup(
        prefs, "Keys", b.Keys, defaults.Keys, false, [](const QString& v) { return KeyNamed(v); }, MayShareKey,
        problems);
    ReadGroup(
        prefs, "Pad", b.Pad, defaults.Pad, true, [](const QString& v) { return PadButtonNamed(v.toStdString()); },
        MaySharePadButton, problems);
    return b;
}

// Uses full paths such as Keys/Fire, so no group may be open on `prefs`. A value equal to its
// default has its entry removed, which also clears an earlier change.
void WriteBindings(QSettings& prefs, const Bindings& bindings) {
    const Bindings defaults = Bindings::Defaults();
    for (const ActionInfo& a : kActions) {
        const std::size_t i = Index(a.Action);
        const QString key = QStringLiteral("Keys/") + a.Name, pad = QStringLiteral("Pad/") + a.Name;
        if (bindings.Keys[i] != defaults.Keys[i])
            prefs.setValue(key, KeyName(bindings.Keys[i]));
        else
            prefs.remove(key);
        // A button of -1 has no name to write, and ReadGroup would report an empty entry as a
        // problem.
        if (a.DefaultPad && bindings.Pad[i] != defaults.Pad[i] && bindings.Pad[i] >= 0)
            prefs.setValue(pad, PadButtonName(bindings.Pad[i]));
        else
            prefs.remove(pad);
    }
}
