// The whole-table reads and writes as the editors call them: from inside a button's click, where
// nothing may escape, so a failure of any kind comes back as a result to report. A file that could
// not be read as a table is never written over: a designer's stray file is not ours to destroy.
#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "editors/EditorForm.h"
#include "editors/NumberText.h"

// A read's byte count, or -1 when the file could not be read at all.
template <typename Read>
long GuardedRead(Read read) {
    try {
        return read();
    } catch (const std::exception&) {
        return -1;
    }
}

// Whether the write went through; when not, `reason` says why.
template <typename Write>
bool GuardedWrite(Write write, std::string& reason) {
    try {
        return write();
    } catch (const std::exception& e) {
        reason = e.what();
        return false;
    }
}

// Why `file` must not be written over with a table of `size` bytes: it names no folder, or it is
// there but is not a regular file or is shorter than a table. Empty when a save may go ahead: no file yet, or a table
// (a longer file keeps its extra bytes).
inline std::string SaveRefusal(const std::filesystem::path& file, std::size_t size) {
    // A bare name has no folder to go to: the player has none (see EditorScope::TableToSave), and
    // the table is not to land wherever the program happened to be started.
    if (!file.has_parent_path()) return "there is no folder of the player's to keep it in";
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return {};
    if (!std::filesystem::is_regular_file(status)) return "it is not a file";
    auto found = std::filesystem::file_size(file, ec);
    if (ec) return "it cannot be read";
    if (found < size)
        return "it holds " + IntText(static_cast<long>(found)) + " of " + IntText(static_cast<long>(size)) +
               " bytes, so it is not a table";
    return {};
}

// Reads the whole table in `file` into `table` through a copy, so a missing or short file leaves the
// table as it was; then one message says so. True when the file held a whole table.
template <typename Table, typename Read>
bool LoadTableFile(EditorForm& form, const std::filesystem::path& file, Table& table, std::size_t size, Read read) {
    auto copy = std::make_unique<Table>(table);
    long got = GuardedRead([&] { return read(file, *copy); });
    if (got < static_cast<long>(size)) {
        std::string name = file.filename().string();
        form.Report(got < 0 ? name + " could not be opened; the table in memory is unchanged."
                            : name + " holds only " + IntText(got) + " of " + IntText(static_cast<long>(size)) +
                                  " bytes; the table in memory is unchanged.");
        return false;
    }
    table = *copy;
    return true;
}

// Writes the whole table to `file`, unless the file there is not a table; a refusal or a failure is
// reported and the file on disk stays as it was.
template <typename Table, typename Write>
void SaveTableFile(EditorForm& form, const std::filesystem::path& file, const Table& table, std::size_t size,
                   Write write) {
    std::string name = file.filename().string();
    if (std::string why = SaveRefusal(file, size); !why.empty()) {
        form.Report(name + " could not be saved: " + why + ".\nThe file on disk is as it was.");
        return;
    }
    std::string reason;
    if (!GuardedWrite([&] { return write(file, table, &reason); }, reason))
        form.Report(name + " could not be saved: " + reason + "\nThe file on disk is as it was.");
}
