/*
 * Turns each radial element call into a draw-list entry without rasterising it. Each Draw function
 * checks centre and size, writes colour, opacity and the hue-shift base into the renderer's
 * carried paint, finds the frame rows the element can reach, and passes paint, shape and rows to
 * Record. The halo ring also works out the modulation type and hue shift its pixel loop leaves in
 * the carried paint, so later elements see them.
 */
#include "render/radial.h"

#include <algorithm>
#include <cmath>

#include "framework/numeric.h"
#include "render/kernels/hls.h"
#include "render/kernels/radial_parts.h"
#include "render/kernels/sprite_parts.h"
#include "render/render_math.h"
#include "render/renderer.h"

namespace {

// Radius of a disk or ring; 0 (nothing drawn) for a centre or size no frame could show.
int32_t DrawableRadius(float centerX, float centerY, float diameter) {
    // The negated tests also reject NaN; the radius truncates, so a diameter of 7 gives 3.
    if (!IsDrawable(centerX) || !IsDrawable(centerY) || !(diameter / 2.0f <= kMaxDrawExtent)) return 0;
    return TruncToInt(diameter / 2.0f);
}

// The frame rows a square of offsets reaches.
CRowSpan SquareRows(const CSquareSpan& span, float centerY, int32_t height) {
    if (span.firstRow > span.lastRow || span.firstColumn > span.lastColumn) return {0, 0};
    return FrameRows(SquareRow(span.firstRow, centerY), SquareRow(span.lastRow, centerY), height);
}

}  // namespace

// ---- glow disk ---------------------------------------------------------------------------------

void DrawGlowDisk(CGlintRenderer& renderer, float centerX, float centerY, float diameter, int32_t r, int32_t g,
                  int32_t b, float opacity, EModulation modulation, EGlowProfile profile) {
    CPaint& p = renderer.state.paint;
    const CGlintFrame& frame = renderer.state.frame;
    const int32_t R = DrawableRadius(centerX, centerY, diameter);
    // A radius under 1 returns before any paint state is touched.
    if (R < 1) return;
    p.SetColor(r, g, b);
    p.SetOpacity(opacity);
    p.SetHueShiftOn(p.hueShift != 0.0f);
    // A zero modulation parameter turns modulation off for this disk only.
    if (p.modParam == 0.0f) modulation = EModulation::kNone;
    // The spectral profile takes its base HLS per pixel in the fill, so here the base is taken for
    // the other profiles only.
    if (p.hueShiftOn && profile != EGlowProfile::kSpectral) TakeBaseHls(p);
    const CRowSpan rows =
        SquareRows(ClipSquare(centerX, centerY, R, frame.width, frame.height), centerY, frame.height);
    renderer.Record(p, CGlowDiskShape{centerX, centerY, R, modulation, profile}, rows.begin, rows.end);
}

// ---- four-pointed star -------------------------------------------------------------------------

void DrawFourPointStar(CGlintRenderer& renderer, float size, float centerX, float centerY, float angleRad, int32_t r,
                       int32_t g, int32_t b, float opacity) {
    CPaint& p = renderer.state.paint;
    const CGlintFrame& frame = renderer.state.frame;
    // The negated comparisons reject NaN as well as non-positive or oversized sizes.
    if (!(size > 0.0f) || !(size <= kMaxDrawExtent) || !IsDrawable(centerX) || !IsDrawable(centerY)) return;
    const float c = std::cos(angleRad);
    const float sn = std::sin(angleRad);
    p.SetOpacity(std::max(opacity, 0.0f));
    p.SetColor(r, g, b);
    p.SetHueShiftOn(p.hueShift != 0.0f);
    if (p.hueShiftOn) TakeBaseHls(p);

    int32_t firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    // Row and column offset ranges are found separately; an empty range on either axis records the
    // star with an empty row span.
    StarOffsets(size, centerY - size, frame.height, firstRow, lastRow);
    StarOffsets(size, centerX - size, frame.width, firstColumn, lastColumn);
    const CRowSpan rows =
        firstRow <= lastRow && firstColumn <= lastColumn
            ? FrameRows(StarRow(firstRow, centerY, size), StarRow(lastRow, centerY, size), frame.height)
            : CRowSpan{0, 0};
    renderer.Record(p, CStarShape{size, centerX, centerY, c, sn}, rows.begin, rows.end);
}

