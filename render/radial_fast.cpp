// The radial primitives' raster loops, fast: the lane kernels of the processor's vector path
// (raster_lanes.h), or these one-pixel loops. What a primitive's pixels share is taken once, pixels
// whose light is provably 0 skip the rest of their work, and hue-shifted colours of repeating
// triples are not converted again. Every value a pixel gets comes from the same operations in the
// same order as in the plain loops of radial.cpp, which the tests hold these to bit for bit.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/numeric.h"
#include "render/pixel_plot.h"
#include "render/pixel_span.h"
#include "render/pixel_writer.h"
#include "render/radial.h"
#include "render/radial_parts.h"
#include "render/raster_lanes.h"
#include "render/render_math.h"

namespace {

// ---- glow disk ---------------------------------------------------------------------------------

template <typename T>
void GlowDiskLoopFast(const CRenderTarget& t, CPaint& p, const CGlowDiskShape& disk) {
    // Takes the square's column offsets, squared x offsets and pixel columns once. Each row is
    // narrowed to the run inside the radius, and each pixel's light, and for spectral or
    // hue-shifted disks its colour, goes into the row buffer that Write applies at once.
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
    // Per-pixel colours are kept only when spectral or hue-shifted; otherwise every pixel takes
    // the paint's colour.
    TCColumnLight<T> light(t, p, columns.PixelX(), count, spectralColor || p.hueShiftOn);
    CHlsCache hls;
    CBaseHlsCache base;
    for (int32_t i = span.firstRow; i <= span.lastRow; ++i) {
        int32_t first = span.firstColumn, last = span.lastColumn;
        // The test keeps pixels exactly at the radius, unlike the ring's run, which drops them.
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
            // Example: q 0.25 and opacity 0.8 give weight 0.6.
            const float weight = ClampUnit((1.0f - q) * p.opacity);
            // Zeroed first so a pixel skipped below still carries 0 into the row write.
            light.Light(k) = 0.0f;
            // No light whatever the level: the pixel is left as it is.
            if (weight == 0.0f) continue;

            // Without modulation the level stays at the depth's maximum.
            float h = 255.0f;  // ModulationValue of no modulation
            float level = M;
            if (modulation != EModulation::kNone) {
                const float theta = PixelDirection(dxs[k], dy, d);
                // The column offset is rebuilt from the buffer index for ModulationValue.
                const int32_t j = span.firstColumn + static_cast<int32_t>(k);
                h = ModulationValue(p, modulation, d, theta, static_cast<float>(j), static_cast<float>(i));
                level = DiskLevel(t.deep, h, mix, rest);
            }
            const float intensity = level * weight;
            light.Light(k) = intensity;
            if (!(intensity > 0.0f)) continue;

            if (spectralColor) {
                // A negative q paints the pixel white.
                if (q < 0.0f) {
                    SetColor(p, 255, 255, 255);
                } else {
                    SetColor(p, shade.red, shade.green, shade.blue);
                    // Each pixel's spectral colour becomes the base for its hue shift; the caches
                    // avoid converting a repeated colour triple again.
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
        // SquareRow maps the offset row to the frame row the run is written into.
        light.Write(SquareRow(i, centerY), k0, n);
    }
}

// ---- four-pointed star -------------------------------------------------------------------------

template <typename T>
void StarLoopFast(const CRenderTarget& t, CPaint& p, const CStarShape& star) {
    // Walks grid rows v spaced by step; each (u, v) is rotated by the angle and lit by q = (1 -
    // |rx|)² + (1 - |ry|)² - 1. The centre gives q 1, (0.5, 0) gives 0.25, and (1, 0) gives 0,
    // which stays dark.
    const float size = star.size, centerY = star.centerY;
    const float c = star.cosAngle, sn = star.sinAngle;
    constexpr float M = TCDepth<T>::kMax;
    const float mix = p.modMix;
    const EModulation m = p.modType;
    // A rotation of NaNs gives no pixel any light.
    if (t.Out<T>() == nullptr || !std::isfinite(c) || !std::isfinite(sn)) return;

    CStarColumns columns(t, star);
    const CStarGrid& grid = columns.Grid();
    const size_t count = columns.Count();
    if (count == 0) return;
    const float* us = columns.U();
    const float* xrs = columns.OffsetX();
    const int32_t* pxs = columns.PixelX();
    const float twoSize = 2.0f * size;

    TCPixelWriter<T> writer(t, p);
    CHlsCache hls;
    const bool rays = m == EModulation::kRays || m == EModulation::kTwistedRays;
    float v = grid.vFirst;
    for (int32_t k = grid.firstRow; k <= grid.lastRow; ++k, v += grid.step) {
        size_t j = 0, end = count;
        // RowRun narrows [j, end) to the columns this row can light; false skips the row.
        if (!columns.RowRun(v, j, end)) continue;
        const int32_t py = StarRow(k, centerY, size);
        // The row's distance in pixel units, at the same scale as the column offsets xr.
        const float yr = twoSize * v;
        for (; j < end; ++j) {
            const float uj = us[j];
            const float rx = uj * c - v * sn;
            const float ry = uj * sn + v * c;
            const float ax = 1.0f - std::fabs(rx);
            const float ay = 1.0f - std::fabs(ry);
            float q = ax * ax + ay * ay - 1.0f;
            // Points outside the unit circle get no light.
            if (rx * rx + ry * ry > 1.0f) q = 0.0f;
            const float weight = ClampUnit(ClampUnit(q) * p.opacity);
            // No light whatever the level: the pixel is left as it is.
            if (weight == 0.0f) continue;

            const float xr = xrs[j];
            const float d = std::sqrt(xr * xr + yr * yr);
            const float theta = rays ? PixelDirection(xr, yr, d) : 0.0f;
            const float h = ModulationValue(p, m, d, theta, xr, yr);
            float level = M;
            // The mix blends h with 255, then a deep target rescales: h 0, mix 0.5 give 127.5
            // before scaling.
            if (m != EModulation::kNone) level = (h * mix + (1.0f - mix) * 255.0f) * (t.deep ? kDeepColorScale : 1.0f);
            const float intensity = level * weight;
            if (!(intensity > 0.0f)) continue;
            if (p.hueShiftOn) {
                // Hue shift uses d / size as the radial coordinate.
                const CShiftedHls shifted = RadialShift(p, d / size, h, mix);
                hls.SetShiftedColor(p, shifted.hue, shifted.lightness, shifted.saturation);
                // The writer's colour changes per pixel because the shifted colour does.
                writer.SetColor(p.colorR, p.colorG, p.colorB);
            }
            writer.Put(pxs[j], py, intensity);
        }
    }
}

// ---- halo ring ---------------------------------------------------------------------------------

template <typename T>
void RingLoopFast(const CRenderTarget& t, CPaint& p, const CRingShape& ring) {
    const float centerX = ring.centerX, centerY = ring.centerY;
    const float mix = p.modMix;
    const float rest = 1.0f - mix;
    constexpr float M = TCDepth<T>::kMax;
    if (t.Out<T>() == nullptr) return;
    // This changes only the fill's own copy of the paint.
    if (mix != 0.0f) p.modType = EModulation::kTwistedRays;
    const float radius = static_cast<float>(ring.radius);
    const float fx = centerX - static_cast<float>(TruncToInt(centerX));
    const float fy = centerY - static_cast<float>(TruncToInt(centerY));
    CSquareSpan span = BandSquare(t, centerX, centerY, ring.radius);
    // A frame column is j + centerX truncated: centerX 10.7 and j -2 give 8; FrameColumns keeps
    // only columns that land inside the width.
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
        // Drops pixels exactly at the radius.
        InsideRun(i, fx, fy, first, last, [radius](float d) { return !(d >= radius); });
        for (int32_t j = first; j <= last; ++j) {
            float dx = 0.0f, dy = 0.0f;
            const float d = SquareOffset(i, j, fx, fy, dx, dy);
            const float q0 = d / radius;
            // RingProfile updates p.hueShift per pixel, which later pixels and the hue shift read.
            const float q = RingProfile(ring, p.spriteContrast, q0, p.hueShift);
            float falloff = 1.0f - q;
            if (darkStaysDark && !(falloff > 0.0f)) continue;
            // The direction only where the arc or the moire reads it.
            const float theta = arc || mix != 0.0f ? PixelDirection(dx, dy, d) : 0.0f;
            // The arc factor comes from the pixel's angle in degrees and the arc bounds.
            if (arc) falloff = falloff * ArcFactor(ArcDegrees(theta), ring.a0, ring.a1, ring.b0, ring.b1, ring.fade);
            if (mix != 0.0f) falloff = falloff * RingMoire(TwinRayDistance(p, d, theta), mix, rest);
            // Clamped before scaling: fall-off 0.5 and opacity 0.6 give 0.3 of the maximum.
            const float intensity = M * ClampUnit(falloff * p.opacity);
            if (!(intensity > 0.0f)) continue;
            if (p.hueShiftOn) {
                // The shift weight comes from the unshaped distance q0.
                const CShiftedHls shifted = RingShift(p, RingShiftWeight(ring, q0));
                hls.SetShiftedColor(p, shifted.hue, shifted.lightness, shifted.saturation);
                writer.SetColor(p.colorR, p.colorG, p.colorB);
            }
            writer.Put(column(j), py, intensity);
        }
    }
}

}  // namespace

// When a lane kernel set is active it fills the element; otherwise the depth picks the loop. The
// paint comes by value, so what the loops change in it stays in this call.
void RasterGlowDisk(const CRenderTarget& target, CPaint paint, const CGlowDiskShape& disk) {
    if (const CLaneKernels* lanes = ActiveKernels()) return lanes->glowDisk(target, paint, disk);
    AtTargetDepth(target, [&]<typename T>() { GlowDiskLoopFast<T>(target, paint, disk); });
}

void RasterFourPointStar(const CRenderTarget& target, CPaint paint, const CStarShape& star) {
    if (const CLaneKernels* lanes = ActiveKernels()) return lanes->star(target, paint, star);
    AtTargetDepth(target, [&]<typename T>() { StarLoopFast<T>(target, paint, star); });
}

void RasterHaloRing(const CRenderTarget& target, CPaint paint, const CRingShape& ring) {
    if (const CLaneKernels* lanes = ActiveKernels()) return lanes->ring(target, paint, ring);
    AtTargetDepth(target, [&]<typename T>() { RingLoopFast<T>(target, paint, ring); });
}

// The sprites have no one-pixel loop of their own: without lanes they take the plain one.
void RasterSprite(const CRenderTarget& target, CPaint paint, const CSpriteShape& sprite) {
    // With no lanes active, the sprite goes to the plain loop.
    if (const CLaneKernels* lanes = ActiveKernels()) return lanes->sprite(target, paint, sprite);
    RasterSpritePlain(target, paint, sprite);
}
