/*
 * Draws the scattered parts of a lens flare: the reflections walked along the axis between the
 * light and the centre, the crown of quads around the light, the chroma ray pairs on a circle, the
 * regular rays and the hoop's fan or hooks of bars. The elements set the renderer's shared paint
 * (blend, rainbow, shade rule, opacity) and shading centre as they go, and nothing resets them, so
 * each element starts from whatever the one before it left. Elements that scatter reseed the
 * shared generator from their own seed first, so their pieces depend only on that seed and on the
 * fixed order in which each piece takes its draws.
 */
#include "render/flare_elements.h"

#include <algorithm>
#include <cmath>

#include "framework/numeric.h"
#include "framework/random.h"
#include "render/flare_support.h"
#include "render/radial.h"
#include "render/ray_polygon.h"
#include "render/render_math.h"
#include "render/renderer.h"

namespace {

// -1.0 .. 0.999; the subtraction on integers, the division in float.
float SignedDraw() { return static_cast<float>(Random() % 2000 - 1000) / 1000.0f; }
// -1.5 .. 0.499, the colour spread of a reflection.
float ColorDraw() { return static_cast<float>(Random() % 2000 - 1500) / 1000.0f; }

// The signed seed is taken as its unsigned bit pattern, so a seed of -1 becomes 4294967295.
void Reseed(int32_t seed) { SeedRandom(static_cast<uint32_t>(seed)); }

// The set-up the two ray circles share: paint, shading centre on the light, and the angle
// between neighbouring pieces.
float StartRayCircle(CGlintRenderState& state, const CLensFlareParams& f, EBlend blendMode, int32_t count,
                     float rainbow) {
    CPaint& paint = state.paint;
    CShapeSettings& shape = state.shape;
    paint.SetBlend(blendMode);
    paint.SetRainbow(rainbow);
    shape.shadeCenterX = f.flareX;
    shape.shadeCenterY = f.flareY;
    // Callers reject counts of 0 or less before this, so the division is defined; 12 rays give a
    // 30 degree step.
    return 360.0f / static_cast<float>(count);
}

// Spreads a base channel by a draw in -1.5 .. 0.499 times the spread, leaning dark: base 200 with
// spread 100 gives 50 at the lowest draw and just under 250 at the highest, and the clamp keeps
// the result in 0 .. 255.
int32_t DispersedChannel(int32_t base, float spread) {
    const float c = ColorDraw();
    return std::clamp(TruncToInt(static_cast<float>(base) + c * spread), 0, 255);
}

}  // namespace

// The walk starts at t = one step rather than at 0: a scale of 1.0 over 4 reflections gives a step
// of 0.25 and a first position of 0.25. The count must be at least 1, which DrawLensSpread checks
// before building a walk.
CLensSpreadWalk::CLensSpreadWalk(const CLensFlareParams& flare) : flare_(flare) {
    const CLensFlareParams& f = flare_;
    count_ = f.countOfLensSpread;
    step_ = f.scaleOfLensSpread / static_cast<float>(count_);
    t_ = step_;
}

