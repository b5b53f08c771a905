#include "platform/Menu.h"

#include <stdexcept>

namespace {
using M = MenuItem;
// Item, name, caption, top-level, checkable, checked, enabled.
const std::array<MenuItemInfo, static_cast<std::size_t>(MenuItem::Count)> kItems{{
    {M::GameMenu, "Menu300", "ｹﾞｰﾑ", true, false, false, true},
    {M::BackToTitle, "Menu301", "ﾀｲﾄﾙへ戻る", false, false, false, true},
    {M::GameSeparator, "Menu302", "-", false, false, false, true},
    {M::Quit, "Menu303", "Quilmareの終了", false, false, false, true},
    {M::OptionMenu, "Menu001", "OPTION", true, false, false, true},
    {M::Wait, "Menu002", "Wait", false, true, true, true},
    {M::Invincible, "Menu003", "無敵モード", false, true, false, false},
    {M::OptionSeparator1, "Menu005", "-", false, false, false, true},
    {M::SoundEffects, "Menu004", "効果音", false, true, true, true},
    {M::Bgm, "Menu006", "BGM", false, true, true, true},
    {M::OptionSeparator2, "Menu007", "-", false, false, false, true},
    {M::Joystick, "Menu008", "ジョイスティック使用可能", false, true, false, true},
    {M::DifficultyMenu, "MENU100", "難易度", true, false, false, true},
    {M::Easy, "MENU101", "Easy", false, true, false, true},
    {M::Normal, "MENU102", "Nomal", false, true, true, true},
    {M::Hard, "MENU103", "Hard", false, true, false, true},
    {M::DigestMenu, "Menu400", "DIGEST", true, false, false, true},
    {M::DigestNone, "Menu401", "NoDigestPlay", false, true, true, true},
    {M::DigestStage2, "Menu402", "Stage2", false, true, false, true},
    {M::DigestStage3, "Menu403", "Stage3", false, true, false, true},
    {M::DigestScoreAttack, "Menu404", "ScoreAttack", false, true, false, true},
    {M::EditorMenu, "Menu200", "Editor", true, false, false, false},
    {M::AppearanceEditor, "Menu201", "出現エディタ", false, false, false, true},
    {M::EnemyDataEditor, "Menu202", "敵データ", false, false, false, true},
    {M::EnemyMoveEditor, "Menu203", "敵移動データ", false, false, false, true},
    // The game's own additions, after the menus of old, in one menu so that the whole bar fits the
    // window at 1x: the window's display (the canvas enlarged by a whole factor, and fullscreen; the
    // marks shown at start-up are the ones kept from the last run, or the command line's), the
    // replays and the language, each a submenu.
    {M::MoreMenu, "Menu700", "その他", true, false, false, true},
    {M::DisplayMenu, "Menu500", "表示", false, false, false, true, true},
    {M::Scale1x, "Menu501", "1×", false, true, true, true, false, true},
    {M::Scale2x, "Menu502", "2×", false, true, false, true, false, true},
    {M::Scale3x, "Menu503", "3×", false, true, false, true, false, true},
    {M::Scale4x, "Menu504", "4×", false, true, false, true, false, true},
    {M::DisplaySeparator, "Menu505", "-", false, false, false, true, false, true},
    {M::FullScreen, "Menu506", "フルスクリーン", false, true, false, true, false, true},
    // A picture at every refresh of the screen, those between two frames drawn from play.
    {M::SmoothMotion, "Menu507", "なめらかな動き", false, true, false, true, false, true},
    {M::ReplayMenu, "Menu600", "リプレイ", false, false, false, true, true},
    {M::SaveLastGame, "Menu601", "直前のゲームを保存...", false, false, false, true, false, true},
    {M::WatchReplay, "Menu602", "リプレイを見る...", false, false, false, true, false, true},
    {M::VerifyReplay, "Menu603", "リプレイを検証...", false, false, false, true, false, true},
    // Which keys and pad buttons do what; greyed during a game, as the replays are.
    {M::Controls, "Menu701", "操作の設定...", false, false, false, true},
    // The captions' language, named in both so that either reader finds it; each language by its
    // own name.
    {M::LanguageMenu, "Menu702", "Language / 言語", false, false, false, true, true},
    {M::LanguageJapanese, "Menu703", "日本語", false, true, true, true, false, true},
    {M::LanguageEnglish, "Menu704", "English", false, true, false, true, false, true},
    // Gentler hits for players sensitive to flashing: off at first, so the game's own red flash
    // stays; the mark shown at start-up is the one kept from the last run.
    {M::ReduceFlashing, "Menu705", "点滅を抑える", false, true, false, true},
    // A background of its own for every stage, a mid-boss of its own for stage 3 and bosses that
    // show their damage: off at first, so the stages show the pictures they always have; the mark
    // shown at start-up is the one kept from the last run, or the command line's.
    {M::StagePictures, "Menu710", "ステージ背景", false, true, false, true},
    // The keys, the pad's buttons and the rules, for a player the title tells only to push Space.
    {M::HowToPlay, "Menu706", "遊び方", false, false, false, true},
}};
}  // namespace

const std::array<MenuItemInfo, static_cast<std::size_t>(MenuItem::Count)>& MenuItems() {
    return kItems;
}

// The item's number is used as the row number, so the rows must keep the order of the enum:
// Menu005 comes before Menu004 in both. A row moved in one place only would return another item's
// data without an error. Count has no row, and at() throws for it.
const MenuItemInfo& MenuInfo(MenuItem item) {
    return kItems.at(static_cast<std::size_t>(item));
}

// The match is exact, including case: "MENU101" is found, "Menu101" is not.
std::optional<MenuItem> MenuItemByName(std::string_view name) {
    for (const auto& info : kItems)
        if (info.Name == name) return info.Item;
    return std::nullopt;
}

MenuItem MenuParent(MenuItem item) {
    MenuItem menu = kItems.front().Item, submenu = menu;
    for (const auto& info : kItems) {
        if (info.TopLevel) menu = submenu = info.Item;
        if (info.Item == item) return info.InSubmenu ? submenu : menu;
        if (info.Submenu) submenu = info.Item;
    }
    throw std::out_of_range("unknown menu item");
}

bool MenuChoosable(MenuMarks& marks, MenuItem item) {
    for (;;) {
        if (!marks.Enabled(item)) return false;
        const MenuItem parent = MenuParent(item);
        if (parent == item) return true;
        item = parent;
    }
}

MenuTable::MenuTable() {
    for (const auto& info : kItems) {
        checked_[Index(info.Item)] = info.InitiallyChecked;
        enabled_[Index(info.Item)] = info.InitiallyEnabled;
    }
}

bool MenuSettings::Wait() {
    return marks_.Checked(MenuItem::Wait);
}
bool MenuSettings::Invincible() {
    return marks_.Checked(MenuItem::Invincible);
}
bool MenuSettings::Effects() {
    return marks_.Checked(MenuItem::SoundEffects);
}
bool MenuSettings::Bgm() {
    return marks_.Checked(MenuItem::Bgm);
}
bool MenuSettings::Easy() {
    return marks_.Checked(MenuItem::Easy);
}
bool MenuSettings::Normal() {
    return marks_.Checked(MenuItem::Normal);
}
bool MenuSettings::Hard() {
    return marks_.Checked(MenuItem::Hard);
}
bool MenuSettings::ReduceFlashing() {
    return marks_.Checked(MenuItem::ReduceFlashing);
}
bool MenuSettings::StagePictures() {
    return marks_.Checked(MenuItem::StagePictures);
}
