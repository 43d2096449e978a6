#include "effects/rays/rays_render.h"

#include <numbers>

#include "effects/rays/ray_drawing.h"
#include "effects/rays/rays_params.h"
#include "effects/rays/rays_settings.h"
#include "framework/random.h"
#include "geometry/contour_emitter.h"
#include "geometry/emitter_path.h"
#include "platform/platform.h"
#include "render/pixel_writer.h"
#include "render/renderer.h"
#include "render/source_maps.h"

namespace {

// Scaled values are worked out in double and stored as float once.
double FixedOf(PF_ParamDef* params[], int k) { return static_cast<double>(params[k]->u.fd.value) / 65536.0; }
double AngleOf(PF_ParamDef* params[], int k) { return static_cast<double>(params[k]->u.ad.value) / 65536.0; }
float Scaled(double value) { return static_cast<float>(value); }
uint8_t PopupOf(PF_ParamDef* params[], int k) { return static_cast<uint8_t>(params[k]->u.pd.value); }

// Whole pixels: the arithmetic shift rounds toward minus infinity (-5.5 gives -6).
float PointCoordinate(PF_Fixed v) { return static_cast<float>(v >> 16); }

void FillEmitter(PF_ParamDef* params[]) {
    CEmitterPath& path = g_emitterPath;
    path.pathId = params[kRaysPath]->u.path_d.path_id;
    path.emitterKind = PopupOf(params, kRaysStandardPath);
    const int points[4] = {kRaysStart, kRaysControlStart, kRaysEnd, kRaysControlEnd};
    for (int i = 0; i < 4; ++i) {
        path.controlX[i] = PointCoordinate(params[points[i]]->u.td.x_value);
        path.controlY[i] = PointCoordinate(params[points[i]]->u.td.y_value);
    }
    path.emitterOrientation = PopupOf(params, kRaysOrientation);
    SetPathCompleteness(Scaled(FixedOf(params, kRaysCompleteness) / 100.0));
    path.pathShift = Scaled(AngleOf(params, kRaysShift) / 360.0);
}

void FillGlint(CGlintRenderState& s, PF_ParamDef* params[]) {
    CGlintParams& g = s.glint;
    g.angle = Scaled(AngleOf(params, kRaysAngle));
    g.angleDispersion = Scaled(FixedOf(params, kRaysAngleDispersion) / 100.0);
    g.type = PopupOf(params, kRaysType);
    g.size = Scaled(FixedOf(params, kRaysSize) / 200.0 * static_cast<double>(s.width));
    g.sizeDependOnSource = Scaled(FixedOf(params, kRaysSizeDependOnSource) / 100.0);
    g.sizeDispersion = Scaled(FixedOf(params, kRaysSizeDispersion) / 100.0);
    g.width = Scaled(FixedOf(params, kRaysWidth) / 1000.0 * static_cast<double>(g.size));
    g.value = Scaled(FixedOf(params, kRaysValue) / 100.0);
    g.valueDispersion = Scaled(FixedOf(params, kRaysValueDispersion) / 100.0);
    s.shadeFading = Scaled(FixedOf(params, kRaysFading) / 100.0);
    g.colorSchema = PopupOf(params, kRaysColorSchema);
    g.colority = Scaled(FixedOf(params, kRaysColority) / 100.0);
    g.colorityRest = 1.0f - g.colority;
    g.colorDispersion = Scaled(FixedOf(params, kRaysColorDispersion) / 100.0);
    g.colorRainbow = Scaled(FixedOf(params, kRaysColorRainbow) * 5.0);
    s.hueShift = g.colorRainbow;
    const PF_Pixel color = params[kRaysColorOfRays]->u.cd.value;
    g.colorR = color.red;
    g.colorG = color.green;
    g.colorB = color.blue;
    g.addMode = PopupOf(params, kRaysAddMode);
}

}  // namespace

