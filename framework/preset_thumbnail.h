// Thumbnails of the preset strips: uncompressed 24-bit and 8-bit palette Windows bitmaps, read as
// red, green, blue per pixel, top row first, and cut to the part a strip slot shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "framework/preset_strip.h"

struct CPresetEntry;

// A slot shows its thumbnail from its 3-pixel inset to the next slot, and from the hovered top
// (2) to the bottom of the image. A larger bitmap keeps its top-left part of that size: it looks
// as before in its slot, and its decoded pixels stay small whatever size the file declares.
constexpr int32_t kThumbnailMaxWidth = kStripSlotPitch - 3;
constexpr int32_t kThumbnailMaxHeight = kStripImageHeight - 2;

// The bitmap in memory, in a page-allocated block. False (width and height 0, pixels untouched)
// for anything else, compressed bitmaps (run-length or other) included.
bool DecodeThumbnail(const uint8_t* data, size_t size, int32_t* width, int32_t* height, uint8_t** pixels);
// The same from a file, of which only the headers and the rows kept are read.
bool ReadBmpFile(const char* path, int32_t* width, int32_t* height, uint8_t** pixels);

// The thumbnails of one strip: each bitmap file is read once and its pixels are shared by every
// entry that names it; once the strip holds kMaxStripThumbnailBytes, further files are not read.
class CThumbnailCache {
public:
    static constexpr size_t kMaxStripThumbnailBytes = size_t{8} << 20;

    // Gives the entry the thumbnail at this path, or none.
    void Assign(CPresetEntry& entry, const char* path);

private:
    struct CThumbnail {
        std::shared_ptr<uint8_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
    };
    CThumbnail Read(const char* path);

    std::unordered_map<std::string, CThumbnail> byPath_;
    size_t bytes_ = 0;
};
