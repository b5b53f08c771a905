/*
 * Checks that DecodeBmp agrees pixel for pixel with stb_image, for the shipped pictures and for
 * small BMPs built in memory. Bmp8 writes the bytes, DecodeBmp turns them into an Image, and
 * ShowsAsTheGeneralDecoderDoes decodes the same bytes again through stb_image and compares the
 * two. Later tests cover the kinds that are refused or come out as true colour, and the store that
 * reads a picture by name or number from its res folder. Tests that write files use a folder below
 * the test temp directory and remove it at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Files.h"
#include "core/Resources.h"
#include "core/StbImage.h"

namespace {
namespace fs = std::filesystem;

// What the general decoder makes of a picture, colour by colour; false when it refuses it.
bool GeneralDecode(const std::vector<uint8_t>& bytes, std::vector<Color>& out, int& w, int& h) {
    int n = 0;
    // The last argument makes stb_image hand out three bytes a pixel whatever the file holds, so
    // the steps of 3 * i below fit palette pictures too.
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 3);
    if (!data) return false;
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // A Color keeps red in its lowest byte: the bytes 255, 0, 0 become 0x0000FF.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = data[3 * i] | static_cast<Color>(data[3 * i + 1]) << 8 | static_cast<Color>(data[3 * i + 2]) << 16;
    stbi_image_free(data);
    return true;
}

::testing::AssertionResult ShowsAsTheGeneralDecoderDoes(const std::vector<uint8_t>& bytes, const Image& img) {
    std::vector<Color> want;
    int w = 0, h = 0;
    if (!GeneralDecode(bytes, want, w, h)) return ::testing::AssertionFailure() << "the general decoder refuses it";
    if (w != img.Width || h != img.Height)
        return ::testing::AssertionFailure() << "size " << img.Width << " x " << img.Height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (img.At(x, y) !=
                want[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)])
                return ::testing::AssertionFailure() << "pixel " << x << "," << y;
    return ::testing::AssertionSuccess();
}

// Writes the low size bytes of v, lowest first, as BMP fields are stored: 1078 in four bytes
// becomes 36 04 00 00 in hex. The range must already lie inside b, since nothing is grown here.
void Put(std::vector<uint8_t>& b, std::size_t at, uint32_t v, int size) {
    for (int i = 0; i < size; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// An uncompressed 8-bit BMP of w x h whose pixel at (x, y) is palette index (x * 3 + y * 5) % colours.
struct Bmp8 {
    // The tests fill these fields by position, so their order must stay as it is.
    int w, h;
    bool topDown = false;
    uint32_t header = 40;
    int colours = 256;
    std::size_t cutTo = 0;  // bytes kept, when not 0
    uint32_t compression = 0;

    std::vector<uint8_t> Bytes() const {
        // Rows are padded to a multiple of four bytes: width 5 takes 8, width 4 stays 4.
        const std::size_t stride = (static_cast<std::size_t>(w) + 3) / 4 * 4;
        const std::size_t offset = 14 + header + 4 * static_cast<std::size_t>(colours);
        std::vector<uint8_t> b(offset + stride * static_cast<std::size_t>(h), 0);
        b[0] = 'B';
        b[1] = 'M';
        Put(b, 2, static_cast<uint32_t>(b.size()), 4);
        Put(b, 10, static_cast<uint32_t>(offset), 4);
        Put(b, 14, header, 4);
        Put(b, 18, static_cast<uint32_t>(w), 4);
        // A negative height marks a picture stored with its top row first.
        Put(b, 22, static_cast<uint32_t>(topDown ? -h : h), 4);
        Put(b, 26, 1, 2);
        Put(b, 28, 8, 2);
        Put(b, 30, compression, 4);
        // Green differs in every entry, so no two indices share a colour and a wrong index shows
        // as a wrong pixel.
        for (int i = 0; i < colours; ++i) {
            const std::size_t at = 14 + header + 4 * static_cast<std::size_t>(i);
            b[at] = static_cast<uint8_t>(i * 7);        // blue
            b[at + 1] = static_cast<uint8_t>(255 - i);  // green
            b[at + 2] = static_cast<uint8_t>(i * 13);   // red
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Bottom-up files store the last row first: with h = 3, y = 0 goes to stored row
                // 2.
                const int row = topDown ? y : h - 1 - y;
                b[offset + stride * static_cast<std::size_t>(row) + static_cast<std::size_t>(x)] =
                    static_cast<uint8_t>(colours ? (x * 3 + y * 5) % colours : 0);
            }
        // Cut last, so the header still tells the full size and the file simply ends too early.
        if (cutTo) b.resize(cutTo);
        return b;
    }
};
}  // namespace

// Every picture the game ships is 8-bit: each keeps its indices and shows, pixel for pixel, what the
// general decoder makes of it.
TEST(PictureTest, EveryShippedPictureKeepsItsIndicesAndItsColours) {
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(QUILMARE_PROGRAM_DIR) / "res")) {
        if (entry.path().extension() != ".bmp") continue;
        auto bytes = ReadWholeFile(entry.path(), FileLimit::Picture);
        ASSERT_TRUE(bytes) << entry.path();
        Image img;
        std::string why;
        ASSERT_TRUE(DecodeBmp(*bytes, img, &why)) << entry.path() << ": " << why;
        EXPECT_TRUE(img.Indexed()) << entry.path();
        EXPECT_TRUE(img.Pixels.empty()) << entry.path();
        EXPECT_TRUE(ShowsAsTheGeneralDecoderDoes(*bytes, img)) << entry.path();
        ++pictures;
    }
    // Without this the test would pass on an empty folder, where the loop checks nothing.
    EXPECT_GE(pictures, 15);
}

TEST(PictureTest, EightBitLayoutsReadAsTheGeneralDecoderReadsThem) {
    // The cut files must still decode. The first keeps four whole 12-byte rows and 5 bytes of the
    // fifth, counted from the bottom of the picture; the second loses the last palette byte and
    // all pixels; the third keeps three palette entries and two bytes of the fourth.
    struct Case {
        const char* what;
        Bmp8 bmp;
    } cases[] = {
        {"bottom-up, rows padded", {5, 3}},
        {"one column", {1, 7}},
        {"a row of exactly four", {4, 2}},
        {"the 124-byte header", {7, 5, false, 124}},
        {"the 108-byte header", {3, 3, false, 108}},
        {"a palette of 16", {9, 6, false, 40, 16}},
        {"a palette of one", {2, 2, false, 40, 1}},
        {"cut short in the pixels", {10, 10, false, 40, 256, 14 + 40 + 1024 + 12 * 4 + 5}},
        {"cut short before the pixels", {4, 4, false, 40, 256, 14 + 40 + 1024 - 1}},
        {"cut short in the palette", {4, 4, false, 40, 256, 14 + 40 + 4 * 3 + 2}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = c.bmp.Bytes();
        Image img;
        std::string why;
        ASSERT_TRUE(DecodeBmp(bytes, img, &why)) << c.what << ": " << why;
        EXPECT_TRUE(img.Indexed()) << c.what;
        EXPECT_TRUE(ShowsAsTheGeneralDecoderDoes(bytes, img)) << c.what;
    }
}

TEST(PictureTest, AnIndexPastThePaletteIsBlack) {
    Bmp8 bmp{4, 1, false, 40, 4};
    std::vector<uint8_t> bytes = bmp.Bytes();
    // The pixels start at 14 + 40 + 4 * 4 = 70, and index 200 lies far past the four entries.
    bytes[14 + 40 + 16 + 2] = 200;  // the third pixel
    Image img;
    ASSERT_TRUE(DecodeBmp(bytes, img));
    EXPECT_EQ(img.At(2, 0), kBlack);
    // Pixel 1 has index 3, the last real entry, whose green is 252.
    EXPECT_NE(img.At(1, 0), kBlack);
}

// What is not a plain bottom-up 8-bit picture goes the general way: true colour, or refused with
// its reason.
TEST(PictureTest, OtherKindsAreDecodedToColoursOrRefused) {
    // In order: a compression value of 1, no palette, rows stored top first, and a 12-byte header.
    const Bmp8 refused[] = {{4, 4, false, 40, 256, 0, 1}, {4, 4, false, 40, 0}, {4, 4, true}, {4, 4, false, 12}};
    Image img;
    for (const Bmp8& bmp : refused) {
        std::string why;
        EXPECT_FALSE(DecodeBmp(bmp.Bytes(), img, &why)) << bmp.w << " x " << bmp.h;
        EXPECT_FALSE(why.empty());
    }
    std::string why;

    const fs::path dir = fs::path(::testing::TempDir()) / "quilmare-picture-kinds";
    fs::create_directories(dir);
    const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    ASSERT_TRUE(stbi_write_bmp((dir / "true.bmp").c_str(), 2, 2, 3, rgb));
    ASSERT_TRUE(DecodeBmp(dir / "true.bmp", img, &why)) << why;
    EXPECT_FALSE(img.Indexed());
    EXPECT_EQ(img.Pixels.size(), 4u);
    EXPECT_EQ(img.At(0, 0), kRed);
    EXPECT_EQ(img.At(1, 1), 0x090909u);
    fs::remove_all(dir);
}

// A picture is read from its file whenever it is asked for; one that cannot be used is the empty
// image each time and is said once.
TEST(PictureTest, TheStoreReadsEachTimeAndSaysARefusalOnce) {
    const fs::path dir = fs::path(::testing::TempDir()) / "quilmare-picture-store";
    fs::create_directories(dir / "res");
    ResourceStore store;
    store.SetDirectory(dir);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(store.Load("Missing").Empty());
    EXPECT_TRUE(store.Load("Missing").Empty());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Missing.bmp cannot be used"), std::string::npos) << said;
    // First and last find agree only when the message stands there once; the line above rules out
    // that both found nothing.
    EXPECT_EQ(said.find("cannot be used"), said.rfind("cannot be used")) << said;

    std::vector<uint8_t> bytes = Bmp8{3, 2}.Bytes();
    ASSERT_TRUE(WriteFileAtomic(dir / "res" / "101.bmp", bytes));
    const Image first = store.Load(101);
    EXPECT_TRUE(first.Indexed());
    EXPECT_TRUE(ShowsAsTheGeneralDecoderDoes(bytes, first));
    // The new width tells a fresh read from a remembered picture, which would still be 3 wide.
    bytes = Bmp8{5, 1}.Bytes();
    ASSERT_TRUE(WriteFileAtomic(dir / "res" / "101.bmp", bytes));
    EXPECT_EQ(store.Load(101).Width, 5);
    fs::remove_all(dir);
}
