/*
 * Wraps dlopen, binding symbols at once so unresolved ones fail here, not mid-call.
 */
#include "platform/sdl/RuntimeLibrary.h"

void* OpenRuntimeLibrary(const char* name, std::string& why) {
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : name;
    }
    return library;
}
