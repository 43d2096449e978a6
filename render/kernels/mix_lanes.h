// The final mix at the width of the file that includes this (lanes.h): "Mix with original"
// over a row, a group of kLanes pixels a step, with the same operations in the same order as
// MixPixel (pixel_plot.h), so the frames come out bit-identical to it. Every channel holds a whole
// value within 0 .. full scale, so the mixed values are too: they are truncated without the
// limits MixPixel's stores keep against NaN, which such values cannot give.
#pragma once

#include <cstdint>
#include <cstring>

#include "render/kernels/kernel_codes.h"
#include "render/kernels/lanes.h"
#include "render/kernels/render_target.h"

namespace {

// A group of pixels as they lie in a row: one vector of 8-bit pixels, two of 16-bit ones.
template <typename T>
struct TCPixelWords {
    static constexpr size_t kStep = sizeof(CLaneI) / sizeof(T);  // channels a vector holds
    CLaneI v[sizeof(T)];

    static FX_LANE_INLINE TCPixelWords Load(const T* p) {
        TCPixelWords w;
        for (size_t k = 0; k < sizeof(T); ++k) std::memcpy(&w.v[k], p + k * kStep, sizeof(CLaneI));
        return w;
    }
    FX_LANE_INLINE void Store(T* p) const {
        for (size_t k = 0; k < sizeof(T); ++k) std::memcpy(p + k * kStep, &v[k], sizeof(CLaneI));
    }
};

// The alpha, red, green and blue channels of a group, each in a vector of its own.
template <typename T>
FX_LANE_INLINE void SplitChannels(const TCPixelWords<T>& w, CLaneI c[4]) {
    if constexpr (sizeof(T) == 1) {
        for (int k = 0; k < 4; ++k) c[k] = (w.v[0] >> (8 * k)) & 0xFF;
    } else {
        CLaneI ar, gb;
        Unzip(w.v[0], w.v[1], ar, gb);
        c[0] = ar & 0xFFFF;
        c[1] = (ar >> 16) & 0xFFFF;
        c[2] = gb & 0xFFFF;
        c[3] = (gb >> 16) & 0xFFFF;
    }
}

template <typename T>
FX_LANE_INLINE TCPixelWords<T> JoinChannels(const CLaneI c[4]) {
    TCPixelWords<T> w;
    if constexpr (sizeof(T) == 1)
        w.v[0] = c[0] | (c[1] << 8) | (c[2] << 16) | (c[3] << 24);
    else
        Zip(c[0] | (c[1] << 16), c[2] | (c[3] << 16), w.v[0], w.v[1]);
    return w;
}

// Word by word, `a` where its pixel is in `pixels`, else `b`.
template <typename T>
FX_LANE_INLINE TCPixelWords<T> SelectPixels(CLaneI pixels, const TCPixelWords<T>& a, const TCPixelWords<T>& b) {
    TCPixelWords<T> w;
    CLaneI mask[2] = {pixels, pixels};
    if constexpr (sizeof(T) == 2) Double(pixels, mask[0], mask[1]);
    for (size_t k = 0; k < sizeof(T); ++k) w.v[k] = Select(mask[k], a.v[k], b.v[k]);
    return w;
}

template <typename T, EMixMode Mode>
FX_LANE_INLINE void MixGroup(T* out, const T* in) {
    const TCPixelWords<T> drawn = TCPixelWords<T>::Load(out), input = TCPixelWords<T>::Load(in);
    CLaneI o[4];
    SplitChannels(drawn, o);
    // A pixel nothing was drawn into takes the input as it is; most of a frame of light is empty.
    const CLaneI empty = o[0] == SplatI(0);
    if (All(empty)) {
        input.Store(out);
        return;
    }
    TCPixelWords<T> mixed = drawn;
    if constexpr (Mode == EMixMode::kNormal || Mode == EMixMode::kAdd) {
        CLaneI i[4];
        SplitChannels(input, i);
        const CLaneF M = Splat(TCDepth<T>::kMax);
        const CLaneF outAlpha = ToFloat(o[0]), inAlpha = ToFloat(i[0]);
        const CLaneF a = outAlpha / M;
        CLaneI m[4];
        if constexpr (Mode == EMixMode::kNormal) {
            const CLaneF rest = Splat(1.0f) - a;
            for (int c = 1; c < 4; ++c) m[c] = Trunc(a * ToFloat(o[c]) + rest * ToFloat(i[c]));
            m[0] = Trunc(Max(outAlpha, inAlpha));
        } else {
            const CLaneF inScale = inAlpha / M;
            const CLaneI opaque = inAlpha >= M;
            for (int c = 1; c < 4; ++c) {
                const CLaneF t = Select(opaque, ToFloat(i[c]), ToFloat(i[c]) * inScale);
                m[c] = Trunc(Min(M, ToFloat(o[c]) * a + t));
            }
            m[0] = Trunc(Min(M, outAlpha + inAlpha));
        }
        mixed = JoinChannels<T>(m);
    }
    SelectPixels<T>(empty, input, mixed).Store(out);
}

// Count pixels of a row; the last ones, short of a group, through a group of copies.
template <typename T, EMixMode Mode>
void MixRowIn(T* out, const T* in, int32_t count) {
    int32_t x = 0;
    for (; x + kLanes <= count; x += kLanes) MixGroup<T, Mode>(out + 4 * x, in + 4 * x);
    if constexpr (kLanes > 1) {
        if (x >= count) return;
        T o[4 * kLanes] = {}, i[4 * kLanes] = {};
        const size_t bytes = static_cast<size_t>(count - x) * 4 * sizeof(T);
        std::memcpy(o, out + 4 * x, bytes);
        std::memcpy(i, in + 4 * x, bytes);
        MixGroup<T, Mode>(o, i);
        std::memcpy(out + 4 * x, o, bytes);
    }
}

// The mix of one row at this width, the mode chosen once.
template <typename T>
void MixRowLanes(T* out, const T* in, int32_t count, EMixMode mode) {
    switch (mode) {
        case EMixMode::kNormal: return MixRowIn<T, EMixMode::kNormal>(out, in, count);
        case EMixMode::kAdd: return MixRowIn<T, EMixMode::kAdd>(out, in, count);
        default: return MixRowIn<T, EMixMode::kReplace>(out, in, count);
    }
}

}  // namespace
