// The menu bar as data: names, captions, where each item sits, its first check mark and whether it
// starts available. The Qt window builds its menus from this table; tests use MenuTable.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/Platform.h"

struct MenuItemInfo {
    MenuItem Item;
    std::string_view Name;     // control name, e.g. "Menu402"
    std::string_view Caption;  // "-" is a separator
    bool TopLevel;
    bool Checkable;
    bool InitiallyChecked;
    bool InitiallyEnabled;
};

const std::array<MenuItemInfo, static_cast<std::size_t>(MenuItem::Count)>& MenuItems();
const MenuItemInfo& MenuInfo(MenuItem item);
std::optional<MenuItem> MenuItemByName(std::string_view name);
// The top-level menu an item belongs to (itself for a top-level menu).
MenuItem MenuParent(MenuItem item);

// Plain check marks and availability, starting as the window defines them.
class MenuTable : public MenuMarks {
public:
    MenuTable();
    bool Checked(MenuItem item) override { return checked_[Index(item)]; }
    void SetChecked(MenuItem item, bool c) override { checked_[Index(item)] = c; }
    bool Enabled(MenuItem item) override { return enabled_[Index(item)]; }
    void SetEnabled(MenuItem item, bool e) override { enabled_[Index(item)] = e; }

private:
    static std::size_t Index(MenuItem item) { return static_cast<std::size_t>(item); }
    std::array<bool, static_cast<std::size_t>(MenuItem::Count)> checked_{};
    std::array<bool, static_cast<std::size_t>(MenuItem::Count)> enabled_{};
};