// ---- halo ring ---------------------------------------------------------------------------------

namespace {

bool SetsHueShift(ERingType type) {
    return type == ERingType::kShadeRim || type == ERingType::kShadeHalves || type == ERingType::kArcRim ||
           type == ERingType::kArcHalves;
}

// True when a pixel of the span lies inside the radius: the pixel nearest the centre decides,
// since the float distance grows with each offset.
bool AnyPixelInside(const CSquareSpan& span, float fx, float fy, float radius) {
    if (span.firstRow > span.lastRow || span.firstColumn > span.lastColumn) return false;
    // The offset within [first, last] nearest the fractional centre f; ties keep the lower one.
    // With f 0.6 in -3..3, below is 0, above 1, and |1 - 0.6| < 0.6 picks 1.
    auto nearest = [](int32_t first, int32_t last, float f) {
        const int32_t below = std::clamp(static_cast<int32_t>(std::floor(f)), first, last);
        const int32_t above = std::clamp(below + 1, first, last);
        return std::fabs(static_cast<float>(above) - f) < std::fabs(static_cast<float>(below) - f) ? above : below;
    };
    float dx = 0.0f, dy = 0.0f;
    return SquareOffset(nearest(span.firstRow, span.lastRow, fy), nearest(span.firstColumn, span.lastColumn, fx), fx,
                        fy, dx, dy) < radius;
}

// The hue shift types 5 to 8 leave: that of the last pixel of the whole square inside the radius,
// wherever the frame cuts the square.
float LastHueShift(const CRingShape& ring, float contrast, float fx, float fy, float hueShift) {
    const int32_t R = ring.radius;
    const float radius = static_cast<float>(R);
    // Scans from the last row and column backward over the whole unclipped square, so the first
    // pixel found inside is the last one the pixel loop visits; only that pixel's RingProfile
    // update of the hue shift is kept.
    for (int32_t i = R - 1; i >= -R; --i)
        for (int32_t j = R - 1; j >= -R; --j) {
            float dx = 0.0f, dy = 0.0f;
            const float d = SquareOffset(i, j, fx, fy, dx, dy);
            if (d >= radius) continue;
            RingProfile(ring, contrast, d / radius, hueShift);
            return hueShift;
        }
    return hueShift;
}

}  // namespace

