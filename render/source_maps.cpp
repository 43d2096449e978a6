#include "render/source_maps.h"

#include <cstddef>

#include "framework/thread_pool.h"
#include "platform/platform.h"
#include "render/render_state.h"
#include "render/source_pixels.h"

namespace {

template <typename T>
void FillBrightness(const CGlintFrame& s, int32_t first, int32_t end, float* map) {
    ForEachSourcePixel<T>(s, first, end, [map](size_t i, const T* p) {
        if (p[0] == 0) return;
        constexpr float k = TCDepth<T>::kColorScale;
        const float mean = (static_cast<float>(p[1]) / k + static_cast<float>(p[2]) / k +
                            static_cast<float>(p[3]) / k) / 3.0f;
        if (mean > 0.0f) map[i] = mean;
    });
}

template <typename T>
void FillAlphaMask(const CGlintFrame& s, int32_t first, int32_t end, uint8_t* mask) {
    ForEachSourcePixel<T>(s, first, end, [mask](size_t i, const T* p) {
        if (p[0] != 0) mask[i] = 255;
    });
}

// A zeroed frame-sized map filled at the frame's depth, row band by row band; null when it
// cannot be had.
template <typename V>
V* BuildMap(const CGlintFrame& s, void (*fill8)(const CGlintFrame&, int32_t, int32_t, V*),
            void (*fill16)(const CGlintFrame&, int32_t, int32_t, V*)) {
    if (s.width <= 0 || s.height <= 0) return nullptr;
    const size_t pixels = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
    auto* map = static_cast<V*>(platform::PageAlloc(pixels * sizeof(V)));
    if (map == nullptr) return nullptr;
    const auto fill = s.deep ? fill16 : fill8;
    try {
        ForEachRowBand(s.height, [&](int32_t first, int32_t end) { fill(s, first, end, map); });
    } catch (...) {
        // Memory for the bands ran out: the map goes, and so does the render.
        platform::PageFree(map);
        throw;
    }
    return map;
}

}  // namespace

float* BuildSourceBrightnessMap(const CGlintFrame& s) {
    return BuildMap<float>(s, FillBrightness<uint8_t>, FillBrightness<uint16_t>);
}

uint8_t* BuildSourceAlphaMask(const CGlintFrame& s) {
    return BuildMap<uint8_t>(s, FillAlphaMask<uint8_t>, FillAlphaMask<uint16_t>);
}
