// The game's own tables as the build put them beside the program, for the tests that judge the
// content itself rather than the code.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "data/Tables.h"

inline std::filesystem::path BuiltProgramDir() {
    return QUILMARE_PROGRAM_DIR;
}

inline std::vector<uint8_t> BuiltFileBytes(const char* name) {
    std::ifstream in(BuiltProgramDir() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
