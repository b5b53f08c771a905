// node quilmare-verify.js FILE: the desktop's `quilmare --replay FILE --verify`, the same game built
// for wasm. The game's tables lie in game/ beside the script; files are the machine's own (NODERAWFS).
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/GamePaths.h"
#include "app/Replay.h"

namespace {
// The folder the script was started from, as node names it.
EM_JS(char*, ScriptFolder, (), {
    const path = require('path');
    return allocateUTF8(path.dirname(process.argv[1]));
});
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "quilmare-verify: usage: node quilmare-verify.js FILE (checks the replay FILE as "
                     "quilmare --replay FILE --verify does)\n";
        return 2;
    }
    char* folder = ScriptFolder();
    const std::filesystem::path game = std::filesystem::path(folder) / "game";
    std::free(folder);
    return VerifyReplay(argv[1], OneFolder(game), std::cout, std::cerr);
}
