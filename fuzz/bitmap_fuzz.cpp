// The thumbnail reader on arbitrary bytes, in memory and from a file: the file reader, which reads
// only the headers and the rows it keeps, must give what the reader in memory gives.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "framework/preset_thumbnail.h"
#include "platform/platform.h"

namespace {
// One file per fuzzing process, removed when it ends.
struct CScratchFile {
    std::string path = "/tmp/bitmap_fuzz_" + std::to_string(getpid()) + ".bmp";
    ~CScratchFile() { std::remove(path.c_str()); }
};

const std::string& ScratchFile() {
    static const CScratchFile file;
    return file.path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int32_t width = 0, height = 0;
    uint8_t* pixels = nullptr;
    const bool decoded = DecodeThumbnail(data, size, &width, &height, &pixels);
    if (decoded) {
        if (width <= 0 || width > kThumbnailMaxWidth || height <= 0 || height > kThumbnailMaxHeight) __builtin_trap();
        // Touch every output byte so a short block shows under the address sanitizer.
        volatile uint8_t sum = 0;
        for (size_t i = 0; i < static_cast<size_t>(width) * height * 3; ++i) sum = sum + pixels[i];
    } else if (width != 0 || height != 0 || pixels != nullptr) {
        __builtin_trap();
    }

    std::ofstream(ScratchFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    int32_t fileWidth = -1, fileHeight = -1;
    uint8_t* filePixels = nullptr;
    const bool read = ReadBmpFile(ScratchFile().c_str(), &fileWidth, &fileHeight, &filePixels);
    if (read != decoded || fileWidth != width || fileHeight != height) __builtin_trap();
    if (read && std::memcmp(pixels, filePixels, static_cast<size_t>(width) * height * 3) != 0) __builtin_trap();
    platform::PageFree(pixels);
    platform::PageFree(filePixels);
    return 0;
}
