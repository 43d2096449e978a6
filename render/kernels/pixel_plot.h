// The plain pixel code, one template over the 8- and 16-bit channel types: PlotPixel, the writer
// every raster loop of the reference ends in and every path plots single pixels with, checking
// everything per call, and MixPixel, the final mix of one pixel. The kernels of the other paths do
// the same operations in the same order, several pixels at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/kernels/paint.h"
#include "render/kernels/render_target.h"

#define FX_ALWAYS_INLINE __attribute__((always_inline)) inline

// Truncating store; the clamp only bites for values no valid colour produces (and NaN).
template <typename T>
FX_ALWAYS_INLINE T StoreChannel(float v) {
    // Written so NaN lands on 0 and the compiler keeps it branch-free.
    return static_cast<T>(std::min(TCDepth<T>::kMax, std::max(0.0f, v)));
}

// The paint's colour at the scale of the depth.
template <typename T>
FX_ALWAYS_INLINE void ScaleColor(int32_t r, int32_t g, int32_t b, float color[3]) {
    color[0] = static_cast<float>(r) * TCDepth<T>::kColorScale;
    color[1] = static_cast<float>(g) * TCDepth<T>::kColorScale;
    color[2] = static_cast<float>(b) * TCDepth<T>::kColorScale;
}

// A masked code's intensity step, as kBlendCodes says: i scaled by the source alpha s when the
// paint masks by the source, then limited; the code turns into its unmasked twin. False when
// nothing is written.
template <typename T>
FX_ALWAYS_INLINE bool ResolveMaskedBlend(EBlend& code, float& i, bool maskBySource, float s) {
    constexpr float M = TCDepth<T>::kMax;
    const CBlendCode& row = BlendCodeOf(code);
    if (maskBySource) i = i * s / M;
    i = std::min(i, M);
    if (row.darkWritesNothing) {
        if (!(i > 0.0f)) return false;
    } else {
        i = std::max(i, 0.0f);
    }
    code = row.unmasked;
    return true;
}

// Combines `color` with the pixel at p at intensity i under an unmasked blend code.
template <typename T>
FX_ALWAYS_INLINE void BlendPixel(T* p, const float color[3], float i, EBlend code) {
    constexpr float M = TCDepth<T>::kMax;
    auto clamp = [](float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); };
    const float alpha = static_cast<float>(p[0]);
    float ch[3] = {static_cast<float>(p[1]), static_cast<float>(p[2]), static_cast<float>(p[3])};
    float newAlpha = alpha;
    switch (code) {
        case EBlend::kCover:
            i = clamp(i, 0.0f, M);
            if (alpha == 0.0f || i == M) {
                for (int c = 0; c < 3; ++c) ch[c] = color[c];
                newAlpha = alpha == 0.0f ? i : M;
            } else {
                const float f = i / M;
                for (int c = 0; c < 3; ++c) ch[c] = f * color[c] + ch[c] * (1.0f - f);
                newAlpha = std::max(alpha, i);
            }
            break;
        case EBlend::kAdd: {
            i = clamp(i, 0.0f, M);
            const float f = i / M;
            for (int c = 0; c < 3; ++c) ch[c] = std::min(M, ch[c] + color[c] * f);
            newAlpha = std::min(M, alpha + i);
            break;
        }
        case EBlend::kLighten:
        case EBlend::kLightenRaise: {
            i = clamp(i, 0.0f, M);
            const float f = i / M;
            for (int c = 0; c < 3; ++c) ch[c] = std::min(M, std::max(ch[c], color[c] * f));
            const float largest = std::max(ch[0], std::max(ch[1], ch[2]));
            newAlpha = code == EBlend::kLighten ? largest : std::max(alpha, std::max(i, largest));
            break;
        }
        case EBlend::kAddFull:
        case EBlend::kAddFullClamped:
            if (code == EBlend::kAddFullClamped) i = clamp(i, 0.0f, M);
            for (int c = 0; c < 3; ++c) ch[c] = std::min(M, ch[c] + color[c]);
            newAlpha = std::min(M, alpha + i);
            break;
        case EBlend::kAddFullGlow:
            for (int c = 0; c < 3; ++c) ch[c] = std::min(M, ch[c] + color[c]);
            newAlpha = std::max(alpha, std::max(ch[0], std::max(ch[1], ch[2])));
            break;
        default:
            return;
    }
    p[0] = StoreChannel<T>(newAlpha);
    p[1] = StoreChannel<T>(ch[0]);
    p[2] = StoreChannel<T>(ch[1]);
    p[3] = StoreChannel<T>(ch[2]);
}

