#include "framework/preset_thumbnail.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "framework/preset_library.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kMaxThumbnailSide = 16384;
constexpr size_t kFileHeaderBytes = 14;
// The information headers this reader knows: from the 40-byte one to the 124-byte one. A smaller
// (core) header keeps its fields elsewhere, so reading it as these would misread it.
constexpr uint32_t kMinInfoHeader = 40;
constexpr uint32_t kMaxInfoHeader = 124;
constexpr size_t kPaletteBytes = 1024;
// Everything the headers and the palette can take up.
constexpr size_t kMaxHeadBytes = kFileHeaderBytes + kMaxInfoHeader + kPaletteBytes;
constexpr uint32_t kUncompressed = 0;  // BI_RGB

uint32_t ReadLE32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t ReadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Where a bitmap's rows lie and which of them a slot shows.
struct CBmpLayout {
    uint64_t dataOffset = 0;
    size_t rowBytes = 0;  // a stored row, padding included
    size_t rows = 0;
    bool topDown = false;
    int bytesPerPixel = 0;
    size_t keptColumns = 0;
    size_t keptRows = 0;
    uint8_t palette[kPaletteBytes] = {};  // blue, green, red, reserved; black past the file's end

    // File offset of kept row y (0 is the top row).
    uint64_t RowOffset(size_t y) const { return dataOffset + rowBytes * (topDown ? y : rows - 1 - y); }
};

// The headers at the start of a file of fileSize bytes (head holds its first headSize bytes, all
// of them up to kMaxHeadBytes). False for anything this reader does not take.
bool ReadBmpLayout(const uint8_t* head, size_t headSize, uint64_t fileSize, CBmpLayout* layout) {
    if (headSize < kFileHeaderBytes + kMinInfoHeader) return false;
    const uint32_t headerSize = ReadLE32(head + 14);
    const int32_t w = static_cast<int32_t>(ReadLE32(head + 18));
    const int32_t h = static_cast<int32_t>(ReadLE32(head + 22));
    const uint16_t bits = ReadLE16(head + 28);
    if (headerSize < kMinInfoHeader || headerSize > kMaxInfoHeader) return false;
    // Run-length and other compressed rows are not rows of pixels: no thumbnail rather than garbage.
    if (ReadLE32(head + 30) != kUncompressed) return false;
    if (bits != 24 && bits != 8) return false;
    // A negative height marks rows stored top row first.
    if (w <= 0 || w > kMaxThumbnailSide || h == 0 || h < -kMaxThumbnailSide || h > kMaxThumbnailSide) return false;
    layout->topDown = h < 0;
    layout->rows = static_cast<size_t>(layout->topDown ? -int64_t{h} : h);
    const size_t cols = static_cast<size_t>(w);
    layout->rowBytes = bits == 24 ? cols * 3 + cols % 4 : cols + (cols % 4 != 0 ? 4 - cols % 4 : 0);
    layout->dataOffset = ReadLE32(head + 10);
    if (layout->dataOffset > fileSize || layout->rows * layout->rowBytes > fileSize - layout->dataOffset) return false;
    layout->bytesPerPixel = bits / 8;
    layout->keptColumns = std::min<size_t>(cols, kThumbnailMaxWidth);
    layout->keptRows = std::min<size_t>(layout->rows, kThumbnailMaxHeight);
    // The palette follows the information header, whatever its size.
    const size_t paletteOffset = kFileHeaderBytes + headerSize;
    if (bits == 8 && paletteOffset < headSize)
        std::memcpy(layout->palette, head + paletteOffset, std::min(kPaletteBytes, headSize - paletteOffset));
    return true;
}