// Must be called with i rising from 0, once per reflection: each call takes one SignedDraw and
// then three ColorDraws and moves t_ on by a random advance, so reflection i depends on every call
// before it.
CSpreadReflection CLensSpreadWalk::Next(int32_t i) {
    const CLensFlareParams& f = flare_;
    CSpreadReflection p{};
    const CAxisPoint main = AlongAxis(f.flareX, f.flareY, f.centerX, f.centerY, t_);
    p.x0 = main.x;
    p.y0 = main.y;
    const float m = SignedDraw();
    // m is at least -1, so the factor 1.3 + m is at least 0.3 and the advance is 0.3 .. 2.3 steps;
    // a step of 0.25 with m = -0.5 advances 0.2.
    float advance = static_cast<float>(static_cast<double>(step_) * (1.3 + static_cast<double>(m)));
    // The advance can be 0 or less only when step_ is (a scale of 0 or less); it then falls back
    // to step_.
    if (advance <= 0.0f) advance = step_;
    // One draw sets both size and value: dispersion 0.4 with m = 0.5 gives d = 0.2, so the size
    // grows by 10% and the value becomes 0.95 of the setting, clamped to 0 .. 1.
    const float d = m * f.dispersionOfLensSpread;
    p.size = f.sizeOfLensSpread * (1.0f + d / 2.0f);
    p.value = std::clamp(f.valueOfLensSpread * (0.75f + d), 0.0f, 1.0f);
    p.r = DispersedChannel(f.colorOfLensSpreadR, f.colorDispersionOfLensSpread);
    p.g = DispersedChannel(f.colorOfLensSpreadG, f.colorDispersionOfLensSpread);
    p.b = DispersedChannel(f.colorOfLensSpreadB, f.colorDispersionOfLensSpread);
    // The second point sits a third of this advance before t_ on the same axis; sprites, small
    // rings and the first ring of a pair go there.
    const float t2 = t_ - advance / 3.0f;
    const CAxisPoint secondary = AlongAxis(f.flareX, f.flareY, f.centerX, f.centerY, t2);
    p.x1 = secondary.x;
    p.y1 = secondary.y;
    if (f.typeOfLensSpread >= ELensSpreadType::kShrinkingRings1 && f.typeOfLensSpread <= ELensSpreadType::kMix5) {
        // Types from kShrinkingRings1 to kMix5 in the enum's order scale the size by i / count *
        // 0.5 + 0.5: with 4 reflections, i = 0 takes half size and i = 2 takes 0.75.
        const float along = static_cast<float>(i) / static_cast<float>(count_);
        p.size = static_cast<float>(static_cast<double>(p.size) * (static_cast<double>(along) * 0.5 + 0.5));
    }
    t_ = t_ + advance;
    return p;
}

