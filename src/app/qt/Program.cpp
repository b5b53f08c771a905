#include "app/qt/Program.h"

#include <fontconfig/fontconfig.h>

#include <CLI/CLI.hpp>
#include <QApplication>
#include <QGuiApplication>
#include <QSettings>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string_view>
#include <thread>

#include "app/App.h"
#include "app/GamePaths.h"
#include "app/PictureLogFile.h"
#include "app/Replay.h"
#include "app/Script.h"
#include "app/Trace.h"
#include "app/qt/Language.h"
#include "app/qt/MainForm.h"
#include "app/qt/QtPlatform.h"
#include "app/qt/SessionBus.h"
#include "core/Files.h"
#include "platform/SystemClock.h"
#include "platform/VirtualClock.h"
#include "platform/sdl/SdlPlatform.h"

namespace {
struct Options {
    std::string DataDir;
    std::optional<uint32_t> Seed;
    bool VirtualClock = false;
    uint32_t ClockStart = 0;
    std::string Script;
    std::string Trace;
    std::string Edit;
    std::string Mode;
    bool Invincible = false;
    std::optional<int16_t> FromRecord;
    std::string Record;
    std::string Replay;
    bool Verify = false;
    std::optional<std::string> Scale;  // checked by hand: anything but 1 to 4 is a usage error
    bool FullScreen = false;
    std::string Lang;
    bool Smooth = false;
    bool StagePictures = false;
    std::string PictureLog;
};

const char* ProcessEnv(const char* name) {
    return std::getenv(name);
}

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    return exe.parent_path();
}

// Reads and checks the script before anything is shown; nullptr and a line on stderr if it is bad.
// A script may come from a pipe (`--script <(make-script)`), read up to the same limit.
std::unique_ptr<ScriptRunner> LoadScript(const std::string& file) {
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file, FileLimit::Script, &why, PipeRead::Allowed);
    if (!bytes) {
        std::cerr << "quilmare: cannot read the script " << file << ": " << why << "\n";
        return nullptr;
    }
    const std::string text(bytes->begin(), bytes->end());
    std::string error;
    auto actions = ParseScript(text, error);
    if (!actions) {
        std::cerr << "quilmare: " << file << ": " << error << "\n";
        return nullptr;
    }
    return std::make_unique<ScriptRunner>(std::move(*actions));
}

std::optional<EditorKind> EditorOption(const std::string& name) {
    static const std::map<std::string, EditorKind> kinds{
        {"stage", EditorKind::Stage}, {"enemy", EditorKind::Enemy}, {"move", EditorKind::Move}};
    if (auto it = kinds.find(name); it != kinds.end()) return it->second;
    return std::nullopt;
}

// The "DIGEST" item of a --mode.
std::optional<MenuItem> DigestOption(const std::string& mode) {
    static const std::map<std::string, MenuItem> items{{"1", MenuItem::DigestNone},
                                                       {"2", MenuItem::DigestStage2},
                                                       {"3", MenuItem::DigestStage3},
                                                       {"attack", MenuItem::DigestScoreAttack}};
    if (auto it = items.find(mode); it != items.end()) return it->second;
    return std::nullopt;
}

std::optional<int> ScaleOption(const std::string& text) {
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '4') return text[0] - '0';
    return std::nullopt;
}

// A usage error in one line a script can read: what was wrong, and where to look.
int UsageError(const CLI::Error& e) {
    std::string what = e.what();
    std::replace(what.begin(), what.end(), '\n', ' ');
    std::cerr << "quilmare: " << what << " (see quilmare --help)\n";
    return 2;
}

