// The thumbnail reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "framework/preset_library.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int32_t width = 0, height = 0;
    uint8_t* pixels = nullptr;
    if (DecodeThumbnail(data, size, &width, &height, &pixels)) {
        // Touch every output byte so a short block shows under the address sanitizer.
        volatile uint8_t sum = 0;
        for (size_t i = 0; i < static_cast<size_t>(width) * height * 3; ++i) sum = sum + pixels[i];
        platform::PageFree(pixels);
    } else if (width != 0 || height != 0 || pixels != nullptr) {
        __builtin_trap();
    }
    return 0;
}