namespace {

void DrawSprite(CGlintRenderer& renderer, ESpriteVariant variant, const CSpreadReflection& p) {
    DrawSpriteElement(renderer, variant, p.x1, p.y1, p.size, p.r, p.g, p.b, p.value);
}

ERingType ParityRingType(int32_t i) { return i % 2 != 0 ? ERingType::kSoft : ERingType::kLinear; }

// The small ring at P1 in the base colour and the main ring at P0 in the dispersed colour.
void DrawFlareRings(CGlintRenderer& renderer, const CLensFlareParams& f, const CSpreadReflection& p, int32_t i,
                    bool smallRing, float smallGain, ERingType mainType) {
    // The small ring uses the unspread base colour, at 0.45 of the size with its value raised by
    // smallGain.
    if (smallRing)
        DrawHaloRing(renderer, p.x1, p.y1, p.size * 0.45f, f.colorOfLensSpreadR, f.colorOfLensSpreadG,
                     f.colorOfLensSpreadB, p.value * smallGain, ParityRingType(i), 0.1f);
    DrawHaloRing(renderer, p.x0, p.y0, p.size, p.r, p.g, p.b, p.value, mainType, 0.1f);
}

// A full-size ring at the second point in the base colour at 1.65 times the value, and a blink
// ring 1.3 times larger at the main point in the spread colour at 0.75 of the value.
void DrawRingPair(CGlintRenderer& renderer, const CLensFlareParams& f, const CSpreadReflection& p, int32_t i) {
    DrawHaloRing(renderer, p.x1, p.y1, p.size, f.colorOfLensSpreadR, f.colorOfLensSpreadG, f.colorOfLensSpreadB,
                 p.value * 1.65f, ParityRingType(i), 0.1f);
    DrawHaloRing(renderer, p.x0, p.y0, p.size * 1.3f, p.r, p.g, p.b, p.value * 0.75f, ERingType::kBlink, 0.1f);
}

// Picks each reflection's drawing from the type and from whether i is odd or a multiple of 3; a
// type not listed draws nothing, though its walk still takes its draws.
void DrawReflection(CGlintRenderer& renderer, const CLensFlareParams& f, const CSpreadReflection& p, int32_t i) {
    const bool odd = i % 2 != 0;
    const bool third = i % 3 == 0;
    switch (f.typeOfLensSpread) {
        case ELensSpreadType::kRings1:
        case ELensSpreadType::kShrinkingRings1:
            DrawFlareRings(renderer, f, p, i, true, 1.65f, ERingType::kBlink);
            break;
        case ELensSpreadType::kRings2:
        case ELensSpreadType::kShrinkingRings2:
            // Ring types follow i % 3 (0, 1, 2 in turn), and only i = 0, 3, 6 and so on add the
            // small ring.
            DrawFlareRings(renderer, f, p, i, third, 1.25f, static_cast<ERingType>(i % 3));
            break;
        case ELensSpreadType::kRombSprites:
            DrawSprite(renderer, ESpriteVariant::kSmall, p);
            break;
        case ELensSpreadType::kSpotSprites:
            DrawSprite(renderer, ESpriteVariant::kMedium, p);
            break;
        case ELensSpreadType::kPolygonSprites:
            DrawSprite(renderer, ESpriteVariant::kLarge, p);
            break;
        case ELensSpreadType::kMix1:
            DrawSprite(renderer, odd ? ESpriteVariant::kMedium : ESpriteVariant::kSmall, p);
            break;
        case ELensSpreadType::kMix2:
            DrawSprite(renderer, odd ? ESpriteVariant::kLarge : ESpriteVariant::kSmall, p);
            break;
        case ELensSpreadType::kMix3:
            DrawSprite(renderer,
                       third ? ESpriteVariant::kLarge : odd ? ESpriteVariant::kMedium : ESpriteVariant::kSmall, p);
            break;
        case ELensSpreadType::kMix4:
            // From i = 0 this gives large, ring pair, small, large, small, ring pair, repeating
            // every six.
            if (third)
                DrawSprite(renderer, ESpriteVariant::kLarge, p);
            else if (odd)
                DrawRingPair(renderer, f, p, i);
            else
                DrawSprite(renderer, ESpriteVariant::kSmall, p);
            break;
        case ELensSpreadType::kMix5:
            // From i = 0 this gives ring pair, large, small, medium, small, large, repeating every
            // six.
            if (!third)
                DrawSprite(renderer, odd ? ESpriteVariant::kLarge : ESpriteVariant::kSmall, p);
            else if (odd)
                DrawSprite(renderer, ESpriteVariant::kMedium, p);
            else
                DrawRingPair(renderer, f, p, i);
            break;
        default:
            break;
    }
}

}  // namespace

void DrawLensSpread(CGlintRenderer& renderer, const CLensFlareParams& f) {
    CPaint& paint = renderer.state.paint;
    // No reflections, or more than kMaxFlarePieces, draw nothing; the walk divides by this count.
    if (f.countOfLensSpread < 1) return;
    if (f.countOfLensSpread > kMaxFlarePieces ||
        !AllDrawable({f.flareX, f.flareY, f.centerX, f.centerY, f.scaleOfLensSpread, f.valueOfLensSpread,
                      f.sizeOfLensSpread, f.dispersionOfLensSpread, f.colorDispersionOfLensSpread,
                      f.rainbowOfLensSpread}))
        return;
    // These two are written before the type check, so a type below kRings1 still leaves them in
    // the shared paint for the elements after it.
    paint.SetRainbow(f.rainbowOfLensSpread);
    paint.SetModMix(0.0f);
    if (f.typeOfLensSpread < ELensSpreadType::kRings1) return;
    paint.SetBlend(EBlend::kAdd);
    Reseed(f.seedOfLensSpread);
    CLensSpreadWalk walk(f);
    for (int32_t i = 0; i < f.countOfLensSpread; ++i) DrawReflection(renderer, f, walk.Next(i), i);
}

