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
// rle8_16x4.bmp is a run-length-compressed 8-bit bitmap written by write_rle8.py beside it
// (Python's standard library); Debian's python3-pil 9.4 reads it as a 16 x 4 RLE8 picture. Its
// 72 bytes of runs would pass for the 64 bytes of uncompressed rows.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "framework/preset_thumbnail.h"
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

std::vector<uint8_t> Compressed(std::vector<uint8_t> file, uint32_t compression) {
    Put32(file, 30, compression);
    return file;
}

// The header size field of the 12-byte core header, whose fields lie elsewhere.
std::vector<uint8_t> CoreHeader(std::vector<uint8_t> file) {
    Put32(file, 14, 12);
    return file;
}

TEST(Thumbnail, RefusesFilesThatDoNotHoldWhatTheyClaim) {
    const std::vector<uint8_t> row4(8, 0);
    std::vector<uint8_t> shortHeader = MakeBmp(1, 2, 24, 40, 54, row4);
    shortHeader.resize(29);
    const std::vector<uint8_t> rows8(64, 1);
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
        // Compressed rows are no pixels: as many bytes of runs as of rows must not pass for them.
        {"8-bit run-length", Compressed(MakeBmp(2, 2, 8, 40, 54, rows8), 1)},
        {"4-bit run-length", Compressed(MakeBmp(2, 2, 8, 40, 54, rows8), 2)},
        {"bit fields", Compressed(MakeBmp(2, 2, 24, 40, 54, rows8), 3)},
        {"JPEG inside", Compressed(MakeBmp(2, 2, 24, 40, 54, rows8), 4)},
        {"PNG inside", Compressed(MakeBmp(2, 2, 24, 40, 54, rows8), 5)},
        // A 12-byte core header keeps its size and depth elsewhere; 125 bytes is no header known.
        {"core header", CoreHeader(MakeBmp(2, 2, 24, 40, 54, rows8))},
        {"unknown header size", MakeBmp(2, 2, 24, 125, 139, rows8)},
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

TEST(Thumbnail, MissingCompressedFilesAndDirectoriesGiveNoPicture) {
    for (const std::string& path : {FixturePath("thumbs\\none.bmp"), FixturePath("thumbs"), std::string(),
                                    FixturePath("thumbs\\rle8_16x4.bmp")}) {
        SCOPED_TRACE(path);
        int32_t w = -1, h = -1;
        uint8_t* pixels = nullptr;
        EXPECT_FALSE(ReadBmpFile(path.c_str(), &w, &h, &pixels));
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(pixels, nullptr);
    }
}

// A w x h bitmap whose pixel (x, y) is blue x, green y, red x + y (24 bits), or palette entry
// (x + y) mod 256 holding blue x + y, green 255 - x - y, red 7 (8 bits).
std::vector<uint8_t> Picture(int32_t w, int32_t h, uint16_t bits, bool topDown) {
    const size_t rowBytes = bits == 24 ? w * 3 + w % 4 : w + (w % 4 != 0 ? 4 - w % 4 : 0);
    const uint32_t offset = bits == 24 ? 54 : 54 + 1024;
    std::vector<uint8_t> body(offset - 54 + rowBytes * h, 0);
    for (int i = 0; bits == 8 && i < 256; ++i) {
        body[i * 4 + 0] = static_cast<uint8_t>(i);
        body[i * 4 + 1] = static_cast<uint8_t>(255 - i);
        body[i * 4 + 2] = 7;
    }
    for (int y = 0; y < h; ++y) {
        uint8_t* row = body.data() + (offset - 54) + rowBytes * (topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            if (bits == 8) {
                row[x] = static_cast<uint8_t>(x + y);
            } else {
                row[x * 3 + 0] = static_cast<uint8_t>(x);
                row[x * 3 + 1] = static_cast<uint8_t>(y);
                row[x * 3 + 2] = static_cast<uint8_t>(x + y);
            }
        }
    }
    return MakeBmp(w, topDown ? -h : h, bits, 40, offset, body);
}

CRgb PictureRgb(int x, int y, uint16_t bits) {
    if (bits == 8) return {7, (255 - x - y) & 255, (x + y) & 255};
    return {(x + y) & 255, y, x};
}

struct CCutCase {
    int32_t width, height;
    uint16_t bits;
    bool topDown;
    int32_t keptWidth, keptHeight;  // the part a strip slot shows: at most 91 x 69
};

TEST(Thumbnail, ALargerBitmapKeepsThePartASlotShows) {
    const CCutCase cases[] = {
        {2000, 300, 24, false, 91, 69}, {2000, 300, 24, true, 91, 69}, {100, 80, 8, false, 91, 69},
        {91, 69, 24, false, 91, 69},    {92, 70, 8, true, 91, 69},    {5, 200, 24, false, 5, 69},
        {300, 3, 8, false, 91, 3},
    };
    const std::string path = ::testing::TempDir() + "cut.bmp";
    for (const CCutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.bits << (c.topDown ? " top-down" : ""));
        const std::vector<uint8_t> file = Picture(c.width, c.height, c.bits, c.topDown);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                    static_cast<std::streamsize>(file.size()));
        int32_t w[2] = {-1, -1}, h[2] = {-1, -1};
        uint8_t* pixels[2] = {nullptr, nullptr};
        ASSERT_TRUE(DecodeThumbnail(file.data(), file.size(), &w[0], &h[0], &pixels[0]));
        ASSERT_TRUE(ReadBmpFile(path.c_str(), &w[1], &h[1], &pixels[1]));
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k == 0 ? "in memory" : "from the file");
            ASSERT_EQ(w[k], c.keptWidth);
            ASSERT_EQ(h[k], c.keptHeight);
            for (int y = 0; y < h[k]; ++y)
                for (int x = 0; x < w[k]; ++x) {
                    const uint8_t* p = pixels[k] + (y * w[k] + x) * 3;
                    const CRgb e = PictureRgb(x, y, c.bits);
                    ASSERT_TRUE(p[0] == e.r && p[1] == e.g && p[2] == e.b) << x << "," << y;
                }
            platform::PageFree(pixels[k]);
        }
    }
}

}  // namespace