// Reads the options; an exit status when the program is to end at once (help, version, a usage
// error). Every option added here is refused the same way when it is misused.
std::optional<int> ParseOptions(int argc, char** argv, Options& opt) {
    CLI::App cli{"Quilmare, a vertical-scrolling shoot-'em-up", "quilmare"};
    cli.set_version_flag("--version", "quilmare " QUILMARE_VERSION, "Print the version and exit");
    cli.add_option("--data-dir", opt.DataDir,
                   "Folder of the game's files that also takes the player's (default: the installed files, the "
                   "player's in the XDG folders; else the executable's own folder)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seed", opt.Seed, "Seed every game start's random numbers with N");
    cli.add_flag("--virtual-clock", opt.VirtualClock, "Simulated millisecond clock that moves only while waiting");
    cli.add_option("--clock-start", opt.ClockStart, "Start value of the millisecond clock");
    // A script that cannot be read is refused like a malformed one (status 2).
    cli.add_option("--script", opt.Script, "Drive the session from a script of timed actions");
    cli.add_option("--trace", opt.Trace, "Append music commands and sound effects to FILE");
    cli.add_option("--edit", opt.Edit, "Show that editor over the main window first")
        ->check(CLI::IsMember({"stage", "enemy", "move"}));
    cli.add_option("--mode", opt.Mode, "Start at stage 1, 2 or 3, or in score attack (the DIGEST item for the run)")
        ->check(CLI::IsMember({"1", "2", "3", "attack"}));
    cli.add_flag("--invincible", opt.Invincible, "No bullet hits the ship (無敵モード); no high score is entered");
    cli.add_option("--from-record", opt.FromRecord, "Start the stage at appearance record K (0 to 512)")
        ->check(CLI::Range(0, kStageRecords - 1));
    cli.add_option("--record", opt.Record, "Record the games of this run into FILE");
    auto* replay = cli.add_option("--replay", opt.Replay, "Watch the replay FILE in the window");
    cli.add_flag("--verify", opt.Verify, "With --replay: check the replay with no window and no sound, then end")
        ->needs(replay);
    cli.add_option("--scale", opt.Scale, "Show the canvas enlarged N times (1 to 4) for this run");
    cli.add_flag("--fullscreen", opt.FullScreen, "Start fullscreen for this run");
    cli.add_option("--lang", opt.Lang, "Menus, dialogs and editors in Japanese (ja) or English (en) for this run")
        ->check(CLI::IsMember({"ja", "en"}));
    cli.add_flag("--smooth", opt.Smooth,
                 "Smooth motion for this run: a picture at every refresh of the screen, drawn between the frames");
    cli.add_flag(
        "--stage-pictures", opt.StagePictures,
        "Stage pictures for this run: a background of its own for every stage, a mid-boss of its own for stage 3, "
        "bosses that show their damage");
    cli.add_option("--picture-log", opt.PictureLog,
                   "With smooth motion, write a line to FILE for every picture the window is given");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version come here too, with status 0: CLI11 prints them as usual.
        return e.get_exit_code() == 0 ? cli.exit(e) : UsageError(e);
    }
    if (opt.Scale && !ScaleOption(*opt.Scale)) {
        std::cerr << "quilmare: --scale takes 1, 2, 3 or 4, not '" << *opt.Scale << "' (see quilmare --help)\n";
        return 2;
    }
    return std::nullopt;
}

// The player's own pad mappings: gamecontrollerdb.txt in the game's folder of the user's
// configuration ($XDG_CONFIG_HOME, by default ~/.config). Empty when there is no such folder.
std::filesystem::path UserPadMappings() {
    std::filesystem::path config = XdgBaseDir(ProcessEnv, "XDG_CONFIG_HOME", ".config");
    return config.empty() ? config : config / "quilmare" / "gamecontrollerdb.txt";
}

// The settings file, quilmare.conf in the player's settings folder; none when there is no such
// folder (no home), and then the choices last for the run. Qt reads it itself as the settings are
// made, so it is looked at through the file module first: a FIFO, a device or a huge file under its
// name leaves the choices unkept for the run (said in one line) instead of hanging the start.
std::unique_ptr<QSettings> OpenSettings(const std::filesystem::path& configDir) {
    if (configDir.empty()) return nullptr;
    const std::filesystem::path file = configDir / "quilmare.conf";
    constexpr std::size_t kLargestSettings = 64u << 10;
    std::error_code ec;
    std::string why;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)) &&
        !ReadWholeFile(file, kLargestSettings, &why)) {
        std::cerr << "quilmare: " << file.string() << " cannot be read (" << why
                  << "); the display choices are not kept this time\n";
        return nullptr;
    }
    return std::make_unique<QSettings>(QString::fromStdString(file.string()), QSettings::IniFormat);
}

// A pad in software for scripted sessions to play with, plugged in before the game looks for one.
bool VirtualPadAsked() {
    const char* v = std::getenv("QUILMARE_VIRTUAL_PAD");
    return v && std::string_view(v) == "1";
}

