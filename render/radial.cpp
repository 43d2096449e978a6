#include "render/radial.h"

#include <algorithm>
#include <cmath>

#include "framework/numeric.h"
#include "framework/texture.h"
#include "render/pixel_writer.h"
#include "render/render_math.h"
#include "render/render_state.h"

namespace {

constexpr float kDeepColorScale = 128.50197f;

// Hue shift of the disk and the star at relative distance q with modulation value h.
void ShiftRadialColor(float q, float h, float mix) {
    const CGlintRenderState& s = g_renderState;
    const float quarter = q / 4.0f;
    const float spread = quarter * quarter;
    const float magnitude = std::fabs(s.hueShift);
    SetShiftedColor(static_cast<float>(s.baseHue) + (spread + q * h * mix / 1000.0f) * s.hueShift,
                    std::clamp(static_cast<float>(s.baseLightness) - spread * magnitude, 120.0f, 240.0f),
                    std::min(static_cast<float>(s.baseSaturation) + 2.0f * q * magnitude, 240.0f));
}

// Hue shift of the rings and the sprites at weight w.
void ShiftRingColor(float w) {
    const CGlintRenderState& s = g_renderState;
    const float quarter = w / 4.0f;
    const float spread = quarter * quarter;
    const float magnitude = std::fabs(s.hueShift);
    SetShiftedColor(static_cast<float>(s.baseHue) + spread * s.hueShift,
                    std::max(static_cast<float>(s.baseLightness) - spread * magnitude, 120.0f),
                    std::clamp(static_cast<float>(s.baseSaturation) + 2.0f * w * magnitude, 100.0f, 240.0f));
}

void SetColor(int32_t r, int32_t g, int32_t b) {
    CGlintRenderState& s = g_renderState;
    s.colorR = r;
    s.colorG = g;
    s.colorB = b;
}

// Radius of a disk or ring; 0 (nothing drawn) for a centre or size no frame could show.
int32_t DrawableRadius(float centerX, float centerY, float diameter) {
    if (!IsDrawable(centerX) || !IsDrawable(centerY) || !(diameter / 2.0f <= kMaxDrawExtent)) return 0;
    return TruncToInt(diameter / 2.0f);
}

// Offsets -R .. R - 1 around a centre that may reach the frame, in both directions.
struct CSquareSpan {
    int32_t firstColumn, lastColumn, firstRow, lastRow;
};
CSquareSpan ClipSquare(float centerX, float centerY, int32_t radius) {
    CSquareSpan span{-radius, radius - 1, -radius, radius - 1};
    ClipOffsets(centerX, g_renderState.width, span.firstColumn, span.lastColumn);
    ClipOffsets(centerY, g_renderState.height, span.firstRow, span.lastRow);
    return span;
}

}  // namespace

float PixelDirection(float dx, float dy, float d) {
    if (d == 0.0f) return 0.0f;
    if (dy == 0.0f) return dx >= 0.0f ? 0.0f : kRenderPi;
    float theta = std::asin(dy / d);
    if (dx < 0.0f) theta = kRenderPi - theta;
    if (theta < 0.0f) theta += 6.283184f;
    return theta;
}

float RayAngleDistance(float a, float b) {
    const CGlintRenderState& s = g_renderState;
    const int32_t n = std::max(TruncToInt(200.0f * s.modParam), 50);
    // With more than 360 rays the period is 0; the truncation helper then leaves both values
    // unreduced, as the original arithmetic did.
    const float period = static_cast<float>(360 / n);
    float bd = b * 180.0f / kRenderPi;
    if (s.modType == 3) a = a * s.modParam;
    bd = bd - period * static_cast<float>(TruncToInt(bd / period));
    if (a < 0.0f) a += 360.0f;
    a = a - period * static_cast<float>(TruncToInt(a / period));
    const float e = std::fabs(a - bd);
    return std::min(e, period - e) * 0.1f;
}

float TwinRayDistance(float d, float angle) {
    const float r = std::min(RayAngleDistance(d * 0.5f, angle), RayAngleDistance(-(d * 0.5f), angle));
    return d > 0.0f ? r * d : r;
}

float SamplePolarTexture(float a, float b) {
    const float twist = g_renderState.modParam;
    const float angle = b * kRenderPi / 500.0f + twist;
    const float radius = std::fabs(a) * 8.0f * twist - 850.0f;
    return SampleTexture(g_modulationTexture, radius * std::cos(angle), radius * std::sin(angle), 2.0f);
}