void FillRaysSettings(CGlintRenderState& s, PF_InData* in_data, PF_ParamDef* params[]) {
    FillEmitter(params);
    FillGlint(s, params);
    RaysSettings& rs = g_raysSettings;
    // A preset file may carry any count; the valid range bounds the work of a frame.
    rs.density = static_cast<float>(ClampToValidRange(kRaysParams[kRaysDensity], params[kRaysDensity]->u.sd.value));
    rs.centripetalX = PointCoordinate(params[kRaysCentripetalCenter]->u.td.x_value);
    rs.centripetalY = PointCoordinate(params[kRaysCentripetalCenter]->u.td.y_value);
    rs.angleOscillation = PopupOf(params, kRaysAngleOscillation);
    rs.angleAmplitude = Scaled(FixedOf(params, kRaysAngleAmplitude));
    rs.angleFrequency = Scaled(FixedOf(params, kRaysAngleFrequency) / 60.0);
    rs.angleJittering = Scaled(FixedOf(params, kRaysAngleJittering) * 36.0 / 100.0);
    rs.motionSpeed = Scaled(FixedOf(params, kRaysMotionSpeed) / 10000.0);
    rs.motionDirection = Scaled((AngleOf(params, kRaysMotionDirection) + 90.0) * std::numbers::pi / 180.0);
    rs.addMotionType = PopupOf(params, kRaysAddMotionType);
    rs.motionAmplitude = Scaled(FixedOf(params, kRaysMotionAmplitude) / 200000.0);
    rs.motionFrequency = Scaled(FixedOf(params, kRaysMotionFrequency) / 100.0);
    rs.jittering = Scaled(FixedOf(params, kRaysJittering) / 3000.0);
    rs.sizeOscillationType = PopupOf(params, kRaysSizeOscillationType);
    rs.sizeAmplitude = Scaled(FixedOf(params, kRaysSizeAmplitude) / 100.0);
    rs.sizeFrequency = Scaled(FixedOf(params, kRaysSizeFrequency) / 60.0);
    rs.sizeJittering = Scaled(FixedOf(params, kRaysSizeJittering) / 30.0);
    rs.valueAmplitude = Scaled(FixedOf(params, kRaysValueAmplitude) / 100.0);
    rs.valueFrequency = Scaled(FixedOf(params, kRaysValueFrequency) / 60.0);
    rs.colorAmplitude = Scaled(FixedOf(params, kRaysColorAmplitude) * 255.0 / 100.0);
    rs.colorFrequency = Scaled(FixedOf(params, kRaysColorFrequency) / 60.0);
    rs.frameIndex = in_data->local_time_step != 0 ? in_data->current_time / in_data->local_time_step : 0;
    rs.frameTime = static_cast<float>(rs.frameIndex);
}

PF_Err RaysRender(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output) {
    CGlintRenderer& renderer = ModuleRenderer();
    CGlintRenderState& s = renderer.state;
    RaysSettings& rs = g_raysSettings;
    g_emitterSettings.completenessWeight = true;
    renderer.SetupFrame(in_data, &params[kRaysInput]->u.ld, output);
    FillRaysSettings(s, in_data, params);

    // The maps follow the chosen standard path, before a mask path overrides it.
    const uint8_t kind = g_emitterPath.emitterKind;
    s.sourceMap = kind == kEmitterRasterMask ? BuildSourceBrightnessMap(s) : nullptr;
    rs.alphaMask = kind == kEmitterContour ? BuildSourceAlphaMask(s) : nullptr;
    PrepareEmitterPath(in_data);
    if (kind == kEmitterContour && rs.alphaMask != nullptr)
        SetupContourEmitter(s.width, s.height, rs.alphaMask, s.resolutionScale);
    const bool masked = g_emitterPath.pathId != 0;
    if (masked) g_emitterPath.emitterKind = kEmitterBezier;
    // A map that could not be built leaves nothing to emit from, unless a mask path stands in.
    const bool mapMissing = (kind == kEmitterRasterMask && s.sourceMap == nullptr) ||
                            (kind == kEmitterContour && rs.alphaMask == nullptr);

    SeedRandom(static_cast<uint32_t>(params[kRaysRandomSeed]->u.sd.value));
    if (!mapMissing || masked) DrawRays(renderer);
    renderer.Flush();
    const uint8_t mix = PopupOf(params, kRaysMix);
    if (mix == 2 || mix == 3) MixWithOriginal(FrameTarget(s), mix);

    platform::PageFree(s.sourceMap);
    s.sourceMap = nullptr;
    platform::PageFree(rs.alphaMask);
    rs.alphaMask = nullptr;
    FreeContourEmitter();
    ReleaseEmitterPath(in_data);
    return PF_Err_NONE;
}
