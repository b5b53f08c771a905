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

// The first content had one small stage standing in for all three stages and score attack. While
// that is so, what only a real game can show (its length, one boss of its own per stage) is not
// judged; as soon as the stages differ, it is.
inline bool StagesAreStillThePlaceholder() {
    const auto stage1 = BuiltFileBytes(kStage1File);
    return stage1 == BuiltFileBytes(kStage2File) && stage1 == BuiltFileBytes(kStage3File) &&
           stage1 == BuiltFileBytes(kAttackFile);
}