void DrawCrown(CGlintRenderer& renderer, const CLensFlareParams& f) {
    CPaint& paint = renderer.state.paint;
    const CGlintFrame& frame = renderer.state.frame;
    if (f.crownUse == 0) return;
    if (!AllDrawable({f.flareX, f.flareY, f.flareAngle, f.densityOfCrown, f.valueOfCrown, f.sizeOfCrown,
                      f.widthOfCrown, f.rainbowOfCrown, f.sizeDispersionOfCrown, f.valueDispersionOfCrown,
                      frame.resolutionScale}))
        return;
    // At least 5 pieces: density 0.3 gives 3, raised to 5; density 2 gives 20.
    const int32_t n = std::max(TruncToInt(f.densityOfCrown * 10.0f), 5);
    if (n > kMaxFlarePieces) return;
    paint.SetRainbow(f.rainbowOfCrown);
    Reseed(f.seedOfCrown);
    paint.SetShadeRule(EShadeRule::kAxis);
    paint.SetBlend(EBlend::kAdd);
    const float step = 360.0f / static_cast<float>(n);
    float a = 0.0f;
    CRayPolygon polygon;
    for (int32_t i = 0; i < n; ++i) {
        float factor = 0.25f;
        paint.SetShadeRule(EShadeRule::kAxis);
        // Each piece takes three draws in this order: the shade pick, the value spread, the size
        // spread. Two of the three residues pick the side-edge rule with width factor 3, the rest
        // the axis rule with 0.25; the rule is reset each piece because the last one may have
        // changed it.
        if (Random() % 3 != 0) {
            paint.SetShadeRule(EShadeRule::kSideEdge);
            factor = 3.0f;
        }
        // v runs -0.2 .. 0.1998, so a value dispersion of 1 moves the opacity by at most 0.2
        // either way.
        const float v = static_cast<float>(Random() % 2000 - 1000) / 5000.0f;
        const float value = f.valueOfCrown + v * f.valueDispersionOfCrown;
        // The size spread grows with the frame's resolution scale: draw 0.5, dispersion 1 and
        // scale 2 give e = 1, so the length gains 20, w1 gains 1 and w2 is 1.4 times w1.
        const float e = SignedDraw() * f.sizeDispersionOfCrown * frame.resolutionScale;
        float length = f.sizeOfCrown + e * 20.0f;
        // A spread that takes the length or the first width to 0 or below falls back to the plain
        // setting.
        if (length <= 0.0f) length = f.sizeOfCrown;
        float w1 = factor * f.widthOfCrown + e;
        if (w1 <= 0.0f) w1 = f.widthOfCrown;
        const float w2 = w1 * (1.3f + e / 10.0f);
        polygon.SetQuad(renderer, length, w1, w2, a + f.flareAngle, f.flareX, f.flareY);
        paint.SetOpacity(value);
        polygon.Fill(renderer, f.colorOfCrownR, f.colorOfCrownG, f.colorOfCrownB);
        a = a + step;
    }
}

void DrawChromaRays(CGlintRenderer& renderer, const CLensFlareParams& f) {
    CPaint& paint = renderer.state.paint;
    if (f.typeOfChromaRays < EChromaRaysType::kTrianglePairs || f.countOfChromaRays <= 0) return;
    if (f.countOfChromaRays > kMaxFlarePieces ||
        !AllDrawable({f.flareX, f.flareY, f.valueOfChromaRays, f.sizeOfChromaRays, f.radiusOfChromaRays,
                      f.widthOfChromaRays, f.rotateOfChromaRays, f.rainbowOfChromaRays}))
        return;
    // No reseed and no random draws here: the rays depend only on the settings.
    const float step = StartRayCircle(renderer.state, f, EBlend::kLighten, f.countOfChromaRays, f.rainbowOfChromaRays);
    float a = f.rotateOfChromaRays;
    const float half = f.sizeOfChromaRays / 2.0f;
    paint.SetOpacity(f.valueOfChromaRays);
    CRayPolygon polygon;
    for (int32_t i = 0; i < f.countOfChromaRays; ++i) {
        // Q is the point at angle a on the circle of radius radiusOfChromaRays around the light.
        const float theta = a * kRenderPi / 180.0f;
        const float qx = f.radiusOfChromaRays * std::cos(theta) + f.flareX;
        const float qy = f.radiusOfChromaRays * std::sin(theta) + f.flareY;
        // Two pieces back to back across the circle through Q.
        for (const float side : {a + 90.0f, a - 90.0f}) {
            // Each piece is half the size long, set at a + 90 and a - 90 from Q; any other type
            // draws nothing while the loop still runs to its end.
            if (f.typeOfChromaRays == EChromaRaysType::kTrianglePairs) {
                paint.SetShadeRule(EShadeRule::kBar);
                polygon.SetTriangle(renderer, half, f.widthOfChromaRays, side, qx, qy);
            } else if (f.typeOfChromaRays == EChromaRaysType::kQuadPairs) {
                paint.SetShadeRule(EShadeRule::kAxisFromCenter);
                polygon.SetQuad(renderer, half, f.widthOfChromaRays / 2.0f, f.widthOfChromaRays / 2.0f, side, qx, qy);
            } else {
                break;
            }
            polygon.Fill(renderer, f.colorOfChromaRaysR, f.colorOfChromaRaysG, f.colorOfChromaRaysB);
        }
        a = a + step;
    }
}