float ModulationValue(int32_t m, float d, float theta, float polarA, float polarB) {
    switch (m) {
        case 2:
        case 3: {
            const float t = TwinRayDistance(d, theta);
            return 25.5f * (5.0f + std::max(0.0f, 10.0f - t));
        }
        case 4:
            return SamplePolarTexture(polarA, polarB);
        case 5: {
            const float x = d * 100000.0f * g_renderState.modParam;
            return x - 255.0f * static_cast<float>(TruncToInt(x / 255.0f));
        }
        default:  // 1, and selectors no caller should pass: unmodulated
            return 255.0f;
    }
}

void DrawGlowDisk(float centerX, float centerY, float diameter, int32_t r, int32_t g, int32_t b, float opacity,
                  int32_t modulation, uint8_t profile) {
    CGlintRenderState& s = g_renderState;
    const int32_t R = DrawableRadius(centerX, centerY, diameter);
    if (R < 1) return;
    const float mix = s.modMix;
    const float rest = 1.0f - mix;
    SetColor(r, g, b);
    s.opacity = opacity;
    const float M = FullScale();

    const float k = s.spectralScale > 1.0f ? s.spectralScale - 1.0f : 0.0f;
    auto divisor = [](float v) { return v > 0.0f ? v : 1.0f; };
    const float divRed = divisor(1.0f - 2.0f * k);
    const float divBlue = divisor(1.0f - 1.1f * k);
    const float divGreen = divisor(1.0f - k);

    s.hueShiftOn = s.hueShift != 0.0f ? 1 : 0;
    if (s.modParam == 0.0f) modulation = 1;
    if (s.hueShiftOn && profile != 4) TakeBaseHls();

    const float radius = static_cast<float>(R);
    const float fx = centerX - static_cast<float>(TruncToInt(centerX));
    const float fy = centerY - static_cast<float>(TruncToInt(centerY));
    const CSquareSpan span = ClipSquare(centerX, centerY, R);
    for (int32_t i = span.firstRow; i <= span.lastRow; ++i) {
        for (int32_t j = span.firstColumn; j <= span.lastColumn; ++j) {
            const float dx = static_cast<float>(j) - fx;
            const float dy = static_cast<float>(i) - fy;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > radius) continue;
            const int32_t px = TruncToInt(static_cast<float>(j) + centerX);
            const int32_t py = TruncToInt(static_cast<float>(i) + centerY);
            const float theta = modulation != 1 ? PixelDirection(dx, dy, d) : 0.0f;

            float q = d / radius;
            int32_t red = r, green = g, blue = b;
            if (profile == 4) {
                const float qRed = (q - 2.0f * k) / divRed;
                const float qBlue = (q - 1.1f * k) / divBlue;
                const float qGreen = (q - k) / divGreen;
                auto fade = [](int32_t channel, float qc) {
                    if (!(qc >= 0.0f)) return channel;
                    return std::max(0, TruncToInt(static_cast<float>(channel) - 255.0f * qc));
                };
                red = fade(red, qRed);
                blue = fade(blue, qBlue);
                green = fade(green, qGreen);
                q = (q - k) / divGreen;
            } else {
                if (profile == 3) q = 2.0f * std::fabs(0.5f - q);
                q = q * q;
            }
            const float falloff = 1.0f - q;

            const float h = ModulationValue(modulation, d, theta, static_cast<float>(j), static_cast<float>(i));
            float level = M;
            if (modulation != 1) level = s.deep ? h * kDeepColorScale * mix + rest * 32768.0f : h * mix + rest * 255.0f;

            if (profile == 4) {
                if (q < 0.0f) {
                    SetColor(255, 255, 255);
                } else {
                    SetColor(red, green, blue);
                    if (s.hueShift != 0.0f) {
                        TakeBaseHls();
                        const float quarter = q / 4.0f;
                        SetShiftedColor(static_cast<float>(s.baseHue) +
                                            (quarter * quarter + q * h * mix / 1000.0f) * s.hueShift,
                                        std::min(static_cast<float>(s.baseLightness), 240.0f),
                                        std::min(static_cast<float>(s.baseSaturation) + 2.0f * q * std::fabs(s.hueShift),
                                                 240.0f));
                    }
                }
            } else if (s.hueShiftOn) {
                ShiftRadialColor(q, h, mix);
            }
            PlotGlintPixel(px, py, level * ClampUnit(falloff * s.opacity));
        }
    }
}

