#include "core/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMark = ".tmp";

void Say(std::string* why, const std::string& reason) {
    if (why) *why = reason;
}

std::string LargerThan(std::size_t limit) {
    return "it is larger than " + std::to_string(limit) + " bytes";
}

// What a name that is not a regular file stands for, in the words of the refusal.
std::string NotAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "it is not a regular file but a folder";
    if (S_ISFIFO(mode)) return "it is not a regular file but a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is not a regular file but a device";
    return "it is not a regular file";
}

bool Acceptable(mode_t mode, PipeRead pipes) {
    return S_ISREG(mode) || (S_ISFIFO(mode) && pipes == PipeRead::Allowed);
}

// Opens a file for reading without ever waiting in the open: a device or a FIFO is turned away by
// its name first (so a device is never even opened), and what was opened is asked again, so a
// swap between the two looks changes nothing. -1 and *why on refusal; *st describes what is open.
int OpenForReading(const fs::path& file, PipeRead pipes, struct stat& st, std::string* why) {
    if (::stat(file.c_str(), &st) == 0 && !Acceptable(st.st_mode, pipes)) {
        Say(why, NotAFile(st.st_mode));
        return -1;
    }
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        Say(why, std::strerror(errno));
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        Say(why, std::strerror(errno));
        ::close(fd);
        return -1;
    }
    if (!Acceptable(st.st_mode, pipes)) {
        Say(why, NotAFile(st.st_mode));
        ::close(fd);
        return -1;
    }
    // A pipe given on purpose is opened again to wait for its writer, who may still be starting,
    // and then read as it comes.
    if (S_ISFIFO(st.st_mode)) {
        int waiting = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        const int err = errno;
        ::close(fd);
        fd = waiting;
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
            Say(why, fd < 0 ? std::strerror(err) : NotAFile(st.st_mode));
            if (fd >= 0) ::close(fd);
            return -1;
        }
    }
    return fd;
}

// Reads up to `limit` bytes; with `refuseBeyond`, one byte more than the limit fails the read.
std::optional<std::vector<uint8_t>> ReadUpTo(int fd, std::size_t expected, std::size_t limit, bool refuseBeyond,
                                             std::string* why) {
    std::vector<uint8_t> bytes;
    bytes.reserve(std::min(expected, limit));
    uint8_t chunk[65536];
    for (;;) {
        const std::size_t room = limit - bytes.size() + (refuseBeyond ? 1 : 0);
        if (room == 0) break;
        ssize_t n = ::read(fd, chunk, std::min(room, sizeof chunk));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Say(why, std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > limit) {
            Say(why, LargerThan(limit));
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

bool WriteAll(int fd, const uint8_t* data, std::size_t size, off_t at) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Copies bytes [from, to) of `in` to the same places of `out`, only where `in` holds data: a hole
// is left a hole (the final length is set by the caller).
bool CopyData(int in, int out, off_t from, off_t to) {
    uint8_t chunk[65536];
    off_t at = from;
    while (at < to) {
#if defined(SEEK_DATA)
        off_t data = ::lseek(in, at, SEEK_DATA);
#else
        // A C library that knows no holes (the web build's): every byte is data.
        off_t data = -1;
        errno = EINVAL;
#endif
        if (data < 0) {
            if (errno == ENXIO) return true;  // nothing but a hole up to the end
            if (errno != EINVAL) return false;
            data = at;  // a file system that cannot tell: everything is data
        }
        if (data >= to) return true;
#if defined(SEEK_HOLE)
        off_t hole = ::lseek(in, data, SEEK_HOLE);
#else
        off_t hole = -1;
#endif
        const off_t end = hole < 0 ? to : std::min(hole, to);
        for (off_t p = data; p < end;) {
            const auto want = static_cast<std::size_t>(std::min<off_t>(end - p, static_cast<off_t>(sizeof chunk)));
            ssize_t n = ::pread(in, chunk, want, p);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n == 0;  // the file shrank under us: what is there is copied
            if (!WriteAll(out, chunk, static_cast<std::size_t>(n), p)) return false;
            p += n;
        }
        at = end;
    }
    return true;
}

// The file a replacement of `given` writes: the target of a link, wherever the link points.
fs::path Target(const fs::path& given) {
    std::error_code ec;
    if (!fs::is_symlink(given, ec)) return given;
    fs::path file = fs::weakly_canonical(given, ec);
    return ec ? given : file;
}

// Flushes the folder, so that the rename itself survives a power cut.
void SyncFolder(const fs::path& file) {
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The head of the new file, and where its tail comes from (an open old file), if anywhere.
struct Tail {
    int Fd = -1;
    off_t From = 0;
    off_t To = 0;
};

// Writes `head` then `tail` into a fresh file beside `file`, flushes it and renames it over `file`.
bool Replace(const fs::path& file, const struct stat* old, std::span<const uint8_t> head, const Tail& tail,
             std::string* why) {
    int fd = -1;
    fs::path temp;
    int err = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = file;
        temp += std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        err = errno;
        if (fd < 0 && err != EEXIST) break;
    }
    if (fd < 0) {
        Say(why, std::strerror(err));
        return false;
    }
    const off_t length = std::max(static_cast<off_t>(head.size()), tail.To);
    bool ok = (!old || ::fchmod(fd, old->st_mode & 07777) == 0) && WriteAll(fd, head.data(), head.size(), 0) &&
              (tail.Fd < 0 || CopyData(tail.Fd, fd, tail.From, tail.To)) && ::ftruncate(fd, length) == 0 &&
              ::fsync(fd) == 0;
    err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Say(why, std::strerror(err));
        return false;
    }
    SyncFolder(file);
    return true;
}

struct ReplacedFiles {
    std::mutex Lock;
    std::vector<fs::path> Named;
};
ReplacedFiles& Registry() {
    static ReplacedFiles files;
    return files;
}

// True when `file` was not named before.
bool Remember(const fs::path& file) {
    ReplacedFiles& registry = Registry();
    std::lock_guard<std::mutex> hold(registry.Lock);
    if (std::find(registry.Named.begin(), registry.Named.end(), file) != registry.Named.end()) return false;
    registry.Named.push_back(file);
    return true;
}
}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const fs::path& file, std::size_t limit, std::string* why,
                                                  PipeRead pipes) {
    struct stat st {};
    int fd = OpenForReading(file, pipes, st, why);
    if (fd < 0) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes;
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > limit)
        Say(why, LargerThan(limit));
    else
        bytes = ReadUpTo(fd, static_cast<std::size_t>(st.st_size), limit, true, why);
    ::close(fd);
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadFileHead(const fs::path& file, std::size_t size, std::string* why) {
    struct stat st {};
    int fd = OpenForReading(file, PipeRead::Refused, st, why);
    if (fd < 0) return std::nullopt;
    auto bytes = ReadUpTo(fd, static_cast<std::size_t>(st.st_size), size, false, why);
    ::close(fd);
    return bytes;
}

