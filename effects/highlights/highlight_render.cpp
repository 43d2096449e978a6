#include "effects/highlights/highlight_render.h"

#include <cstdint>

#include "effects/highlights/highlight_params.h"
#include "framework/host_time.h"
#include "framework/random.h"
#include "render/highlight_map.h"
#include "render/pixel_writer.h"
#include "render/renderer.h"

namespace {

float Percent(PF_ParamDef* params[], int k) { return FixedParamValue(params, k) / 100.0f; }
// Hue, lightness and saturation percentages on the HLS scale of 240.
float HlsUnits(PF_ParamDef* params[], int k) { return FixedParamValue(params, k) * 240.0f / 100.0f; }

CHighlightKeyParams ReadKey(PF_ParamDef* params[]) {
    CHighlightKeyParams k;
    k.showMask = CheckboxParamValue(params, kHlParamShowMask) != 0;
    k.maskFade = Percent(params, kHlParamMaskFade);
    k.maskType = static_cast<EHighlightMaskType>(PopupParamValue(params, kHlParamMaskType));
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
    g.highlightsDensity = (1.0f - FixedParamValue(params, kHlParamDensity) / 100.0f) / 15.0f;
    g.type = PopupParamValue(params, kHlParamType);
    g.size = FixedParamValue(params, kHlParamSize) / 200.0f * static_cast<float>(frameWidth);
    g.width = FixedParamValue(params, kHlParamWidth) / 1000.0f * g.size;
    g.sizeDependOnSource = static_cast<float>(CheckboxParamValue(params, kHlParamSizeDependOnSource));
    g.raysCount = SliderParamValue(params, kHlParamRays);
    g.angle = AngleParamValue(params, kHlParamAngle);
    g.typeOfHalo = PopupParamValue(params, kHlParamHaloType);
    g.typeOfBlink = PopupParamValue(params, kHlParamBlinkType);
    g.colorSchema = PopupParamValue(params, kHlParamColorSchema);
    g.colorRainbow = FixedParamValue(params, kHlParamColorRainbow) * 5.0f;
    g.colority = Percent(params, kHlParamColority);
    g.colorityRest = 1.0f - g.colority;
    const PF_Pixel color = ColorParamValue(params, kHlParamColor);
    g.colorR = color.red;
    g.colorG = color.green;
    g.colorB = color.blue;
    g.placeJitter = static_cast<EPlaceJitter>(PopupParamValue(params, kHlParamPlaceJitter));
    g.placeJitterAmplitude = FixedParamValue(params, kHlParamPlaceAmplitude) / 3000.0f;
    g.sizeJitterAmplitude = FixedParamValue(params, kHlParamSizeAmplitude) / 50.0f;
    g.angleJitter = static_cast<EAngleJitter>(PopupParamValue(params, kHlParamAngleJitter));
    g.angleJitterAmplitude = FixedParamValue(params, kHlParamAngleAmplitude) / 3.0f;
    // Channel units, not a percentage.
    g.colorJitterAmplitude = FixedParamValue(params, kHlParamColorAmplitude);
    g.addMode = PopupParamValue(params, kHlParamAddMode);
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
    settings.seed = static_cast<uint32_t>(SliderParamValue(params, kHlParamSeed));
    settings.mix = PopupParamChoice<EMixMode>(params, kHlParamMix);
    return settings;
}

float HighlightFrameTime(A_long currentTime, A_long localTimeStep) {
    return static_cast<float>(HostFrameIndex(currentTime, localTimeStep));
}

namespace {

// The map is released with its owner, whether or not the drawing runs to its end.
void DrawHighlightFrame(CGlintRenderer& renderer, PF_InData* in_data, PF_ParamDef* params[], PF_LayerDef* output) {
    // The frame set-up also clears the output and sets the quality and depth.
    renderer.SetupFrame(in_data, &params[kHlParamInput]->u.ld, output);
    const CGlintRenderState& frame = renderer.state;
    const CHighlightSettings settings = ReadHighlightSettings(
        params, frame.width, HighlightFrameTime(in_data->current_time, in_data->local_time_step));
    SeedRandom(settings.seed);
    const CHighlightMap map = BuildHighlightMap(FrameTarget(frame), settings.key);
    if (settings.key.showMask) {
        // The preview is the map alone, whatever the mix says.
        PreviewHighlightMap(FrameTarget(frame), map.get());
        return;
    }
    ScatterHighlightGlints(renderer, settings.glint, map.get());
    renderer.Flush();
    if (settings.mix > EMixMode::kReplace)
        MixWithOriginal(FrameTarget(frame), static_cast<uint8_t>(settings.mix));
}

}  // namespace

PF_Err HighlightRender(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output) {
    CGlintRenderer& renderer = ModuleRenderer();
    return renderer.RunInterruptible(in_data, [&] { DrawHighlightFrame(renderer, in_data, params, output); });
}