void DrawFourPointStar(float size, float centerX, float centerY, float angleRad, int32_t r, int32_t g, int32_t b,
                       float opacity) {
    CGlintRenderState& s = g_renderState;
    if (!(size > 0.0f) || !(size <= kMaxDrawExtent) || !IsDrawable(centerX) || !IsDrawable(centerY)) return;
    const float M = FullScale();
    const float c = std::cos(angleRad);
    const float sn = std::sin(angleRad);
    s.opacity = std::max(opacity, 0.0f);
    const float mix = s.modMix;
    const int32_t m = s.modType;
    SetColor(r, g, b);
    s.hueShiftOn = s.hueShift != 0.0f ? 1 : 0;
    if (s.hueShiftOn) TakeBaseHls();

    // Columns n = 0, 1, ... while n < 2 size; only those that may reach the frame are visited.
    const float extent = 2.0f * size;
    const int32_t lastOffset = static_cast<int32_t>(std::ceil(extent)) - 1;
    const float left = centerX - size;
    const float top = centerY - size;
    int32_t firstColumn = 0, lastColumn = lastOffset, firstRow = 0, lastRow = lastOffset;
    ClipOffsets(left, s.width, firstColumn, lastColumn);
    ClipOffsets(top, s.height, firstRow, lastRow);

    // The offsets in units of size accumulate column by column, so the clipped start is reached
    // by the same additions.
    const float step = 1.0f / size;
    float uFirst = -1.0f - (left - static_cast<float>(TruncToInt(left))) / size;
    for (int32_t n = 0; n < firstColumn; ++n) uFirst += step;
    float v = -1.0f - (top - static_cast<float>(TruncToInt(top))) / size;
    for (int32_t k = 0; k < firstRow; ++k) v += step;

    for (int32_t k = firstRow; k <= lastRow; ++k, v += step) {
        float u = uFirst;
        for (int32_t n = firstColumn; n <= lastColumn; ++n, u += step) {
            const int32_t px = TruncToInt(static_cast<float>(n) + centerX - size);
            const int32_t py = TruncToInt(static_cast<float>(k) + centerY - size);
            const float rx = u * c - v * sn;
            const float ry = u * sn + v * c;
            const float ax = 1.0f - std::fabs(rx);
            const float ay = 1.0f - std::fabs(ry);
            float p = ax * ax + ay * ay - 1.0f;
            if (rx * rx + ry * ry > 1.0f) p = 0.0f;
            p = ClampUnit(p);

            const float xr = 2.0f * size * u;
            const float yr = 2.0f * size * v;
            const float d = std::sqrt(xr * xr + yr * yr);
            const float theta = (m == 2 || m == 3) ? PixelDirection(xr, yr, d) : 0.0f;
            const float h = ModulationValue(m, d, theta, xr, yr);
            float level = M;
            if (m != 1) level = (h * mix + (1.0f - mix) * 255.0f) * (s.deep ? kDeepColorScale : 1.0f);
            if (s.hueShiftOn) ShiftRadialColor(d / size, h, mix);
            PlotGlintPixel(px, py, level * ClampUnit(p * s.opacity));
        }
    }
}

float ArcFactor(float t, float a0, float a1, float b0, float b1, float f) {
    const bool inOrder = a1 >= a0 && a0 <= t && t <= a1;
    // Equal ends make the whole ring inside.
    if (!inOrder && !(a0 >= a1 && (t >= a0 || t <= a1))) return 0.0f;
    if (inOrder) {
        if (t <= b0) return (t - a0) / f;
        if (t >= b1) return (a1 - t) / f;
        return 1.0f;
    }
    // The arc crosses 0 degrees.
    if (a0 > 180.0f && b0 < 180.0f && t <= b0) return 1.0f - std::min(1.0f, (b0 - t) / f);
    if (b1 > 180.0f && a1 < 180.0f && t >= b1) return std::min(1.0f, (a1 + 360.0f - t) / f);
    if (t >= a0) return std::min(1.0f, (t - a0) / f);
    if (t <= a1) return std::min(1.0f, (a1 - t) / f);
    return 1.0f;
}

