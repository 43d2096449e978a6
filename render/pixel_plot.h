// The pixel writer every raster loop ends in, one template over the 8- and 16-bit channel types;
// included by the raster code only. PlotPixel is the plain writer, checking everything per call;
// TCPixelWriter is the same writer set up once per primitive for the fast raster loops.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "render/paint.h"
#include "render/render_target.h"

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

// PlotPixel for the pixels of one primitive: the target's pointers, the blend code and the
// scaled colour are taken once. Callers keep (x, y) inside the frame and the target's rows and
// only write into a target with an output.
template <typename T>
class TCPixelWriter {
public:
    TCPixelWriter(const CRenderTarget& t, const CPaint& paint)
        : t_(t), out_(t.Out<T>()), code_(paint.blend), masked_(IsMaskedBlend(paint.blend)),
          maskBySource_(paint.maskBySource != 0) {
        SetColor(paint.colorR, paint.colorG, paint.colorB);
    }
    void SetColor(int32_t r, int32_t g, int32_t b) { ScaleColor<T>(r, g, b, color_); }
    FX_ALWAYS_INLINE void Put(int32_t x, int32_t y, float intensity) const {
        if (!(intensity > 0.0f)) return;
        T* p = out_ + static_cast<size_t>(x) * 4 + static_cast<size_t>(y) * static_cast<size_t>(t_.outRowStride);
        float i = intensity;
        EBlend code = code_;
        if (masked_) {
            const float s = maskBySource_ ? SourceAlpha<T>(t_, x, y) : 0.0f;
            if (!ResolveMaskedBlend<T>(code, i, maskBySource_, s)) return;
        }
        BlendPixel<T>(p, color_, i, code);
    }

private:
    const CRenderTarget& t_;
    T* out_;
    EBlend code_;
    bool masked_, maskBySource_;
    float color_[3];
};