// The input layer's alpha at (x, y); 0 where the input does not reach.
template <typename T>
FX_ALWAYS_INLINE float SourceAlpha(const CRenderTarget& t, int32_t x, int32_t y) {
    const T* in = t.In<T>();
    const size_t at = static_cast<size_t>(x) * 4 + static_cast<size_t>(y) * static_cast<size_t>(t.inRowStride);
    return in == nullptr || x >= t.inWidth || y >= t.inHeight ? 0.0f : static_cast<float>(in[at]);
}

// Combines the paint's colour with output pixel (x, y) under the paint's blend code. Pixels
// outside the frame or the target's rows, and intensities not above 0, write nothing.
template <typename T>
void PlotPixel(const CRenderTarget& t, const CPaint& paint, int32_t x, int32_t y, float intensity) {
    if (!(intensity > 0.0f) || x < 0 || y < t.rowBegin || x >= t.width || y >= t.rowEnd) return;
    T* out = t.Out<T>();
    if (out == nullptr) return;
    T* p = out + static_cast<size_t>(x) * 4 + static_cast<size_t>(y) * static_cast<size_t>(t.outRowStride);
    float color[3];
    ScaleColor<T>(paint.colorR, paint.colorG, paint.colorB, color);
    float i = intensity;
    EBlend code = paint.blend;
    if (IsMaskedBlend(code)) {
        const float s = paint.maskBySource ? SourceAlpha<T>(t, x, y) : 0.0f;
        if (!ResolveMaskedBlend<T>(code, i, paint.maskBySource != 0, s)) return;
    }
    BlendPixel<T>(p, color, i, code);
}

// "Mix with original" of one drawn pixel with the input's (mode 2 "Normal", 3 "Add"; any other
// mode only fills the pixels nothing was drawn into).
template <typename T, EMixMode Mode>
FX_ALWAYS_INLINE void MixPixel(T* out, const T* in) {
    constexpr float M = TCDepth<T>::kMax;
    if (out[0] == 0) {
        std::memcpy(out, in, 4 * sizeof(T));
        return;
    }
    const float outAlpha = static_cast<float>(out[0]);
    const float inAlpha = static_cast<float>(in[0]);
    const float a = outAlpha / M;
    if constexpr (Mode == EMixMode::kNormal) {
        const float rest = 1.0f - a;
        for (int c = 1; c < 4; ++c)
            out[c] = StoreChannel<T>(a * static_cast<float>(out[c]) + rest * static_cast<float>(in[c]));
        out[0] = StoreChannel<T>(std::max(outAlpha, inAlpha));
    } else if constexpr (Mode == EMixMode::kAdd) {
        const float inScale = inAlpha / M;
        const bool opaque = inAlpha >= M;
        for (int c = 1; c < 4; ++c) {
            const float t = opaque ? static_cast<float>(in[c]) : static_cast<float>(in[c]) * inScale;
            out[c] = StoreChannel<T>(std::min(M, static_cast<float>(out[c]) * a + t));
        }
        out[0] = StoreChannel<T>(std::min(M, outAlpha + inAlpha));
    }
}

// MixPixel over `count` pixels of a row, the mode chosen once.
template <typename T>
void MixRowPlain(T* out, const T* in, int32_t count, EMixMode mode) {
    auto each = [&]<EMixMode Mode>() {
        for (int32_t x = 0; x < count; ++x) MixPixel<T, Mode>(out + 4 * static_cast<size_t>(x), in + 4 * static_cast<size_t>(x));
    };
    switch (mode) {
        case EMixMode::kNormal: return each.template operator()<EMixMode::kNormal>();
        case EMixMode::kAdd: return each.template operator()<EMixMode::kAdd>();
        default: return each.template operator()<EMixMode::kReplace>();
    }
}
