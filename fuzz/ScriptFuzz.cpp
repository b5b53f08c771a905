// Session scripts on any text: refused with the line that is wrong, or read as actions in order of
// their servicing numbers, each from 1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string error;
    auto actions = ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!actions) {
        if (!error.starts_with("line ")) std::abort();
        return 0;
    }
    uint64_t last = 1;
    for (const ScriptAction& a : *actions) {
        if (a.At < last) std::abort();
        last = a.At;
    }
    return 0;
}
