// The menu bar as data: names, captions, where each item sits, its first check mark and whether it
// starts available. The Qt window builds its menus from this table; tests use MenuTable.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/Devices.h"

// Every item of the main window's menu bar, in display order, named for what it does. The window's
// control names ("Menu402", "MENU101"), which scripted sessions and the state's menu list use, are
// kept in the menu table alone.
enum class MenuItem : int {
    GameMenu,
    BackToTitle,
    GameSeparator,
    Quit,
    OptionMenu,
    Wait,
    Invincible,
    OptionSeparator1,
    SoundEffects,
    Bgm,
    OptionSeparator2,
    Joystick,
    DifficultyMenu,
    Easy,
    Normal,
    Hard,
    DigestMenu,
    DigestNone,
    DigestStage2,
    DigestStage3,
    DigestScoreAttack,
    EditorMenu,
    AppearanceEditor,
    EnemyDataEditor,
    EnemyMoveEditor,
    MoreMenu,
    DisplayMenu,
    Scale1x,
    Scale2x,
    Scale3x,
    Scale4x,
    DisplaySeparator,
    FullScreen,
    SmoothMotion,
    ReplayMenu,
    SaveLastGame,
    WatchReplay,
    VerifyReplay,
    Controls,
    LanguageMenu,
    LanguageJapanese,
    LanguageEnglish,
    ReduceFlashing,
    StagePictures,
    HowToPlay,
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
    // The game's own additions sit in one menu after "Editor", each group in a submenu of it: a
    // submenu's entry, and the items inside the submenu above them (until the next submenu or menu).
    bool Submenu = false;
    bool InSubmenu = false;
};

const std::array<MenuItemInfo, static_cast<std::size_t>(MenuItem::Count)>& MenuItems();
const MenuItemInfo& MenuInfo(MenuItem item);
std::optional<MenuItem> MenuItemByName(std::string_view name);
// The menu or submenu an item lies in (itself for a top-level menu).
MenuItem MenuParent(MenuItem item);
// The item can be chosen: it is available, and so is every menu it lies in.
bool MenuChoosable(MenuMarks& marks, MenuItem item);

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
    bool ReduceFlashing() override;
    bool StagePictures() override;

private:
    MenuMarks& marks_;
};
