#include "effects/rays/rays_render.h"

#include <numbers>

#include "effects/rays/ray_drawing.h"
#include "effects/rays/rays_params.h"
#include "framework/param_table.h"
#include "framework/random.h"
#include "geometry/emitter_frame.h"
#include "render/pixel_writer.h"
#include "render/renderer.h"

namespace {

// Scaled values are worked out in double and stored as float once.
float Scaled(double value) { return static_cast<float>(value); }

void ReadEmitter(CEmitterPath& path, PF_ParamDef* params[]) {
    ReadEmitterShape(path, params,
                     {kRaysPath, kRaysStandardPath, kRaysStart, kRaysControlStart, kRaysEnd, kRaysControlEnd});
    SetPathCompleteness(path, Scaled(FixedParamPrecise(params, kRaysCompleteness) / 100.0));
    path.pathShift = Scaled(AngleParamDouble(params, kRaysShift) / 360.0);
    path.completenessWeight = true;
}

void ReadGlint(CGlintParams& g, PF_ParamDef* params[], int32_t frameWidth) {
    g.angle = Scaled(AngleParamDouble(params, kRaysAngle));
    g.angleDispersion = Scaled(FixedParamPrecise(params, kRaysAngleDispersion) / 100.0);
    g.type = PopupParamValue(params, kRaysType);
    g.size = Scaled(FixedParamPrecise(params, kRaysSize) / 200.0 * static_cast<double>(frameWidth));
    g.sizeDependOnSource = Scaled(FixedParamPrecise(params, kRaysSizeDependOnSource) / 100.0);
    g.sizeDispersion = Scaled(FixedParamPrecise(params, kRaysSizeDispersion) / 100.0);
    g.width = Scaled(FixedParamPrecise(params, kRaysWidth) / 1000.0 * static_cast<double>(g.size));
    g.value = Scaled(FixedParamPrecise(params, kRaysValue) / 100.0);
    g.valueDispersion = Scaled(FixedParamPrecise(params, kRaysValueDispersion) / 100.0);
    g.colorSchema = PopupParamValue(params, kRaysColorSchema);
    g.colority = Scaled(FixedParamPrecise(params, kRaysColority) / 100.0);
    g.colorityRest = 1.0f - g.colority;
    g.colorDispersion = Scaled(FixedParamPrecise(params, kRaysColorDispersion) / 100.0);
    g.colorRainbow = Scaled(FixedParamPrecise(params, kRaysColorRainbow) * 5.0);
    const PF_Pixel color = params[kRaysColorOfRays]->u.cd.value;
    g.colorR = color.red;
    g.colorG = color.green;
    g.colorB = color.blue;
    g.addMode = PopupParamValue(params, kRaysAddMode);
}

void ReadMotion(RaysSettings& rs, PF_ParamDef* params[]) {
    rs.motionSpeed = Scaled(FixedParamPrecise(params, kRaysMotionSpeed) / 10000.0);
    rs.motionDirection = Scaled((AngleParamDouble(params, kRaysMotionDirection) + 90.0) * std::numbers::pi / 180.0);
    rs.addMotionType = PopupParamChoice<EAddMotion>(params, kRaysAddMotionType);
    rs.motionAmplitude = Scaled(FixedParamPrecise(params, kRaysMotionAmplitude) / 200000.0);
    rs.motionFrequency = Scaled(FixedParamPrecise(params, kRaysMotionFrequency) / 100.0);
    rs.jittering = Scaled(FixedParamPrecise(params, kRaysJittering) / 3000.0);
}

void ReadOscillations(RaysSettings& rs, PF_ParamDef* params[]) {
    rs.angleOscillation = PopupParamChoice<EOscillation>(params, kRaysAngleOscillation);
    rs.angleAmplitude = Scaled(FixedParamPrecise(params, kRaysAngleAmplitude));
    rs.angleFrequency = Scaled(FixedParamPrecise(params, kRaysAngleFrequency) / 60.0);
    rs.angleJittering = Scaled(FixedParamPrecise(params, kRaysAngleJittering) * 36.0 / 100.0);
    rs.sizeOscillationType = PopupParamChoice<ESizeOscillation>(params, kRaysSizeOscillationType);
    rs.sizeAmplitude = Scaled(FixedParamPrecise(params, kRaysSizeAmplitude) / 100.0);
    rs.sizeFrequency = Scaled(FixedParamPrecise(params, kRaysSizeFrequency) / 60.0);
    rs.sizeJittering = Scaled(FixedParamPrecise(params, kRaysSizeJittering) / 30.0);
    rs.valueAmplitude = Scaled(FixedParamPrecise(params, kRaysValueAmplitude) / 100.0);
    rs.valueFrequency = Scaled(FixedParamPrecise(params, kRaysValueFrequency) / 60.0);
    rs.colorAmplitude = Scaled(FixedParamPrecise(params, kRaysColorAmplitude) * 255.0 / 100.0);
    rs.colorFrequency = Scaled(FixedParamPrecise(params, kRaysColorFrequency) / 60.0);
}

}  // namespace

RaysSettings ReadRaysSettings(PF_InData* in_data, PF_ParamDef* params[], int32_t frameWidth) {
    RaysSettings rs;
    ReadEmitter(rs.emitter, params);
    ReadGlint(rs.glint, params, frameWidth);
    rs.orientation = PopupParamChoice<ERaysOrientation>(params, kRaysOrientation);
    rs.fading = Scaled(FixedParamPrecise(params, kRaysFading) / 100.0);
    rs.seed = static_cast<uint32_t>(params[kRaysRandomSeed]->u.sd.value);
    rs.mix = PopupParamChoice<EMixMode>(params, kRaysMix);
    // A preset file may carry any count; the valid range bounds the work of a frame.
    rs.density = static_cast<float>(ClampToValidRange(kRaysParams[kRaysDensity], params[kRaysDensity]->u.sd.value));
    rs.centripetalX = PointParamX(params, kRaysCentripetalCenter);
    rs.centripetalY = PointParamY(params, kRaysCentripetalCenter);
    ReadMotion(rs, params);
    ReadOscillations(rs, params);
    rs.frameIndex = in_data->local_time_step != 0 ? int64_t{in_data->current_time} / in_data->local_time_step : 0;
    rs.frameTime = static_cast<float>(rs.frameIndex);
    return rs;
}

namespace {

// The emitter's maps, contour and mask path are released with their owner, whether or not the
// drawing runs to its end.
void DrawRaysFrame(CGlintRenderer& renderer, PF_InData* in_data, PF_ParamDef* params[], PF_LayerDef* output) {
    CGlintRenderState& s = renderer.state;
    renderer.SetupFrame(in_data, &params[kRaysInput]->u.ld, output);
    const RaysSettings settings = ReadRaysSettings(in_data, params, s.width);
    s.shadeFading = settings.fading;
    s.hueShift = settings.glint.colorRainbow;

    const CEmitterFrame emitter(settings.emitter, s, in_data);
    SeedRandom(settings.seed);
    if (emitter.CanEmit()) DrawRays(renderer, settings, emitter.Path(), emitter.BrightnessMap());
    renderer.Flush();
    if (settings.mix == EMixMode::kNormal || settings.mix == EMixMode::kAdd)
        MixWithOriginal(FrameTarget(s), static_cast<uint8_t>(settings.mix));
}

}  // namespace

PF_Err RaysRender(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output) {
    CGlintRenderer& renderer = ModuleRenderer();
    return renderer.RunInterruptible(in_data, [&] { DrawRaysFrame(renderer, in_data, params, output); });
}
