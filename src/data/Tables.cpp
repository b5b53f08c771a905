// Whole-table reads and writes of the three game data files. The bytes are the game's: a table is
// read exactly as it lies in its file and written back exactly, so whatever the editors made (or a
// stray byte) survives a load and a save unchanged.
#include "data/Tables.h"

#include <algorithm>
#include <bit>
#include <iostream>

#include "core/Files.h"
#include "core/Numeric.h"
#include "core/StagePlan.h"

namespace fs = std::filesystem;

std::string StageFileName(StartKind startMode) {
    const StagePlan* plan = PlanForStartMode(startMode);
    return plan ? plan->Table : std::string();
}

namespace {

// Little-endian field access, independent of the machine's byte order. Floats go through their bit
// pattern only, so no float arithmetic can quieten a NaN or touch a negative zero.
struct Writer {
    std::vector<uint8_t>& out;
    void U8(uint8_t v) { out.push_back(v); }
    void I16(int16_t v) {
        auto u = static_cast<uint16_t>(v);
        out.push_back(static_cast<uint8_t>(u & 0xFF));
        out.push_back(static_cast<uint8_t>(u >> 8));
    }
    void F32(float v) {
        auto u = BitCast<uint32_t>(v);
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>((u >> (8 * k)) & 0xFF));
    }
};

struct Reader {
    std::span<const uint8_t> in;
    std::size_t at = 0;
    uint8_t Byte() { return at < in.size() ? in[at++] : (++at, uint8_t{0}); }
    uint8_t U8() { return Byte(); }
    int16_t I16() {
        uint16_t lo = Byte();
        uint16_t hi = Byte();
        return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    }
    float F32() {
        uint32_t u = 0;
        for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(Byte()) << (8 * k);
        return BitCast<float>(u);
    }
};

// Reads up to `size` bytes from the start of the file; nothing past them is read, however long the
// file. What is missing stays zero and is reported in one line; the game goes on with the zeros.
long ReadHead(const fs::path& file, std::vector<uint8_t>& bytes, std::size_t size) {
    bytes.assign(size, 0);
    std::string why;
    std::optional<std::vector<uint8_t>> head = ReadFileHead(file, size, &why);
    if (!head) {
        std::cerr << file.string() << ": cannot be read (" << why << "), 0 of " << size
                  << " bytes found; the table is zero\n";
        return -1;
    }
    std::copy(head->begin(), head->end(), bytes.begin());
    const std::size_t found = head->size();
    if (found < size)
        std::cerr << file.string() << ": only " << found << " of " << size
                  << " bytes found; the rest of the table is zero\n";
    return static_cast<long>(found);
}

template <typename Table>
long ReadTable(const fs::path& file, Table& table, std::size_t size, void (*decode)(std::span<const uint8_t>, Table&)) {
    std::vector<uint8_t> bytes;
    long found = ReadHead(file, bytes, size);
    decode(bytes, table);
    return found;
}

}  // namespace

bool ReplaceFileHead(const fs::path& file, std::span<const uint8_t> head, std::string* error) {
    std::string why;
    if (WriteFileHeadAtomic(file, head, &why)) return true;
    std::cerr << why << "; nothing was changed\n";
    if (error) *error = why;
    return false;
}

std::vector<uint8_t> StageTableBytes(const StageTable& table) {
    std::vector<uint8_t> out;
    out.reserve(kStageFileSize);
    Writer w{out};
    for (const StageRec& r : table) {
        w.F32(r.X);
        w.F32(r.Y);
        w.I16(r.No);
        w.I16(r.Counter);
        w.U8(r.Power);
    }
    return out;
}

std::vector<uint8_t> EnemyTypeTableBytes(const EnemyTypeTable& table) {
    std::vector<uint8_t> out;
    out.reserve(kEnemyTypeFileSize);
    Writer w{out};
    for (const EnemyTypeRec& r : table) {
        w.I16(r.X);
        w.I16(r.Y);
        w.I16(r.Width);
        w.I16(r.Height);
        w.U8(r.BomType);
        w.U8(r.MoveNo);
        w.U8(r.Score);
    }
    return out;
}

std::vector<uint8_t> EneMoveTableBytes(const EneMoveTable& table) {
    std::vector<uint8_t> out;
    out.reserve(kEneMoveFileSize);
    Writer w{out};
    for (const EneMoveRec& r : table.Linear) {
        w.F32(r.XInc);
        w.F32(r.YInc);
        w.U8(r.AnimFrame);
        w.U8(r.Flag);
    }
    return out;
}

void StageTableFromBytes(std::span<const uint8_t> bytes, StageTable& table) {
    Reader r{bytes};
    for (StageRec& rec : table) {
        rec.X = r.F32();
        rec.Y = r.F32();
        rec.No = r.I16();
        rec.Counter = r.I16();
        rec.Power = r.U8();
    }
}

void EnemyTypeTableFromBytes(std::span<const uint8_t> bytes, EnemyTypeTable& table) {
    Reader r{bytes};
    for (EnemyTypeRec& rec : table) {
        rec.X = r.I16();
        rec.Y = r.I16();
        rec.Width = r.I16();
        rec.Height = r.I16();
        rec.BomType = r.U8();
        rec.MoveNo = r.U8();
        rec.Score = r.U8();
    }
}

void EneMoveTableFromBytes(std::span<const uint8_t> bytes, EneMoveTable& table) {
    Reader r{bytes};
    for (EneMoveRec& rec : table.Linear) {
        rec.XInc = r.F32();
        rec.YInc = r.F32();
        rec.AnimFrame = r.U8();
        rec.Flag = r.U8();
    }
}

long ReadStageTable(const fs::path& file, StageTable& table) {
    return ReadTable(file, table, kStageFileSize, StageTableFromBytes);
}

long ReadEnemyTypeTable(const fs::path& file, EnemyTypeTable& table) {
    return ReadTable(file, table, kEnemyTypeFileSize, EnemyTypeTableFromBytes);
}

long ReadEneMoveTable(const fs::path& file, EneMoveTable& table) {
    return ReadTable(file, table, kEneMoveFileSize, EneMoveTableFromBytes);
}

bool WriteStageTable(const fs::path& file, const StageTable& table, std::string* error) {
    return ReplaceFileHead(file, StageTableBytes(table), error);
}

bool WriteEnemyTypeTable(const fs::path& file, const EnemyTypeTable& table, std::string* error) {
    return ReplaceFileHead(file, EnemyTypeTableBytes(table), error);
}

bool WriteEneMoveTable(const fs::path& file, const EneMoveTable& table, std::string* error) {
    return ReplaceFileHead(file, EneMoveTableBytes(table), error);
}
