// The staff file on any text: at most its number of names, each cut to its length and holding no
// control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "interludes/StaffText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    StaffNameList names{};
    const int count = ParseStaffNames(std::string_view(reinterpret_cast<const char*>(data), size), names);
    if (count < 0 || count > kStaffNames) std::abort();
    for (int i = 0; i < count; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        if (name.empty() || name.size() > kStaffNameMax) std::abort();
        for (char c : name)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    }
    MakeStaffText(names);
    return 0;
}
