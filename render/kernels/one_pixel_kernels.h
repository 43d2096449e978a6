// The one-pixel loops of the kernel table's scalar row, where they are faster than the lane
// source built one lane wide (the glow disk, the halo ring, the polygon fill; measured by the
// raster kernels of bench/render_bench). What a primitive's pixels share is taken once, pixels
// whose light is provably 0 skip the rest of their work, and hue-shifted colours of repeating
// triples are not converted again. Every value a pixel gets comes from the same operations in the
// same order as in the plain loops. Included by raster_scalar.cpp only, after the lane source at
// one lane, whose span blender the glow disk writes its rows through.
#pragma once

#include <cmath>
#include <cstdint>

#include "render/kernels/hls.h"
#include "render/kernels/lanes.h"
#include "render/kernels/pixel_plot.h"
#include "render/kernels/polygon_parts.h"
#include "render/kernels/radial_lanes.h"
#include "render/kernels/radial_parts.h"

static_assert(FX_LANES == 1, "the one-pixel loops write through the span blender one lane wide");

namespace {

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

// SetShiftedColor that keeps the colour of the last truncated triple it converted: neighbouring
// pixels of a hue-shifted primitive mostly truncate to the same one.
class CHlsCache {
public:
    template <typename P>
    void SetShiftedColor(P& p, float hue, float lightness, float saturation) {
        const int32_t h = TruncToInt(hue), l = TruncToInt(lightness), s = TruncToInt(saturation);
        if (!valid_ || h != h_ || l != l_ || s != s_) {
            HlsToColor(h, l, s, r_, g_, b_);
            h_ = h;
            l_ = l;
            s_ = s;
            valid_ = true;
        }
        p.colorR = r_;
        p.colorG = g_;
        p.colorB = b_;
    }

private:
    bool valid_ = false;
    int32_t h_ = 0, l_ = 0, s_ = 0, r_ = 0, g_ = 0, b_ = 0;
};

// TakeBaseHls that keeps the base of the last colour it converted.
class CBaseHlsCache {
public:
    template <typename P>
    void TakeBaseHls(P& p) {
        if (!valid_ || p.colorR != r_ || p.colorG != g_ || p.colorB != b_) {
            ColorToHls(p.colorR, p.colorG, p.colorB, h_, l_, s_);
            r_ = p.colorR;
            g_ = p.colorG;
            b_ = p.colorB;
            valid_ = true;
        }
        p.baseHue = h_;
        p.baseLightness = l_;
        p.baseSaturation = s_;
    }

private:
    bool valid_ = false;
    int32_t r_ = 0, g_ = 0, b_ = 0, h_ = 0, l_ = 0, s_ = 0;
};

// The shading rule chosen once per polygon instead of per pixel, what a row or the paint shares
// taken once, pixels without light skipping the hue shift and the writer, and hue-shifted colours
// of a repeated triple not converted again. Each pixel's value comes from the same operations in
// the same order as in the plain fill of reference_polygon.cpp, which the tests hold this one to
// bit for bit.
template <typename T, EShadeRule R>
class TCFastShader {
public:
    TCFastShader(const CRenderTarget& target, CPaint& paint, const CPolygonShape& polygon)
        : p_(paint), g_(polygon), hue_(RayHueBase(paint)), writer_(target, paint) {}

    void Pixel(int32_t x, int32_t y, float intensity) {
        float bfy[3];
        RowTerms(y, bfy);
        Shade(x, y, bfy, intensity);
    }
    void Span(int32_t y, int32_t begin, int32_t end) {
        float bfy[3];
        RowTerms(y, bfy);
        for (int32_t x = begin; x < end; ++x) Shade(x, y, bfy, TCDepth<T>::kMax);
    }

private:
    CPaint& p_;
    const CPolygonShape& g_;
    const CRayHueBase hue_;
    TCPixelWriter<T> writer_;
    CHlsCache hls_;

    // b y of each line: the distance a x + b y + c adds it first.
    void RowTerms(int32_t y, float bfy[3]) const {
        const float fy = static_cast<float>(y);
        for (int k = 0; k < 3; ++k) bfy[k] = g_.edgeLines[k].b * fy;
    }

