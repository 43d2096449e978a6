/*
 * Turns the host's parameter list into one frame's RaysSettings and renders that frame.
 * ReadRaysSettings fills the settings through four helpers (emitter path, glint look, motion,
 * oscillations) plus a few direct reads, converting each slider to the unit the drawing uses.
 * RaysRender hands RenderEffectFrame two lambdas. One builds the settings; the other prepares the
 * emitter, seeds the random generator from the settings and draws the rays. The seed is set after
 * the emitter is built and just before DrawRays, whose random draws start from it.
 */
#include "effects/rays/rays_render.h"

#include <numbers>

#include "effects/rays/ray_drawing.h"
#include "effects/rays/rays_params.h"
#include "framework/host_time.h"
#include "framework/param_table.h"
#include "framework/random.h"
#include "geometry/emitter_frame.h"
#include "render/effect_frame.h"
#include "render/renderer.h"

namespace {

// Scaled values are worked out in double and stored as float once.
void ReadEmitter(CEmitterPath& path, PF_ParamDef* params[]) {
    // The six path parameters in the order ReadEmitterShape takes them: mask, standard kind,
    // start, control start, end, control end. Control start comes before End here, unlike their
    // order in the parameter list.
    ReadEmitterShape(path, params,
                     {kRaysPath, kRaysStandardPath, kRaysStart, kRaysControlStart, kRaysEnd, kRaysControlEnd});
    SetPathCompleteness(path, ScaledParamValue(params, kRaysCompleteness, 1, 100));
    // Shift in degrees as a fraction of a turn: 90 degrees gives 0.25, and 360 gives 1.
    path.pathShift = static_cast<float>(AngleParamDouble(params, kRaysShift) / 360.0);
    path.completenessWeight = true;
}

void ReadGlint(CGlintParams& g, PF_ParamDef* params[], int32_t frameWidth) {
    g.angle = static_cast<float>(AngleParamDouble(params, kRaysAngle));
    g.angleDispersion = ScaledParamValue(params, kRaysAngleDispersion, 1, 100);
    g.type = PopupParamChoice<EGlintType>(params, kRaysType);
    // Size is a share of the output width, with 200 as the whole: 50 on a 1920-pixel frame gives
    // 50 / 200 x 1920 = 480 pixels.
    g.size = static_cast<float>(FixedParamPrecise(params, kRaysSize) / 200.0 * static_cast<double>(frameWidth));
    g.sizeDependOnSource = ScaledParamValue(params, kRaysSizeDependOnSource, 1, 100);
    g.sizeDispersion = ScaledParamValue(params, kRaysSizeDispersion, 1, 100);
    // Width is per mille of the size just computed, so this line must come after it: 100 with a
    // 480-pixel size gives 48 pixels.
    g.width = static_cast<float>(FixedParamPrecise(params, kRaysWidth) / 1000.0 * static_cast<double>(g.size));
    g.value = ScaledParamValue(params, kRaysValue, 1, 100);
    g.valueDispersion = ScaledParamValue(params, kRaysValueDispersion, 1, 100);
    g.colorSchema = PopupParamChoice<EColorSchema>(params, kRaysColorSchema);
    g.colority = ScaledParamValue(params, kRaysColority, 1, 100);
    // The complement of colority, e.g. 0.3 leaves 0.7. It must follow the colority read.
    g.colorityRest = 1.0f - g.colority;
    g.colorDispersion = ScaledParamValue(params, kRaysColorDispersion, 1, 100);
    g.colorRainbow = ScaledParamValue(params, kRaysColorRainbow, 5, 1);
    // The colour control's 8-bit channels are copied one by one; its alpha is not used.
    const PF_Pixel color = params[kRaysColorOfRays]->u.cd.value;
    g.colorR = color.red;
    g.colorG = color.green;
    g.colorB = color.blue;
    g.addMode = PopupParamChoice<EAddMode>(params, kRaysAddMode);
}

void ReadMotion(RaysSettings& rs, PF_ParamDef* params[]) {
    rs.motionSpeed = ScaledParamValue(params, kRaysMotionSpeed, 1, 10000);
    // A quarter turn is added before converting to radians. A slider of 0 degrees becomes 90 x pi
    // / 180 = pi/2, and 90 degrees becomes pi.
    rs.motionDirection = static_cast<float>((AngleParamDouble(params, kRaysMotionDirection) + 90.0) * std::numbers::pi / 180.0);
    rs.addMotionType = PopupParamChoice<EAddMotion>(params, kRaysAddMotionType);
    rs.motionAmplitude = ScaledParamValue(params, kRaysMotionAmplitude, 1, 200000);
    rs.motionFrequency = ScaledParamValue(params, kRaysMotionFrequency, 1, 100);
    rs.jittering = ScaledParamValue(params, kRaysJittering, 1, 3000);
}

void ReadOscillations(RaysSettings& rs, PF_ParamDef* params[]) {
    rs.angleOscillation = PopupParamChoice<EOscillation>(params, kRaysAngleOscillation);
    rs.angleAmplitude = ScaledParamValue(params, kRaysAngleAmplitude, 1, 1);
    rs.angleFrequency = ScaledParamValue(params, kRaysAngleFrequency, 1, 60);
    rs.angleJittering = ScaledParamValue(params, kRaysAngleJittering, 36, 100);
    rs.sizeOscillationType = PopupParamChoice<ESizeOscillation>(params, kRaysSizeOscillationType);
    rs.sizeAmplitude = ScaledParamValue(params, kRaysSizeAmplitude, 1, 100);
    rs.sizeFrequency = ScaledParamValue(params, kRaysSizeFrequency, 1, 60);
    rs.sizeJittering = ScaledParamValue(params, kRaysSizeJittering, 1, 30);
    rs.valueAmplitude = ScaledParamValue(params, kRaysValueAmplitude, 1, 100);
    rs.valueFrequency = ScaledParamValue(params, kRaysValueFrequency, 1, 60);
    rs.colorAmplitude = ScaledParamValue(params, kRaysColorAmplitude, 255, 100);
    rs.colorFrequency = ScaledParamValue(params, kRaysColorFrequency, 1, 60);
}

}  // namespace

