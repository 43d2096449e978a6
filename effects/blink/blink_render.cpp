/*
 * Turns the blink effect's parameters into one frame's drawing. ReadBlinkSettings scales the sizes
 * by the frame width into a CBlinkSettings. DrawBlink then sets the paint and either draws a ring
 * or arc through DrawHaloRing, or fills the rays that PlanBlinkRays lays out as triangles or quads
 * through CRayPolygon. BlinkRender hands both steps to RenderEffectFrame: the first lambda reads
 * the settings, and the second reseeds the generator before drawing, so the ray jitter comes out
 * the same on every frame.
 */
#include "effects/blink/blink_render.h"

#include <algorithm>

#include "effects/blink/blink_params.h"
#include "framework/numeric.h"
#include "framework/param_table.h"
#include "framework/random.h"
#include "render/effect_frame.h"
#include "render/radial.h"
#include "render/ray_polygon.h"
#include "render/renderer.h"

namespace {

int TypeNumber(EBlinkType type) { return static_cast<int>(type); }

bool IsCross(EBlinkType type) { return type >= EBlinkType::kCross1 && type <= EBlinkType::kCross3; }

// Shading rule of each look: triangle, or a four-sided ray with one of two shading edges.
EShadeRule RayShadeType(EBlinkType type) {
    static constexpr EShadeRule kShades[3] = {EShadeRule::kSpike, EShadeRule::kAxisRoot, EShadeRule::kSideRoot};
    // The looks cycle in threes from Type1. For example, Cross2 (5) gives (5-1)%3 = 1, kAxisRoot,
    // and Custom3 (9) gives 2, kSideRoot.
    return kShades[(TypeNumber(type) - 1) % 3];
}

int32_t RayCount(const CBlinkSettings& settings) {
    // This relies on the enum order: a type past kCross3 that reaches this point is a Custom one.
    // The floor of 1 keeps the 360/n step in PlanBlinkRays from dividing by zero.
    if (settings.type <= EBlinkType::kType3) return 2;
    if (settings.type <= EBlinkType::kCross3) return 4;
    return std::max(settings.customRaysCount, 1);
}

// The arc is centred a quarter turn back from "Angle", wrapped into 0..360 with 360 kept.
float WrapArcAngle(float r) {
    // If TruncToInt truncates toward zero, 450 gives 90 and -30 gives 330. Exactly 360 is returned
    // unchanged, and -360 also becomes 360.
    if (r > 360.0f) return r - static_cast<float>(TruncToInt(r / 360.0f)) * 360.0f;
    if (r < 0.0f) return r - static_cast<float>(TruncToInt(r / 360.0f)) * 360.0f + 360.0f;
    return r;
}

void DrawRing(CGlintRenderer& renderer, const CBlinkSettings& b) {
    CPaint& paint = renderer.state.paint;
    CShapeSettings& shape = renderer.state.shape;
    // Rings take no modulation mix, so a mix left on the paint by an earlier drawing does not
    // reach them.
    paint.SetModMix(0.0f);
    if (b.type == EBlinkType::kArch) {
        shape.arcCenter = WrapArcAngle(b.angle - 90.0f);
        // size2Factor already includes "Size", so a factor of 0.5 gives a 90° half-span, a 180°
        // arc. Dispersion, capped at 0.95, sets how much of that half-span is solid: 0.5 gives
        // 45°.
        shape.arcHalfSpan = std::clamp(b.size2Factor * 180.0f, 0.0f, 180.0f);
        const float d = std::clamp(b.dispersion, 0.0f, 0.95f);
        shape.arcSolidHalfSpan = std::clamp(b.size2Factor * 180.0f * d, 0.0f, 180.0f);
    }
    // Only kArch uses the arc fields set above; kRound draws a full band.
    const ERingType ringType = b.type == EBlinkType::kArch ? ERingType::kArc : ERingType::kBand;
    DrawHaloRing(renderer, b.x, b.y, b.size, b.colorR, b.colorG, b.colorB, b.value, ringType, b.ringThickness);
}

}  // namespace