void DrawRegularRays(CGlintRenderer& renderer, const CLensFlareParams& f) {
    CPaint& paint = renderer.state.paint;
    if (f.typeOfRegularRays < ERegularRaysType::kTriangles || f.countOfRegularRays <= 0) return;
    if (f.countOfRegularRays > kMaxFlarePieces ||
        !AllDrawable({f.flareX, f.flareY, f.valueOfRegularRays, f.sizeOfRegularRays, f.width1OfRegularRays,
                      f.width2OfRegularRays, f.rotateOfRegularRays, f.rainbowOfRegularRays,
                      f.sizeDispersionOfRegularRays, f.valueDispersionOfRegularRays}))
        return;
    const float step = StartRayCircle(renderer.state, f, EBlend::kAdd, f.countOfRegularRays, f.rainbowOfRegularRays);
    float a = f.rotateOfRegularRays;
    // StartRayCircle takes no draws, so every ray's draws start from this seed.
    Reseed(f.seedOfRegularRays);
    const float size = f.sizeOfRegularRays;
    const float width1 = f.width1OfRegularRays;
    const float width2 = f.width2OfRegularRays;
    const float value = f.valueOfRegularRays;
    const float SD = f.sizeDispersionOfRegularRays;
    const float VD = f.valueDispersionOfRegularRays;
    CRayPolygon polygon;
    // Every ray takes four draws (length, two widths, opacity), one more for the mixed type's
    // pick, and four per thin spike for clusters, so the draws per ray depend on the type.
    for (int32_t i = 0; i < f.countOfRegularRays; ++i) {
        // Length spreads by the full dispersion, widths by half: SD 0.5 with a draw of -1 halves
        // the length and takes a quarter off the width.
        const float length = size + size * SignedDraw() * SD;
        const float w1 = width1 + width1 * SignedDraw() * SD / 2.0f;
        const float w2 = width2 + width2 * SignedDraw() * SD / 2.0f;
        paint.SetOpacity(value + value * SignedDraw() * VD);
        ERegularRaysType kind = f.typeOfRegularRays;
        // The mixed type picks triangles, quads or edge quads (2, 3 or 4) for each ray.
        if (kind == ERegularRaysType::kMixed) kind = static_cast<ERegularRaysType>(Random() % 3 + 2);
        switch (kind) {
            case ERegularRaysType::kTriangles:
                paint.SetShadeRule(EShadeRule::kSpike);
                polygon.SetTriangle(renderer, length, w1, a, f.flareX, f.flareY);
                polygon.Fill(renderer, f.colorOfRegularRaysR, f.colorOfRegularRaysG, f.colorOfRegularRaysB);
                break;
            case ERegularRaysType::kQuads:
            case ERegularRaysType::kEdgeQuads:
                paint.SetShadeRule(kind == ERegularRaysType::kQuads ? EShadeRule::kAxis : EShadeRule::kSideEdge);
                polygon.SetQuad(renderer, length, w1, w2, a, f.flareX, f.flareY);
                polygon.Fill(renderer, f.colorOfRegularRaysR, f.colorOfRegularRaysG, f.colorOfRegularRaysB);
                break;
            case ERegularRaysType::kClusters:
                paint.SetShadeRule(EShadeRule::kSpike);
                // Three thin spikes per ray, each with its own length spread, a quarter of w1 as
                // half-width, a base moved up to a third of w1 off the light on each axis, and its
                // own opacity.
                for (int k = 0; k < 3; ++k) {
                    const float m = SignedDraw();
                    const float thinLength = length + length * m * SD;
                    const float halfWidth = w1 / 4.0f * (1.0f + m * SD / 2.0f);
                    const float baseX = f.flareX + SignedDraw() * w1 / 3.0f;
                    const float baseY = f.flareY + SignedDraw() * w1 / 3.0f;
                    paint.SetOpacity(value + value * SignedDraw() * VD);
                    polygon.SetTriangle(renderer, thinLength, halfWidth, a, baseX, baseY);
                    polygon.Fill(renderer, f.colorOfRegularRaysR, f.colorOfRegularRaysG, f.colorOfRegularRaysB);
                }
                break;
            default:
                break;
        }
        a = a + step;
    }
}

