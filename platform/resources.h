// Resources compiled into a module on Linux, where a shared object has no resource section.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct CResourceEntry {
    const char* type;  // "BITMAP", "PiPL", ...
    int id;
    const uint8_t* data;
    size_t size;
};

// The table of the program or module; a module's generated resource file defines it.
const CResourceEntry* ModuleResourceTable(size_t* count);

// A decoded bitmap file (24-bit or 8-bit palette, bottom-up or top-down): red, green, blue per
// pixel, top row first. False for anything else or a file that does not hold what it claims.
bool DecodeBitmapFile(const uint8_t* data, size_t size, int* width, int* height, uint8_t** rgb);

}  // namespace platform
