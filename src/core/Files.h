// Files as wholes, the one place the program and its tools read and replace them.
//
// A file is read at once into memory, and only a regular file is read: the open never waits on a
// pipe or a device that has taken a file's name (a FIFO with no writer, /dev/zero behind a link),
// and a file larger than its kind's limit is refused before a byte of it is read. Libraries are
// handed the bytes, never the name.
//
// A file is replaced at once: a fresh file beside it, flushed to the disk, renamed over it and the
// folder flushed, so a failure half-way (a full disk, a kill) never leaves half a file behind. The
// scores, the tables, the editors and the content tools all go through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The largest file of each kind the program reads; anything larger is refused as it is.
namespace FileLimit {
inline constexpr std::size_t Picture = 8u << 20;      // a bitmap, 8 MB
inline constexpr std::size_t Midi = 1u << 20;         // a music piece, 1 MB
inline constexpr std::size_t Wave = 16u << 20;        // a sound effect, 16 MB
inline constexpr std::size_t Script = 64u << 20;      // a session script or a replay, 64 MB
inline constexpr std::size_t TextSource = 16u << 20;  // the content tools' text sources
}  // namespace FileLimit

// Whether a read may take its bytes from a pipe (a script given as `<(...)`). Such a read takes
// what the pipe gives up to the limit and refuses the whole beyond it. A device is never read.
enum class PipeRead { Refused, Allowed };

// The whole of a regular file of at most `limit` bytes. Nothing (and the reason in *why) when it is
// missing, is not a regular file (a folder, a FIFO or a device of that name), is larger, or cannot
// be read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& file, std::size_t limit,
                                                  std::string* why = nullptr, PipeRead pipes = PipeRead::Refused);

// The first `size` bytes of a regular file, or all of it when it is shorter; nothing beyond them is
// read, however long the file. Refuses what ReadWholeFile refuses, bar the length.
std::optional<std::vector<uint8_t>> ReadFileHead(const std::filesystem::path& file, std::size_t size,
                                                 std::string* why = nullptr);

// A file the player may keep a copy of (a table saved from an editor): that copy in userDir when
// there is one, else the game's own in programDir. An empty userDir has no copies.
std::filesystem::path UserOrProgramFile(const std::filesystem::path& userDir, const std::filesystem::path& programDir,
                                        const std::filesystem::path& name);

// Replaces `file` with `bytes` at once. A link is followed, so the file it names is replaced and
// the link stays; an existing file keeps its permissions; something there that is not a regular
// file is never replaced. On failure the old file is as it was, the temporary file is gone and
// *why says why (the reason alone, e.g. "Permission denied").
bool WriteFileAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string* why = nullptr);

// Replaces the first bytes of `file` with `head`, at once, keeping whatever lay beyond them in a
// longer existing file exactly as it was, holes and all (a sparse tail stays sparse). On failure
// the old file is as it was and *why says what went wrong, file name and all ("cannot write F:
// reason").
bool WriteFileHeadAtomic(const std::filesystem::path& file, std::span<const uint8_t> head, std::string* why = nullptr);

// Removes what a replacement of `file` killed half-way left beside it (its temporary files), when
// the program that was writing them is gone. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& file);

// The one place that knows every file the program replaces. Each writer names its files here as
// the program starts (the scores, the tables, last.qrp, a --record file, the settings), and
// whatever an earlier run killed half-way through replacing one of them left beside it is removed
// then and there; a file first named by its first replacement is tidied then. Naming a file again
// tidies it again. Returns how many temporaries were removed.
int RegisterReplacedFile(const std::filesystem::path& file);
// Every file named so far, in the order they were named.
std::vector<std::filesystem::path> RegisteredReplacedFiles();
