/*
 * Fills a table of SDL functions by name, all or nothing, and shares one table per library name
 * between callers, opened on first request.
 */
#include "platform/sdl/SdlLibrary.h"

#include <iostream>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/sdl/RuntimeLibrary.h"

std::unique_ptr<const SdlLibrary> OpenSdlLibrary(const char* name, std::string& why) {
    void* library = OpenRuntimeLibrary(name, why);
    if (!library) return nullptr;
    auto f = std::make_unique<SdlLibrary>();
#define QUILMARE_SDL_FIND(fn) \
    if (!FindFunction(library, name, #fn, f->fn, why)) return nullptr;
    QUILMARE_SDL_FUNCTIONS(QUILMARE_SDL_FIND)
#undef QUILMARE_SDL_FIND
    return f;
}

const SdlLibrary* SharedSdlLibrary(const char* name) {
    static std::mutex lock;
    // Never destroyed: a device still open as the program exits may still call through its table.
    static auto& opened = *new std::map<std::string, std::unique_ptr<const SdlLibrary>, std::less<>>;
    if (!name) name = kSdlLibrary;
    // Held through the open as well, so two threads first asking for one name open it once.
    std::lock_guard<std::mutex> hold(lock);
    auto at = opened.find(std::string_view(name));
    if (at == opened.end()) {
        std::string why;
        // A failed open is stored as null too, so later requests for that name neither retry nor
        // repeat the message.
        at = opened.emplace(name, OpenSdlLibrary(name, why)).first;
        if (!at->second)
            std::cerr << "quilmare: cannot open SDL (" << why << "); the game runs with no pad and no sound\n";
    }
    return at->second.get();
}
