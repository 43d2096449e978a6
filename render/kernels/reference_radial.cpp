// The plain loops of the glow disk, the four-pointed star and the halo ring, pixel by pixel as
// each element is defined: the reference row of the kernel table, which every other row must
// match bit for bit.
#include <cmath>
#include <cstdint>

#include "framework/numeric.h"
#include "render/kernels/pixel_plot.h"
#include "render/kernels/radial_parts.h"
#include "render/kernels/reference_loops.h"

namespace {

// ---- glow disk ---------------------------------------------------------------------------------

template <typename T>
void GlowDiskLoop(const CRenderTarget& t, CPaint& p, const CGlowDiskShape& disk) {
    const float centerX = disk.centerX, centerY = disk.centerY;
    const EModulation modulation = disk.modulation;
    const EGlowProfile profile = disk.profile;
    const int32_t r = p.colorR, g = p.colorG, b = p.colorB;
    const float mix = p.modMix;
    const float rest = 1.0f - mix;
    constexpr float M = TCDepth<T>::kMax;

    const CSpectralTerms spectral = SpectralTerms(p);

    const float radius = static_cast<float>(disk.radius);
    // fx and fy are what is left of the centre after TruncToInt; SquareOffset gets them with each
    // cell of the square, so d and (dx, dy) are measured from the fractional centre, not from the
    // pixel grid.
    const float fx = centerX - static_cast<float>(TruncToInt(centerX));
    const float fy = centerY - static_cast<float>(TruncToInt(centerY));
    const CSquareSpan span = BandSquare(t, centerX, centerY, disk.radius);
    for (int32_t i = span.firstRow; i <= span.lastRow; ++i) {
        const int32_t py = SquareRow(i, centerY);
        for (int32_t j = span.firstColumn; j <= span.lastColumn; ++j) {
            float dx = 0.0f, dy = 0.0f;
            const float d = SquareOffset(i, j, fx, fy, dx, dy);
            // A pixel exactly at the radius is still drawn here, while the halo ring below drops
            // it with d >= radius.
            if (d > radius) continue;
            const int32_t px = TruncToInt(static_cast<float>(j) + centerX);
            // The direction is only worked out when a modulation is set; otherwise ModulationValue
            // gets 0.
            const float theta = modulation != EModulation::kNone ? PixelDirection(dx, dy, d) : 0.0f;

            const CDiskShade shade = DiskShade(profile, spectral, d / radius, r, g, b);
            const float q = shade.q;
            const float falloff = 1.0f - q;

            const float h = ModulationValue(p, modulation, d, theta, static_cast<float>(j), static_cast<float>(i));
            // Without modulation every pixel takes the full scale M of the depth, and only the
            // falloff and opacity dim it.
            float level = M;
            if (modulation != EModulation::kNone) level = DiskLevel(t.deep, h, mix, rest);

            // Spectral disks set the paint colour on every pixel, to white where the shade's q is
            // negative, so nothing carries over from the last pixel. Where a hue shift is set,
            // TakeBaseHls must run after SetColor so the shift starts from this pixel's shade
            // colour.
            if (profile == EGlowProfile::kSpectral) {
                if (q < 0.0f) {
                    SetColor(p, 255, 255, 255);
                } else {
                    SetColor(p, shade.red, shade.green, shade.blue);
                    if (p.hueShift != 0.0f) {
                        TakeBaseHls(p);
                        ShiftColor(p, SpectralShift(p, q, h, mix));
                    }
                }
            } else if (p.hueShiftOn) {
                ShiftRadialColor(p, q, h, mix);
            }
            // The paint is changed pixel by pixel, so a colour set or shifted here is what the
            // next pixel starts from, unless it sets its own.
            PlotPixel<T>(t, p, px, py, level * ClampUnit(falloff * p.opacity));
        }
    }
}

// ---- four-pointed star -------------------------------------------------------------------------

template <typename T>
void StarLoop(const CRenderTarget& t, CPaint& p, const CStarShape& star) {
    const float size = star.size, centerX = star.centerX, centerY = star.centerY;
    const float c = star.cosAngle, sn = star.sinAngle;
    constexpr float M = TCDepth<T>::kMax;
    const float mix = p.modMix;
    const EModulation m = p.modType;

    const CStarGrid grid = StarGrid(t, star);
    const float step = grid.step;
    float v = grid.vFirst;
    for (int32_t k = grid.firstRow; k <= grid.lastRow; ++k, v += step) {
        const int32_t py = StarRow(k, centerY, size);
        float u = grid.uFirst;
        for (int32_t n = grid.firstColumn; n <= grid.lastColumn; ++n, u += step) {
            const int32_t px = TruncToInt(static_cast<float>(n) + centerX - size);
            // (u, v) is rotated by the star's angle, so the arms follow the rotated axes.
            const float rx = u * c - v * sn;
            const float ry = u * sn + v * c;
            const float ax = 1.0f - std::fabs(rx);
            const float ay = 1.0f - std::fabs(ry);
            // Worked values: at the centre q = 1 + 1 - 1 = 1. At rx = 0.2, ry = 0 it is 0.64 + 1 -
            // 1 = 0.64. At rx = ry = 0.5 it is 0.25 + 0.25 - 1 = -0.5, which ClampUnit then takes.
            // So the light stays on the arms and fades toward their tips.
            float q = ax * ax + ay * ay - 1.0f;
            if (rx * rx + ry * ry > 1.0f) q = 0.0f;
            q = ClampUnit(q);

            // Pixel offsets from the centre, scaled by 2 * size, so that d and theta are in pixels
            // for ModulationValue.
            const float xr = 2.0f * size * u;
            const float yr = 2.0f * size * v;
            const float d = std::sqrt(xr * xr + yr * yr);
            // Only the two ray modulations read a direction; the others get theta 0.
            const bool rays = m == EModulation::kRays || m == EModulation::kTwistedRays;
            const float theta = rays ? PixelDirection(xr, yr, d) : 0.0f;
            const float h = ModulationValue(p, m, d, theta, xr, yr);
            float level = M;
            // Worked value: with mix 0.25 and h 100, level is 25 + 0.75 * 255 = 216.25 before the
            // deep scale. With mix 0 it is always 255, times kDeepColorScale on a deep target.
            if (m != EModulation::kNone) level = (h * mix + (1.0f - mix) * 255.0f) * (t.deep ? kDeepColorScale : 1.0f);
            if (p.hueShiftOn) ShiftRadialColor(p, d / size, h, mix);
            PlotPixel<T>(t, p, px, py, level * ClampUnit(q * p.opacity));
        }
    }
}

// ---- halo ring ---------------------------------------------------------------------------------

template <typename T>
void RingLoop(const CRenderTarget& t, CPaint& p, const CRingShape& ring) {
    const float centerX = ring.centerX, centerY = ring.centerY;
    const float mix = p.modMix;
    const float rest = 1.0f - mix;
    constexpr float M = TCDepth<T>::kMax;
    // Every pixel with a moire mix sets the ray modulation before it reads it.
    if (mix != 0.0f) p.modType = EModulation::kTwistedRays;
    const float radius = static_cast<float>(ring.radius);
    const float fx = centerX - static_cast<float>(TruncToInt(centerX));
    const float fy = centerY - static_cast<float>(TruncToInt(centerY));
    const CSquareSpan span = BandSquare(t, centerX, centerY, ring.radius);
    for (int32_t i = span.firstRow; i <= span.lastRow; ++i) {
        const int32_t py = SquareRow(i, centerY);
        for (int32_t j = span.firstColumn; j <= span.lastColumn; ++j) {
            float dx = 0.0f, dy = 0.0f;
            const float d = SquareOffset(i, j, fx, fy, dx, dy);
            // theta is taken before the radius test because both the arc and the twin-ray moire
            // need it.
            const float theta = PixelDirection(dx, dy, d);
            // Unlike the disk, the rim itself is skipped, so q0 stays below 1.
            if (d >= radius) continue;
            const float q0 = d / radius;
            const float q = RingProfile(ring, p.spriteContrast, q0, p.hueShift);
            float falloff = 1.0f - q;
            // An arc ring multiplies the radial falloff by the arc's factor for this pixel's angle
            // in degrees.
            if (ring.type == ERingType::kArc) {
                const float a = ArcDegrees(theta);
                falloff = falloff * ArcFactor(a, ring.a0, ring.a1, ring.b0, ring.b1, ring.fade);
            }
            if (mix != 0.0f) {
                const float a = TwinRayDistance(p, d, theta);
                falloff = falloff * RingMoire(a, mix, rest);
            }
            // The intensity is fixed before the hue shift, which only changes the paint colour.
            const float intensity = M * ClampUnit(falloff * p.opacity);
            if (p.hueShiftOn) ShiftRingColor(p, RingShiftWeight(ring, q0));
            PlotPixel<T>(t, p, TruncToInt(static_cast<float>(j) + centerX), py, intensity);
        }
    }
}

}  // namespace

// The paint arrives by value: the loops write colours, and the ring writes modType, into this copy
// only. AtTargetDepth picks the channel type once, outside the loop.
void RasterGlowDiskPlain(const CRenderTarget& target, CPaint paint, const CGlowDiskShape& disk) {
    AtTargetDepth(target, [&]<typename T>() { GlowDiskLoop<T>(target, paint, disk); });
}

void RasterFourPointStarPlain(const CRenderTarget& target, CPaint paint, const CStarShape& star) {
    AtTargetDepth(target, [&]<typename T>() { StarLoop<T>(target, paint, star); });
}

void RasterHaloRingPlain(const CRenderTarget& target, CPaint paint, const CRingShape& ring) {
    AtTargetDepth(target, [&]<typename T>() { RingLoop<T>(target, paint, ring); });
}
