// tablec: builds the game's table files from their text sources in content/tables/, and turns any
// table file back into text.
//
//   tablec build --manifest content/tables/tables.txt --sprites content/art/sprites.txt --out build/bin
//   tablec compile stage.txt -o STAGE1.DAT [--names types.txt ...] [--sprites sprites.txt]
//   tablec dump EneMove.DAT [-o moves.txt] [--names moves.txt types.txt --sprites sprites.txt]
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "core/Files.h"
#include "data/TableText.h"

namespace fs = std::filesystem;
using namespace tabletext;

namespace {

// A failed read is printed here at once and does not enter a Report, so callers must check the
// result as well as the report's errors.
std::optional<std::string> ReadText(const fs::path& file) {
    std::string why;
    auto bytes = ReadWholeFile(file, FileLimit::TextSource, &why);
    if (!bytes) {
        std::cerr << "tablec: cannot read " << file.string() << ": " << why << "\n";
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

// The whole file replaced at once, so a reader never meets half of it.
bool WriteWhole(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::string why;
    if (WriteFileAtomic(file, bytes, &why)) return true;
    std::cerr << "tablec: cannot write " << file.string() << ": " << why << "\n";
    return false;
}

// The characters go out as raw bytes, with no line-end conversion on any platform.
bool WriteWhole(const fs::path& file, const std::string& bytes) {
    return WriteWhole(file, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Prints what was gathered and says whether the work may go on: warnings alone do not stop it. The
// report is not emptied, so call this once on each way out, or the messages appear twice.
bool Tell(const Report& report) {
    for (const auto& w : report.Warnings) std::cerr << "warning: " << w << "\n";
    for (const auto& e : report.Errors) std::cerr << "error: " << e << "\n";
    return report.Errors.empty();
}

// No file name means the option was left out, which is no failure: the map is simply empty. An
// empty result means the file could not be read.
std::optional<SpriteMap> LoadSprites(const std::string& file, Report& report) {
    if (file.empty()) return SpriteMap{};
    auto text = ReadText(file);
    if (!text) return std::nullopt;
    return ParseSprites(*text, file, report);
}

std::optional<Compiled> CompileFile(const fs::path& file, const Names& names, Report& report) {
    auto text = ReadText(file);
    if (!text) return std::nullopt;
    return Compile(*text, file.string(), names, report);
}

// Which kind of table each file of the program's directory holds.
std::optional<TableKind> KindOfFile(const std::string& name) {
    if (name == "STAGE1.DAT" || name == "STAGE2.DAT" || name == "STAGE3.DAT" || name == "Attack.DAT")
        return TableKind::Stage;
    if (name == "EnemyData.DAT") return TableKind::EnemyTypes;
    if (name == "EneMove.DAT") return TableKind::Moves;
    return std::nullopt;
}

// The manifest pairs each file of the program's directory with the source it is compiled from:
// "<file> <source>" per line, sources relative to the manifest's folder.
int Build(const fs::path& manifest, const std::string& spritesFile, const fs::path& outDir) {
    auto text = ReadText(manifest);
    if (!text) return 1;
    std::map<std::string, fs::path> sourceOf;
    std::istringstream lines(*text);
    std::string line;
    int number = 0;
    bool ok = true;
    while (std::getline(lines, line)) {
        ++number;
        // A comment may start anywhere in a line; a line left with no words is skipped below.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string file, source, extra;
        if (!(words >> file)) continue;
        // Exactly two words are accepted, so "EneMove.DAT moves.txt old" is an error, and a source
        // path cannot contain spaces. Reading goes on after a bad line so that one run reports
        // them all.
        if (!(words >> source) || (words >> extra) || !KindOfFile(file)) {
            std::cerr << "error: " << manifest.string() << ":" << number
                      << ": a line is '<table file> <source>', the table file one of STAGE1.DAT, STAGE2.DAT, "
                         "STAGE3.DAT, Attack.DAT, EnemyData.DAT, EneMove.DAT\n";
            ok = false;
            continue;
        }
        // If a table file is listed twice, the later line wins.
        sourceOf[file] = manifest.parent_path() / source;
    }
    // Past this check the map holds exactly the six known files, which the lookups by name and the
    // final count further down rely on.
    for (const char* file : {"STAGE1.DAT", "STAGE2.DAT", "STAGE3.DAT", "Attack.DAT", "EnemyData.DAT", "EneMove.DAT"})
        if (!sourceOf.count(file)) {
            std::cerr << "error: " << manifest.string() << ": no source is given for " << file << "\n";
            ok = false;
        }
    if (!ok) return 1;

    Report report;
    auto sprites = LoadSprites(spritesFile, report);
    if (!sprites) {
        Tell(report);
        return 1;
    }
    Names names;
    // Names keeps a pointer to the map, so the sprites must outlive each compile that uses it.
    names.Sprites = &*sprites;
    // Patterns first, then the types that name them, then the stages that name the types.
    auto moves = CompileFile(sourceOf["EneMove.DAT"], names, report);
    if (moves) names.Patterns = moves->Declared;
    auto types = CompileFile(sourceOf["EnemyData.DAT"], names, report);
    if (types) names.Types = types->Declared;
    // The stages need the names of both, so there is no point in compiling them without these two.
    if (!moves || !types) {
        Tell(report);
        return 1;
    }

    std::map<std::string, std::vector<uint8_t>> out;
    // Keyed by source, so a source given for several stage files is compiled once and its messages
    // are reported once. A failed read is remembered too.
    std::map<fs::path, std::optional<Compiled>> stages;
    for (auto& [file, source] : sourceOf) {
        TableKind want = *KindOfFile(file);
        std::optional<Compiled> compiled;
        if (want == TableKind::Moves)
            compiled = moves;
        else if (want == TableKind::EnemyTypes)
            compiled = types;
        else {
            if (!stages.count(source)) stages[source] = CompileFile(source, names, report);
            compiled = stages[source];
        }
        // The file stays out of the results; the count at the end notices, even when the report
        // holds no error for it.
        if (!compiled) continue;
        // The kind comes from the source's own text, so a manifest line that gives STAGE1.DAT a
        // moves source is caught here.
        if (compiled->Kind != want) {
            report.Errors.push_back(source.string() + ": holds 'table " + KindWord(compiled->Kind) + "', but " + file +
                                    " needs 'table " + KindWord(want) + "'");
            continue;
        }
        out[file] = compiled->Bytes;
    }
    // Tell stands first so that the messages are printed even when a table is missing.
    if (!Tell(report) || out.size() != sourceOf.size()) return 1;
    std::error_code ec;
    // The error code form does not throw; a folder that could not be made shows up as a failed
    // write below.
    fs::create_directories(outDir, ec);
    // Files are replaced one by one, so a failure stops here with the earlier ones already new.
    for (auto& [file, bytes] : out)
        if (!WriteWhole(outDir / file, bytes)) return 1;
    return 0;
}

// Names taken from sources (patterns before the types that name them).
std::optional<Names> NamesFrom(const std::vector<std::string>& sources, const SpriteMap& sprites, Report& report) {
    Names names;
    names.Sprites = &sprites;
    // Each source is compiled with the names gathered so far, so the order given matters: a types
    // source listed before its patterns cannot find them. A later source of the same kind replaces
    // the earlier one's names and does not add to them.
    for (const auto& file : sources) {
        auto compiled = CompileFile(file, names, report);
        if (!compiled) return std::nullopt;
        (compiled->Kind == TableKind::Moves ? names.Patterns : names.Types) = compiled->Declared;
    }
    return names;
}

// The source alone decides the kind of table; the output's file name is not compared with it.
int CompileOne(const fs::path& source, const fs::path& output, const std::vector<std::string>& nameSources,
               const std::string& spritesFile) {
    Report report;
    auto sprites = LoadSprites(spritesFile, report);
    if (!sprites) {
        Tell(report);
        return 1;
    }
    Names names;
    names.Sprites = &*sprites;
    // As in NamesFrom, each source sees the names of those before it.
    for (const auto& file : nameSources) {
        auto compiled = CompileFile(file, names, report);
        if (!compiled) {
            Tell(report);
            return 1;
        }
        (compiled->Kind == TableKind::Moves ? names.Patterns : names.Types) = compiled->Declared;
    }
    auto compiled = CompileFile(source, names, report);
    // Tell must run before the test of the result, or the messages would be lost when compiling
    // failed.
    if (!Tell(report) || !compiled) return 1;
    return WriteWhole(output, compiled->Bytes) ? 0 : 1;
}

int DumpOne(const fs::path& file, const std::string& output, const std::vector<std::string>& nameSources,
            const std::string& spritesFile) {
    Report report;
    auto sprites = LoadSprites(spritesFile, report);
    // Without sprites there are no names either, so one test of the names covers both failures.
    auto names = sprites ? NamesFrom(nameSources, *sprites, report) : std::nullopt;
    if (!Tell(report) || !names) return 1;
    // No table is longer than the movement patterns; a longer file is not a table.
    std::string why;
    // The limit keeps a huge file given by mistake from being read into memory.
    auto read = ReadWholeFile(file, kEneMoveFileSize, &why);
    if (!read) {
        std::cerr << "tablec: cannot read " << file.string() << ": " << why << "\n";
        return 1;
    }
    std::vector<uint8_t> bytes = std::move(*read);
    // The size is asked first and the name only if the size fits no table. A file of 100 bytes
    // called EneMove.DAT is thus dumped as moves, with the note about its size printed below.
    auto kind = KindOfSize(bytes.size());
    if (!kind) kind = KindOfFile(file.filename().string());
    if (!kind) {
        std::cerr << "tablec: " << file.string() << " is " << bytes.size()
                  << " bytes, not a table file (6669, 550 or 128000 bytes)\n";
        return 1;
    }
    if (bytes.size() != FileSize(*kind))
        std::cerr << "tablec: " << file.string() << " is " << bytes.size() << " bytes; its table is " << FileSize(*kind)
                  << " (missing bytes read as zero, extra ones are left out)\n";
    std::string text = Dump(*kind, bytes, *names);
    if (output.empty()) {
        std::cout << text;
        // The stream's state becomes the exit code, so a failed write to a pipe or a full disk can
        // be seen by the caller.
        return std::cout ? 0 : 1;
    }
    return WriteWhole(output, text) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds the game's table files from their text sources, and dumps table files as text"};
    // Exactly one subcommand must be given, which is why the last line may take dump for granted
    // and why the subcommands can share variables such as the sprite list and the name sources.
    app.require_subcommand(1);

    std::string manifest, sprites, outDir;
    auto* build = app.add_subcommand("build", "compile every table file named in a manifest");
    build->add_option("--manifest", manifest, "the manifest of table files and their sources")->required();
    build->add_option("--sprites", sprites, "the sprite list that types may name their pictures from");
    build->add_option("--out", outDir, "the program's directory")->required();

    std::string source, output;
    std::vector<std::string> nameSources;
    auto* compile = app.add_subcommand("compile", "compile one text source into a table file");
    compile->add_option("source", source, "the text source")->required();
    compile->add_option("-o,--output", output, "the table file to write")->required();
    // List pattern sources before the type sources that use them, as they are compiled in the
    // order given.
    compile->add_option("--names", nameSources, "type or pattern sources whose names the source uses");
    compile->add_option("--sprites", sprites, "the sprite list");

    std::string file;
    auto* dump = app.add_subcommand("dump", "write a table file as text");
    dump->add_option("file", file, "the table file")->required();
    dump->add_option("-o,--output", output, "the text file to write (standard output if not given)");
    dump->add_option("--names", nameSources, "pattern and type sources whose names the dump should use");
    dump->add_option("--sprites", sprites, "the sprite list those sources name pictures from");

    // This macro returns from main by itself on a bad command line or a call for help, so the
    // lines below see parsed options.
    CLI11_PARSE(app, argc, argv);
    if (*build) return Build(manifest, sprites, outDir);
    if (*compile) return CompileOne(source, output, nameSources, sprites);
    return DumpOne(file, output, nameSources, sprites);
}
