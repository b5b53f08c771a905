// The game in a web page: the same start-up and title loop as the desktop, on the page's devices.
// The page has already mounted the player's folder from the browser's storage and read it back.
#include <memory>

#include "app/App.h"
#include "app/GamePaths.h"
#include "app/Replay.h"
#include "app/web/WebPlatform.h"
#include "platform/Menu.h"

int main() {
    auto g = std::make_unique<GameState>();
    const GamePaths paths{kGameFolder, kPlayerFolder, kPlayerFolder};
    g->P.ProgramDir = paths.ProgramDir;
    g->P.UserDir = paths.UserDir;
    g->P.ConfigDir = paths.ConfigDir;
    g->Resources.SetDirectory(g->P.ProgramDir);
    g->CanvasWidth = 320;
    g->CanvasHeight = 480;

    KeyStateTable keys;
    WebShell shell(*g);
    WebClock clock(shell);
    WebJoystick joystick;
    WebMusicPlayer player(clock);
    PieceDevice music(player);
    WebEffects effects;
    MenuTable menu;
    MenuSettings settings(menu);
    WebEventPump events(*g, keys, shell, menu);
    events.SetPad(&joystick);

    Platform& p = g->P;
    p.clock = &clock;
    p.keys = &keys;
    p.joystick = &joystick;
    p.music = &music;
    p.effects = &effects;
    p.events = &events;
    p.menu = &menu;
    p.settings = &settings;
    p.shell = &shell;
    ReplaySession replays({}, LastReplayFile(*g), paths);
    replays.Attach(*g, *g);
    ConnectPage(*g, keys);
    StartUp(*g);  // the title loop never returns
    return 0;
}