    FX_ALWAYS_INLINE void Shade(int32_t x, int32_t y, const float bfy[3], float intensity) {
        const float fx = static_cast<float>(x);
        auto distance = [&](int k) {
            const CEdgeLine& line = g_.edgeLines[k];
            return std::fabs(line.a * fx + bfy[k] + line.c) / line.n;
        };
        const float l = distance(0) / g_.length;
        float g = RuleLight<R>(p_, g_, l, distance);
        // Without light the pixel is left as it is: rule 1's colour weight lies in 0.5 .. 1, so it
        // cannot bring light where the opacity alone gives none.
        float light = ::ClampUnit(g * p_.opacity);
        if (light == 0.0f) return;
        if (p_.hueShiftOn) {
            const CShiftedHls shifted = RuleShift<R>(hue_, g_, l, distance);
            ApplyRuleShift<R>(p_, shifted, g, [this](CPaint& p, float h, float lt, float s) {
                hls_.SetShiftedColor(p, h, lt, s);
                writer_.SetColor(p.colorR, p.colorG, p.colorB);
            });
            if constexpr (R == EShadeRule::kBar) light = ::ClampUnit(g * p_.opacity);
        }
        writer_.Put(x, y, intensity * light);
    }
};

// ---- glow disk ---------------------------------------------------------------------------------

template <typename T>
void GlowDiskLoopOnePixel(const CRenderTarget& t, CPaint& p, const CGlowDiskShape& disk) {
    const float centerX = disk.centerX, centerY = disk.centerY;
    const EModulation modulation = disk.modulation;
    const EGlowProfile profile = disk.profile;
    const int32_t r = p.colorR, g = p.colorG, b = p.colorB;
    const float mix = p.modMix;
    const float rest = 1.0f - mix;
    constexpr float M = TCDepth<T>::kMax;
    if (t.Out<T>() == nullptr) return;

    const CSpectralTerms spectral = SpectralTerms(p);
    const float radius = static_cast<float>(disk.radius);
    CSquareColumns columns(t, centerX, centerY, disk.radius);
    const size_t count = columns.Count();
    if (count == 0) return;
    const CSquareSpan& span = columns.Span();
    const float fx = columns.Fx(), fy = columns.Fy();
    const float* dxs = columns.Dx();
    const float* dxxs = columns.DxSquared();

    const bool spectralColor = profile == EGlowProfile::kSpectral;
    TCColumnLight<T> light(t, p, columns.PixelX(), count, spectralColor || p.hueShiftOn);
    CHlsCache hls;
    CBaseHlsCache base;
    for (int32_t i = span.firstRow; i <= span.lastRow; ++i) {
        int32_t first = span.firstColumn, last = span.lastColumn;
        InsideRun(i, fx, fy, first, last, [radius](float d) { return !(d > radius); });
        if (first > last) continue;
        const float dy = static_cast<float>(i) - fy;
        const float dyy = dy * dy;
        const size_t k0 = static_cast<size_t>(first - span.firstColumn);
        const size_t n = static_cast<size_t>(last - first) + 1;
        for (size_t k = k0; k < k0 + n; ++k) {
            const float d = std::sqrt(dxxs[k] + dyy);
            const CDiskShade shade = DiskShade(profile, spectral, d / radius, r, g, b);
            const float q = shade.q;
            const float weight = ::ClampUnit((1.0f - q) * p.opacity);
            light.Light(k) = 0.0f;
            // No light whatever the level: the pixel is left as it is.
            if (weight == 0.0f) continue;

            float h = 255.0f;  // ModulationValue of no modulation
            float level = M;
            if (modulation != EModulation::kNone) {
                const float theta = PixelDirection(dxs[k], dy, d);
                const int32_t j = span.firstColumn + static_cast<int32_t>(k);
                h = ModulationValue(p, modulation, d, theta, static_cast<float>(j), static_cast<float>(i));
                level = DiskLevel(t.deep, h, mix, rest);
            }
            const float intensity = level * weight;
            light.Light(k) = intensity;
            if (!(intensity > 0.0f)) continue;

            if (spectralColor) {
                if (q < 0.0f) {
                    SetColor(p, 255, 255, 255);
                } else {
                    SetColor(p, shade.red, shade.green, shade.blue);
                    if (p.hueShift != 0.0f) {
                        base.TakeBaseHls(p);
                        const CShiftedHls shifted = SpectralShift(p, q, h, mix);
                        hls.SetShiftedColor(p, shifted.hue, shifted.lightness, shifted.saturation);
                    }
                }
                light.SetColor(k, p.colorR, p.colorG, p.colorB);
            } else if (p.hueShiftOn) {
                const CShiftedHls shifted = RadialShift(p, q, h, mix);
                hls.SetShiftedColor(p, shifted.hue, shifted.lightness, shifted.saturation);
                light.SetColor(k, p.colorR, p.colorG, p.colorB);
            }
        }
        light.Write(SquareRow(i, centerY), k0, n);
    }
}

// ---- halo ring ---------------------------------------------------------------------------------

template <typename T>
void RingLoopOnePixel(const CRenderTarget& t, CPaint& p, const CRingShape& ring) {
    const float centerX = ring.centerX, centerY = ring.centerY;
    const float mix = p.modMix;
    const float rest = 1.0f - mix;
    constexpr float M = TCDepth<T>::kMax;
    if (t.Out<T>() == nullptr) return;
    if (mix != 0.0f) p.modType = EModulation::kTwistedRays;
    const float radius = static_cast<float>(ring.radius);
    const float fx = centerX - static_cast<float>(TruncToInt(centerX));
    const float fy = centerY - static_cast<float>(TruncToInt(centerY));
    CSquareSpan span = BandSquare(t, centerX, centerY, ring.radius);
    auto column = [centerX](int32_t j) { return TruncToInt(static_cast<float>(j) + centerX); };
    FrameColumns(t.width, span.firstColumn, span.lastColumn, column);

    const bool arc = ring.type == ERingType::kArc;
    // A pixel whose fall-off is not above 0 stays dark when the factors after it cannot be
    // negative: the moire factor lies within 1 -+ mix / 2. The arc's factor can be negative.
    const bool darkStaysDark = p.opacity > 0.0f && !arc && (mix == 0.0f || std::fabs(mix) < 1.9f);
    TCPixelWriter<T> writer(t, p);
    CHlsCache hls;
    for (int32_t i = span.firstRow; i <= span.lastRow; ++i) {
        const int32_t py = SquareRow(i, centerY);
        int32_t first = span.firstColumn, last = span.lastColumn;
        InsideRun(i, fx, fy, first, last, [radius](float d) { return !(d >= radius); });
        for (int32_t j = first; j <= last; ++j) {
            float dx = 0.0f, dy = 0.0f;
            const float d = SquareOffset(i, j, fx, fy, dx, dy);
            const float q0 = d / radius;
            const float q = RingProfile(ring, p.spriteContrast, q0, p.hueShift);
            float falloff = 1.0f - q;
            if (darkStaysDark && !(falloff > 0.0f)) continue;
            // The direction only where the arc or the moire reads it.
            const float theta = arc || mix != 0.0f ? PixelDirection(dx, dy, d) : 0.0f;
            if (arc) falloff = falloff * ArcFactor(ArcDegrees(theta), ring.a0, ring.a1, ring.b0, ring.b1, ring.fade);
            if (mix != 0.0f) falloff = falloff * RingMoire(TwinRayDistance(p, d, theta), mix, rest);
            const float intensity = M * ::ClampUnit(falloff * p.opacity);
            if (!(intensity > 0.0f)) continue;
            if (p.hueShiftOn) {
                const CShiftedHls shifted = RingShift(p, RingShiftWeight(ring, q0));
                hls.SetShiftedColor(p, shifted.hue, shifted.lightness, shifted.saturation);
                writer.SetColor(p.colorR, p.colorG, p.colorB);
            }
            writer.Put(column(j), py, intensity);
        }
    }
}

template <typename T>
void PolygonLoopOnePixel(const CRenderTarget& target, CPaint& paint, const CPolygonShape& polygon) {
    FillPolygonAtShadeRule<T, TCFastShader>(target, paint, polygon);
}

}  // namespace
