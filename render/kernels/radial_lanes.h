// The radial primitives' raster loops at the width of the file that includes this (lanes.h): the
// light of a row's pixels a group of lanes at a time, then the row through the span blender of the
// same width. Every value comes from the same operations in the same order as in the plain loops of
// reference_radial.cpp; per-pixel library calls (the direction's arcsine, the modulation texture's
// sine and cosine) stay one pixel at a time.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/kernels/hls_lanes.h"
#include "render/kernels/lanes.h"
#include "render/kernels/radial_parts.h"
#include "render/kernels/span_lanes.h"

namespace {

// Per-lane hue, lightness and saturation, kept as floats until SetShiftedColors truncates them for
// the colour conversion.
struct CLaneHls {
    CLaneF hue, lightness, saturation;
};

// The colours of shifted lanes (each value truncated) into column k of the light.
template <typename T>
FX_LANE_INLINE void SetShiftedColors(TCColumnLight<T>& light, CLaneHlsCache& cache, size_t k, const CLaneHls& hls) {
    CLaneI r, g, b;
    // Each component is truncated lane by lane before the cache turns it into red, green and blue.
    // The three results go to column k onward, one group of lanes wide.
    cache.Convert(Trunc(hls.hue), Trunc(hls.lightness), Trunc(hls.saturation), r, g, b);
    Store(light.RedData() + k, r);
    Store(light.GreenData() + k, g);
    Store(light.BlueData() + k, b);
}

// RadialShift lane by lane.
FX_LANE_INLINE CLaneHls RadialShiftLanes(const CPaint& p, CLaneF q, CLaneF h, float mix) {
    // Follows RadialShift operation for operation, so the lanes match the plain loops. For
    // example, base hue 100, hueShift 20, q 2, h 255 and mix 0.5 give quarter 0.5 and spread 0.25.
    // The hue is then 100 + (0.25 + 0.255) * 20 = 110.1. A base lightness of 200 drops to 195,
    // inside [120, 240]. A base saturation of 200 rises to 280 and is capped at 240.
    const CLaneF quarter = q / Splat(4.0f);
    const CLaneF spread = quarter * quarter;
    const CLaneF magnitude = Splat(std::fabs(p.hueShift));
    // The product q * h * mix / 1000 is formed left to right, as in the scalar formula, so
    // rounding agrees.
    return {Splat(static_cast<float>(p.baseHue)) + (spread + q * h * Splat(mix) / Splat(1000.0f)) * Splat(p.hueShift),
            Clamp(Splat(static_cast<float>(p.baseLightness)) - spread * magnitude, 120.0f, 240.0f),
            Min(Splat(static_cast<float>(p.baseSaturation)) + Splat(2.0f) * q * magnitude, Splat(240.0f))};
}

// SpectralShift lane by lane, from the bases of the faded colours.
FX_LANE_INLINE CLaneHls SpectralShiftLanes(const CPaint& p, CLaneI baseHue, CLaneI baseLightness,
                                           CLaneI baseSaturation, CLaneF q, CLaneF h, float mix) {
    // Unlike RadialShiftLanes, the bases come per lane from the faded colours, and lightness is
    // only capped at 240, not lowered by the spread.
    const CLaneF quarter = q / Splat(4.0f);
    return {ToFloat(baseHue) + (quarter * quarter + q * h * Splat(mix) / Splat(1000.0f)) * Splat(p.hueShift),
            Min(ToFloat(baseLightness), Splat(240.0f)),
            Min(ToFloat(baseSaturation) + Splat(2.0f) * q * Splat(std::fabs(p.hueShift)), Splat(240.0f))};
}

// RingShift lane by lane, with the hue shift of each pixel.
FX_LANE_INLINE CLaneHls RingShiftLanes(const CPaint& p, CLaneF hueShift, CLaneF w) {
    // The magnitude is taken per lane from hueShift, which the ring profile may have set per
    // pixel. Lightness has only a floor of 120, and saturation is clamped to [100, 240].
    const CLaneF quarter = w / Splat(4.0f);
    const CLaneF spread = quarter * quarter;
    const CLaneF magnitude = Abs(hueShift);
    return {Splat(static_cast<float>(p.baseHue)) + spread * hueShift,
            Max(Splat(static_cast<float>(p.baseLightness)) - spread * magnitude, Splat(120.0f)),
            Clamp(Splat(static_cast<float>(p.baseSaturation)) + Splat(2.0f) * w * magnitude, 100.0f, 240.0f)};
}

// The "Rings" modulation value at distance d.
FX_LANE_INLINE CLaneF RingsModulation(const CPaint& p, CLaneF d) {
    // Same arithmetic as ModulationValue's rings case, so it runs on all lanes at once without
    // library calls.
    const CLaneF x = d * Splat(100000.0f) * Splat(p.modParam);
    // A remainder by truncation toward zero, e.g. x = 600 gives 600 - 255 * 2 = 90. A negative x
    // keeps a negative remainder.
    return x - Splat(255.0f) * ToFloat(Trunc(x / Splat(255.0f)));
}

// f(lane) for the lanes of `mask`, one at a time; `fallback` in the others.
template <typename F>
FX_LANE_INLINE CLaneF EachLane(CLaneI mask, CLaneF fallback, F&& f) {
    // Calls f with the lane index only where mask is nonzero. It keeps the per-pixel library calls
    // scalar and skips unlit lanes.
    for (int k = 0; k < kLanes; ++k)
        if (mask[k] != 0) fallback[k] = f(k);
    return fallback;
}

// ---- four-pointed star -------------------------------------------------------------------------

template <typename T>
void StarLoopLanes(const CRenderTarget& t, CPaint& p, const CStarShape& star) {
    const float size = star.size, centerY = star.centerY;
    const float c = star.cosAngle, sn = star.sinAngle;
    constexpr float M = TCDepth<T>::kMax;
    const float mix = p.modMix;
    const EModulation m = p.modType;
    // A rotation of NaNs gives no pixel any light.
    if (t.Out<T>() == nullptr || !std::isfinite(c) || !std::isfinite(sn)) return;

    // The columns are computed once and serve every row. Their offsets, pixel offsets and pixel
    // columns are clipped to the frame and the target's rows.
    CStarColumns columns(t, star);
    const size_t count = columns.Count();
    if (count == 0) return;
    const CStarGrid& grid = columns.Grid();
    const float* us = columns.U();
    const float* xrs = columns.OffsetX();
    const float twoSize = 2.0f * size;
    const bool varying = p.hueShiftOn != 0;
    // The varying flag tells the light buffer whether per-column colours will be stored next to
    // the light.
    TCColumnLight<T> light(t, p, columns.PixelX(), count, varying);
    float* lightData = light.LightData();
    CLaneHlsCache hls;

    // Rays and texture need arcsine or texture calls per pixel, so they go through EachLane. Rings
    // is computed lane-wise, and no modulation keeps 255.
    const bool rays = m == EModulation::kRays || m == EModulation::kTwistedRays;
    const bool perPixel = rays || m == EModulation::kTexture;
    // For example, mix 0.25 gives rest 191.25. A pixel with h 255 then reaches (63.75 + 191.25) *
    // depthScale, the same level as unmodulated 255.
    const float rest = (1.0f - mix) * 255.0f;
    const float depthScale = t.deep ? kDeepColorScale : 1.0f;
    // v advances in the loop header even for skipped rows. It therefore reaches each row by the
    // same additions StarGrid used for vFirst.
    float v = grid.vFirst;
    for (int32_t k = grid.firstRow; k <= grid.lastRow; ++k, v += grid.step) {
        size_t first = 0, end = count;
        // RowRun fails when the row lies wholly outside the unit circle, and an empty run is
        // skipped as well.
        if (!columns.RowRun(v, first, end) || first >= end) continue;
        // yr is the row's vertical offset in pixels, and its square and the rotation terms are
        // fixed for the whole row.
        const float yr = twoSize * v;
        const CLaneF vsn = Splat(v * sn), vc = Splat(v * c), yy = Splat(yr * yr);
        // Only the columns outside the four dark discs of the star's square can be lit.
        const CColumnRuns runs = StarLitRuns(us, first, end, c, sn, v);
        for (int run = 0; run < runs.count; ++run) {
            // The last group may run past the run's end. Its extra lanes are masked by
            // LanesBefore, and the padded buffers keep the loads in range.
            for (size_t j = runs.first[run]; j < runs.end[run]; j += kLanes) {
                const CLaneF u = Load(us + j);
                // These two lines rotate (u, v) by the star's angle: rx = u c - v sn and ry = u sn
                // + v c.
                const CLaneF rx = u * Splat(c) - vsn;
                const CLaneF ry = u * Splat(sn) + vc;
                const CLaneF ax = Splat(1.0f) - Abs(rx);
                const CLaneF ay = Splat(1.0f) - Abs(ry);
                // q is positive outside the four unit discs centred on (+-1, +-1). For example,
                // (0, 0) gives 1 + 1 - 1 = 1, full weight, while (0.5, 0.5) gives -0.5, which
                // ClampUnit makes dark.
                CLaneF q = ax * ax + ay * ay - Splat(1.0f);
                // Outside the unit circle of rotated offsets the star gives no light, whatever q
                // says.
                q = Select(rx * rx + ry * ry > Splat(1.0f), Splat(0.0f), q);
                // The first clamp bounds q to [0, 1]. The second keeps the opacity-scaled weight
                // in range too.
                const CLaneF weight = ClampUnit(ClampUnit(q) * Splat(p.opacity));
                // No light whatever the level: the pixel is left as it is.
                const CLaneI lit = LanesBefore(j, runs.end[run]) & (weight != Splat(0.0f));
                if (!Any(lit)) {
                    // A whole group is stored. Lanes past the run are rewritten by a later run, or
                    // never written out, since Write takes only the runs' columns.
                    Store(lightData + j, Splat(0.0f));
                    continue;
                }

                const CLaneF xr = Load(xrs + j);
                // d is the pixel's distance from the star's centre in pixels, and it feeds the
                // modulation and the hue shift.
                const CLaneF d = Sqrt(xr * xr + yy);
                CLaneF h = Splat(255.0f);  // ModulationValue of no modulation
                if (m == EModulation::kRings) {
                    h = RingsModulation(p, d);
                } else if (perPixel) {
                    h = EachLane(lit, h, [&](int lane) {
                        // Only the rays read the direction. The texture samples at the pixel
                        // offsets (xr, yr) and gets 0 for theta.
                        const float theta = rays ? PixelDirection(xr[lane], yr, d[lane]) : 0.0f;
                        return ModulationValue(p, m, d[lane], theta, xr[lane], yr);
                    });
                }
                CLaneF level = Splat(M);
                // With a modulation, the level blends h with the rest and scales it for deep
                // targets. Without one it stays at the depth's maximum M.
                if (m != EModulation::kNone) level = (h * Splat(mix) + Splat(rest)) * Splat(depthScale);
                const CLaneF intensity = level * weight;
                Store(lightData + j, Select(lit, intensity, Splat(0.0f)));
                // Colours are computed only when some lane gives positive light. The shift takes
                // the distance relative to size, d / size.
                if (varying && Any(lit & (intensity > Splat(0.0f))))
                    SetShiftedColors(light, hls, j, RadialShiftLanes(p, d / Splat(size), h, mix));
            }
        }
        // Each run is written after all of its groups are done. Columns between runs, inside the
        // dark discs, are never written, so their pixels stay as they are.
        for (int run = 0; run < runs.count; ++run)
            light.Write(StarRow(k, centerY, size), runs.first[run], runs.end[run] - runs.first[run]);
    }
}

// ---- glow disk ---------------------------------------------------------------------------------

// DiskShade lane by lane: the fall-off argument and the faded colour.
// A spectral channel faded at its own relative distance qc.
FX_LANE_INLINE CLaneI FadeChannel(int32_t channel, CLaneF qc) {
    // Example: channel 200 and qc 0.3 give 200 - 76.5, truncated to 123 and floored at 0. A qc
    // that is negative, or NaN (which fails the comparison), keeps the channel unchanged, as
    // DiskShade does.
    const CLaneI faded = Max(SplatI(0), Trunc(Splat(static_cast<float>(channel)) - Splat(255.0f) * qc));
    return Select(qc >= Splat(0.0f), faded, SplatI(channel));
}

// Per-lane counterpart of CDiskShade: the fall-off argument and the three channels.
struct CDiskShadeLanes {
    CLaneF q;
    CLaneI red, green, blue;
};
// Mirrors DiskShade with selects instead of branches.
FX_LANE_INLINE CDiskShadeLanes DiskShadeLanes(EGlowProfile profile, const CSpectralTerms& s, CLaneF q, int32_t r,
                                              int32_t g, int32_t b) {
    CDiskShadeLanes shade{q, SplatI(r), SplatI(g), SplatI(b)};
    if (profile == EGlowProfile::kSpectral) {
        // Red fades from 2k, blue from 1.1k and green from k, each over its own divisor. For
        // example, k 0.2 gives divRed 0.6, so q 0.7 gives qRed (0.7 - 0.4) / 0.6 = 0.5.
        const CLaneF qRed = (q - Splat(2.0f * s.k)) / Splat(s.divRed);
        const CLaneF qBlue = (q - Splat(1.1f * s.k)) / Splat(s.divBlue);
        const CLaneF qGreen = (q - Splat(s.k)) / Splat(s.divGreen);
        shade.red = FadeChannel(r, qRed);
        shade.blue = FadeChannel(b, qBlue);
        shade.green = FadeChannel(g, qGreen);
        // The fall-off follows green's relative distance. It is negative inside k, which later
        // paints those pixels white.
        shade.q = (q - Splat(s.k)) / Splat(s.divGreen);
    } else {
        // The half ring maps q 0.5 to 0 and q 0 or 1 to 1. For example, q 0.25 gives 0.5, squared
        // to 0.25, so the fall-off is 0.75.
        if (profile == EGlowProfile::kHalfRing) shade.q = Splat(2.0f) * Abs(Splat(0.5f) - q);
        shade.q = shade.q * shade.q;
    }
    return shade;
}

template <typename T>
void GlowDiskLoopLanes(const CRenderTarget& t, CPaint& p, const CGlowDiskShape& disk) {
    const float centerX = disk.centerX, centerY = disk.centerY;
    const EModulation modulation = disk.modulation;
    const EGlowProfile profile = disk.profile;
    const int32_t r = p.colorR, g = p.colorG, b = p.colorB;
    const float mix = p.modMix;
    const float rest = 1.0f - mix;
    constexpr float M = TCDepth<T>::kMax;
    if (t.Out<T>() == nullptr) return;

    // The spectral terms depend only on the paint, so they are computed once per disk.
    const CSpectralTerms spectral = SpectralTerms(p);
    const float radius = static_cast<float>(disk.radius);
    CSquareColumns columns(t, centerX, centerY, disk.radius);
    if (columns.Count() == 0) return;
    const CSquareSpan& span = columns.Span();
    const float fx = columns.Fx(), fy = columns.Fy();

    const bool spectralColor = profile == EGlowProfile::kSpectral;
    // The spectral profile shifts whenever hueShift is nonzero. The other profiles need the
    // hueShiftOn flag.
    const bool shifted = spectralColor ? p.hueShift != 0.0f : p.hueShiftOn != 0;
    // Spectral disks need per-column colours even without a shift, because the faded colour
    // changes with distance.
    TCColumnLight<T> light(t, p, columns.PixelX(), columns.Count(), spectralColor || p.hueShiftOn);
    float* lightData = light.LightData();
    CLaneHlsCache hls;
    for (int32_t i = span.firstRow; i <= span.lastRow; ++i) {
        int32_t first = span.firstColumn, last = span.lastColumn;
        // Inside means d <= radius, written as !(d > radius), while the ring below uses d <
        // radius.
        InsideRun(i, fx, fy, first, last, [radius](float d) { return !(d > radius); });
        if (first > last) continue;
        const float dy = static_cast<float>(i) - fy;
        const CLaneF dyy = Splat(dy * dy);
        // k0 indexes the run's first column in the column buffers, and end is one past its last.
        const size_t k0 = static_cast<size_t>(first - span.firstColumn);
        const size_t end = k0 + static_cast<size_t>(last - first) + 1;
        for (size_t k = k0; k < end; k += kLanes) {
            // The loaded dx squared plus dy squared matches SquareOffset's dx * dx + dy * dy.
            const CLaneF d = Sqrt(Load(columns.DxSquared() + k) + dyy);
            const CDiskShadeLanes shade = DiskShadeLanes(profile, spectral, d / Splat(radius), r, g, b);
            const CLaneF q = shade.q;
            const CLaneF weight = ClampUnit((Splat(1.0f) - q) * Splat(p.opacity));
            // No light whatever the level: the pixel is left as it is.
            const CLaneI lit = LanesBefore(k, end) & (weight != Splat(0.0f));
            if (!Any(lit)) {
                Store(lightData + k, Splat(0.0f));
                continue;
            }

            CLaneF h = Splat(255.0f);  // ModulationValue of no modulation
            CLaneF level = Splat(M);
            if (modulation != EModulation::kNone) {
                // The texture offsets are the pixel's column and row offsets from the centre, as
                // floats.
                h = EachLane(lit, h, [&](int lane) {
                    const size_t column = k + static_cast<size_t>(lane);
                    const float theta = PixelDirection(columns.Dx()[column], dy, d[lane]);
                    const int32_t j = span.firstColumn + static_cast<int32_t>(column);
                    return ModulationValue(p, modulation, d[lane], theta, static_cast<float>(j),
                                           static_cast<float>(i));
                });
                // Same as DiskLevel. For example, non-deep with mix 0.5 and h 255 gives 127.5 +
                // 127.5 = 255.
                level = t.deep ? h * Splat(kDeepColorScale) * Splat(mix) + Splat(rest * 32768.0f)
                               : h * Splat(mix) + Splat(rest * 255.0f);
            }
            const CLaneF intensity = level * weight;
            Store(lightData + k, Select(lit, intensity, Splat(0.0f)));
            if (!Any(lit & (intensity > Splat(0.0f)))) continue;

            if (spectralColor) {
                CLaneI red = shade.red, green = shade.green, blue = shade.blue;
                if (shifted) {
                    CLaneI baseHue, baseLightness, baseSaturation;
                    // Each lane's base hue, lightness and saturation come from its own faded
                    // colour.
                    ColorToHlsLanes(red, green, blue, baseHue, baseLightness, baseSaturation);
                    const CLaneHls shiftedHls = SpectralShiftLanes(p, baseHue, baseLightness, baseSaturation, q, h, mix);
                    hls.Convert(Trunc(shiftedHls.hue), Trunc(shiftedHls.lightness), Trunc(shiftedHls.saturation),
                                red, green, blue);
                }
                // Pixels whose spectral fall-off argument is below 0, inside the distance k, are
                // stored as white.
                const CLaneI white = q < Splat(0.0f);
                Store(light.RedData() + k, Select(white, SplatI(255), red));
                Store(light.GreenData() + k, Select(white, SplatI(255), green));
                Store(light.BlueData() + k, Select(white, SplatI(255), blue));
            } else if (shifted) {
                // Non-spectral shifts take shade.q, already squared or folded by the profile, not
                // the plain relative distance.
                SetShiftedColors(light, hls, k, RadialShiftLanes(p, q, h, mix));
            }
        }
        // The whole inside run is written, from k0 for end - k0 columns.
        light.Write(SquareRow(i, centerY), k0, end - k0);
    }
}

// ---- halo ring ---------------------------------------------------------------------------------

// RingProfile lane by lane; types 5 to 8 also set each pixel's hue shift.
FX_LANE_INLINE CLaneF RingProfileLanes(const CRingShape& ring, float contrast, CLaneF q, CLaneF& hueShift) {
    // Mirrors RingProfile. Both branches are computed on every lane, and Select keeps the one that
    // each lane's q chooses.
    const CLaneF one = Splat(1.0f);
    switch (ring.type) {
        case ERingType::kBlink: {
            const CLaneF off = Abs(Splat(ring.edge) - q);
            // At or past the edge the argument rises linearly by 1 / e. Before it, it is
            // sqrt(min(1, off * (0.7 + contrast))).
            return Select(q >= Splat(ring.edge), off / Splat(ring.e), Sqrt(Min(one, off * Splat(0.7f + contrast))));
        }
        case ERingType::kSoft:
            return Sqrt(q);
        case ERingType::kBand:
        case ERingType::kBandRainbow:
        case ERingType::kArc: {
            const CLaneF outer = Abs(Splat(ring.inner) - q) / Splat(ring.thickness);
            const CLaneF inner = one - (q - Splat(ring.inner2)) / Splat(ring.thickness);
            // The band types always slope inside inner. The arc slopes only from inner2 on and
            // stays at 1 below it.
            const CLaneI sloped = ring.type != ERingType::kArc ? SplatI(-1) : q >= Splat(ring.inner2);
            // For example, inner 0.8, thickness 0.2 and q 0.9 give outer 0.5, squared to 0.25, so
            // the fall-off is 0.75.
            const CLaneF v = Select(q >= Splat(ring.inner), outer, Select(sloped, inner, one));
            return v * v;
        }
        case ERingType::kShadeRim:
        case ERingType::kArcRim: {
            const float sign = ring.type == ERingType::kShadeRim ? -1.0f : 1.0f;
            const CLaneI above = q >= Splat(ring.edge);
            const CLaneF off = Abs(Splat(ring.edge) - q);
            const CLaneF v = off / Splat(ring.e);
            // Only lanes at or past the edge get a rim hue shift. The others get 0, replacing the
            // paint's shift.
            hueShift = Select(above, Splat(sign * 30.0f) * Sqrt(v), Splat(0.0f));
            return Select(above, v, Sqrt(Min(one, Splat(0.25f) * off)));
        }
        case ERingType::kShadeHalves:
        case ERingType::kArcHalves: {
            const float sign = ring.type == ERingType::kShadeHalves ? -1.0f : 1.0f;
            const CLaneI inside = q < Splat(0.5f);
            const CLaneF off = Abs(Splat(0.5f) - q);
            // Each lane gets a hue shift by its half, replacing the paint's shift.
            hueShift = Select(inside, Splat(sign * 10.0f), Splat(sign * 3.0f));
            return Select(inside, Splat(10.0f) * off, Splat(2.0f) * off);
        }
        default:
            // Other ring types use q as the fall-off argument directly.
            return q;
    }
}

template <typename T>
void RingLoopLanes(const CRenderTarget& t, CPaint& p, const CRingShape& ring) {
    const float centerX = ring.centerX, centerY = ring.centerY;
    const float mix = p.modMix;
    const float rest = 1.0f - mix;
    constexpr float M = TCDepth<T>::kMax;
    if (t.Out<T>() == nullptr) return;
    // This writes into the caller's paint. RayAngleDistance then twists the rays by modParam for
    // this ring and for later uses of p.
    if (mix != 0.0f) p.modType = EModulation::kTwistedRays;
    const float radius = static_cast<float>(ring.radius);
    CSquareColumns columns(t, centerX, centerY, ring.radius);
    if (columns.Count() == 0) return;
    const CSquareSpan& span = columns.Span();
    const float fx = columns.Fx(), fy = columns.Fy();

    const bool arc = ring.type == ERingType::kArc;
    // A pixel whose fall-off is not above 0 stays dark when the factors after it cannot be
    // negative: the moire factor lies within 1 -+ mix / 2. The arc's factor can be negative.
    const bool darkStaysDark = p.opacity > 0.0f && !arc && (mix == 0.0f || std::fabs(mix) < 1.9f);
    // The direction only where the arc or the moire reads it.
    const bool direction = arc || mix != 0.0f;
    const bool varying = p.hueShiftOn != 0;
    TCColumnLight<T> light(t, p, columns.PixelX(), columns.Count(), varying);
    float* lightData = light.LightData();
    CLaneHlsCache hls;
    for (int32_t i = span.firstRow; i <= span.lastRow; ++i) {
        int32_t first = span.firstColumn, last = span.lastColumn;
        // Ring pixels must lie strictly inside the radius.
        InsideRun(i, fx, fy, first, last, [radius](float d) { return !(d >= radius); });
        if (first > last) continue;
        const float dy = static_cast<float>(i) - fy;
        const CLaneF dyy = Splat(dy * dy);
        const size_t k0 = static_cast<size_t>(first - span.firstColumn);
        const size_t end = k0 + static_cast<size_t>(last - first) + 1;
        for (size_t k = k0; k < end; k += kLanes) {
            const CLaneF d = Sqrt(Load(columns.DxSquared() + k) + dyy);
            const CLaneF q0 = d / Splat(radius);
            // Starts at the paint's shift per lane. Types 5 to 8 overwrite it in RingProfileLanes.
            CLaneF hueShift = Splat(p.hueShift);
            const CLaneF q = RingProfileLanes(ring, p.spriteContrast, q0, hueShift);
            CLaneF falloff = Splat(1.0f) - q;
            CLaneI lit = LanesBefore(k, end);
            // Without the guarantee, lanes with a non-positive fall-off stay in play, since a
            // negative arc factor or moire factor could still make them lit.
            if (darkStaysDark) lit &= falloff > Splat(0.0f);
            if (!Any(lit)) {
                Store(lightData + k, Splat(0.0f));
                continue;
            }
            if (direction) {
                // Lanes outside lit keep their unscaled fall-off. Their light is zeroed by the
                // select below.
                falloff = EachLane(lit, falloff, [&](int lane) {
                    const float dx = columns.Dx()[k + static_cast<size_t>(lane)];
                    const float theta = PixelDirection(dx, dy, d[lane]);
                    float f = falloff[lane];
                    if (arc) f = f * ArcFactor(ArcDegrees(theta), ring.a0, ring.a1, ring.b0, ring.b1, ring.fade);
                    if (mix != 0.0f) f = f * RingMoire(TwinRayDistance(p, d[lane], theta), mix, rest);
                    return f;
                });
            }
            // The fall-off times opacity is clamped to [0, 1] and scaled to the depth's maximum.
            const CLaneF intensity = Splat(M) * ClampUnit(falloff * Splat(p.opacity));
            Store(lightData + k, Select(lit, intensity, Splat(0.0f)));
            if (varying && Any(lit & (intensity > Splat(0.0f)))) {
                // Same weight as RingShiftWeight. For example, q0 0.5 gives w 2.5 for types other
                // than the rainbow band.
                const CLaneF w = ring.type == ERingType::kBandRainbow
                                     ? Splat(10.0f) * Abs(q0 - Splat(ring.inner2)) + Splat(1.0f)
                                     : Splat(5.0f) * q0;
                SetShiftedColors(light, hls, k, RingShiftLanes(p, hueShift, w));
            }
        }
        // The inside run of the row is written at the pixel row SquareRow gives for offset i.
        light.Write(SquareRow(i, centerY), k0, end - k0);
    }
}

}  // namespace
