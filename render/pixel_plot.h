// The pixel writer every raster loop ends in, one template over the 8- and 16-bit channel types;
// included by the raster code only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "render/paint.h"
#include "render/render_target.h"

// Truncating store; the clamp only bites for values no valid colour produces (and NaN).
template <typename T>
inline T StoreChannel(float v) {
    // Written so NaN lands on 0 and the compiler keeps it branch-free.
    return static_cast<T>(std::min(TCDepth<T>::kMax, std::max(0.0f, v)));
}

// Combines the paint's colour with output pixel (x, y) under the paint's blend code. Pixels
// outside the frame or the target's rows, and intensities not above 0, write nothing.
template <typename T>
void PlotPixel(const CRenderTarget& t, const CPaint& paint, int32_t x, int32_t y, float intensity) {
    if (!(intensity > 0.0f) || x < 0 || y < t.rowBegin || x >= t.width || y >= t.rowEnd) return;
    T* out = t.Out<T>();
    if (out == nullptr) return;
    constexpr float M = TCDepth<T>::kMax;
    auto clamp = [](float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); };
    T* p = out + static_cast<size_t>(x) * 4 + static_cast<size_t>(y) * static_cast<size_t>(t.outRowStride);
    const float color[3] = {static_cast<float>(paint.colorR) * TCDepth<T>::kColorScale,
                            static_cast<float>(paint.colorG) * TCDepth<T>::kColorScale,
                            static_cast<float>(paint.colorB) * TCDepth<T>::kColorScale};
    const float alpha = static_cast<float>(p[0]);
    float ch[3] = {static_cast<float>(p[1]), static_cast<float>(p[2]), static_cast<float>(p[3])};
    float i = intensity;

    EBlend code = paint.blend;
    if (code == EBlend::kCoverMasked || code == EBlend::kLightenMasked || code == EBlend::kLightenRaiseMasked) {
        if (paint.maskBySource) {
            // The input layer's alpha at (x, y); 0 where the input does not reach.
            const T* in = t.In<T>();
            const size_t at = static_cast<size_t>(x) * 4 + static_cast<size_t>(y) * static_cast<size_t>(t.inRowStride);
            const float s = in == nullptr || x >= t.inWidth || y >= t.inHeight ? 0.0f : static_cast<float>(in[at]);
            i = i * s / M;
        }
        i = std::min(i, M);
        if (code == EBlend::kCoverMasked) {
            if (!(i > 0.0f)) return;
            code = EBlend::kCover;
        } else {
            i = std::max(i, 0.0f);
            code = code == EBlend::kLightenMasked ? EBlend::kLighten : EBlend::kLightenRaise;
        }
    }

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
