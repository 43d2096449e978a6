// Thumbnail bitmaps: files written by another program, and hand-made headers that lie.
//
// The fixtures in fixtures/thumbs were written with Python's imaging library (Debian's
// python3-pil 9.4), /usr/bin/python3:
//   from PIL import Image
//   def rgb(x, y): return (40*x+1, 100*y+2, 7*(x+y)+3)
//   for w, h in ((5, 3), (3, 2)): im = Image.new('RGB', (w, h)); [im.putpixel((x, y), rgb(x, y))
//       for y in range(h) for x in range(w)]; im.save(f'thumbs/pil24_{w}x{h}.bmp')
//   def pal(i): return (60*i+10, 255-50*i, 30*i)
//   for w, h in ((3, 2), (7, 3)): im = Image.new('P', (w, h)); im.putpalette(sum((list(pal(i))
//       for i in range(4)), [])); [im.putpixel((x, y), (x+2*y) % 4) for y in range(h)
//       for x in range(w)]; im.save(f'thumbs/pil8_{w}x{h}.bmp')
// The *_topdown.bmp files are pil24_5x3.bmp and pil8_7x3.bmp with their rows put in the
// opposite order and the height at offset 22 negated (the library writes bottom-up only).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/preset_library.h"
#include "platform/platform.h"
#include "tests/presets/preset_test_host.h"

namespace {

struct CRgb {
    int r, g, b;
};
CRgb Rgb24(int x, int y) { return {40 * x + 1, 100 * y + 2, 7 * (x + y) + 3}; }
CRgb Palette(int i) { return {60 * i + 10, 255 - 50 * i, 30 * i}; }
CRgb Rgb8(int x, int y) { return Palette((x + 2 * y) % 4); }

struct CFileCase {
    const char* file;
    int width, height;
    CRgb (*expected)(int, int);
};

TEST(Thumbnail, ReadsBitmapsWrittenByAnotherProgram) {
    const CFileCase cases[] = {
        {"pil24_5x3.bmp", 5, 3, Rgb24},           // rows of 15 + 1 padding bytes
        {"pil24_3x2.bmp", 3, 2, Rgb24},           // rows of 9 + 3
        {"pil24_5x3_topdown.bmp", 5, 3, Rgb24},
        {"pil8_3x2.bmp", 3, 2, Rgb8},             // rows of 3 + 1, a 4-colour palette
        {"pil8_7x3.bmp", 7, 3, Rgb8},
        {"pil8_7x3_topdown.bmp", 7, 3, Rgb8},
    };
    for (const CFileCase& c : cases) {
        SCOPED_TRACE(c.file);
        int32_t w = -1, h = -1;
        uint8_t* pixels = nullptr;
        ASSERT_TRUE(ReadBmpFile(FixturePath(std::string("thumbs\\") + c.file).c_str(), &w, &h, &pixels));
        ASSERT_EQ(w, c.width);
        ASSERT_EQ(h, c.height);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = pixels + (y * w + x) * 3;
                const CRgb e = c.expected(x, y);
                EXPECT_EQ(p[0], e.r) << x << "," << y;
                EXPECT_EQ(p[1], e.g) << x << "," << y;
                EXPECT_EQ(p[2], e.b) << x << "," << y;
            }
        platform::PageFree(pixels);
    }
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A bitmap file of the given header fields; `body` follows the headers (palette and rows).
std::vector<uint8_t> MakeBmp(int32_t w, int32_t h, uint16_t bits, uint32_t headerSize, uint32_t dataOffset,
                             const std::vector<uint8_t>& body) {
    std::vector<uint8_t> b(14 + headerSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, dataOffset);
    Put32(b, 14, headerSize);
    Put32(b, 18, static_cast<uint32_t>(w));
    Put32(b, 22, static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = static_cast<uint8_t>(bits);
    b.insert(b.end(), body.begin(), body.end());
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    return b;
}

void ExpectDecoded(const std::vector<uint8_t>& file, const std::vector<uint8_t>& expected) {
    int32_t w = 0, h = 0;
    uint8_t* pixels = nullptr;
    ASSERT_TRUE(DecodeThumbnail(file.data(), file.size(), &w, &h, &pixels));
    ASSERT_EQ(static_cast<size_t>(w) * h * 3, expected.size());
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + expected.size()), expected);
    platform::PageFree(pixels);
}

TEST(Thumbnail, FindsThePaletteAfterALargerHeader) {
    // A 124-byte header puts the palette at 138 and, with 2 colours, the rows at 146.
    const std::vector<uint8_t> body = {30, 20, 10, 0, 3, 2, 1, 0, /*row*/ 1, 0, 0, 0};
    ExpectDecoded(MakeBmp(2, 1, 8, 124, 146, body), {1, 2, 3, 10, 20, 30});
}

TEST(Thumbnail, ReadsTheBottomRowFirstAndSwapsBlueAndRed) {
    // 1 x 2, 24 bits: rows of 3 + 1 bytes, the stored first row is the bottom one.
    ExpectDecoded(MakeBmp(1, 2, 24, 40, 54, {1, 2, 3, 0, 4, 5, 6, 0}), {6, 5, 4, 3, 2, 1});
}

struct CRefusedCase {
    const char* what;
    std::vector<uint8_t> file;
};

TEST(Thumbnail, RefusesFilesThatDoNotHoldWhatTheyClaim) {
    const std::vector<uint8_t> row4(8, 0);
    std::vector<uint8_t> shortHeader = MakeBmp(1, 2, 24, 40, 54, row4);
    shortHeader.resize(29);
    std::vector<uint8_t> cutRows = MakeBmp(1, 2, 24, 40, 54, row4);
    cutRows.pop_back();
    const CRefusedCase cases[] = {
        {"32 bits", MakeBmp(1, 1, 32, 40, 54, {0, 0, 0, 0})},
        {"1 bit", MakeBmp(1, 1, 1, 40, 62, std::vector<uint8_t>(12, 0))},
        {"zero width", MakeBmp(0, 1, 24, 40, 54, row4)},
        {"negative width", MakeBmp(-4, 1, 24, 40, 54, row4)},
        {"zero height", MakeBmp(1, 0, 24, 40, 54, row4)},
        {"huge width", MakeBmp(0x7FFFFFFF, 1, 24, 40, 54, row4)},
        {"most negative height", MakeBmp(1, INT32_MIN, 24, 40, 54, row4)},
        {"rows past the end", MakeBmp(1, 2, 24, 40, 58, row4)},
        {"offset past the end", MakeBmp(1, 1, 24, 40, 0xFFFFFFF0u, row4)},
        {"file cut in the rows", cutRows},
        {"file cut in the header", shortHeader},
        {"empty", {}},
    };
    const long before = platform::PageAllocOutstanding();
    for (const CRefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t w = -1, h = -1;
        uint8_t* pixels = nullptr;
        EXPECT_FALSE(DecodeThumbnail(c.file.data(), c.file.size(), &w, &h, &pixels));
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(pixels, nullptr);
    }
    EXPECT_EQ(platform::PageAllocOutstanding(), before);
}

TEST(Thumbnail, MissingFilesAndDirectoriesGiveNoPicture) {
    for (const std::string& path : {FixturePath("thumbs\\none.bmp"), FixturePath("thumbs"), std::string()}) {
        SCOPED_TRACE(path);
        int32_t w = -1, h = -1;
        uint8_t* pixels = nullptr;
        EXPECT_FALSE(ReadBmpFile(path.c_str(), &w, &h, &pixels));
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(pixels, nullptr);
    }
}

}  // namespace