bool WriteFileAtomic(const fs::path& given, std::span<const uint8_t> bytes, std::string* why) {
    if (Remember(given)) RemoveStaleTemporaries(given);
    const fs::path file = Target(given);
    struct stat st {};
    const bool exists = ::stat(file.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        Say(why, "it is not a regular file");
        return false;
    }
    return Replace(file, exists ? &st : nullptr, bytes, Tail{}, why);
}

bool WriteFileHeadAtomic(const fs::path& given, std::span<const uint8_t> head, std::string* why) {
    if (Remember(given)) RemoveStaleTemporaries(given);
    const fs::path file = Target(given);
    struct stat st {};
    std::string reason;
    if (::stat(file.c_str(), &st) != 0) {
        if (!Replace(file, nullptr, head, Tail{}, &reason)) {
            Say(why, "cannot write " + file.string() + ": " + reason);
            return false;
        }
        return true;
    }
    if (!S_ISREG(st.st_mode)) {  // a folder or a device of that name is never replaced
        Say(why, "cannot write " + file.string() + ": it is not a regular file");
        return false;
    }
    // A file that is there but cannot be read is an error: its tail could not be kept.
    int in = OpenForReading(file, PipeRead::Refused, st, &reason);
    if (in < 0) {
        Say(why, "cannot read " + file.string() + ": " + reason);
        return false;
    }
    const Tail tail{in, static_cast<off_t>(head.size()), std::max(st.st_size, static_cast<off_t>(head.size()))};
    const bool ok = Replace(file, &st, head, tail, &reason);
    ::close(in);
    if (!ok) Say(why, "cannot write " + file.string() + ": " + reason);
    return ok;
}

int RemoveStaleTemporaries(const fs::path& given) {
    const fs::path file = Target(given);
    const std::string prefix = file.filename().string() + std::string(kTempMark);
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        // "<name>.tmp<pid>-<attempt>", written by process <pid>: left alone while it still runs.
        const char* p = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        pid_t pid = 0;
        auto [dash, bad] = std::from_chars(p, last, pid);
        unsigned attempt = 0;
        if (bad != std::errc{} || dash == last || *dash != '-' ||
            std::from_chars(dash + 1, last, attempt).ptr != last || pid <= 0)
            continue;
        if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH)) continue;
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc)) continue;
        if (fs::remove(it->path(), typeEc)) ++removed;
    }
    return removed;
}

int RegisterReplacedFile(const fs::path& file) {
    if (file.empty()) return 0;
    Remember(file);
    return RemoveStaleTemporaries(file);
}

std::vector<fs::path> RegisteredReplacedFiles() {
    ReplacedFiles& registry = Registry();
    std::lock_guard<std::mutex> hold(registry.Lock);
    return registry.Named;
}

fs::path UserOrProgramFile(const fs::path& userDir, const fs::path& programDir, const fs::path& name) {
    std::error_code ec;
    if (!userDir.empty() && fs::exists(fs::symlink_status(userDir / name, ec))) return userDir / name;
    return programDir / name;
}
