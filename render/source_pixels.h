// Reading the input layer at output coordinates, at either channel depth; the maps that key the
// layer (emission maps, the highlight map) share it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/render_state.h"

template <typename T>
struct TCSourceDepth;
template <>
struct TCSourceDepth<uint8_t> {
    static constexpr float kAlphaScale = 255.0f;
    static constexpr float kColorScale = 1.0f;  // colour channels to the 0..255 scale
    static const uint8_t* In() { return g_renderState.inPixels8; }
};
template <>
struct TCSourceDepth<uint16_t> {
    static constexpr float kAlphaScale = 32768.0f;
    static constexpr float kColorScale = 128.50197f;
    static const uint16_t* In() { return g_renderState.inPixels16; }
};

// The input pixel (x, y), or null where the input does not reach.
template <typename T>
const T* SourcePixel(int32_t x, int32_t y) {
    const CGlintRenderState& s = g_renderState;
    const T* in = TCSourceDepth<T>::In();
    if (in == nullptr || x < 0 || y < 0 || x >= s.inWidth || y >= s.inHeight) return nullptr;
    return in + static_cast<size_t>(y) * static_cast<size_t>(s.inRowStride) +
           static_cast<size_t>(x) * static_cast<size_t>(s.pixelStride);
}

// Calls cell(index, pixel) for every output pixel the input covers, index = y x width + x;
// pixel points at the alpha channel, then red, green, blue.
template <typename T, typename F>
void ForEachSourcePixel(F cell) {
    const CGlintRenderState& s = g_renderState;
    const T* in = TCSourceDepth<T>::In();
    if (in == nullptr) return;
    const int32_t rows = s.height < s.inHeight ? s.height : s.inHeight;
    const int32_t columns = s.width < s.inWidth ? s.width : s.inWidth;
    for (int32_t y = 0; y < rows; ++y) {
        const T* row = in + static_cast<size_t>(y) * static_cast<size_t>(s.inRowStride);
        for (int32_t x = 0; x < columns; ++x)
            cell(static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x),
                 row + static_cast<size_t>(x) * static_cast<size_t>(s.pixelStride));
    }
}