CBlinkSettings ReadBlinkSettings(PF_ParamDef* params[], int32_t frameWidth) {
    CBlinkSettings b;
    const float width = static_cast<float>(frameWidth);
    const CParamPoint position = PointParamValue(params, kBlinkParamPosition);
    b.x = position.x;
    b.y = position.y;
    b.type = PopupParamChoice<EBlinkType>(params, kBlinkParamType);
    b.value = ScaledParamValue(params, kBlinkParamValue, 1.0, 100.0);
    // "Size" enters the factor of the odd arms before it becomes pixels.
    const float size = ScaledParamValue(params, kBlinkParamSize, 1.0, 50.0);
    b.size2Factor = ScaledParamValue(params, kBlinkParamSize2, 1.0, 100.0) * size;
    b.size = size * width;
    const float halfWidth = ScaledParamValue(params, kBlinkParamWidth, 1.0, 500.0);
    // The thickness is taken from the half-width before it is converted to pixels, so it stays a
    // fraction, as the header describes.
    b.ringThickness = halfWidth * 2.0f;
    b.halfWidth = halfWidth * width;
    const PF_Pixel color = ColorParamValue(params, kBlinkParamColor);
    b.colorR = color.red;
    b.colorG = color.green;
    b.colorB = color.blue;
    b.rainbow = FixedParamValue(params, kBlinkParamRainbow) * 15.0f;
    b.angle = AngleParamValue(params, kBlinkParamAngle);
    // The host may hand any count; one far past the declared maximum could keep the ray loop running for hours.
    b.customRaysCount = ClampToValidRange(kBlinkParams[kBlinkParamRaysCount], params[kBlinkParamRaysCount]->u.sd.value);
    b.dispersion = ScaledParamValue(params, kBlinkParamDispersion, 1.0, 100.0);
    b.addMode = PopupParamChoice<EAddMode>(params, kBlinkParamAddMode);
    b.cutAlpha = static_cast<uint8_t>(params[kBlinkParamCutAlpha]->u.bd.value);
    b.mix = PopupParamChoice<EMixMode>(params, kBlinkParamMix);
    return b;
}

std::vector<CBlinkRay> PlanBlinkRays(const CBlinkSettings& b) {
    std::vector<CBlinkRay> rays;
    // Round, Arch and any value outside 1..11 give an empty list. DrawBlink handles the two ring
    // types before it reaches this function.
    if (b.type < EBlinkType::kType1 || b.type > EBlinkType::kCustom3) return rays;
    const int32_t n = RayCount(b);
    const float step = 360.0f / static_cast<float>(n);
    float angle = b.angle;
    uint8_t alternate = 0;
    for (int32_t i = 0; i < n; ++i) {
        float length = b.size;
        // For a cross, arms 1 and 3 are scaled by size2Factor and arms 0 and 2 keep the full
        // length.
        if (IsCross(b.type) && i % 2 == 1) length = length * b.size2Factor;
        // Each ray takes exactly one draw, in ray order, so ray i's jitter depends on the i draws
        // before it.
        const int draw = Random();
        // For example, a draw of 1500 gives (1500%2000-1000)/1000 = 0.5. With dispersion 0.2, a
        // 100-pixel ray becomes 110 pixels.
        length = length + length * (static_cast<float>(draw % 2000 - 1000) / 1000.0f) * b.dispersion;
        rays.push_back({RayShadeType(b.type), length, b.halfWidth, angle, alternate});
        angle = angle + step;
        // This flips 0,1,0,1 so that neighbouring rays shade on opposite sides.
        alternate = alternate == 0 ? 1 : 0;
    }
    return rays;
}

void SetBlinkPaint(CPaint& paint, const CBlinkSettings& b) {
    paint.SetMaskBySource(b.cutAlpha != 0);
    // The current blend is passed as the fallback used when the add mode matches no choice.
    paint.SetBlend(BlendForAddMode(EDrawingSite::kBlinkEffect, b.addMode, paint.blend));
    paint.SetRainbow(b.rainbow);
    paint.SetOpacity(b.value);
}

void DrawBlink(CGlintRenderer& renderer, const CBlinkSettings& b) {
    CPaint& paint = renderer.state.paint;
    SetBlinkPaint(paint, b);
    CShapeSettings& shape = renderer.state.shape;
    shape.shadeCenterX = b.x;
    shape.shadeCenterY = b.y;
    // The ring types return before any ray is planned, so they take no draws from the generator.
    if (b.type == EBlinkType::kRound || b.type == EBlinkType::kArch) {
        DrawRing(renderer, b);
        return;
    }
    CRayPolygon polygon;
    for (const CBlinkRay& ray : PlanBlinkRays(b)) {
        paint.SetShadeRule(ray.shadeType);
        polygon.alternateSide = ray.alternateSide;
        // A spike ray is a triangle. The other rules get a quad with the same half-width on both
        // sides.
        if (ray.shadeType == EShadeRule::kSpike)
            polygon.SetTriangle(renderer, ray.length, ray.halfWidth, ray.angle, b.x, b.y);
        else
            polygon.SetQuad(renderer, ray.length, ray.halfWidth, ray.halfWidth, ray.angle, b.x, b.y);
        polygon.Fill(renderer, b.colorR, b.colorG, b.colorB);
    }
}

PF_Err BlinkRender(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output) {
    return RenderEffectFrame(
        in_data, params, output,
        // The sizes are fractions of the frame width, which the frame set-up finds.
        [](const CFrameInput& in) { return ReadBlinkSettings(in.params, in.frame.width); },
        [](CGlintRenderer& renderer, const CBlinkSettings& settings, const CFrameInput&) {
            // Reseeding with 0 on each frame makes the dispersion jitter repeat exactly across
            // frames and across renders.
            SeedRandom(0);
            DrawBlink(renderer, settings);
        });
}
