#include "effects/highlights/highlight_render.h"

#include <cstdint>

#include "effects/highlights/highlight_params.h"
#include "framework/random.h"
#include "platform/platform.h"
#include "render/highlight_map.h"
#include "render/pixel_writer.h"
#include "render/renderer.h"

namespace {

float Percent(PF_ParamDef* params[], int k) { return FixedParamValue(params, k) / 100.0f; }
// Hue, lightness and saturation percentages on the HLS scale of 240.
float HlsUnits(PF_ParamDef* params[], int k) { return FixedParamValue(params, k) * 240.0f / 100.0f; }

void FillKey(CHighlightKeyParams& k, PF_ParamDef* params[]) {
    k.showMask = static_cast<uint8_t>(params[kHlParamShowMask]->u.bd.value);
    k.maskFade = Percent(params, kHlParamMaskFade);
    k.maskType = PopupParamValue(params, kHlParamMaskType);
    const PF_Pixel mask = params[kHlParamMaskColor]->u.cd.value;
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
}

void FillGlint(CGlintRenderState& s, PF_ParamDef* params[]) {
    CGlintParams& g = s.glint;
    g.highlightsDensity = (1.0f - FixedParamValue(params, kHlParamDensity) / 100.0f) / 15.0f;
    g.type = PopupParamValue(params, kHlParamType);
    g.size = FixedParamValue(params, kHlParamSize) / 200.0f * static_cast<float>(s.width);
    g.width = FixedParamValue(params, kHlParamWidth) / 1000.0f * g.size;
    g.sizeDependOnSource = static_cast<float>(static_cast<uint8_t>(params[kHlParamSizeDependOnSource]->u.bd.value));
    g.raysCount = params[kHlParamRays]->u.sd.value;
    g.angle = AngleParamValue(params, kHlParamAngle);
    g.typeOfHalo = PopupParamValue(params, kHlParamHaloType);
    g.typeOfBlink = PopupParamValue(params, kHlParamBlinkType);
    g.colorSchema = PopupParamValue(params, kHlParamColorSchema);
    g.colorRainbow = FixedParamValue(params, kHlParamColorRainbow) * 5.0f;
    g.colority = Percent(params, kHlParamColority);
    g.colorityRest = 1.0f - g.colority;
    const PF_Pixel color = params[kHlParamColor]->u.cd.value;
    g.colorR = color.red;
    g.colorG = color.green;
    g.colorB = color.blue;
    g.placeJitter = PopupParamValue(params, kHlParamPlaceJitter);
    g.placeJitterAmplitude = FixedParamValue(params, kHlParamPlaceAmplitude) / 3000.0f;
    g.sizeJitterAmplitude = FixedParamValue(params, kHlParamSizeAmplitude) / 50.0f;
    g.angleJitter = PopupParamValue(params, kHlParamAngleJitter);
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
}

}  // namespace

void FillHighlightSettings(CGlintRenderState& s, PF_ParamDef* params[]) {
    FillKey(s.key, params);
    FillGlint(s, params);
}

float HighlightFrameTime(A_long currentTime, A_long localTimeStep) {
    if (localTimeStep == 0) return 0.0f;
    // In 64 bits: the most negative time over a step of -1 has no 32-bit quotient.
    return static_cast<float>(static_cast<int64_t>(currentTime) / static_cast<int64_t>(localTimeStep));
}

PF_Err HighlightRender(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output) {
    CGlintRenderer& renderer = ModuleRenderer();
    CGlintRenderState& s = renderer.state;
    // The frame set-up also clears the output and sets the quality and depth; nothing below the
    // width reads those before they are set.
    renderer.SetupFrame(in_data, &params[kHlParamInput]->u.ld, output);
    FillHighlightSettings(s, params);
    s.glint.frameTime = HighlightFrameTime(in_data->current_time, in_data->local_time_step);
    SeedRandom(static_cast<uint32_t>(params[kHlParamSeed]->u.sd.value));
    BuildHighlightMap(s);
    if (s.key.showMask) {
        // The preview is the map alone, whatever the mix says.
        PreviewHighlightMap(s);
    } else {
        ScatterHighlightGlints(renderer);
        renderer.Flush();
        const uint8_t mix = PopupParamValue(params, kHlParamMix);
        if (mix == 2 || mix == 3) MixWithOriginal(FrameTarget(s), mix);
    }
    platform::PageFree(s.sourceMap);
    s.sourceMap = nullptr;
    return PF_Err_NONE;
}
