// The span blender's lanes: PlotPixel for a run of pixels of one row, a group of kLanes pixels a
// step, lane by lane with the same operations in the same order as PlotPixel; and the light a
// primitive gives the columns of a row (TCColumnLight), written through it. Included by the files
// that set the lane width (lanes.h) only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "render/kernels/lanes.h"
#include "render/kernels/pixel_plot.h"
#include "render/kernels/pixel_span.h"

namespace {

// The channels of a lane group of pixels.
struct CLanePixels {
    CLaneF a, r, g, b;
};

template <typename T>
FX_LANE_INLINE CLanePixels LoadPixels(const T* p) {
    if constexpr (sizeof(T) == 1) {
        CLaneI v;
        std::memcpy(&v, p, sizeof v);
        return {ToFloat(v & 0xFF), ToFloat((v >> 8) & 0xFF), ToFloat((v >> 16) & 0xFF), ToFloat((v >> 24) & 0xFF)};
    } else {
        // Two pixels in each vector: words alpha and red, then green and blue, in each pair.
        CLaneI v0, v1, ar, gb;
        std::memcpy(&v0, p, sizeof v0);
        std::memcpy(&v1, p + 2 * kLanes, sizeof v1);
        Unzip(v0, v1, ar, gb);
        return {ToFloat(ar & 0xFFFF), ToFloat((ar >> 16) & 0xFFFF), ToFloat(gb & 0xFFFF), ToFloat((gb >> 16) & 0xFFFF)};
    }
}

// StoreChannel lane by lane.
template <typename T>
FX_LANE_INLINE CLaneI StoreLanes(CLaneF v) {
    return __builtin_convertvector(Min(Splat(TCDepth<T>::kMax), Max(Splat(0.0f), v)), CLaneI);
}

// Writes the lanes that `write` selects.
template <typename T>
FX_LANE_INLINE void StorePixels(T* p, const CLanePixels& q, CLaneI write) {
    const CLaneI a = StoreLanes<T>(q.a), r = StoreLanes<T>(q.r), g = StoreLanes<T>(q.g), b = StoreLanes<T>(q.b);
    if constexpr (sizeof(T) == 1) {
        CLaneI old;
        std::memcpy(&old, p, sizeof old);
        const CLaneI packed = a | (r << 8) | (g << 16) | (b << 24);
        const CLaneI result = write ? packed : old;
        std::memcpy(p, &result, sizeof result);
    } else {
        CLaneI old0, old1;
        std::memcpy(&old0, p, sizeof old0);
        std::memcpy(&old1, p + 2 * kLanes, sizeof old1);
        CLaneI new0, new1, write0, write1;
        Zip(a | (r << 16), g | (b << 16), new0, new1);
        Double(write, write0, write1);
        const CLaneI result0 = write0 ? new0 : old0, result1 = write1 ? new1 : old1;
        std::memcpy(p, &result0, sizeof result0);
        std::memcpy(p + 2 * kLanes, &result1, sizeof result1);
    }
}

// BlendPixel of an unmasked code on a lane group of pixels; i is the resolved intensity.
template <typename T, EBlend Code>
FX_LANE_INLINE CLanePixels BlendPixels(const CLanePixels& o, const CLaneF color[3], CLaneF i) {
    const CLaneF M = Splat(TCDepth<T>::kMax);
    const CLaneF zero = Splat(0.0f);
    auto clamp = [&](CLaneF v) { return Min(M, Max(zero, v)); };
    CLanePixels n = o;
    const CLaneF ch[3] = {o.r, o.g, o.b};
    CLaneF out[3];
    if constexpr (Code == EBlend::kCover) {
        i = clamp(i);
        const CLaneI plain = (o.a == zero) | (i == M);
        const CLaneF f = i / M;
        for (int c = 0; c < 3; ++c) out[c] = plain ? color[c] : f * color[c] + ch[c] * (Splat(1.0f) - f);
        n.a = plain ? (o.a == zero ? i : M) : Max(o.a, i);
    } else if constexpr (Code == EBlend::kAdd) {
        i = clamp(i);
        const CLaneF f = i / M;
        for (int c = 0; c < 3; ++c) out[c] = Min(M, ch[c] + color[c] * f);
        n.a = Min(M, o.a + i);
    } else if constexpr (Code == EBlend::kLighten || Code == EBlend::kLightenRaise) {
        i = clamp(i);
        const CLaneF f = i / M;
        for (int c = 0; c < 3; ++c) out[c] = Min(M, Max(ch[c], color[c] * f));
        const CLaneF largest = Max(out[0], Max(out[1], out[2]));
        n.a = Code == EBlend::kLighten ? largest : Max(o.a, Max(i, largest));
    } else if constexpr (Code == EBlend::kAddFull || Code == EBlend::kAddFullClamped) {
        if constexpr (Code == EBlend::kAddFullClamped) i = clamp(i);
        for (int c = 0; c < 3; ++c) out[c] = Min(M, ch[c] + color[c]);
        n.a = Min(M, o.a + i);
    } else {
        static_assert(Code == EBlend::kAddFullGlow);
        for (int c = 0; c < 3; ++c) out[c] = Min(M, ch[c] + color[c]);
        n.a = Max(o.a, Max(out[0], Max(out[1], out[2])));
    }
    n.r = out[0];
    n.g = out[1];
    n.b = out[2];
    return n;
}

template <typename T, EBlend Code, bool MaskBySource, bool Varying>
void BlendRun(const CRenderTarget& t, int32_t y, int32_t x0, int32_t n, const float* light, const CSpanColors* colors,
              const int32_t rgb[3]) {
    constexpr CBlendCode kRow = BlendCodeOf(Code);
    constexpr bool kMasked = kRow.unmasked != Code;
    constexpr float M = TCDepth<T>::kMax;
    T* row = t.Out<T>() + static_cast<size_t>(y) * static_cast<size_t>(t.outRowStride);
    CLaneF color[3];
    if constexpr (!Varying)
        for (int c = 0; c < 3; ++c) color[c] = Splat(static_cast<float>(rgb[c]) * TCDepth<T>::kColorScale);
    const T* in = t.In<T>();
    const bool inRow = in != nullptr && y < t.inHeight;
    auto sourceAlpha = [&](int32_t x) {
        return inRow && x < t.inWidth
                   ? static_cast<float>(in[static_cast<size_t>(x) * 4 +
                                           static_cast<size_t>(y) * static_cast<size_t>(t.inRowStride)])
                   : 0.0f;
    };

    int32_t k = 0;
    for (; k + kLanes <= n; k += kLanes) {
        CLaneF i;
        std::memcpy(&i, light + k, sizeof i);
        CLaneI write = i > Splat(0.0f);
        if (!Any(write)) continue;
        if constexpr (Varying) {
            CLaneI c[3];
            std::memcpy(&c[0], colors->r + k, sizeof c[0]);
            std::memcpy(&c[1], colors->g + k, sizeof c[1]);
            std::memcpy(&c[2], colors->b + k, sizeof c[2]);
            for (int ch = 0; ch < 3; ++ch) color[ch] = ToFloat(c[ch]) * Splat(TCDepth<T>::kColorScale);
        }
        if constexpr (kMasked) {
            // ResolveMaskedBlend lane by lane.
            if constexpr (MaskBySource) {
                CLaneF s;
                for (int lane = 0; lane < kLanes; ++lane) s[lane] = sourceAlpha(x0 + k + lane);
                i = i * s / Splat(M);
            }
            i = Min(i, Splat(M));
            if constexpr (kRow.darkWritesNothing)
                write &= i > Splat(0.0f);
            else
                i = Max(i, Splat(0.0f));
            if (!Any(write)) continue;
        }
        T* p = row + static_cast<size_t>(x0 + k) * 4;
        StorePixels<T>(p, BlendPixels<T, kRow.unmasked>(LoadPixels<T>(p), color, i), write);
    }
    // The last pixels one by one.
    for (; k < n; ++k) {
        float i = light[k];
        if (!(i > 0.0f)) continue;
        EBlend code = Code;
        if constexpr (kMasked)
            if (!ResolveMaskedBlend<T>(code, i, MaskBySource, MaskBySource ? sourceAlpha(x0 + k) : 0.0f)) continue;
        float scaled[3];
        if constexpr (Varying)
            ScaleColor<T>(colors->r[k], colors->g[k], colors->b[k], scaled);
        else
            ScaleColor<T>(rgb[0], rgb[1], rgb[2], scaled);
        BlendPixel<T>(row + static_cast<size_t>(x0 + k) * 4, scaled, i, code);
    }
}

template <typename T, EBlend Code>
void BlendRunOf(const CRenderTarget& t, bool maskBySource, int32_t y, int32_t x0, int32_t n, const float* light,
                const CSpanColors* colors, const int32_t rgb[3]) {
    const bool varying = colors != nullptr;
    if (IsMaskedBlend(Code) && maskBySource) {
        if (varying)
            BlendRun<T, Code, true, true>(t, y, x0, n, light, colors, rgb);
        else
            BlendRun<T, Code, true, false>(t, y, x0, n, light, colors, rgb);
    } else if (varying) {
        BlendRun<T, Code, false, true>(t, y, x0, n, light, colors, rgb);
    } else {
        BlendRun<T, Code, false, false>(t, y, x0, n, light, colors, rgb);
    }
}

// The span blender's run at this width: the blend code chosen once among the rows of kBlendCodes,
// then every pixel of the run. A value no code names has no row and writes nothing, as PlotPixel
// writes nothing for it.
template <typename T, size_t... Row>
void BlendSpanOfCode(const CRenderTarget& t, EBlend code, bool maskBySource, int32_t y, int32_t x0, int32_t n,
                     const float* light, const CSpanColors* colors, const int32_t rgb[3], std::index_sequence<Row...>) {
    (void)((code == kBlendCodes[Row].code &&
            (BlendRunOf<T, kBlendCodes[Row].code>(t, maskBySource, y, x0, n, light, colors, rgb), true)) ||
           ...);
}

template <typename T>
void BlendSpanLanes(const CRenderTarget& t, EBlend code, bool maskBySource, int32_t y, int32_t x0, int32_t n,
                    const float* light, const CSpanColors* colors, const int32_t rgb[3]) {
    BlendSpanOfCode<T>(t, code, maskBySource, y, x0, n, light, colors, rgb,
                       std::make_index_sequence<std::size(kBlendCodes)>{});
}

// The span blender at this width for the runs of one primitive, its paint's code and colour taken
// once.
template <typename T>
class TCLaneBlender {
public:
    TCLaneBlender(const CRenderTarget& target, const CPaint& paint)
        : t_(target), code_(paint.blend), maskBySource_(paint.maskBySource != 0),
          rgb_{paint.colorR, paint.colorG, paint.colorB} {}
    void Blend(int32_t y, int32_t x0, int32_t n, const float* light, const CSpanColors* colors) const {
        BlendSpanLanes<T>(t_, code_, maskBySource_, y, x0, n, light, colors, rgb_);
    }

private:
    CRenderTarget t_;
    EBlend code_;
    bool maskBySource_;
    int32_t rgb_[3];
};

// The light (and, where the hue shift changes it, the colour) a primitive gives the columns it
// covers in the row being drawn, written a run of columns at a time by the span blender above.
// Column k lies on pixel column px[k]; where those are not consecutive the run is written pixel by
// pixel, in order. The buffers have room for a group of lanes past the last column, so lane code
// may fill whole groups. The loop sets the light of every column of a run it writes, and the
// colour of every column it lights: the blender uses no other colour.
template <typename T>
class TCColumnLight {
public:
    TCColumnLight(const CRenderTarget& target, const CPaint& paint, const int32_t* px, size_t count, bool varying)
        : blender_(target, paint), px_(px), light_(count + kColumnPadding), r_(varying ? count + kColumnPadding : 0),
          g_(varying ? count + kColumnPadding : 0), b_(varying ? count + kColumnPadding : 0), varying_(varying) {
        consecutive_ = true;
        for (size_t k = 1; k < count; ++k) consecutive_ = consecutive_ && px[k] == px[k - 1] + 1;
    }
    float& Light(size_t k) { return light_[k]; }
    float* LightData() { return light_.Data(); }
    int32_t* RedData() { return r_.Data(); }
    int32_t* GreenData() { return g_.Data(); }
    int32_t* BlueData() { return b_.Data(); }
    void SetColor(size_t k, int32_t r, int32_t g, int32_t b) {
        r_[k] = r;
        g_[k] = g;
        b_[k] = b;
    }
    // Columns [first, first + n) into row y.
    void Write(int32_t y, size_t first, size_t n) {
        if (n == 0) return;
        const CSpanColors colors{r_.Data() + first, g_.Data() + first, b_.Data() + first};
        const CSpanColors* c = varying_ ? &colors : nullptr;
        if (consecutive_) {
            blender_.Blend(y, px_[first], static_cast<int32_t>(n), light_.Data() + first, c);
            return;
        }
        for (size_t k = 0; k < n; ++k) {
            const CSpanColors one{r_.Data() + first + k, g_.Data() + first + k, b_.Data() + first + k};
            blender_.Blend(y, px_[first + k], 1, light_.Data() + first + k, varying_ ? &one : nullptr);
        }
    }

private:
    TCLaneBlender<T> blender_;
    const int32_t* px_;
    TCColumnBuffer<float> light_;
    TCColumnBuffer<int32_t> r_, g_, b_;
    bool varying_, consecutive_;
};

}  // namespace
