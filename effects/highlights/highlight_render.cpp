/*
 * Renders the highlights effect for one frame. ReadHighlightSettings reads every parameter once,
 * converting each slider to the unit the renderer uses, and HighlightRender passes
 * RenderEffectFrame two lambdas. The first lambda builds the settings from the frame input. The
 * second lambda seeds the generator, keys the frame into a highlight map, and then either previews
 * the map or scatters glints over it. The mix mode is chosen while the settings are read: the mask
 * preview forces replace.
 */
#include "effects/highlights/highlight_render.h"

#include <cstdint>

#include "effects/highlights/highlight_params.h"
#include "framework/host_time.h"
#include "framework/random.h"
#include "render/highlight_map.h"
#include "render/effect_frame.h"
#include "render/render_state.h"

namespace {

// Percent turns a slider of 50 into 0.5. HlsUnits turns the same 50 into 120 on the 240 scale.
float Percent(PF_ParamDef* params[], int k) { return FixedParamValue(params, k) / 100.0f; }
// Hue, lightness and saturation percentages on the HLS scale of 240.
float HlsUnits(PF_ParamDef* params[], int k) { return FixedParamValue(params, k) * 240.0f / 100.0f; }

CHighlightKeyParams ReadKey(PF_ParamDef* params[]) {
    CHighlightKeyParams k;
    k.showMask = CheckboxParamValue(params, kHlParamShowMask) != 0;
    k.maskFade = Percent(params, kHlParamMaskFade);
    k.maskType = PopupParamChoice<EHighlightMaskType>(params, kHlParamMaskType);
    // The mask colour is copied channel by channel into the key's three fields.
    const PF_Pixel mask = ColorParamValue(params, kHlParamMaskColor);
    k.maskColorR = mask.red;
    k.maskColorG = mask.green;
    k.maskColorB = mask.blue;
    k.colorTension = Percent(params, kHlParamColorTension);
    k.hueTension = Percent(params, kHlParamHueTension);
    k.lightingTension = Percent(params, kHlParamLightingTension);
    k.saturationTension = Percent(params, kHlParamSaturationTension);
    k.hueMin = HlsUnits(params, kHlParamHueMin);
    k.hueMax = HlsUnits(params, kHlParamHueMax);
    k.lightingMin = HlsUnits(params, kHlParamLightingMin);
    k.lightingMax = HlsUnits(params, kHlParamLightingMax);
    k.saturationMin = HlsUnits(params, kHlParamSaturationMin);
    k.saturationMax = HlsUnits(params, kHlParamSaturationMax);
    return k;
}

CGlintParams ReadGlint(PF_ParamDef* params[], int32_t frameWidth, float frameTime) {
    CGlintParams g;
    // Density is inverted and scaled: a slider of 100 gives 0, 40 gives 0.6 / 15 = 0.04, and 0
    // gives about 0.067.
    g.highlightsDensity = (1.0f - FixedParamValue(params, kHlParamDensity) / 100.0f) / 15.0f;
    g.type = PopupParamChoice<EGlintType>(params, kHlParamType);
    // Size is a fraction of the frame width: 50 on a 1920-wide frame gives 480. Width is then per
    // mille of that size: 100 gives 48.
    g.size = FixedParamValue(params, kHlParamSize) / 200.0f * static_cast<float>(frameWidth);
    g.width = FixedParamValue(params, kHlParamWidth) / 1000.0f * g.size;
    // The checkbox is kept as a float factor, and the ray drawing multiplies by it.
    g.sizeDependOnSource = static_cast<float>(CheckboxParamValue(params, kHlParamSizeDependOnSource));
    g.raysCount = SliderParamValue(params, kHlParamRays);
    g.angle = AngleParamValue(params, kHlParamAngle);
    g.typeOfHalo = PopupParamChoice<EGlintHalo>(params, kHlParamHaloType);
    g.typeOfBlink = PopupParamChoice<EGlintBlink>(params, kHlParamBlinkType);
    g.colorSchema = PopupParamChoice<EColorSchema>(params, kHlParamColorSchema);
    g.colorRainbow = FixedParamValue(params, kHlParamColorRainbow) * 5.0f;
    g.colority = Percent(params, kHlParamColority);
    // The complement makes the source and solid colour weights sum to 1.
    g.colorityRest = 1.0f - g.colority;
    const PF_Pixel color = ColorParamValue(params, kHlParamColor);
    g.colorR = color.red;
    g.colorG = color.green;
    g.colorB = color.blue;
    g.placeJitter = PopupParamChoice<EPlaceJitter>(params, kHlParamPlaceJitter);
    // Each amplitude has its own divisor: place by 3000, size by 50 and angle by 3.
    g.placeJitterAmplitude = FixedParamValue(params, kHlParamPlaceAmplitude) / 3000.0f;
    g.sizeJitterAmplitude = FixedParamValue(params, kHlParamSizeAmplitude) / 50.0f;
    g.angleJitter = PopupParamChoice<EAngleJitter>(params, kHlParamAngleJitter);
    g.angleJitterAmplitude = FixedParamValue(params, kHlParamAngleAmplitude) / 3.0f;
    // Channel units, not a percentage.
    g.colorJitterAmplitude = FixedParamValue(params, kHlParamColorAmplitude);
    g.addMode = PopupParamChoice<EAddMode>(params, kHlParamAddMode);
    // The plain percentage fields are listed with their parameters, so the single loop below
    // divides each one by 100.
    const struct {
        float* field;
        int param;
    } percents[] = {
        {&g.sizeDispersion, kHlParamSizeDispersion},
        {&g.raysCountDispersion, kHlParamRaysDispersion},
        {&g.angleDispersion, kHlParamAngleDispersion},
        {&g.volumeOfHalo, kHlParamHaloVolume},
        {&g.sizeOfHalo, kHlParamHaloSize},
        {&g.volumeOfBlink, kHlParamBlinkVolume},
        {&g.sizeOfBlink, kHlParamBlinkSize},
        {&g.volumeDispersionOfElements, kHlParamElementVolumeDispersion},
        {&g.sizeDispersionOfElements, kHlParamElementSizeDispersion},
        {&g.colorDispersionOfElements, kHlParamElementColorDispersion},
        {&g.value, kHlParamValue},
        {&g.valueDispersion, kHlParamValueDispersion},
        {&g.colorDispersion, kHlParamColorDispersion},
        {&g.placeJitterFrequency, kHlParamPlaceFrequency},
        {&g.sizeJitterFrequency, kHlParamSizeFrequency},
        {&g.angleJitterFrequency, kHlParamAngleFrequency},
        {&g.valueJitterAmplitude, kHlParamValueAmplitude},
        {&g.valueJitterFrequency, kHlParamValueFrequency},
        {&g.colorJitterFrequency, kHlParamColorFrequency},
    };
    for (const auto& p : percents) *p.field = Percent(params, p.param);
    g.frameTime = frameTime;
    return g;
}

}  // namespace

