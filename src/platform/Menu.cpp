/*
 * Keeps the menu bar as one constant table in display order and answers lookups from it by
 * position, by name or by walking down the rows. MenuTable copies the starting marks and
 * availability into arrays of its own, so later changes leave the table alone. MenuSettings stores
 * no option itself: each answer is read from the marks object it was given, at the moment it is
 * asked.
 */
#include "platform/Menu.h"

#include <stdexcept>

namespace {
using M = MenuItem;
// Item, name, caption, top-level, checkable, checked, enabled.
const std::array<MenuItemInfo, static_cast<std::size_t>(MenuItem::Count)> kItems{{
    {M::Menu300, "Menu300", "ｹﾞｰﾑ", true, false, false, true},
    {M::Menu301, "Menu301", "ﾀｲﾄﾙへ戻る", false, false, false, true},
    {M::Menu302, "Menu302", "-", false, false, false, true},
    {M::Menu303, "Menu303", "Quilmareの終了", false, false, false, true},
    {M::Menu001, "Menu001", "OPTION", true, false, false, true},
    {M::Menu002, "Menu002", "Wait", false, true, true, true},
    {M::Menu003, "Menu003", "無敵モード", false, true, false, false},
    {M::Menu005, "Menu005", "-", false, false, false, true},
    {M::Menu004, "Menu004", "効果音", false, true, true, true},
    {M::Menu006, "Menu006", "BGM", false, true, true, true},
    {M::Menu007, "Menu007", "-", false, false, false, true},
    {M::Menu008, "Menu008", "ジョイスティック使用可能", false, true, false, true},
    {M::MENU100, "MENU100", "難易度", true, false, false, true},
    {M::MENU101, "MENU101", "Easy", false, true, false, true},
    {M::MENU102, "MENU102", "Nomal", false, true, true, true},
    {M::MENU103, "MENU103", "Hard", false, true, false, true},
    {M::Menu400, "Menu400", "DIGEST", true, false, false, true},
    {M::Menu401, "Menu401", "NoDigestPlay", false, true, true, true},
    {M::Menu402, "Menu402", "Stage2", false, true, false, true},
    {M::Menu403, "Menu403", "Stage3", false, true, false, true},
    {M::Menu404, "Menu404", "ScoreAttack", false, true, false, true},
    {M::Menu200, "Menu200", "Editor", true, false, false, false},
    {M::Menu201, "Menu201", "出現エディタ", false, false, false, true},
    {M::Menu202, "Menu202", "敵データ", false, false, false, true},
    {M::Menu203, "Menu203", "敵移動データ", false, false, false, true},
    // The window's display: the canvas enlarged by a whole factor, and fullscreen. The marks shown
    // at start-up are the ones kept from the last run (or the command line's).
    {M::Menu500, "Menu500", "表示", true, false, false, true},
    {M::Menu501, "Menu501", "1×", false, true, true, true},
    {M::Menu502, "Menu502", "2×", false, true, false, true},
    {M::Menu503, "Menu503", "3×", false, true, false, true},
    {M::Menu504, "Menu504", "4×", false, true, false, true},
    {M::Menu505, "Menu505", "-", false, false, false, true},
    {M::Menu506, "Menu506", "フルスクリーン", false, true, false, true},
    {M::Menu600, "Menu600", "リプレイ", true, false, false, true},
    {M::Menu601, "Menu601", "直前のゲームを保存...", false, false, false, true},
    {M::Menu602, "Menu602", "リプレイを見る...", false, false, false, true},
    {M::Menu603, "Menu603", "リプレイを検証...", false, false, false, true},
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

// Remembers the latest top-level row while walking down, so an item's row must follow its own
// heading and precede the next one. For Menu005 the walk passes Menu300, then Menu001, and returns
// Menu001. The heading is updated before the comparison, which is why a top-level item returns
// itself.
MenuItem MenuParent(MenuItem item) {
    MenuItem parent = kItems.front().Item;
    for (const auto& info : kItems) {
        if (info.TopLevel) parent = info.Item;
        if (info.Item == item) return parent;
    }
    // Reached only for a value without a row, such as Count.
    throw std::out_of_range("unknown menu item");
}

MenuTable::MenuTable() {
    for (const auto& info : kItems) {
        checked_[Index(info.Item)] = info.InitiallyChecked;
        enabled_[Index(info.Item)] = info.InitiallyEnabled;
    }
}

bool MenuSettings::Wait() {
    return marks_.Checked(MenuItem::Menu002);
}
// Looks at the mark alone; whether the item is enabled plays no part. At the start it is both
// unchecked and disabled.
bool MenuSettings::Invincible() {
    return marks_.Checked(MenuItem::Menu003);
}
bool MenuSettings::Effects() {
    return marks_.Checked(MenuItem::Menu004);
}
bool MenuSettings::Bgm() {
    return marks_.Checked(MenuItem::Menu006);
}
// The three difficulty marks are read independently. MenuTable::SetChecked changes one mark and
// leaves the others, so exactly one answer is true only while the code that sets the marks keeps
// it so. At the start that is MENU102.
bool MenuSettings::Easy() {
    return marks_.Checked(MenuItem::MENU101);
}
bool MenuSettings::Normal() {
    return marks_.Checked(MenuItem::MENU102);
}
bool MenuSettings::Hard() {
    return marks_.Checked(MenuItem::MENU103);
}