namespace {

// Fall-off argument q of ring type `type` at relative distance q; types 5 to 8 also give the
// pixel's hue shift.
struct CRingShape {
    float edge, e, inner, inner2, thickness;
};
float RingProfile(uint8_t type, float q, const CRingShape& ring, float& hueShift) {
    const float contrast = g_renderState.spriteContrast;
    switch (type) {
        case 0:
            if (q >= ring.edge) return std::fabs(ring.edge - q) / ring.e;
            return std::sqrt(std::min(1.0f, std::fabs(ring.edge - q) * (0.7f + contrast)));
        case 2:
            return std::sqrt(q);
        case 3:
        case 4:
        case 30: {
            float v = 1.0f;
            if (q >= ring.inner)
                v = std::fabs(ring.inner - q) / ring.thickness;
            else if (type != 30 || q >= ring.inner2)
                v = 1.0f - (q - ring.inner2) / ring.thickness;
            return v * v;
        }
        case 5:
        case 7: {
            const float sign = type == 5 ? -1.0f : 1.0f;
            if (q >= ring.edge) {
                const float v = std::fabs(ring.edge - q) / ring.e;
                hueShift = sign * 30.0f * std::sqrt(v);
                return v;
            }
            hueShift = 0.0f;
            return std::sqrt(std::min(1.0f, 0.25f * std::fabs(ring.edge - q)));
        }
        case 6:
        case 8: {
            const float sign = type == 6 ? -1.0f : 1.0f;
            if (q < 0.5f) {
                hueShift = sign * 10.0f;
                return 10.0f * std::fabs(0.5f - q);
            }
            hueShift = sign * 3.0f;
            return 2.0f * std::fabs(0.5f - q);
        }
        default:
            return q;
    }
}

}  // namespace

void DrawHaloRing(float centerX, float centerY, float diameter, int32_t r, int32_t g, int32_t b, float opacity,
                  uint8_t type, float thickness) {
    CGlintRenderState& s = g_renderState;
    const int32_t R = DrawableRadius(centerX, centerY, diameter);
    if (R < 1 || !(opacity > 0.0f)) return;
    const float mix = s.modMix;
    const float rest = 1.0f - mix;
    SetColor(r, g, b);
    s.opacity = opacity;
    const float M = FullScale();
    if (s.hueShiftOn) TakeBaseHls();

    CRingShape ring{0.0f, 0.0f, 0.0f, 0.0f, thickness};
    float a0 = 0.0f, a1 = 0.0f, b0 = 0.0f, b1 = 0.0f, fade = 1.0f;
    if (type == 3 || type == 4 || type == 30) {
        if (!(thickness > 0.0f)) return;
        if (thickness < 0.03f) {
            s.opacity = s.opacity * std::sqrt(1.0f - (0.03f - thickness) / 0.03f);
            ring.thickness = 0.03f;
        }
        s.opacity = std::min(s.opacity, 1.0f);
        ring.inner = 1.0f - ring.thickness;
        ring.inner2 = 1.0f - 2.0f * ring.thickness;
        if (type == 30) {
            a0 = s.arcCenter - s.arcHalfSpan;
            if (a0 < 0.0f) a0 += 360.0f;
            a1 = s.arcCenter + s.arcHalfSpan;
            if (a1 > 360.0f) a1 -= 360.0f;
            b0 = s.arcCenter - s.arcSolidHalfSpan;
            if (b0 < 0.0f) b0 += 360.0f;
            b1 = s.arcCenter + s.arcSolidHalfSpan;
            if (b1 > 360.0f) b1 -= 360.0f;
            fade = std::max(1.0f, std::min(std::fabs(a1 - b1), std::fabs(b0 - a0)));
        }
        s.modParam = 0.5f;
    }
    const float radius = static_cast<float>(R);
    ring.e = std::max(2.0f, radius / 10.0f) / radius;
    ring.edge = 1.0f - ring.e;

    const float fx = centerX - static_cast<float>(TruncToInt(centerX));
    const float fy = centerY - static_cast<float>(TruncToInt(centerY));
    auto offset = [&](int32_t i, int32_t j, float& dx, float& dy) {
        dx = static_cast<float>(j) - fx;
        dy = static_cast<float>(i) - fy;
        return std::sqrt(dx * dx + dy * dy);
    };
    const CSquareSpan span = ClipSquare(centerX, centerY, R);
    for (int32_t i = span.firstRow; i <= span.lastRow; ++i) {
        for (int32_t j = span.firstColumn; j <= span.lastColumn; ++j) {
            float dx = 0.0f, dy = 0.0f;
            const float d = offset(i, j, dx, dy);
            const float theta = PixelDirection(dx, dy, d);
            if (d >= radius) continue;
            const float q0 = d / radius;
            const float q = RingProfile(type, q0, ring, s.hueShift);
            float falloff = 1.0f - q;
            if (type == 30) {
                const float t = static_cast<float>(static_cast<double>(theta) * 180.0 / 3.14159265358979323846);
                falloff = falloff * ArcFactor(t, a0, a1, b0, b1, fade);
            }
            if (mix != 0.0f) {
                s.modType = 3;
                const float t = TwinRayDistance(d, theta);
                falloff = falloff * (mix * 0.1f * (5.0f + std::max(0.0f, 10.0f - t)) + rest);
            }
            const float intensity = M * ClampUnit(falloff * s.opacity);
            if (s.hueShiftOn) ShiftRingColor(type == 4 ? 10.0f * std::fabs(q0 - ring.inner2) + 1.0f : 5.0f * q0);
            PlotGlintPixel(TruncToInt(static_cast<float>(j) + centerX), TruncToInt(static_cast<float>(i) + centerY),
                           intensity);
        }
    }
    // Types 5 to 8 leave the hue shift of the last pixel of the whole square in the state, which
    // later elements read; the clipped walk may have ended elsewhere.
    if (type >= 5 && type <= 8) {
        for (int32_t i = R - 1; i >= -R; --i)
            for (int32_t j = R - 1; j >= -R; --j) {
                float dx = 0.0f, dy = 0.0f;
                const float d = offset(i, j, dx, dy);
                if (d >= radius) continue;
                RingProfile(type, d / radius, ring, s.hueShift);
                return;
            }
    }
}

