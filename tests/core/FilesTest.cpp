// Files as wholes: what a read refuses, and that a replacement is all or nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/Files.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path Path = fs::temp_directory_path() / ("quilmare-files-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(Path); }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
};

void Put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string Get(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Files, ReadWholeFileTakesARegularFileUpToItsLimit) {
    TempDir d;
    Put(d.Path / "a", "hello");
    auto bytes = ReadWholeFile(d.Path / "a", 100);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "hello");
    EXPECT_TRUE(ReadWholeFile(d.Path / "a", 5));

    std::string why;
    EXPECT_FALSE(ReadWholeFile(d.Path / "a", 4, &why));
    EXPECT_NE(why.find("larger"), std::string::npos) << why;
    EXPECT_FALSE(ReadWholeFile(d.Path / "missing", 100, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(ReadWholeFile(d.Path, 100, &why));  // a folder
    EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
}

TEST(Files, WriteFileAtomicReplacesKeepsPermissionsAndLeavesNoTemporaryFile) {
    TempDir d;
    const fs::path file = d.Path / "f";
    Put(file, "old contents");
    ::chmod(file.c_str(), 0640);
    const std::vector<uint8_t> bytes{'n', 'e', 'w'};
    ASSERT_TRUE(WriteFileAtomic(file, bytes));
    EXPECT_EQ(Get(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(std::distance(fs::directory_iterator(d.Path), fs::directory_iterator()), 1);
}

TEST(Files, AFailedReplacementLeavesWhatWasThere) {
    TempDir d;
    fs::create_directories(d.Path / "folder");
    std::string why;
    EXPECT_FALSE(WriteFileAtomic(d.Path / "folder", std::vector<uint8_t>{1}, &why));
    EXPECT_TRUE(fs::is_directory(d.Path / "folder"));
    EXPECT_EQ(why, "it is not a regular file");
    EXPECT_FALSE(WriteFileAtomic(d.Path / "no-such-folder" / "f", std::vector<uint8_t>{1}, &why));
    EXPECT_FALSE(why.empty());
}

TEST(Files, WriteFileHeadAtomicKeepsTheTail) {
    TempDir d;
    const fs::path file = d.Path / "f";
    Put(file, "0123456789");
    ASSERT_TRUE(WriteFileHeadAtomic(file, std::vector<uint8_t>{'a', 'b'}));
    EXPECT_EQ(Get(file), "ab23456789");
    ASSERT_TRUE(WriteFileHeadAtomic(d.Path / "new", std::vector<uint8_t>{'x'}));
    EXPECT_EQ(Get(d.Path / "new"), "x");
}

// Whatever takes a file's name, a read never waits on it and never takes more than its limit:
// a FIFO with no writer, a link to an endless device and a folder are refused by what they are.
TEST(Files, AReadRefusesWhatIsNotAFileWithoutWaiting) {
    TempDir d;
    ASSERT_EQ(::mkfifo((d.Path / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", d.Path / "zero");
    fs::create_directories(d.Path / "folder");
    Put(d.Path / "empty", "");
    fs::create_symlink(d.Path / "empty", d.Path / "link-to-file");
    struct Case {
        const char* name;
        const char* reason;  // empty: read, as empty
    } cases[] = {
        {"fifo", "but a pipe"}, {"zero", "but a device"}, {"folder", "but a folder"}, {"missing", "No such"},
        {"empty", ""},          {"link-to-file", ""},
    };
    for (const Case& c : cases) {
        for (PipeRead pipes : {PipeRead::Refused, PipeRead::Allowed}) {
            if (pipes == PipeRead::Allowed && std::string(c.name) == "fifo") continue;  // it would read, see below
            std::string why;
            auto whole = ReadWholeFile(d.Path / c.name, 1000, &why, pipes);
            auto head = ReadFileHead(d.Path / c.name, 16, &why);
            EXPECT_EQ(bool(whole), *c.reason == 0) << c.name;
            EXPECT_EQ(bool(head), *c.reason == 0) << c.name;
            if (*c.reason) {
                EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
            }
            if (whole) {
                EXPECT_TRUE(whole->empty());
            }
        }
    }
}

// A script may be given as a pipe: it is read to its end up to the limit, and refused beyond it.
TEST(Files, APipeIsReadOnlyWhenAllowedAndUpToTheLimit) {
    TempDir d;
    const fs::path fifo = d.Path / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (std::size_t length : {std::size_t{0}, std::size_t{100}, std::size_t{70000}, std::size_t{70001}}) {
        pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            int fd = ::open(fifo.c_str(), O_WRONLY);
            std::string text(length, 'a');
            for (std::size_t done = 0; fd >= 0 && done < text.size();) {
                ssize_t n = ::write(fd, text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            ::_exit(0);
        }
        std::string why;
        // The writer may not have opened its end yet: a pipe read then waits for it, as bash's
        // process substitution needs.
        auto bytes = ReadWholeFile(fifo, 70000, &why, PipeRead::Allowed);
        ::kill(writer, SIGKILL);  // a writer refused mid-way must not linger
        ::waitpid(writer, nullptr, 0);
        if (length <= 70000) {
            ASSERT_TRUE(bytes) << length << ": " << why;
            EXPECT_EQ(bytes->size(), length);
        } else {
            EXPECT_FALSE(bytes);
            EXPECT_NE(why.find("larger than 70000"), std::string::npos) << why;
        }
    }
}

TEST(Files, ReadFileHeadReadsNoMoreThanItsSize) {
    TempDir d;
    Put(d.Path / "long", "0123456789");
    auto head = ReadFileHead(d.Path / "long", 4);
    ASSERT_TRUE(head);
    EXPECT_EQ(std::string(head->begin(), head->end()), "0123");
    head = ReadFileHead(d.Path / "long", 40);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->size(), 10u);
}

// A replacement through a link replaces what the link names, keeps its mode, and keeps a sparse
// tail sparse: the bytes on disk are exactly the old ones past the head.
TEST(Files, AHeadReplacementThroughALinkKeepsModeTailAndHoles) {
    TempDir d;
    const fs::path real = d.Path / "real";
    const fs::path link = d.Path / "link";
    {
        int fd = ::open(real.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "0123456789abcdef", 16, 0), 16);
        ASSERT_EQ(::pwrite(fd, "END", 3, 8 << 20), 3);  // 8 MB of hole, then three bytes
        ::close(fd);
    }
    ::chmod(real.c_str(), 0604);
    fs::create_symlink("real", link);  // a relative link
    struct stat before {};
    ASSERT_EQ(::stat(real.c_str(), &before), 0);

    ASSERT_TRUE(WriteFileHeadAtomic(link, std::vector<uint8_t>{'A', 'B', 'C', 'D'}));
    EXPECT_TRUE(fs::is_symlink(link));
    struct stat after {};
    ASSERT_EQ(::stat(real.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_LE(after.st_blocks, before.st_blocks) << "the hole was filled in";
    const std::string text = Get(real);
    EXPECT_EQ(text.substr(0, 16), "ABCD456789abcdef");
    EXPECT_EQ(text.substr(text.size() - 3), "END");
    EXPECT_EQ(text.find_first_not_of('\0', 16), static_cast<std::size_t>(8 << 20));
    EXPECT_EQ(std::distance(fs::directory_iterator(d.Path), fs::directory_iterator()), 2);
}

// What a killed save left is removed at the next start; what a running save is writing is not.
TEST(Files, StaleTemporariesOfADeadWriterAreRemoved) {
    TempDir d;
    const fs::path file = d.Path / "Scores.DAT";
    Put(file, "scores");
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string alive = std::to_string(::getppid());
    Put(d.Path / ("Scores.DAT.tmp" + std::to_string(dead) + "-0"), "half");
    Put(d.Path / ("Scores.DAT.tmp" + alive + "-3"), "being written");
    Put(d.Path / "Scores.DAT.tmpnotapid", "someone else's");
    Put(d.Path / "Other.DAT.tmp1-0", "another file's");
    EXPECT_EQ(RemoveStaleTemporaries(file), 1);
    EXPECT_FALSE(fs::exists(d.Path / ("Scores.DAT.tmp" + std::to_string(dead) + "-0")));
    EXPECT_TRUE(fs::exists(d.Path / ("Scores.DAT.tmp" + alive + "-3")));
    EXPECT_TRUE(fs::exists(d.Path / "Scores.DAT.tmpnotapid"));
    EXPECT_TRUE(fs::exists(d.Path / "Other.DAT.tmp1-0"));
    EXPECT_EQ(Get(file), "scores");
}

}  // namespace
