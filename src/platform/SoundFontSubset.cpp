/*
 * Reads the preset data at the end of a SoundFont file and rebuilds a smaller version of it around
 * chosen presets. ReadSoundFontLayout walks the file's chunks, has ReadTables check the nine
 * tables, and keeps the raw bytes with a list of the presets found. SubsetPresetData parses those
 * bytes again, collects the instruments the kept presets use, and copies presets, then
 * instruments, with their zones into new tables whose indices are rewritten as they grow.
 * Validation has to come first, because the copying follows indices without checking bounds.
 */
#include "platform/SoundFontSubset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>

namespace {
// Caps the buffer a chunk's size field can ask for at 16 MiB.
constexpr uint32_t kLargestPresetData = 16u << 20;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
// Each byte is widened before its shift: a byte of 0x80 or more moved up 24 bits would not fit a
// signed int.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
// Overwrites two bytes already in the buffer and keeps only the low 16 bits of the value. Record
// numbers in a subset fit, since it never holds more zones, generators or modulators than the
// font's own 16-bit indices reach.
void Put16(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Append32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The sub-chunks of the preset data, each a table of fixed-size records ending in a terminal one.
enum Table { Phdr, Pbag, Pmod, Pgen, Inst, Ibag, Imod, Igen, Shdr, kTables };
constexpr std::array<const char*, kTables> kIds = {"phdr", "pbag", "pmod", "pgen", "inst",
                                                   "ibag", "imod", "igen", "shdr"};
// Bytes per record, in the order of the Table enum, as are the ids above.
constexpr std::array<std::size_t, kTables> kRecord = {38, 4, 10, 4, 22, 4, 10, 4, 46};
// The generator whose amount is an instrument's index, so it has to be rewritten when instruments
// are renumbered.
constexpr uint16_t kInstrumentGen = 41;

// Borrowed pointers into the bytes given to ReadTables: that vector must outlive this and must not
// be resized meanwhile.
struct Tables {
    std::array<const uint8_t*, kTables> At{};
    std::array<std::size_t, kTables> Count{};  // records, the terminal one counted
    const uint8_t* Record(Table t, std::size_t i) const { return At[t] + i * kRecord[t]; }
};

// The records of every table, or nothing if one is missing or a zone's indices run outside its
// table (so that everything read afterwards stays inside the bytes).
std::optional<Tables> ReadTables(const std::vector<uint8_t>& body) {
    Tables t;
    for (std::size_t pos = 0; pos + 8 <= body.size();) {
        const uint32_t size = U32(&body[pos + 4]);
        // The loop condition guarantees eight bytes here, so the subtraction cannot wrap below
        // zero.
        if (size > body.size() - pos - 8) return std::nullopt;
        for (int i = 0; i < kTables; ++i)
            if (std::memcmp(&body[pos], kIds[i], 4) == 0) {
                // A length that is not a whole number of records refuses the font. If an id occurs
                // twice, the later chunk replaces the earlier.
                if (size % kRecord[i] != 0) return std::nullopt;
                t.At[i] = &body[pos + 8];
                t.Count[i] = size / kRecord[i];
            }
        pos += 8 + size;
    }
    // Presets, instruments and samples need one real record besides the terminal; the other tables
    // may consist of the terminal alone.
    for (int i = 0; i < kTables; ++i)
        if (!t.At[i] || t.Count[i] < ((i == Phdr || i == Inst || i == Shdr) ? 2u : 1u)) return std::nullopt;
    // Headers name their first zone, zones their first generator and modulator: each in order,
    // the terminal record naming the end.
    const auto ordered = [&t](Table heads, std::size_t field, Table items) {
        // Equal neighbours are allowed and mean an empty range. With starts 0, 2, 5 the item table
        // needs at least 6 records, because index 5 must itself exist as the end marker.
        for (std::size_t i = 0; i + 1 < t.Count[heads]; ++i) {
            const uint16_t first = U16(t.Record(heads, i) + field), next = U16(t.Record(heads, i + 1) + field);
            if (first > next || next >= t.Count[items]) return false;
        }
        return true;
    };
    if (!ordered(Phdr, 24, Pbag) || !ordered(Pbag, 0, Pgen) || !ordered(Pbag, 2, Pmod) || !ordered(Inst, 20, Ibag) ||
        !ordered(Ibag, 0, Igen) || !ordered(Ibag, 2, Imod))
        return std::nullopt;
    return t;
}

MidiInstrument PresetOf(const Tables& t, std::size_t i) {
    // The record stores the program at byte 20 and the bank at 22, while MidiInstrument takes the
    // bank first.
    const uint8_t* r = t.Record(Phdr, i);
    return {U16(r + 22), U16(r + 20)};
}

// Appends one sub-chunk of `count` records to the list.
void AppendTable(std::vector<uint8_t>& list, Table table, const std::vector<uint8_t>& records) {
    list.insert(list.end(), kIds[table], kIds[table] + 4);
    Append32(list, static_cast<uint32_t>(records.size()));
    list.insert(list.end(), records.begin(), records.end());
}

void Copy(std::vector<uint8_t>& out, const Tables& t, Table table, std::size_t i) {
    const uint8_t* r = t.Record(table, i);
    out.insert(out.end(), r, r + kRecord[table]);
}

// The zones [first, end) of a header: their bag records (renumbered), generators and modulators.
// Each generator `renumber` is given the chance to change the amount of.
template <typename Renumber>
void CopyZones(const Tables& t, Table bags, Table gens, Table mods, std::size_t first, std::size_t end,
               std::vector<uint8_t>& outBags, std::vector<uint8_t>& outGens, std::vector<uint8_t>& outMods,
               Renumber renumber) {
    for (std::size_t z = first; z < end; ++z) {
        const uint8_t* bag = t.Record(bags, z);
        const uint8_t* next = t.Record(bags, z + 1);
        // Taken before the copy, so that the two indices can be patched in the record about to be
        // appended.
        const std::size_t at = outBags.size();
        Copy(outBags, t, bags, z);
        // The next free record number is the zone's new start: with 12 bytes of generators already
        // written, 12 / 4 gives 3.
        Put16(outBags, at, static_cast<uint32_t>(outGens.size() / kRecord[gens]));
        Put16(outBags, at + 2, static_cast<uint32_t>(outMods.size() / kRecord[mods]));
        for (std::size_t g = U16(bag); g < U16(next); ++g) {
            const std::size_t gat = outGens.size();
            Copy(outGens, t, gens, g);
            // The callback gets a byte offset into the output, not a record number.
            renumber(outGens, gat);
        }
        for (std::size_t m = U16(bag + 2); m < U16(next + 2); ++m) Copy(outMods, t, mods, m);
    }
}
}  // namespace

std::optional<SoundFontLayout> ReadSoundFontLayout(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "it cannot be opened";
        return std::nullopt;
    }
    SoundFontLayout font;
    font.Head.resize(12);
    if (!in.read(reinterpret_cast<char*>(font.Head.data()), 12) || std::memcmp(font.Head.data(), "RIFF", 4) != 0 ||
        std::memcmp(&font.Head[8], "sfbk", 4) != 0) {
        why = "it is not a SoundFont";
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const auto length = static_cast<uint64_t>(in.tellg());
    for (uint64_t pos = 12; pos + 12 <= length;) {
        uint8_t chunk[12];
        in.seekg(static_cast<std::streamoff>(pos));
        if (!in.read(reinterpret_cast<char*>(chunk), 12)) break;
        const uint32_t size = U32(chunk + 4);
        if (std::memcmp(chunk, "LIST", 4) == 0 && std::memcmp(chunk + 8, "pdta", 4) == 0) {
            // The preset data must be the file's last chunk: the subset is put in its place.
            if (size < 4 || size > kLargestPresetData || pos + 8 + size != length) break;
            font.PresetDataAt = static_cast<uint32_t>(pos);
            // The chunk's size counts the 4-byte type, which the 12-byte read has already
            // consumed; the stream now stands at the first sub-chunk.
            font.PresetData.resize(size - 4);
            if (!in.read(reinterpret_cast<char*>(font.PresetData.data()),
                         static_cast<std::streamsize>(font.PresetData.size())))
                break;
            const std::optional<Tables> t = ReadTables(font.PresetData);
            if (!t) break;
            for (std::size_t i = 0; i + 1 < t->Count[Phdr]; ++i) font.Presets.push_back(PresetOf(*t, i));
            return font;
        }
        // Chunks are padded to even length: a size of 5 advances 8 + 5 + 1 = 14 bytes. The sum is
        // 64-bit so that a huge size cannot wrap and send the walk backwards.
        pos += 8 + static_cast<uint64_t>(size) + (size & 1);
    }
    // Every break above ends here, so a damaged table and an absent chunk give the same reason.
    why = "its preset data is missing, damaged or not at its end";
    return std::nullopt;
}

std::optional<MidiInstrument> PresetPlayedFor(const SoundFontLayout& font, MidiInstrument asked) {
    const auto has = [&font](MidiInstrument i) {
        return std::find(font.Presets.begin(), font.Presets.end(), i) != font.Presets.end();
    };
    // Tried in order: bank 8, program 30 falls back to bank 0, program 30, then to bank 0, program
    // 0. A drum request never leaves the drum bank; its third choice merely repeats the second.
    const MidiInstrument choices[] = {
        asked, asked.Bank == kDrumBank ? MidiInstrument{kDrumBank, 0} : MidiInstrument{0, asked.Program},
        asked.Bank == kDrumBank ? MidiInstrument{kDrumBank, 0} : MidiInstrument{0, 0}};
    for (const MidiInstrument& c : choices)
        if (has(c)) return c;
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> SubsetPresetData(const SoundFontLayout& font,
                                                     const std::vector<MidiInstrument>& keep) {
    const std::optional<Tables> found = ReadTables(font.PresetData);
    if (!found) return std::nullopt;
    const Tables& t = *found;
    std::vector<uint8_t> phdr, pbag, pmod, pgen, inst, ibag, imod, igen;
    std::map<uint16_t, uint16_t> instruments;  // old index, new index (given once all are known)
    std::vector<std::size_t> kept;
    // Walking the font rather than the request keeps the font's order and copies a preset once
    // even if it is asked for twice. Requests the font lacks are dropped.
    for (std::size_t i = 0; i + 1 < t.Count[Phdr]; ++i)
        if (std::find(keep.begin(), keep.end(), PresetOf(t, i)) != keep.end()) kept.push_back(i);
    if (kept.empty()) return std::nullopt;
    // Which instruments the kept presets use, in the font's order, so the new numbers are known.
    for (std::size_t i : kept)
        for (std::size_t z = U16(t.Record(Phdr, i) + 24); z < U16(t.Record(Phdr, i + 1) + 24); ++z)
            for (std::size_t g = U16(t.Record(Pbag, z)); g < U16(t.Record(Pbag, z + 1)); ++g) {
                const uint8_t* gen = t.Record(Pgen, g);
                // The last instrument record is the terminal, so with 10 records only 0 to 8
                // count. The map also merges an instrument shared by several presets.
                if (U16(gen) == kInstrumentGen && U16(gen + 2) + 1u < t.Count[Inst]) instruments[U16(gen + 2)] = 0;
            }
    // The map iterates by old index, so instruments 3, 7 and 12 become 0, 1 and 2.
    uint16_t next = 0;
    for (auto& [old, renumbered] : instruments) renumbered = next++;

    for (std::size_t i : kept) {
        const std::size_t at = phdr.size();
        Copy(phdr, t, Phdr, i);
        // Must precede CopyZones: the size of the bag table now is where this preset's first zone
        // will land.
        Put16(phdr, at + 24, static_cast<uint32_t>(pbag.size() / kRecord[Pbag]));
        CopyZones(t, Pbag, Pgen, Pmod, U16(t.Record(Phdr, i) + 24), U16(t.Record(Phdr, i + 1) + 24), pbag, pgen, pmod,
                  [&](std::vector<uint8_t>& gens, std::size_t g) {
                      // A generator is a 2-byte id followed by a 2-byte amount; other generators
                      // pass through unchanged.
                      if (U16(&gens[g]) != kInstrumentGen) return;
                      const auto it = instruments.find(U16(&gens[g + 2]));
                      // An instrument outside the font's table is named past the new table's end
                      // too: the synthesiser skips such a zone either way.
                      Put16(gens, g + 2, it != instruments.end() ? it->second : 0xFFFF);
                  });
    }
    // Same order as the numbering above, so each record lands at the index the preset generators
    // already name.
    for (const auto& [old, renumbered] : instruments) {
        const std::size_t at = inst.size();
        Copy(inst, t, Inst, old);
        Put16(inst, at + 20, static_cast<uint32_t>(ibag.size() / kRecord[Ibag]));
        // Nothing is renumbered here: sample indices stay valid because the sample headers are
        // copied whole.
        CopyZones(t, Ibag, Igen, Imod, U16(t.Record(Inst, old) + 20), U16(t.Record(Inst, old + 1) + 20), ibag, igen,
                  imod, [](std::vector<uint8_t>&, std::size_t) {});
    }
    // The terminal records, naming the ends of the new tables.
    const auto terminal = [&t](std::vector<uint8_t>& out, Table table, Table items, std::size_t field, Table items2,
                               std::size_t field2, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        // The font's own terminal record is reused with its indices replaced. Equal field offsets
        // mean the record has just one index.
        const std::size_t at = out.size();
        Copy(out, t, table, t.Count[table] - 1);
        Put16(out, at + field, static_cast<uint32_t>(a.size() / kRecord[items]));
        if (field2 != field) Put16(out, at + field2, static_cast<uint32_t>(b.size() / kRecord[items2]));
    };
    // Each table is closed before the one it points into, so the size read is still without a
    // terminal. With 5 zones copied, the preset terminal names 5, which is exactly where the next
    // line puts the bag terminal.
    terminal(phdr, Phdr, Pbag, 24, Pbag, 24, pbag, pbag);
    terminal(pbag, Pbag, Pgen, 0, Pmod, 2, pgen, pmod);
    Copy(pmod, t, Pmod, t.Count[Pmod] - 1);
    Copy(pgen, t, Pgen, t.Count[Pgen] - 1);
    terminal(inst, Inst, Ibag, 20, Ibag, 20, ibag, ibag);
    terminal(ibag, Ibag, Igen, 0, Imod, 2, igen, imod);
    Copy(imod, t, Imod, t.Count[Imod] - 1);
    Copy(igen, t, Igen, t.Count[Igen] - 1);
    const std::vector<uint8_t> shdr(t.At[Shdr], t.At[Shdr] + t.Count[Shdr] * kRecord[Shdr]);

    // The four zeros hold the place of the size, filled in once all tables are appended.
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 0, 0, 0, 0, 'p', 'd', 't', 'a'};
    AppendTable(list, Phdr, phdr);
    AppendTable(list, Pbag, pbag);
    AppendTable(list, Pmod, pmod);
    AppendTable(list, Pgen, pgen);
    AppendTable(list, Inst, inst);
    AppendTable(list, Ibag, ibag);
    AppendTable(list, Imod, imod);
    AppendTable(list, Igen, igen);
    AppendTable(list, Shdr, shdr);
    // A chunk's size leaves out its own id and size field, 8 bytes, but includes the 'pdta' type.
    const auto size = static_cast<uint32_t>(list.size() - 8);
    for (int s = 0; s < 4; ++s) list[4 + static_cast<std::size_t>(s)] = static_cast<uint8_t>(size >> (8 * s));
    return list;
}
