// SDL's library, opened while the program runs rather than linked into it: the loader maps some
// thirty libraries of its own with it (sound servers, codecs, Wayland, the system journal...), which
// would otherwise all be mapped before main() could start. The game calls SDL through the table of
// the functions it uses, found by name once the library is open.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

// Each is declared by the library's own header, so the calls are checked as if it were linked.
// clang-format off
#define QUILMARE_SDL_FUNCTIONS(X)               \
    X(SDL_GetError)                             \
    X(SDL_SetHint)                              \
    X(SDL_InitSubSystem)                        \
    X(SDL_QuitSubSystem)                        \
    X(SDL_RWFromConstMem)                       \
    X(SDL_NumJoysticks)                         \
    X(SDL_JoystickOpen)                         \
    X(SDL_JoystickClose)                        \
    X(SDL_JoystickGetAttached)                  \
    X(SDL_JoystickInstanceID)                   \
    X(SDL_JoystickGetDeviceInstanceID)          \
    X(SDL_JoystickEventState)                   \
    X(SDL_JoystickNumAxes)                      \
    X(SDL_JoystickNumHats)                      \
    X(SDL_JoystickNumButtons)                   \
    X(SDL_JoystickGetAxis)                      \
    X(SDL_JoystickGetHat)                       \
    X(SDL_JoystickGetButton)                    \
    X(SDL_JoystickAttachVirtualEx)              \
    X(SDL_JoystickDetachVirtual)                \
    X(SDL_JoystickSetVirtualAxis)               \
    X(SDL_JoystickSetVirtualButton)             \
    X(SDL_IsGameController)                     \
    X(SDL_GameControllerOpen)                   \
    X(SDL_GameControllerClose)                  \
    X(SDL_GameControllerGetJoystick)            \
    X(SDL_GameControllerEventState)             \
    X(SDL_GameControllerUpdate)                 \
    X(SDL_GameControllerGetAxis)                \
    X(SDL_GameControllerGetButton)              \
    X(SDL_GameControllerAddMappingsFromRW)      \
    X(SDL_LoadWAV_RW)                           \
    X(SDL_FreeWAV)                              \
    X(SDL_BuildAudioCVT)                        \
    X(SDL_ConvertAudio)                         \
    X(SDL_OpenAudioDevice)                      \
    X(SDL_PauseAudioDevice)                     \
    X(SDL_CloseAudioDevice)                     \
    X(SDL_TLSCleanup)
// clang-format on

struct SdlLibrary {
#define QUILMARE_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    QUILMARE_SDL_FUNCTIONS(QUILMARE_SDL_MEMBER)
#undef QUILMARE_SDL_MEMBER
};

// The name the game opens SDL 2 by, as the system's loader knows it.
inline constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// Opens the library `name` and finds every function of the table in it. Nothing if it or one of its
// functions is missing, with the reason in `why`. The library stays loaded for the rest of the run
// (it is never closed: its own threads may outlive whoever used it).
std::unique_ptr<const SdlLibrary> OpenSdlLibrary(const char* name, std::string& why);

// The library `name` (the system's SDL 2 when null) for the whole run: opened at the first call for
// that name (callers on other threads meanwhile wait for it), the same table at every later one.
// Nothing when it cannot be opened, said once on stderr, and then the game has no pad and no sound.
const SdlLibrary* SharedSdlLibrary(const char* name = nullptr);