void DrawSpriteElement(SpriteVariant variant, float centerX, float centerY, float size, int32_t r, int32_t g,
                       int32_t b, float opacity) {
    CGlintRenderState& s = g_renderState;
    SetColor(r, g, b);
    const float M = FullScale();
    if (s.hueShiftOn) TakeBaseHls();
    if (!IsDrawable(centerX) || !IsDrawable(centerY) || !(size <= kMaxDrawExtent)) return;

    const bool large = variant == SpriteVariant::kLarge;
    const CGlintTexture& texture =
        large ? g_largeSprite : variant == SpriteVariant::kMedium ? g_mediumSprite : g_smallSprite;
    const int32_t n = large ? TruncToInt(2.0f * size)
                            : variant == SpriteVariant::kMedium ? TruncToInt(size / 1.25f) : TruncToInt(size);
    if (n <= 0) return;
    if (variant != SpriteVariant::kSmall && !(opacity > 0.0f)) return;
    const float texelScale = large ? 200.0f : 100.0f;
    const float contrast = std::fabs(s.spriteContrast + 0.75f);

    auto plot = [&](int32_t x, int32_t y) {
        const float fxn = static_cast<float>(x);
        const float fyn = static_cast<float>(y);
        const float v = SampleTexture(texture, fxn * texelScale / static_cast<float>(n),
                                      fyn * texelScale / static_cast<float>(n), 0.0f) /
                        255.0f;
        if (v == 0.0f) return;
        const float c = std::fabs((v - 0.5f) * contrast + 0.5f);
        const float intensity = M * opacity * v * c;
        if (s.hueShiftOn) ShiftRingColor((1.0f - v * c) * 1.5f);
        if (large) {
            const float half = static_cast<float>(n / 2);
            PlotGlintPixel(TruncToInt(centerX + fxn - half), TruncToInt(centerY + fyn - half), intensity);
            return;
        }
        const int32_t right = TruncToInt(centerX + fxn);
        const int32_t down = TruncToInt(centerY + fyn);
        const int32_t leftX = TruncToInt(centerX - fxn);
        const int32_t upY = TruncToInt(centerY - fyn);
        PlotGlintPixel(right, down, intensity);
        if (x > 0) PlotGlintPixel(leftX, down, intensity);
        if (y > 0) PlotGlintPixel(right, upY, intensity);
        if (x > 0 && y > 0) PlotGlintPixel(leftX, upY, intensity);
    };

    // Texel offsets 0 .. n - 1 whose pixel (or its mirror) may reach the frame.
    auto clip = [&](float center, int32_t limit, int32_t& first, int32_t& last) {
        if (large) {
            first = 0;
            last = n - 1;
            ClipOffsets(center - static_cast<float>(n / 2), limit, first, last);
            return;
        }
        int32_t f1 = 0, l1 = n - 1, f2 = 0, l2 = n - 1;
        ClipOffsets(center, limit, f1, l1);
        ClipOffsets(static_cast<float>(limit) - 1.0f - center, limit, f2, l2);  // pixels (int)(center - x)
        const bool any1 = f1 <= l1, any2 = f2 <= l2;
        first = any1 && any2 ? std::min(f1, f2) : any1 ? f1 : f2;
        last = any1 && any2 ? std::max(l1, l2) : any1 ? l1 : any2 ? l2 : -1;
    };
    int32_t firstX = 0, lastX = 0, firstY = 0, lastY = 0;
    clip(centerX, s.width, firstX, lastX);
    clip(centerY, s.height, firstY, lastY);
    for (int32_t y = firstY; y <= lastY; ++y)
        for (int32_t x = firstX; x <= lastX; ++x) plot(x, y);
}
