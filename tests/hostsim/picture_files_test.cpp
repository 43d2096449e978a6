// Picture files the reference host reads: a header that declares more pixels than its file holds
// is refused before any memory is taken for them, one with a side above 32768 pixels with that
// limit named; an interlaced PNG reads as the plain one.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/fxhost/image_io.h"

namespace {

std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string PamHeader(int width, int height, int maxval) {
    return "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) + "\nDEPTH 4\nMAXVAL " +
           std::to_string(maxval) + "\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
}

uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string BigEndian32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
    return BigEndian32(static_cast<uint32_t>(data.size())) + type + data + BigEndian32(Crc32(type + data));
}

// A PNG that declares a width x height RGBA picture of 8 bits, with a few bytes of data.
std::string SmallPngDeclaring(uint32_t width, uint32_t height) {
    const std::string header = BigEndian32(width) + BigEndian32(height) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
           PngChunk("IEND", "");
}

struct CRefusedPicture {
    const char* name;
    std::string bytes;
    const char* message;  // the error after "<path>: "
};

TEST(PictureFiles, HeadersThatDeclareMoreThanTheFileHoldsOrTooLongASideAreRefused) {
    const CRefusedPicture cases[] = {
        {"huge.pam", PamHeader(32768, 32768, 65535),
         "declares 32768 x 32768 pixels of 16 bits (8589934592 bytes) but holds 0"},
        {"short.pam", PamHeader(2, 1, 255) + std::string(7, '\x40'),
         "declares 2 x 1 pixels of 8 bits (8 bytes) but holds 7"},
        {"long_line.pam", "P7\n#" + std::string(2000, 'x') + "\n" + PamHeader(1, 1, 255).substr(3) + "abcd",
         "a header line longer than 1024"},
        // 32768 rows of at least 1 + 4096 bytes; deflate gives at most 1032 bytes per byte. The
        // file: signature 8, IHDR 12 + 13, IDAT 12 + 8, IEND 12 = 65 bytes.
        {"huge.png", SmallPngDeclaring(32768, 32768), "declares 32768 x 32768 pixels, more than its 65 bytes can hold"},
        // A side above the limit, whatever the file holds; PNG sides above a million libpng itself
        // refuses, so the reader names the limit before it.
        {"wide.pam", PamHeader(32769, 1, 255),
         "32769 x 1 pixels; fxhost reads pictures of at most 32768 pixels a side"},
        {"tall.pam", "P7\nWIDTH 2\nHEIGHT 99999999999\nDEPTH 4\nMAXVAL 65535\nENDHDR\n",
         "2 x 99999999999 pixels; fxhost reads pictures of at most 32768 pixels a side"},
        {"wide.png", SmallPngDeclaring(32769, 1),
         "32769 x 1 pixels; fxhost reads pictures of at most 32768 pixels a side"},
        {"widest.png", SmallPngDeclaring(0x7FFFFFFF, 2),
         "2147483647 x 2 pixels; fxhost reads pictures of at most 32768 pixels a side"},
    };
    for (const CRefusedPicture& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile(c.name, c.bytes);
        CPicture picture;
        EXPECT_EQ(ReadPicture(path, picture), path + ": " + c.message);
        EXPECT_TRUE(picture.rgba.empty());
    }
}

TEST(PictureFiles, AFolderIsNoPicture) {
    const std::string folder = ::testing::TempDir() + "folder.pam";
    std::filesystem::create_directories(folder);
    CPicture picture;
    EXPECT_EQ(ReadPicture(folder, picture), folder + ": a folder, not a picture");
}

TEST(PictureFiles, APamThatHoldsItsPixelsIsRead) {
    const std::string path = WriteFile("two.pam", PamHeader(2, 1, 255) + std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    CPicture picture;
    ASSERT_EQ(ReadPicture(path, picture), "");
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 1);
    EXPECT_EQ(picture.rgba, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// Channel c of pixel (x, y) in the fixtures that fixtures/write_interlaced.py writes.
uint16_t Value(int bits, int x, int y, int c) {
    return bits == 16 ? static_cast<uint16_t>((x * 5003 + y * 3001 + c * 17011 + 12345) % 65536)
                      : static_cast<uint16_t>((x * 29 + y * 53 + c * 71 + 7) % 256);
}

TEST(PictureFiles, AnInterlacedPngReadsAsThePlainOneAtBothDepths) {
    for (const int bits : {8, 16})
        for (const char* layout : {"plain", "interlaced"}) {
            const std::string name = "rgba" + std::to_string(bits) + "_13x11_" + layout + ".png";
            SCOPED_TRACE(name);
            CPicture picture;
            ASSERT_EQ(ReadPicture(std::string(FX_SOURCE_DIR) + "/tests/hostsim/fixtures/" + name, picture), "");
            ASSERT_EQ(picture.width, 13);
            ASSERT_EQ(picture.height, 11);
            EXPECT_EQ(picture.bits, bits);
            ASSERT_EQ(picture.rgba.size(), size_t{13 * 11 * 4});
            int wrong = 0;
            for (int y = 0; y < 11; ++y)
                for (int x = 0; x < 13; ++x)
                    for (int c = 0; c < 4; ++c)
                        wrong += picture.rgba[static_cast<size_t>((y * 13 + x) * 4 + c)] != Value(bits, x, y, c);
            EXPECT_EQ(wrong, 0);
        }
}

}  // namespace
