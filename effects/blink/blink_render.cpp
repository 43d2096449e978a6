#include "effects/blink/blink_render.h"

#include <algorithm>

#include "effects/blink/blink_params.h"
#include "framework/numeric.h"
#include "framework/random.h"
#include "render/pixel_writer.h"
#include "render/radial.h"
#include "render/ray_polygon.h"
#include "render/renderer.h"

CBlinkSettings BlinkSettings;

namespace {

// A fixed slider over a divisor, divided in double and kept in single precision.
float Scaled(PF_ParamDef* params[], int k, double divisor) {
    return static_cast<float>(static_cast<double>(params[k]->u.fd.value) / 65536.0 / divisor);
}

// "Type of blink": 1 to 3 two rays, 4 to 6 crosses, 7 to 9 custom counts, 10 ring, 11 arc.
constexpr uint8_t kRoundType = 10;
constexpr uint8_t kArchType = 11;

bool IsCross(uint8_t type) { return type >= 4 && type <= 6; }

// Shading rule of each look: triangle, or a four-sided ray with one of two shading edges.
EShadeRule RayShadeType(uint8_t type) {
    static constexpr EShadeRule kShades[3] = {EShadeRule::kSpike, EShadeRule::kAxisRoot, EShadeRule::kSideRoot};
    return kShades[(type - 1) % 3];
}

int32_t RayCount(uint8_t type) {
    if (type <= 3) return 2;
    if (type <= 6) return 4;
    return std::max(BlinkSettings.customRaysCount, 1);
}

// The arc is centred a quarter turn back from "Angle", wrapped into 0..360 with 360 kept.
float WrapArcAngle(float r) {
    if (r > 360.0f) return r - static_cast<float>(TruncToInt(r / 360.0f)) * 360.0f;
    if (r < 0.0f) return r - static_cast<float>(TruncToInt(r / 360.0f)) * 360.0f + 360.0f;
    return r;
}

void DrawRing(CGlintRenderer& renderer, uint8_t type) {
    CGlintRenderState& s = renderer.state;
    CLensFlareParams& f = s.flare;
    s.modMix = 0.0f;
    if (type == kArchType) {
        f.rotateOfFascia = WrapArcAngle(f.rotateOfFascia - 90.0f);
        s.arcCenter = f.rotateOfFascia;
        s.arcHalfSpan = std::clamp(BlinkSettings.size2Factor * 180.0f, 0.0f, 180.0f);
        const float d = std::clamp(BlinkSettings.dispersion, 0.0f, 0.95f);
        s.arcSolidHalfSpan = std::clamp(BlinkSettings.size2Factor * 180.0f * d, 0.0f, 180.0f);
    }
    const ERingType ringType = type == kArchType ? ERingType::kArc : ERingType::kBand;
    DrawHaloRing(renderer, f.flareX, f.flareY, f.sizeOfFascia, f.colorOfFasciaR, f.colorOfFasciaG, f.colorOfFasciaB,
                 f.valueOfFascia, ringType, BlinkSettings.ringThickness);
}

}  // namespace

uint8_t FillBlinkSettings(CGlintRenderState& s, PF_ParamDef* params[]) {
    CLensFlareParams& f = s.flare;
    const float width = static_cast<float>(s.width);
    const PF_PointDef& position = params[kBlinkParamPosition]->u.td;
    f.flareX = static_cast<float>(position.x_value) / 65536.0f;
    f.flareY = static_cast<float>(position.y_value) / 65536.0f;
    f.typeOfFascia = PopupParamValue(params, kBlinkParamType);
    f.valueOfFascia = Scaled(params, kBlinkParamValue, 100.0);
    const float size = Scaled(params, kBlinkParamSize, 50.0);
    BlinkSettings.size2Factor = Scaled(params, kBlinkParamSize2, 100.0) * size;
    f.sizeOfFascia = size * width;
    const float halfWidth = Scaled(params, kBlinkParamWidth, 500.0);
    BlinkSettings.ringThickness = halfWidth * 2.0f;
    f.widthOfFascia = halfWidth * width;
    const PF_Pixel color = params[kBlinkParamColor]->u.cd.value;
    f.colorOfFasciaR = color.red;
    f.colorOfFasciaG = color.green;
    f.colorOfFasciaB = color.blue;
    f.rainbowOfFascia = FixedParamValue(params, kBlinkParamRainbow) * 15.0f;
    f.rotateOfFascia = AngleParamValue(params, kBlinkParamAngle);
    s.glint.addMode = PopupParamValue(params, kBlinkParamAddMode);
    s.maskBySource = static_cast<uint8_t>(params[kBlinkParamCutAlpha]->u.bd.value);
    // The host may hand any count; one far past the declared maximum could keep the ray loop running for hours.
    BlinkSettings.customRaysCount =
        ClampToValidRange(kBlinkParams[kBlinkParamRaysCount], params[kBlinkParamRaysCount]->u.sd.value);
    BlinkSettings.dispersion = Scaled(params, kBlinkParamDispersion, 100.0);
    return PopupParamValue(params, kBlinkParamMix);
}

