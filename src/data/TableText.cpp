// The table kinds of the text form, by their words and their files' sizes. The text itself is read
// by TableLexer.cpp, compiled by TableCompile.cpp and dumped by TableDump.cpp; the sprite list is
// read by SpriteText.cpp.
#include "data/TableText.h"

namespace tabletext {

const char* KindWord(TableKind kind) {
    switch (kind) {
        case TableKind::Stage:
            return "stage";
        case TableKind::EnemyTypes:
            return "types";
        case TableKind::Moves:
            return "moves";
    }
    return "";
}

std::size_t FileSize(TableKind kind) {
    switch (kind) {
        case TableKind::Stage:
            return kStageFileSize;
        case TableKind::EnemyTypes:
            return kEnemyTypeFileSize;
        case TableKind::Moves:
            return kEneMoveFileSize;
    }
    return 0;
}

// Tells a binary table by its length alone, which works only as long as the three sizes differ.
// Any other length gives nothing.
std::optional<TableKind> KindOfSize(std::size_t size) {
    for (TableKind k : {TableKind::Stage, TableKind::EnemyTypes, TableKind::Moves})
        if (FileSize(k) == size) return k;
    return std::nullopt;
}

}  // namespace tabletext