void DrawChromaHoop(CGlintRenderer& renderer, const CLensFlareParams& f) {
    if (f.hoopType < EHoopType::kHook1) return;
    if (!AllDrawable({f.flareX, f.flareY, f.densityOfHoop, f.valueOfHoop, f.radiusOfHoop, f.completenessOfHoop,
                      f.lengthOfHoop, f.widthOfHoop, f.proportionOfHoop, f.rotateOfHoop, f.rainbowOfHoop,
                      f.radiusDispersionOfHoop, f.valueDispersionOfHoop}))
        return;
    // At least 50 streaks: density 10 gives 30, raised to 50; density 40 gives 120.
    const int32_t n = std::max(TruncToInt(f.densityOfHoop * 3.0f), 50);
    if (n > kMaxFlarePieces) return;
    renderer.state.paint.SetRainbow(f.rainbowOfHoop);
    Reseed(f.seedOfHoop);
    DrawStreakFan(renderer, f, f.hoopType, n, f.flareX, f.flareY, f.lengthOfHoop, f.radiusOfHoop, f.widthOfHoop,
                  f.rotateOfHoop, f.colorOfHoopR, f.colorOfHoopG, f.colorOfHoopB, f.valueOfHoop);
}

namespace {

struct CBarShape {
    float length, width, radius, value;
};

// A streak's length, width and radius spread together and its value spreads on its own; each
// spread takes one draw, and only when it is not 0.
CBarShape DisperseStreak(const CLensFlareParams& f, float length, float width, float radius, float value, float fade) {
    CBarShape bar{length, width, radius, value};
    // A spread takes a draw only when its dispersion is not 0, so which dispersions are set
    // decides the draws per streak. Dispersion 0.5 with a draw of -1 gives k = 0.5, halving
    // length, width and radius together.
    if (f.radiusDispersionOfHoop != 0.0f) {
        const float k = 1.0f + SignedDraw() * f.radiusDispersionOfHoop;
        bar.length = length * k;
        bar.width = width * k;
        bar.radius = radius * k;
    }
    if (f.valueDispersionOfHoop != 0.0f)
        bar.value = std::max(0.0f, value * (1.0f + SignedDraw() * f.valueDispersionOfHoop));
    bar.value = bar.value * fade;
    return bar;
}

// Vertical scale of the bar positions: 0 keeps 1; positive proportions shrink it, 0.3 to 0.7 and 1
// or more to 0; negative ones stretch it, -0.5 to 1.5.
float HoopYScale(float proportion) {
    if (proportion == 0.0f) return 1.0f;
    if (proportion > 0.0f) return std::max(0.0f, 1.0f - proportion);
    return 1.0f - proportion;
}

struct CStreakColor {
    int32_t r, g, b;
};

void DrawFan(CGlintRenderer& renderer, const CLensFlareParams& f, int32_t count, float cx, float cy, float length,
             float radius, float width, float rotateDeg, CStreakColor color, float value, float yScale) {
    const float completeness = f.completenessOfHoop;
    // Keeps the share of streaks given by completeness: 100 at 0.5 leaves 50; fewer than 2 left,
    // or no completeness, draws nothing.
    count = TruncToInt(static_cast<float>(count) * completeness);
    if (completeness <= 0.0f || count < 2 || count > kMaxFlarePieces) return;
    // The first and last quarter fade in and out: with 50 streaks q = 12 and tail = 38, so streak
    // 0 has fade 0, streak 6 has 0.5, streaks 12 to 38 have 1 and streak 49 has 1/12. Below 4
    // streaks q is 0 and neither ramp is reached.
    const int32_t q = count / 4;
    const float qf = static_cast<float>(q);
    const int32_t tail = count - q;
    // The arc is completeness of a full turn centred on rotateDeg + 90: completeness 0.5 at
    // rotation 0 runs from 0 to 180 degrees.
    const float arc = 360.0f * completeness;
    const float step = arc / static_cast<float>(count);
    float angle = rotateDeg - arc / 2.0f + 90.0f;
    for (int32_t i = 0; i < count; ++i) {
        float fade = 1.0f;
        if (i < q) fade = std::min(1.0f, 1.0f - static_cast<float>(q - i) / qf);
        if (i > tail) fade = std::min(1.0f, 1.0f - static_cast<float>(i - tail) / qf);
        // Each streak takes its dispersion draws once and is drawn twice, at its angle and at the
        // angle plus 180.
        const CBarShape bar = DisperseStreak(f, length, width, radius, value, fade);
        for (const float d : {angle, angle + 180.0f})
            DrawBar(renderer, f.hoopType, cx, cy, bar.length, bar.width, d, bar.radius, color.r, color.g, color.b,
                    bar.value, yScale);
        angle = angle + step;
    }
}

void DrawHooks(CGlintRenderer& renderer, const CLensFlareParams& f, EHoopType type, int32_t count, float cx, float cy,
               float length, float radius, float width, float rotateDeg, CStreakColor color, float value,
               float yScale) {
    const float completeness = f.completenessOfHoop;
    const float step = 360.0f / static_cast<float>(count);
    // count / 2 is integer division: 50 streaks give inc = 0.04.
    const float inc = 1.0f / static_cast<float>(count / 2);
    if (inc <= 0.0f) return;
    // Completeness sets the extent: 0.5 gives e1 = 1.25, 0.3 gives 0.75, 0 gives 0. u runs over
    // -hi .. hi with hi capped at 1, so completeness 0 or less draws nothing.
    const float e1 = 1.25f - (0.5f - completeness) * 2.0f * 1.25f;
    const float e2 = e1 - 0.25f;
    const float hi = std::min(e1, 1.0f);
    const float lo = -hi;
    if (lo >= hi) return;
    // The offset centres take cos and sin of the rotation as it is, in degrees: the hook looks
    // depend on it.
    const float offsetX = cx + radius * std::cos(rotateDeg);
    const float offsetY = cy + radius * std::sin(rotateDeg);
    // The sweep is centred on rotateDeg: 50 streaks at completeness 0.3 start lo / inc = -18.75
    // steps of 7.2 degrees back, at rotateDeg - 135.
    float angle = rotateDeg + step * lo / inc;
    for (float u = lo; u <= hi; u = u + inc) {
        float fade = 1.0f;
        // Within 0.25 of either end the fade ramps to 0: at completeness 0.3, e2 = 0.5, so u =
        // -0.75 fades to 0 and u = -0.625 to 0.5.
        if (u <= -e2 && u < 0.0f)
            fade = 1.0f - (-e2 - u) / 0.25f;
        else if (u >= e2 && u >= 0.0f)
            fade = 1.0f - (u - e2) / 0.25f;
        // a is 1 in the middle of the sweep and 0 at |u| = 1; each type shapes the length, radius,
        // centre or direction from it.
        const float a = 1.0f - std::fabs(u);
        const float a2 = a * a;
        float d = angle, rad = radius, L = length, x = cx, y = cy;
        switch (type) {
            case EHoopType::kHook1:
                break;
            case EHoopType::kHook2:
            case EHoopType::kHook6:
                L = (1.2f - a2) * length;
                x = offsetX;
                y = offsetY;
                break;
            case EHoopType::kHook3:
                L = (1.1f - a2) * length;
                break;
            case EHoopType::kHook4:
                rad = (1.1f - a2) * radius;
                L = (1.1f - a2) * length;
                break;
            case EHoopType::kHook5:
                d = angle + 180.0f;
                L = (0.2f + a2) * length;
                x = offsetX;
                y = offsetY;
                break;
            default:
                L = (std::sqrt(a) + 0.1f) * length;
                break;
        }
        const CBarShape bar = DisperseStreak(f, L, width, rad, value, fade);
        DrawBar(renderer, f.hoopType, x, y, bar.length, bar.width, d, bar.radius, color.r, color.g, color.b, bar.value,
                yScale);
        // Hook5 and Hook6 add a second bar from a centre computed like the offset one with 180
        // added to the rotation, pointing at d + 180, with the same spread sizes and value.
        if (type == EHoopType::kHook5 || type == EHoopType::kHook6) {
            const float x2 = cx + bar.radius * std::cos(rotateDeg + 180.0f);
            const float y2 = cy + bar.radius * std::sin(rotateDeg + 180.0f);
            DrawBar(renderer, f.hoopType, x2, y2, bar.length, bar.width, d + 180.0f, bar.radius, color.r, color.g,
                    color.b, bar.value, yScale);
        }
        angle = angle + step;
    }
}

}  // namespace

