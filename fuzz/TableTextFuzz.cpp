// The tables' text sources and the sprite list on any text: a compile either gives a whole file of
// its kind or refuses with at least one error, and never reads past the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/TableText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tabletext::Report report;
    auto sprites = tabletext::ParseSprites(text, "sprites", report);
    if (!sprites && report.Errors.empty()) std::abort();

    tabletext::Report compileReport;
    tabletext::Names names;
    if (sprites) names.Sprites = &*sprites;
    auto compiled = tabletext::Compile(text, "source", names, compileReport);
    if (compiled && compiled->Bytes.size() != tabletext::FileSize(compiled->Kind)) std::abort();
    if (!compiled && compileReport.Errors.empty()) std::abort();
    return 0;
}
