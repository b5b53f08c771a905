// Files as wholes, the one place the program and its tools read and replace them: a file is read
// at once, and replaced at once (a fresh file beside it, flushed to the disk, renamed over it), so
// a failure half-way never leaves half a file behind. The scores, the tables, the editors and the
// content tools all go through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The whole of a regular file of at most `limit` bytes. Nothing (and the reason in *why) when it is
// missing, is not a regular file (a folder or a device of that name), is larger, or cannot be read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& file,
                                                  std::size_t limit = std::numeric_limits<std::size_t>::max(),
                                                  std::string* why = nullptr);

// Replaces `file` with `bytes` at once. A link is followed, so the file it names is replaced and
// the link stays; an existing file keeps its permissions; something there that is not a regular
// file is never replaced. On failure the old file is as it was, the temporary file is gone and
// *why says why (the reason alone, e.g. "Permission denied").
bool WriteFileAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string* why = nullptr);

// Replaces the first bytes of `file` with `head`, at once, keeping whatever lay beyond them in a
// longer existing file. On failure the old file is as it was and *why says what went wrong, file
// name and all ("cannot write F: reason").
bool WriteFileHeadAtomic(const std::filesystem::path& file, std::span<const uint8_t> head, std::string* why = nullptr);