void DrawStreakFan(CGlintRenderer& renderer, const CLensFlareParams& flare, EHoopType type, int32_t count, float cx,
                   float cy, float length, float radius, float width, float rotateDeg, int32_t r, int32_t g, int32_t b,
                   float value) {
    if (count < 2 || count > kMaxFlarePieces) return;
    // Every bar of the fan or hooks uses kLightenRaise; DrawBar does not change the blend. kFan
    // goes to DrawFan and every other type to DrawHooks.
    renderer.state.paint.SetBlend(EBlend::kLightenRaise);
    const float yScale = HoopYScale(flare.proportionOfHoop);
    const CStreakColor color{r, g, b};
    if (type == EHoopType::kFan)
        DrawFan(renderer, flare, count, cx, cy, length, radius, width, rotateDeg, color, value, yScale);
    else
        DrawHooks(renderer, flare, type, count, cx, cy, length, radius, width, rotateDeg, color, value, yScale);
}

void DrawBar(CGlintRenderer& renderer, EHoopType hoopType, float cx, float cy, float length, float halfWidth,
             float angleDeg, float radius, int32_t r, int32_t g, int32_t b, float value, float yScale) {
    CPaint& paint = renderer.state.paint;
    CShapeSettings& shape = renderer.state.shape;
    const float theta = angleDeg * kRenderPi / 180.0f;
    const float c = std::cos(theta);
    const float sn = std::sin(theta);
    // Only the vertical offset is scaled: radius 100 at 90 degrees with yScale 0.5 puts the base
    // point 50 from cy.
    const float bx = radius * c + cx;
    const float by = yScale * radius * sn + cy;
    // Hook1 and the fan shade from the centre; the other types shade from half a length back from
    // the base point along the angle, without yScale.
    if (hoopType == EHoopType::kHook1 || hoopType == EHoopType::kFan) {
        shape.shadeCenterX = cx;
        shape.shadeCenterY = cy;
    } else {
        shape.shadeCenterX = bx - c * length / 2.0f;
        shape.shadeCenterY = by - sn * length / 2.0f;
    }
    paint.SetShadeRule(EShadeRule::kBar);
    paint.SetOpacity(value);
    CRayPolygon polygon;
    // The bar is two triangles of half the length, set at the angle plus and minus 90 degrees from
    // the base point.
    for (const float side : {angleDeg + 90.0f, angleDeg - 90.0f}) {
        polygon.SetTriangle(renderer, length / 2.0f, halfWidth, side, bx, by);
        polygon.Fill(renderer, r, g, b);
    }
}
