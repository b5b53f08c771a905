// The readable text form of the three tables, as kept in content/tables/: compiled into the exact
// bytes of the game's files, and dumped back from any such file so that work done in the editors can
// return to the sources. Dump then compile gives back the identical bytes, whatever the file holds.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Tables.h"

namespace tabletext {

enum class TableKind { Stage, EnemyTypes, Moves };

// The word a text file declares itself with ("table stage", "table types", "table moves").
const char* KindWord(TableKind kind);
// The kind of a table file, from its size; none for any other size.
std::optional<TableKind> KindOfSize(std::size_t size);
std::size_t FileSize(TableKind kind);

// One picture on a sheet, as listed in content/art/sprites.txt.
struct Sprite {
    int Sheet = 0;  // 250 the enemy sheet; 200, 201, 202 the boss sheets
    int16_t X = 0, Y = 0, Width = 0, Height = 0;
    int Frames = 0;
};

// Names are matched without regard to case; the maps hold them in lower case.
using NameMap = std::map<std::string, int>;
using SpriteMap = std::map<std::string, Sprite>;

// What one source may refer to by name: enemy types (from the types source), patterns (from the
// moves source) and sprites.
struct Names {
    NameMap Types;
    NameMap Patterns;
    const SpriteMap* Sprites = nullptr;
};

// Problems are "source:line: message". Errors stop the compile; warnings do not.
struct Report {
    std::vector<std::string> Errors;
    std::vector<std::string> Warnings;
};

struct Compiled {
    TableKind Kind = TableKind::Stage;
    std::vector<uint8_t> Bytes;  // the whole file
    NameMap Declared;            // the type or pattern names the source gives
};

std::optional<Compiled> Compile(std::string_view text, std::string_view source, const Names& names, Report& report);
std::optional<SpriteMap> ParseSprites(std::string_view text, std::string_view source, Report& report);

// The text of a file of the kind's size (shorter input reads as zero-padded). Types and patterns that
// have a name in `names` are written by it; everything else by number.
std::string Dump(TableKind kind, const std::vector<uint8_t>& bytes, const Names& names = {});

// Floats as the text writes them: the shortest decimal that reads back to the same bits, or the bits
// themselves ("bits:7fc00001") for a NaN, whose payload no decimal keeps.
std::string FormatFloat(float value);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace tabletext
