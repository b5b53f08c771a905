#include "platform/sdl/SdlLibrary.h"

#include <dlfcn.h>

#include <iostream>
#include <map>
#include <mutex>
#include <string_view>

std::unique_ptr<const SdlLibrary> OpenSdlLibrary(const char* name, std::string& why) {
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : name;
        return nullptr;
    }
    auto f = std::make_unique<SdlLibrary>();
#define QUILMARE_SDL_FIND(fn)                                       \
    f->fn = reinterpret_cast<decltype(f->fn)>(dlsym(library, #fn)); \
    if (!f->fn) {                                                   \
        why = std::string(name) + " has no " #fn;                   \
        return nullptr;                                             \
    }
    QUILMARE_SDL_FUNCTIONS(QUILMARE_SDL_FIND)
#undef QUILMARE_SDL_FIND
    return f;
}

const SdlLibrary* SharedSdlLibrary(const char* name) {
    static std::mutex lock;
    // Never destroyed: a device still open as the program exits may still call through its table.
    static auto& opened = *new std::map<std::string, std::unique_ptr<const SdlLibrary>, std::less<>>;
    if (!name) name = kSdlLibrary;
    std::lock_guard<std::mutex> hold(lock);
    auto at = opened.find(std::string_view(name));
    if (at == opened.end()) {
        std::string why;
        at = opened.emplace(name, OpenSdlLibrary(name, why)).first;
        if (!at->second)
            std::cerr << "quilmare: cannot open SDL (" << why << "); the game runs with no pad and no sound\n";
    }
    return at->second.get();
}
