// Libraries the program opens itself while it runs instead of linking them (SDL's, the
// synthesiser's): each is opened once and its functions found by name into a table of its own.
#pragma once

#include <dlfcn.h>

#include <string>

// Opens `name` for the rest of the run (it is never closed: its own threads and handlers may
// outlive whoever used it). Null when it cannot be opened, with the loader's reason in `why`.
void* OpenRuntimeLibrary(const char* name, std::string& why);

// Finds the function `symbol` of `library` (opened by `name`) as `fn`; false when the library has
// none, with the reason in `why`.
template <typename Fn>
bool FindFunction(void* library, const char* name, const char* symbol, Fn& fn, std::string& why) {
    fn = reinterpret_cast<Fn>(dlsym(library, symbol));
    if (!fn) why = std::string(name) + " has no " + symbol;
    return fn != nullptr;
}