std::vector<CBlinkRay> PlanBlinkRays(const CGlintRenderState& state) {
    const CLensFlareParams& f = state.flare;
    const uint8_t type = f.typeOfFascia;
    std::vector<CBlinkRay> rays;
    // Type 0 (a preset's out-of-range choice) names no look, so it draws nothing like 12 and above.
    if (type < 1 || type > 9) return rays;
    const int32_t n = RayCount(type);
    const float step = 360.0f / static_cast<float>(n);
    float angle = f.rotateOfFascia;
    uint8_t alternate = 0;
    for (int32_t i = 0; i < n; ++i) {
        float length = f.sizeOfFascia;
        if (IsCross(type) && i % 2 == 1) length = length * BlinkSettings.size2Factor;
        const int draw = Random();
        length = length + length * (static_cast<float>(draw % 2000 - 1000) / 1000.0f) * BlinkSettings.dispersion;
        rays.push_back({RayShadeType(type), length, f.widthOfFascia, angle, alternate});
        angle = angle + step;
        alternate = alternate == 0 ? 1 : 0;
    }
    return rays;
}

void DrawBlink(CGlintRenderer& renderer) {
    CGlintRenderState& s = renderer.state;
    const CLensFlareParams& f = s.flare;
    switch (s.glint.addMode) {
        case 1: s.blendMode = EBlend::kCoverMasked; break;
        case 2: s.blendMode = EBlend::kLightenMasked; break;
        case 3: s.blendMode = EBlend::kLightenRaiseMasked; break;
        default: break;
    }
    s.hueShift = f.rainbowOfFascia;
    s.hueShiftOn = s.hueShift != 0.0f ? 1 : 0;
    s.shadeCenterX = f.flareX;
    s.shadeCenterY = f.flareY;
    s.opacity = f.valueOfFascia;
    if (f.typeOfFascia == kRoundType || f.typeOfFascia == kArchType) {
        DrawRing(renderer, f.typeOfFascia);
        return;
    }
    CRayPolygon polygon;
    for (const CBlinkRay& ray : PlanBlinkRays(s)) {
        s.shadeType = ray.shadeType;
        polygon.alternateSide = ray.alternateSide;
        if (ray.shadeType == EShadeRule::kSpike)
            polygon.SetTriangle(s, ray.length, ray.halfWidth, ray.angle, f.flareX, f.flareY);
        else
            polygon.SetQuad(s, ray.length, ray.halfWidth, ray.halfWidth, ray.angle, f.flareX, f.flareY);
        polygon.Fill(renderer, f.colorOfFasciaR, f.colorOfFasciaG, f.colorOfFasciaB);
    }
}

PF_Err BlinkRender(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output) {
    // The frame set-up clears the output and sets the quality and depth; the settings read only
    // the width before that.
    CGlintRenderer& renderer = ModuleRenderer();
    CGlintRenderState& s = renderer.state;
    renderer.SetupFrame(in_data, &params[kBlinkParamInput]->u.ld, output);
    const uint8_t mix = FillBlinkSettings(s, params);
    SeedRandom(0);
    DrawBlink(renderer);
    renderer.Flush();
    if (mix > 1) MixWithOriginal(FrameTarget(s), mix);
    return PF_Err_NONE;
}