void DrawHaloRing(CGlintRenderer& renderer, float centerX, float centerY, float diameter, int32_t r, int32_t g,
                  int32_t b, float opacity, ERingType type, float thickness) {
    CPaint& p = renderer.state.paint;
    const CGlintFrame& frame = renderer.state.frame;
    const CShapeSettings& shape = renderer.state.shape;
    const int32_t R = DrawableRadius(centerX, centerY, diameter);
    if (R < 1 || !(opacity > 0.0f)) return;
    p.SetColor(r, g, b);
    p.SetOpacity(opacity);
    // The ring takes the base HLS only when hue shift is already on; it never switches it on.
    if (p.hueShiftOn) TakeBaseHls(p);

    CRingShape ring{centerX, centerY, R, type, 0.0f, 0.0f, 0.0f, 0.0f, thickness, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    if (type == ERingType::kBand || type == ERingType::kBandRainbow || type == ERingType::kArc) {
        if (!(thickness > 0.0f)) return;
        // A band under 0.03 thick is drawn 0.03 thick and dimmed by sqrt(thickness / 0.03): 0.0075
        // gives sqrt(0.25) = 0.5 of the opacity.
        if (thickness < 0.03f) {
            p.SetOpacity(p.opacity * std::sqrt(1.0f - (0.03f - thickness) / 0.03f));
            ring.thickness = 0.03f;
        }
        p.SetOpacity(std::min(p.opacity, 1.0f));
        // Inner bounds in units of the radius: thickness 0.1 gives 0.9 and 0.8.
        ring.inner = 1.0f - ring.thickness;
        ring.inner2 = 1.0f - 2.0f * ring.thickness;
        if (type == ERingType::kArc) {
            // Arc bounds in degrees, wrapped once into 0..360: centre 350, half span 20 give a0
            // 330 and a1 10.
            ring.a0 = shape.arcCenter - shape.arcHalfSpan;
            if (ring.a0 < 0.0f) ring.a0 += 360.0f;
            ring.a1 = shape.arcCenter + shape.arcHalfSpan;
            if (ring.a1 > 360.0f) ring.a1 -= 360.0f;
            ring.b0 = shape.arcCenter - shape.arcSolidHalfSpan;
            if (ring.b0 < 0.0f) ring.b0 += 360.0f;
            ring.b1 = shape.arcCenter + shape.arcSolidHalfSpan;
            if (ring.b1 > 360.0f) ring.b1 -= 360.0f;
            // The fade is the smaller gap between outer and solid bounds, at least 1 degree:
            // centre 90, half spans 30 and 10 give gaps 20 and 20, so 20.
            ring.fade = std::max(1.0f, std::min(std::fabs(ring.a1 - ring.b1), std::fabs(ring.b0 - ring.a0)));
        }
        p.SetModParam(0.5f);
    }
    const float radius = static_cast<float>(R);
    // Edge width in units of the radius, at least 2 pixels: R 50 gives e 0.1, edge 0.9; R 10 gives
    // e 0.2.
    ring.e = std::max(2.0f, radius / 10.0f) / radius;
    ring.edge = 1.0f - ring.e;

    const CSquareSpan span = ClipSquare(centerX, centerY, R, frame.width, frame.height);
    const CRowSpan rows = SquareRows(span, centerY, frame.height);
    // Copied before the updates below, so the recorded ring draws with the paint as it stands
    // here; the modulation type and hue shift set afterwards reach only later elements.
    const CPaint paint = p;
    // What the pixel loop leaves in the state for later elements: the ray modulation once it has
    // drawn a pixel with a moire mix, and the hue shift of types 5 to 8.
    const float fx = centerX - static_cast<float>(TruncToInt(centerX));
    const float fy = centerY - static_cast<float>(TruncToInt(centerY));
    if (p.modMix != 0.0f && AnyPixelInside(span, fx, fy, radius)) p.SetModType(EModulation::kTwistedRays);
    if (SetsHueShift(type)) p.SetHueShift(LastHueShift(ring, p.spriteContrast, fx, fy, p.hueShift));
    renderer.Record(paint, ring, rows.begin, rows.end);
}

// ---- sprites -----------------------------------------------------------------------------------

void DrawSpriteElement(CGlintRenderer& renderer, ESpriteVariant variant, float centerX, float centerY, float size,
                       int32_t r, int32_t g, int32_t b, float opacity) {
    CPaint& p = renderer.state.paint;
    const CGlintFrame& frame = renderer.state.frame;
    // Colour and base HLS are set before the checks, so an undrawable sprite still changes the
    // carried colour.
    p.SetColor(r, g, b);
    if (p.hueShiftOn) TakeBaseHls(p);
    if (!IsDrawable(centerX) || !IsDrawable(centerY) || !(size <= kMaxDrawExtent)) return;

    const bool large = variant == ESpriteVariant::kLarge;
    // Pixel count per variant: size 10 gives 20 for large, 8 for medium and 10 for small.
    const int32_t n = large ? TruncToInt(2.0f * size)
                            : variant == ESpriteVariant::kMedium ? TruncToInt(size / 1.25f) : TruncToInt(size);
    if (n <= 0) return;
    // Small sprites are recorded whatever the opacity; the others need opacity above 0.
    if (variant != ESpriteVariant::kSmall && !(opacity > 0.0f)) return;
    const CSpriteShape sprite{centerX, centerY, n, opacity, variant};
    int32_t firstY = 0, lastY = 0, firstX = 0, lastX = 0;
    ClipSprite(sprite, centerY, frame.height, firstY, lastY);
    ClipSprite(sprite, centerX, frame.width, firstX, lastX);
    CRowSpan rows{0, 0};
    if (firstY <= lastY && firstX <= lastX) {
        // Row bounds are kept in 64 bits until FrameRows limits them to the frame; non-large
        // variants also reach the rows SpriteRowUp gives, so the span widens to cover both.
        int64_t top = SpriteRowDown(sprite, firstY), bottom = SpriteRowDown(sprite, lastY);
        if (!large) {
            top = std::min<int64_t>(top, SpriteRowUp(sprite, lastY));
            bottom = std::max<int64_t>(bottom, SpriteRowUp(sprite, firstY));
        }
        rows = FrameRows(top, bottom, frame.height);
    }
    renderer.Record(p, sprite, rows.begin, rows.end);
}
