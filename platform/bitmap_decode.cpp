/*
 * Decodes a BMP file held in memory into a newly malloc'd buffer of top-down rows of 3-byte
 * red-green-blue pixels, so the caller must release it with free. Only uncompressed 24-bit and
 * 8-bit palette files are accepted. On any rejection the function returns false with *rgb null and
 * width and height left untouched.
 */
#include <cstdlib>
#include <cstring>

#include "platform/resources.h"

namespace platform {

namespace {

// Little-endian reads; p[3] is widened before the 24-bit shift, which keeps a high bit from
// reaching the sign bit of int.
uint32_t Read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool DecodeBitmapFile(const uint8_t* data, size_t size, int* width, int* height, uint8_t** rgb) {
    *rgb = nullptr;
    // 54 bytes cover the 14-byte file header and a 40-byte info header, which hold every field
    // read below (the last ends at 50).
    if (data == nullptr || size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t pixelOffset = Read32(data + 10);
    const uint32_t headerSize = Read32(data + 14);
    const int32_t w = static_cast<int32_t>(Read32(data + 18));
    const int32_t h = static_cast<int32_t>(Read32(data + 22));
    const uint16_t bits = Read16(data + 28);
    const uint32_t compression = Read32(data + 30);
    uint32_t colours = Read32(data + 46);
    if (headerSize < 40 || compression != 0 || (bits != 24 && bits != 8)) return false;
    // A negative height marks a file that stores its rows top-down; both sides are limited to
    // 16384.
    if (w <= 0 || w > 16384 || h == 0 || h < -16384 || h > 16384) return false;
    const bool topDown = h < 0;
    const int rows = topDown ? -h : h;
    // Rows are padded to a multiple of 4 bytes: w = 3 at 24 bits gives (72 + 31) / 32 × 4 = 12
    // bytes (9 of pixels), and at 8 bits gives 4.
    const size_t rowBytes = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
    // pixelOffset is tested first so that size - pixelOffset cannot wrap; the subtraction also
    // keeps the sum from overflowing.
    if (pixelOffset > size || rowBytes * static_cast<size_t>(rows) > size - pixelOffset) return false;
    const uint8_t* palette = data + 14 + headerSize;
    if (bits == 8) {
        // A count of 0 means the full 256-entry table, and a larger count is cut to 256; the table
        // must end before the pixel data.
        if (colours == 0 || colours > 256) colours = 256;
        if (14 + static_cast<size_t>(headerSize) + colours * 4 > pixelOffset) return false;
    }
    auto* out = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(w) * rows * 3));
    if (out == nullptr) return false;
    for (int y = 0; y < rows; ++y) {
        // A bottom-up file stores the bottom row first, so output row y reads stored row rows - 1
        // - y.
        const uint8_t* row = data + pixelOffset + rowBytes * static_cast<size_t>(topDown ? y : rows - 1 - y);
        uint8_t* dst = out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const uint8_t* bgr = nullptr;
            if (bits == 24) {
                bgr = row + x * 3;
            } else {
                const uint32_t index = row[x];
                static const uint8_t kBlack[3] = {0, 0, 0};
                // An index at or beyond the table's count yields black rather than a read past the
                // table.
                bgr = index < colours ? palette + index * 4 : kBlack;
            }
            // Stored order is blue-green-red; the output reverses it.
            dst[x * 3 + 0] = bgr[2];
            dst[x * 3 + 1] = bgr[1];
            dst[x * 3 + 2] = bgr[0];
        }
    }
    *width = w;
    *height = rows;
    *rgb = out;
    return true;
}

}  // namespace platform
