// The frame a raster pass writes: output and input pixels with their strides (in channel units of
// the depth), the frame and input sizes, and the rows [rowBegin, rowEnd) the pass may touch.
#pragma once

#include <cstdint>

struct CRenderTarget {
    uint8_t* out8 = nullptr;  // the view of the depth is set, the other is null
    uint16_t* out16 = nullptr;
    const uint8_t* in8 = nullptr;
    const uint16_t* in16 = nullptr;
    int32_t outRowStride = 0;
    int32_t inRowStride = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t inWidth = 0;  // readers of the input stay inside it when it is smaller
    int32_t inHeight = 0;
    bool deep = false;
    int32_t rowBegin = 0;
    int32_t rowEnd = 0;

    template <typename T>
    T* Out() const;
    template <typename T>
    const T* In() const;
    // The same frame narrowed to rows [first, end).
    CRenderTarget Rows(int32_t first, int32_t end) const {
        CRenderTarget band = *this;
        band.rowBegin = first;
        band.rowEnd = end;
        return band;
    }
};

template <>
inline uint8_t* CRenderTarget::Out<uint8_t>() const { return out8; }
template <>
inline uint16_t* CRenderTarget::Out<uint16_t>() const { return out16; }
template <>
inline const uint8_t* CRenderTarget::In<uint8_t>() const { return in8; }
template <>
inline const uint16_t* CRenderTarget::In<uint16_t>() const { return in16; }

// Channel depth of a raster pass: full scale M and the factor a 0..255 colour is written with.
template <typename T>
struct TCDepth;
template <>
struct TCDepth<uint8_t> {
    static constexpr float kMax = 255.0f;
    static constexpr float kColorScale = 1.0f;
};
template <>
struct TCDepth<uint16_t> {
    static constexpr float kMax = 32768.0f;
    static constexpr float kColorScale = 128.50197f;
};

// The full scale M of a frame's depth, where the depth is chosen at run time.
inline float FullScale(bool deep) { return deep ? TCDepth<uint16_t>::kMax : TCDepth<uint8_t>::kMax; }

// Runs draw.template operator()<T>() with T the channel type of the target's depth, so the depth
// is chosen once per primitive or pass, outside its pixel loops.
template <typename F>
void AtTargetDepth(const CRenderTarget& target, F&& draw) {
    if (target.deep)
        draw.template operator()<uint16_t>();
    else
        draw.template operator()<uint8_t>();
}
