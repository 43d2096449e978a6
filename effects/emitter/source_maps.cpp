/*
 * Builds frame-sized per-pixel maps from the input pixels held in the shared render state: a
 * brightness map of mean colour and a mask of covered pixels. Both builders go through BuildMap,
 * which sizes the map by the output frame and picks the 8- or 16-bit fill from the state's depth
 * flag. Each fill walks the overlap of input and output through ForEachSourcePixel. The state must
 * already hold the frame size, input size, stride and input pointer when a builder is called.
 */
#include "effects/emitter/source_maps.h"

#include <cstddef>

#include "platform/platform.h"
#include "render/render_state.h"

namespace {

// Per-depth access: the input pixel pointer from the render state, and the divisor each channel
// takes before averaging.
template <typename T>
struct TCSourceDepth;
template <>
struct TCSourceDepth<uint8_t> {
    static constexpr float kColorScale = 1.0f;
    static const uint8_t* In() { return g_renderState.inPixels8; }
};
template <>
struct TCSourceDepth<uint16_t> {
    static constexpr float kColorScale = 128.50197f;
    static const uint16_t* In() { return g_renderState.inPixels16; }
};

// Calls cell(index, pixel) for every output pixel the input covers; the rest stay 0.
template <typename T, typename F>
void ForEachSourcePixel(F cell) {
    const CGlintRenderState& s = g_renderState;
    const T* in = TCSourceDepth<T>::In();
    if (in == nullptr) return;
    // Only the overlap of input and output is walked, so a larger input is cut off and a smaller
    // one leaves the rest of the map at 0; e.g. output 100×50 and input 80×60 walk 50 rows of 80
    // columns.
    const int32_t rows = s.height < s.inHeight ? s.height : s.inHeight;
    const int32_t columns = s.width < s.inWidth ? s.width : s.inWidth;
    for (int32_t y = 0; y < rows; ++y) {
        // The input row advances by its own stride in elements of T, while the map index uses the
        // output width; each pixel is four channels.
        const T* row = in + static_cast<size_t>(y) * static_cast<size_t>(s.inRowStride);
        for (int32_t x = 0; x < columns; ++x)
            cell(static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x), row + 4 * x);
    }
}

template <typename T>
void FillBrightness(float* map) {
    ForEachSourcePixel<T>([map](size_t i, const T* p) {
        // A pixel whose first channel is 0 keeps the map's 0.
        if (p[0] == 0) return;
        constexpr float k = TCSourceDepth<T>::kColorScale;
        const float mean = (static_cast<float>(p[1]) / k + static_cast<float>(p[2]) / k +
                            static_cast<float>(p[3]) / k) / 3.0f;
        // E.g. 8-bit channels 30, 60, 90 give 60; a zero mean also leaves 0.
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
