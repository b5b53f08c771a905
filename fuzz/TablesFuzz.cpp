// The six table files as bytes: any bytes read into a table write back as exactly the same bytes
// (zero-padded to the file's size), and the text dumped from them compiles back to them. A file of
// a table's size is that table; any other is tried as the kind its length picks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "data/TableText.h"
#include "data/Tables.h"

namespace {
using tabletext::TableKind;

template <typename Table>
std::vector<uint8_t> RoundTrip(std::span<const uint8_t> bytes, void (*read)(std::span<const uint8_t>, Table&),
                               std::vector<uint8_t> (*write)(const Table&)) {
    static Table table;  // the movement table is too large for the stack
    table = Table{};
    read(bytes, table);
    return write(table);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::span<const uint8_t> bytes(data, size);
    constexpr TableKind kinds[] = {TableKind::Stage, TableKind::EnemyTypes, TableKind::Moves};
    const TableKind kind = tabletext::KindOfSize(size).value_or(kinds[size % 3]);
    const std::size_t fileSize = tabletext::FileSize(kind);
    if (size > fileSize) bytes = bytes.first(fileSize);

    std::vector<uint8_t> written;
    switch (kind) {
        case TableKind::Stage:
            written = RoundTrip<StageTable>(bytes, StageTableFromBytes, StageTableBytes);
            break;
        case TableKind::EnemyTypes:
            written = RoundTrip<EnemyTypeTable>(bytes, EnemyTypeTableFromBytes, EnemyTypeTableBytes);
            break;
        case TableKind::Moves:
            written = RoundTrip<EneMoveTable>(bytes, EneMoveTableFromBytes, EneMoveTableBytes);
            break;
    }
    std::vector<uint8_t> padded(bytes.begin(), bytes.end());
    padded.resize(fileSize, 0);
    if (written != padded) std::abort();

    tabletext::Report report;
    const std::string text = tabletext::Dump(kind, padded);
    auto compiled = tabletext::Compile(text, "dump", tabletext::Names{}, report);
    if (!compiled || compiled->Kind != kind || compiled->Bytes != padded) std::abort();
    return 0;
}
