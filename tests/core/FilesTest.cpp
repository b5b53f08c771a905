// Files as wholes: what a read refuses, and that a replacement is all or nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    auto bytes = ReadWholeFile(d.Path / "a");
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

}  // namespace