// The joystick, the music device and the sound output, with the trace in front of the last two
// when one is asked for.
struct AudioOut {
    explicit AudioOut(SdlServices sdl) : Sdl(std::move(sdl)) {}
    SdlServices Sdl;
    std::unique_ptr<TracingMusic> TracedMusic;
    std::unique_ptr<TracingEffects> TracedEffects;
    MusicDevice* Music() const {
        return TracedMusic ? static_cast<MusicDevice*>(TracedMusic.get()) : &Sdl.Sound->Music();
    }
    EffectsDevice* Effects() const {
        return TracedEffects ? static_cast<EffectsDevice*>(TracedEffects.get()) : &Sdl.Sound->Effects();
    }
};
}  // namespace

int RunFromCommandLine(int argc, char** argv) {
    Options opt;
    if (auto status = ParseOptions(argc, argv, opt)) return *status;
    GamePaths paths = FindGamePaths(ExecutableDir(argv[0]), opt.DataDir, QUILMARE_INSTALLED_DATA, ProcessEnv);
    // Verifying needs no display, no sound and no toolkit: it runs before any of them is made.
    if (opt.Verify) return VerifyReplay(opt.Replay, paths, std::cout, std::cerr);
    std::optional<PackedReplay> watch;
    if (!opt.Replay.empty()) {
        std::string why;
        watch = LoadPlayableReplay(opt.Replay, paths, why);
        if (!watch) {
            std::cerr << why << "\n";
            return 2;
        }
    }

    // Everything that can refuse the session does so before the window opens.
    std::unique_ptr<ScriptRunner> script;
    if (!opt.Script.empty()) {
        script = LoadScript(opt.Script);
        if (!script) return 2;
    }
    const bool scripted = script != nullptr;
    ScriptRunner* scriptRunner = script.get();  // the event pump owns it
    uint64_t servicings = 0;
    std::unique_ptr<TraceLog> trace;
    if (!opt.Trace.empty()) {
        trace = std::make_unique<TraceLog>(opt.Trace, servicings);
        if (!trace->Good()) {
            std::cerr << "quilmare: cannot write the trace " << opt.Trace << "\n";
            return 2;
        }
    }
    std::unique_ptr<PictureLogFile> pictures;
    if (!opt.PictureLog.empty()) {
        pictures = std::make_unique<PictureLogFile>(opt.PictureLog, servicings);
        if (!pictures->Good()) {
            std::cerr << "quilmare: cannot write the picture log " << opt.PictureLog << "\n";
            return 2;
        }
    }

    auto g = std::make_unique<GameState>();
    if (paths.UserDir != paths.ProgramDir) PrepareUserDir(paths.UserDir);
    g->P.ProgramDir = paths.ProgramDir;
    g->P.UserDir = paths.UserDir;
    g->P.ConfigDir = paths.ConfigDir;
    g->P.Seed = opt.Seed;
    g->P.FromRecord = opt.FromRecord;
    g->Resources.SetDirectory(g->P.ProgramDir);
    std::unique_ptr<Clock> clock;
    if (opt.VirtualClock)
        clock = std::make_unique<VirtualClock>(opt.ClockStart);
    else
        clock = std::make_unique<SystemClock>(opt.ClockStart);

    // Fontconfig reads its configuration (some fifty XML files) and its caches the first time it is
    // asked, and building the menu bar is the first to ask: several milliseconds of the start. A
    // thread of its own does it while the toolkit connects to the display, and the menus wait for it.
    std::jthread fonts([] { FcInit(); });
    // SDL's library and then the joystick start on a thread of their own while the toolkit and the
    // window are made (see SdlStart). After the fonts' thread: while the library is being opened, the
    // loader's lock holds back the making of any other thread.
    // What the pad's buttons do: the player's choice, read with the settings below.
    PadLayout padLayout;
    SdlStart sdlStart({UserPadMappings(), VirtualPadAsked(), nullptr, &padLayout});
    // The menu bar is the window's own, as the game lays the window out (its height is part of the
    // window's size, and fullscreen hides it), never a desktop's global menu. So the toolkit need not
    // ask the session bus whether there is one.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quilmare"));
    // Before SDL starts and the window shows, the two that would look for the session bus. The
    // environment may change here, so no other thread of ours may be reading it: the fonts' thread
    // is done and SDL's waits with its library open (both long before the toolkit is up).
    fonts.join();
    sdlStart.WaitUntilOpened();
    const auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    AvoidSessionBusLaunch(x11 ? x11->connection() : nullptr);
    sdlStart.EnvironmentSettled();
    KeyStateTable keys;
    // The canvas size is fixed before the window is made: its layout reads it.
    g->CanvasWidth = 320;
    g->CanvasHeight = 480;
    // The display and the language as they were left last time, unless the command line says
    // otherwise for this run. They live in the player's settings folder: the XDG one when installed,
    // the one folder that holds everything when run from the build folder or with --data-dir, so a
    // session there stays inside it. The language is in place before the menus are made.
    std::unique_ptr<QSettings> prefs = OpenSettings(g->P.ConfigDir);
    DisplayChoice display = prefs ? LoadDisplayChoice(*prefs) : DisplayChoice{};
    const Language language = *LanguageNamed(!opt.Lang.empty() ? opt.Lang
                                             : prefs           ? LoadLanguageCode(*prefs)
                                                               : std::string("ja"));
    if (!UseLanguage(language)) std::cerr << "quilmare: the English captions cannot be loaded\n";
    MainForm form(keys);
    if (prefs) {
        std::vector<std::string> problems;
        const Bindings bindings = ReadBindings(*prefs, problems);
        for (const std::string& line : problems) std::cerr << "quilmare: " << line << "\n";
        form.SetBindings(bindings);
        padLayout = bindings.Layout();
    }
    QtMenuMarks menu(form);
    MenuSettings settings(menu);
    menu.SetChecked(MenuItem::LanguageJapanese, CurrentLanguage() == Language::Japanese);
    menu.SetChecked(MenuItem::LanguageEnglish, CurrentLanguage() == Language::English);
    if (opt.Scale) display.Scale = *ScaleOption(*opt.Scale);
    if (opt.FullScreen) display.FullScreen = true;
    QtShell shell(form, *g, keys, scripted, prefs.get());
    shell.SetSmoothMotion(display.SmoothMotion || opt.Smooth, false);
    QtKeyboard keyboard(keys, *clock);
    QtEventPump events(form, *g, keys, std::move(script), servicings);
    events.SetKeyboard(&keyboard);
    events.SetRealClock(!opt.VirtualClock);
    AudioOut audio(sdlStart.Take());
    if (scriptRunner) scriptRunner->SetPad(audio.Sdl.Pad.get());
    events.SetPad(audio.Sdl.Joystick.get());
    shell.SetPad(audio.Sdl.Joystick.get(), &padLayout);
    // The title's first servicing comes once its picture has slid in.
    events.AfterFirstServicing([&audio] { audio.Sdl.Sound->Open(); });
    shell.SetScript(scriptRunner);
    if (trace) {
        audio.TracedMusic = std::make_unique<TracingMusic>(audio.Sdl.Sound->Music(), *trace);
        audio.TracedEffects = std::make_unique<TracingEffects>(audio.Sdl.Sound->Effects(), *trace, *g);
    }

    Platform& p = g->P;
    p.clock = clock.get();
    p.keys = &keyboard;
    p.joystick = audio.Sdl.Joystick.get();
    p.music = audio.Music();
    p.effects = audio.Effects();
    p.events = &events;
    p.menu = &menu;
    p.settings = &settings;
    p.shell = &shell;
    p.pictures = pictures.get();
    ReplaySession replays(opt.Record, LastReplayFile(*g), paths);
    replays.Attach(*g, *g);
    if (watch) replays.Watch(std::move(*watch));

    menu.SetChecked(MenuItem::FullScreen, display.FullScreen);
    menu.SetChecked(MenuItem::SmoothMotion, shell.SmoothMotion());
    menu.SetChecked(MenuItem::ReduceFlashing, display.ReduceFlashing);
    menu.SetChecked(MenuItem::StagePictures, display.StagePictures || opt.StagePictures);
    // The factor kept is left as it is in the file when this screen is too small for it: a larger
    // screen next time shows it again.
    ShowFittingScale(form, display.Scale);
    form.show();
    form.CentreOnScreen();
    if (display.FullScreen) form.SetFullScreen(true);
    QCoreApplication::processEvents();  // let the window appear before the title slides in
    form.setFocus();
    try {
        StartUp(*g, RunRequest{EditorOption(opt.Edit), DigestOption(opt.Mode), opt.Invincible});
    } catch (const ProgramEnd&) {
        return 0;
    }
    return 0;  // the title loop never returns
}