CHighlightSettings ReadHighlightSettings(PF_ParamDef* params[], int32_t frameWidth, float frameTime) {
    CHighlightSettings settings;
    settings.key = ReadKey(params);
    settings.glint = ReadGlint(params, frameWidth, frameTime);
    // The seed slider is stored unsigned for SeedRandom.
    settings.seed = static_cast<uint32_t>(SliderParamValue(params, kHlParamSeed));
    // The preview is the map alone, whatever "Mix with original" says.
    settings.mix = settings.key.showMask ? EMixMode::kReplace : PopupParamChoice<EMixMode>(params, kHlParamMix);
    return settings;
}

float HighlightFrameTime(A_long currentTime, A_long localTimeStep) {
    return static_cast<float>(HostFrameIndex(currentTime, localTimeStep));
}

PF_Err HighlightRender(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output) {
    // RenderEffectFrame is given a settings reader and a drawer that receives the renderer along
    // with those settings.
    return RenderEffectFrame(
        in_data, params, output,
        [](const CFrameInput& in) {
            return ReadHighlightSettings(in.params, in.frame.width,
                                         HighlightFrameTime(in.in_data->current_time, in.in_data->local_time_step));
        },
        [](CGlintRenderer& renderer, const CHighlightSettings& settings, const CFrameInput& in) {
            // Seeding before the map and the glints ties every random term of the frame to the
            // seed slider.
            SeedRandom(settings.seed);
            // The map is released with its owner, whether or not the drawing runs to its end.
            const CHighlightMap map = BuildHighlightMap(FrameTarget(in.frame), settings.key);
            // The preview draws the map alone, so the glint parameters go unused when it is on.
            if (settings.key.showMask)
                PreviewHighlightMap(FrameTarget(in.frame), map.get());
            else
                ScatterHighlightGlints(renderer, settings.glint, map.get());
        });
}