// The frame width passed in reaches only the glint sizes. Everything else comes from params, and
// the frame's time comes from in_data.
RaysSettings ReadRaysSettings(PF_InData* in_data, PF_ParamDef* params[], int32_t frameWidth) {
    RaysSettings rs;
    ReadEmitter(rs.emitter, params);
    ReadGlint(rs.glint, params, frameWidth);
    rs.orientation = PopupParamChoice<ERaysOrientation>(params, kRaysOrientation);
    rs.fading = ScaledParamValue(params, kRaysFading, 1, 100);
    // The seed slider's integer is reinterpreted as unsigned, so a negative value wraps: -1 gives
    // 4294967295.
    rs.seed = static_cast<uint32_t>(params[kRaysRandomSeed]->u.sd.value);
    rs.mix = PopupParamChoice<EMixMode>(params, kRaysMix);
    // A preset file may carry any count; the valid range bounds the work of a frame.
    rs.density = static_cast<float>(ClampToValidRange(kRaysParams[kRaysDensity], params[kRaysDensity]->u.sd.value));
    rs.centripetalX = PointParamX(params, kRaysCentripetalCenter);
    rs.centripetalY = PointParamY(params, kRaysCentripetalCenter);
    ReadMotion(rs, params);
    ReadOscillations(rs, params);
    // The frame number comes from the host's current time and time step. frameTime is the same
    // count as a float, so every animated term runs in frames.
    rs.frameIndex = HostFrameIndex(in_data->current_time, in_data->local_time_step);
    rs.frameTime = static_cast<float>(rs.frameIndex);
    return rs;
}

PF_Err RaysRender(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output) {
    // The first lambda builds the settings from the frame input, scaling sizes by the output
    // frame's width; the second draws into the renderer those settings were made for.
    return RenderEffectFrame(
        in_data, params, output,
        [](const CFrameInput& in) { return ReadRaysSettings(in.in_data, in.params, in.frame.width); },
        [](CGlintRenderer& renderer, const RaysSettings& settings, const CFrameInput& in) {
            // The emitter's maps, contour and mask path go with it, whether or not the drawing
            // runs to its end.
            const CEmitterFrame emitter(settings.emitter, in.frame, in.in_data, &renderer.sourceMaps);
            // Reseeded on every frame from the settings, so the same seed and settings repeat the
            // same draws. DrawRays requires the generator to be seeded before it runs.
            SeedRandom(settings.seed);
            // An emitter that cannot emit leaves the renderer with no rays drawn.
            if (emitter.CanEmit()) DrawRays(renderer, settings, emitter.Path(), emitter.BrightnessMap());
        });
}
