// Small numeric helpers the drawing of the primitives shares: the extent it draws within and the
// frame rows a primitive reaches; and those of the raster loops.
#pragma once

#include <cmath>
#include <cstdint>

#include "render/kernels/raster_math.h"

// Largest coordinate or extent in pixels the primitives draw; beyond it (or for NaN and
// infinities) an element draws nothing, and every integer step stays exact in float.
constexpr float kMaxDrawExtent = 16777216.0f;

inline bool IsDrawable(float v) { return std::fabs(v) <= kMaxDrawExtent; }

// Rows [begin, end) of a frame of `height` rows that the rows first .. last may reach.
struct CRowSpan {
    int32_t begin, end;
};
inline CRowSpan FrameRows(int64_t first, int64_t last, int32_t height) {
    const int64_t begin = first < 0 ? 0 : first;
    const int64_t end = last + 1 > height ? height : last + 1;
    return begin < end ? CRowSpan{static_cast<int32_t>(begin), static_cast<int32_t>(end)} : CRowSpan{0, 0};
}
