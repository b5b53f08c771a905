#include "core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

void Say(std::string* why, const std::string& reason) {
    if (why) *why = reason;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const fs::path& file, std::size_t limit, std::string* why) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Say(why, std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::vector<uint8_t>> result;
    if (::fstat(fd, &st) != 0) {
        Say(why, std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        Say(why, "it is not a regular file");
    } else if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        Say(why, "it is larger than " + std::to_string(limit) + " bytes");
    } else {
        std::vector<uint8_t> bytes;
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        uint8_t chunk[65536];
        bool failed = false;
        for (;;) {
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                Say(why, std::strerror(errno));
                failed = true;
                break;
            }
            if (n == 0) break;
            if (bytes.size() + static_cast<std::size_t>(n) > limit) {
                Say(why, "it is larger than " + std::to_string(limit) + " bytes");
                failed = true;
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        if (!failed) result = std::move(bytes);
    }
    ::close(fd);
    return result;
}

bool WriteFileAtomic(const fs::path& given, std::span<const uint8_t> bytes, std::string* why) {
    std::error_code ec;
    fs::path file = fs::is_symlink(given, ec) ? fs::weakly_canonical(given, ec) : given;
    if (ec) file = given;

    struct stat st {};
    const bool exists = ::stat(file.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        Say(why, "it is not a regular file");
        return false;
    }

    int fd = -1;
    fs::path temp;
    int err = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = file;
        temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        err = errno;
        if (fd < 0 && err != EEXIST) break;
    }
    if (fd < 0) {
        Say(why, std::strerror(err));
        return false;
    }
    bool ok = (!exists || ::fchmod(fd, st.st_mode & 07777) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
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
    }
    return ok;
}

bool WriteFileHeadAtomic(const fs::path& given, std::span<const uint8_t> head, std::string* why) {
    // A link is followed, so the file it names is replaced and the link stays.
    std::error_code ec;
    fs::path file = fs::is_symlink(given, ec) ? fs::weakly_canonical(given, ec) : given;
    if (ec) file = given;

    std::vector<uint8_t> bytes(head.begin(), head.end());
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {  // a folder or a device of that name is never replaced
            Say(why, "cannot write " + file.string() + ": it is not a regular file");
            return false;
        }
        // A file that is there but cannot be read is an error: its tail could not be kept.
        std::string reason;
        std::optional<std::vector<uint8_t>> old = ReadWholeFile(file, std::numeric_limits<std::size_t>::max(), &reason);
        if (!old) {
            Say(why, "cannot read " + file.string() + ": " + reason);
            return false;
        }
        if (old->size() > bytes.size())
            bytes.insert(bytes.end(), old->begin() + static_cast<long>(bytes.size()), old->end());
    }
    std::string reason;
    if (!WriteFileAtomic(file, bytes, &reason)) {
        Say(why, "cannot write " + file.string() + ": " + reason);
        return false;
    }
    return true;
}