// The kept rows as red, green, blue in a page-allocated block; `row(y)` gives the stored bytes of
// kept row y from its first pixel on. Null when the block cannot be had.
template <typename FRow>
uint8_t* ConvertKeptRows(const CBmpLayout& layout, FRow row) {
    const size_t cols = layout.keptColumns;
    auto* out = static_cast<uint8_t*>(platform::PageAlloc(layout.keptRows * cols * 3));
    if (out == nullptr) return nullptr;
    for (size_t y = 0; y < layout.keptRows; ++y) {
        const uint8_t* stored = row(y);
        uint8_t* dst = out + y * cols * 3;
        for (size_t x = 0; x < cols; ++x) {
            const uint8_t* bgr = layout.bytesPerPixel == 3 ? stored + x * 3 : layout.palette + stored[x] * 4;
            dst[x * 3 + 0] = bgr[2];
            dst[x * 3 + 1] = bgr[1];
            dst[x * 3 + 2] = bgr[0];
        }
    }
    return out;
}

bool Deliver(const CBmpLayout& layout, uint8_t* out, int32_t* width, int32_t* height, uint8_t** pixels) {
    if (out == nullptr) return false;
    *width = static_cast<int32_t>(layout.keptColumns);
    *height = static_cast<int32_t>(layout.keptRows);
    *pixels = out;
    return true;
}

}  // namespace

bool DecodeThumbnail(const uint8_t* data, size_t size, int32_t* width, int32_t* height, uint8_t** pixels) {
    *width = 0;
    *height = 0;
    CBmpLayout layout;
    if (data == nullptr || !ReadBmpLayout(data, std::min(size, kMaxHeadBytes), size, &layout)) return false;
    uint8_t* out = ConvertKeptRows(layout, [&](size_t y) { return data + layout.RowOffset(y); });
    return Deliver(layout, out, width, height, pixels);
}

bool ReadBmpFile(const char* path, int32_t* width, int32_t* height, uint8_t** pixels) {
    *width = 0;
    *height = 0;
    CPresetFile file(path);
    uint8_t head[kMaxHeadBytes];
    const size_t headSize = static_cast<size_t>(std::min<uint64_t>(file.Size(), kMaxHeadBytes));
    CBmpLayout layout;
    if (!file.IsOpen() || !file.ReadAt(0, head, headSize) || !ReadBmpLayout(head, headSize, file.Size(), &layout))
        return false;
    // Only the kept part of each kept row is read.
    const size_t keptRowBytes = layout.keptColumns * static_cast<size_t>(layout.bytesPerPixel);
    std::vector<uint8_t> window;
    try {
        window.resize(layout.keptRows * keptRowBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t y = 0; y < layout.keptRows; ++y)
        if (!file.ReadAt(layout.RowOffset(y), window.data() + y * keptRowBytes, keptRowBytes)) return false;
    uint8_t* out = ConvertKeptRows(layout, [&](size_t y) { return window.data() + y * keptRowBytes; });
    return Deliver(layout, out, width, height, pixels);
}

void CThumbnailCache::Assign(CPresetEntry& entry, const char* path) {
    try {
        auto found = byPath_.find(path);
        if (found == byPath_.end()) found = byPath_.emplace(path, Read(path)).first;
        const CThumbnail& thumbnail = found->second;
        entry.sharedPixels = thumbnail.pixels;
        entry.pixels = thumbnail.pixels.get();
        entry.width = thumbnail.width;
        entry.height = thumbnail.height;
    } catch (const std::bad_alloc&) {
        // No room to remember the thumbnail: the entry goes without one.
    }
    entry.stride = entry.width * 3;
}

CThumbnailCache::CThumbnail CThumbnailCache::Read(const char* path) {
    CThumbnail thumbnail;
    const size_t largest = size_t{kThumbnailMaxWidth} * kThumbnailMaxHeight * 3;
    if (bytes_ + largest > kMaxStripThumbnailBytes) return thumbnail;
    uint8_t* pixels = nullptr;
    if (!ReadBmpFile(path, &thumbnail.width, &thumbnail.height, &pixels)) return thumbnail;
    // The owner takes the block at once; were that to fail, it releases the block itself.
    thumbnail.pixels = std::shared_ptr<uint8_t>(pixels, [](uint8_t* block) { platform::PageFree(block); });
    bytes_ += static_cast<size_t>(thumbnail.width) * thumbnail.height * 3;
    return thumbnail;
}
