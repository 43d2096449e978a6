// Small numeric helpers the raster loops share: the renderer's pi, the unit clamp, and the clipping
// of a primitive's offsets to the frame and to a band's rows.
#pragma once

#include <cmath>
#include <cstdint>

// The renderer's pi: its pictures depend on this value, not on a more precise one.
constexpr float kRenderPi = 3.141592f;

// Limits to 0 .. 1; NaN gives 0.
inline float ClampUnit(float v) {
    if (!(v > 0.0f)) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// Narrows [first, last] to the offsets j whose pixel (int)(j + center) may lie in
// 0 .. limit - 1 (center drawable); the margin covers the rounding of the float sum, so no
// visible pixel is left out. May leave first > last.
inline void ClipOffsets(float center, int32_t limit, int32_t& first, int32_t& last) {
    const double c = static_cast<double>(center);
    const double margin = 2.0 + std::fabs(c) * 1e-6;
    const double lo = std::floor(-1.0 - c - margin);
    const double hi = std::ceil(static_cast<double>(limit) - c + margin);
    if (lo > first) first = static_cast<int32_t>(std::fmin(lo, 2147483647.0));
    if (hi < last) last = static_cast<int32_t>(std::fmax(hi, -2147483648.0));
}

// Narrows [first, last] to the offsets i whose pixel row rowOf(i) lies in [begin, end), for a
// rowOf that never decreases as i grows, so a raster loop visits only the rows of its band.
// May leave first > last.
template <typename F>
void NarrowToRows(int32_t& first, int32_t& last, int64_t begin, int64_t end, F rowOf) {
    if (first > last) return;
    // The smallest i in [first, last + 1] with rowOf(i) >= bound.
    auto lowest = [&](int64_t bound) {
        int64_t lo = first, hi = static_cast<int64_t>(last) + 1;
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (static_cast<int64_t>(rowOf(static_cast<int32_t>(mid))) >= bound)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const int64_t from = lowest(begin);
    const int64_t to = lowest(end) - 1;
    first = static_cast<int32_t>(from);
    last = static_cast<int32_t>(to);
}
