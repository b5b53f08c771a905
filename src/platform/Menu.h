// The menu bar as data: names, captions, where each item sits, its first check mark and whether it
// starts available. The Qt window builds its menus from this table; tests use MenuTable.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/Devices.h"

// Every item of the main window's menu bar, in display order.
enum class MenuItem : int {
    Menu300,
    Menu301,
    Menu302,
    Menu303,
    Menu001,
    Menu002,
    Menu003,
    Menu005,
    Menu004,
    Menu006,
    Menu007,
    Menu008,
    MENU100,
    MENU101,
    MENU102,
    MENU103,
    Menu400,
    Menu401,
    Menu402,
    Menu403,
    Menu404,
    Menu200,
    Menu201,
    Menu202,
    Menu203,
    Menu500,
    Menu501,
    Menu502,
    Menu503,
    Menu504,
    Menu505,
    Menu506,
    Menu600,
    Menu601,
    Menu602,
    Menu603,
    Count
};

// Check marks and availability of the menu items: the check marks are the settings.
struct MenuMarks {
    virtual ~MenuMarks() = default;
    virtual bool Checked(MenuItem item) = 0;
    virtual void SetChecked(MenuItem item, bool checked) = 0;
    virtual bool Enabled(MenuItem item) = 0;
    virtual void SetEnabled(MenuItem item, bool enabled) = 0;
};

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

// The options as the game asks for them, read from the check marks.
class MenuSettings : public Settings {
public:
    explicit MenuSettings(MenuMarks& marks) : marks_(marks) {}
    bool Wait() override;
    bool Invincible() override;
    bool Effects() override;
    bool Bgm() override;
    bool Easy() override;
    bool Normal() override;
    bool Hard() override;

private:
    MenuMarks& marks_;
};
