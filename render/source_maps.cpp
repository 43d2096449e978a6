#include "render/source_maps.h"

#include <cstddef>

#include "platform/platform.h"
#include "render/render_state.h"
#include "render/source_pixels.h"

namespace {

template <typename T>
void FillBrightness(float* map) {
    ForEachSourcePixel<T>([map](size_t i, const T* p) {
        if (p[0] == 0) return;
        constexpr float k = TCSourceDepth<T>::kColorScale;
        const float mean = (static_cast<float>(p[1]) / k + static_cast<float>(p[2]) / k +
                            static_cast<float>(p[3]) / k) / 3.0f;
        if (mean > 0.0f) map[i] = mean;
    });
}

template <typename T>
void FillAlphaMask(uint8_t* mask) {
    ForEachSourcePixel<T>([mask](size_t i, const T* p) {
        if (p[0] != 0) mask[i] = 255;
    });
}

// A zeroed frame-sized map filled at the frame's depth; null when it cannot be had.
template <typename V>
V* BuildMap(void (*fill8)(V*), void (*fill16)(V*)) {
    const CGlintRenderState& s = g_renderState;
    if (s.width <= 0 || s.height <= 0) return nullptr;
    const size_t pixels = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
    auto* map = static_cast<V*>(platform::PageAlloc(pixels * sizeof(V)));
    if (map != nullptr) (s.deep ? fill16 : fill8)(map);
    return map;
}

}  // namespace

float* BuildSourceBrightnessMap() { return BuildMap<float>(FillBrightness<uint8_t>, FillBrightness<uint16_t>); }

uint8_t* BuildSourceAlphaMask() { return BuildMap<uint8_t>(FillAlphaMask<uint8_t>, FillAlphaMask<uint16_t>); }
