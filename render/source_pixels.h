// Reading the input layer at output coordinates, at either channel depth; the maps that key the
// layer (emission maps, the highlight map) share it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/kernels/render_target.h"
#include "render/render_state.h"

template <typename T>
const T* InputPixels(const CGlintFrame& frame);
template <>
inline const uint8_t* InputPixels<uint8_t>(const CGlintFrame& frame) { return frame.inPixels8; }
template <>
inline const uint16_t* InputPixels<uint16_t>(const CGlintFrame& frame) { return frame.inPixels16; }

// The input pixel (x, y), or null where the input does not reach.
template <typename T>
const T* SourcePixel(const CGlintFrame& frame, int32_t x, int32_t y) {
    const T* in = InputPixels<T>(frame);
    if (in == nullptr || x < 0 || y < 0 || x >= frame.inWidth || y >= frame.inHeight) return nullptr;
    return in + static_cast<size_t>(y) * static_cast<size_t>(frame.inRowStride) +
           static_cast<size_t>(x) * static_cast<size_t>(frame.pixelStride);
}

// Calls cell(index, pixel) for every output pixel of rows [rowBegin, rowEnd) that the input
// covers, index = y x width + x; pixel points at the alpha channel, then red, green, blue. T is
// the channel type of the frame's depth.
template <typename T, typename F>
void ForEachSourcePixel(const CRenderTarget& frame, int32_t rowBegin, int32_t rowEnd, F cell) {
    const T* in = frame.In<T>();
    if (in == nullptr) return;
    const int32_t rows = frame.height < frame.inHeight ? frame.height : frame.inHeight;
    const int32_t columns = frame.width < frame.inWidth ? frame.width : frame.inWidth;
    for (int32_t y = rowBegin; y < rowEnd && y < rows; ++y) {
        const T* row = in + static_cast<size_t>(y) * static_cast<size_t>(frame.inRowStride);
        for (int32_t x = 0; x < columns; ++x)
            cell(static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x),
                 row + 4 * static_cast<size_t>(x));
    }
}
template <typename T, typename F>
void ForEachSourcePixel(const CGlintFrame& frame, int32_t rowBegin, int32_t rowEnd, F cell) {
    ForEachSourcePixel<T>(FrameTarget(frame), rowBegin, rowEnd, cell);
}
