#include "effects/flare/lens_flare_render.h"

#include <cstdint>

#include "effects/flare/lens_flare_params.h"
#include "framework/param_table.h"
#include "framework/random.h"
#include "render/flare_compositor.h"
#include "render/pixel_writer.h"
#include "render/renderer.h"

namespace {

// What a scaled field is multiplied by, in single precision, after its own scale.
enum class EAfter : uint8_t { kNothing, kFlareSize, kWidth, kValue };

// field = (P x multiplier / divisor) in double, stored as float, then x the `after` factor.
struct CScaledField {
    float* field;
    int param;
    double multiplier;
    double divisor;
    EAfter after;
};

double SliderValue(PF_ParamDef* params[], int k) { return static_cast<double>(params[k]->u.fd.value) / 65536.0; }

void ReadColor(PF_ParamDef* params[], int k, int32_t& r, int32_t& g, int32_t& b) {
    const PF_Pixel color = params[k]->u.cd.value;
    r = color.red;
    g = color.green;
    b = color.blue;
}

void FillScaledFields(CGlintRenderState& s, PF_ParamDef* params[], float value) {
    CLensFlareParams& f = s.flare;
    const EAfter kSize = EAfter::kFlareSize, kValue = EAfter::kValue, kWidth = EAfter::kWidth, kNone = EAfter::kNothing;
    const CScaledField fields[] = {
        {&s.spectralScale, kLfHaloSize, 1, 100, kNone},
        {&f.valueOfHalo, kLfHaloValue, 1, 100, kValue},
        {&f.moireValueOfHalo, kLfHaloMoireValue, 1, 500, kNone},
        {&s.modParam, kLfHaloMoireParameter, 1, 100, kNone},
        {&f.rainbowOfHalo, kLfHaloRainbow, 15, 1, kNone},
        {&f.valueOfHoop, kLfHoopValue, 1, 100, kValue},
        {&f.lengthOfHoop, kLfHoopLength, 1, 100, kSize},
        {&f.proportionOfHoop, kLfHoopProportion, 1, 100, kNone},
        {&f.radiusOfHoop, kLfHoopRadius, 1, 200, kSize},
        {&f.densityOfHoop, kLfHoopDensity, 1, 1, kNone},
        {&f.completenessOfHoop, kLfHoopCompleteness, 1, 200, kNone},
        {&f.rainbowOfHoop, kLfHoopRainbow, 15, 1, kNone},
        {&f.radiusDispersionOfHoop, kLfHoopRadiusDispersion, 1, 500, kNone},
        {&f.valueDispersionOfHoop, kLfHoopValueDispersion, 1, 100, kNone},
        {&f.valueOfLensSpread, kLfSpreadValue, 1, 100, kValue},
        {&f.sizeOfLensSpread, kLfSpreadSize, 1, 200, kSize},
        {&f.scaleOfLensSpread, kLfSpreadScale, 1, 50, kNone},
        {&s.spriteContrast, kLfSpreadParameter, 1, 100, kNone},
        {&f.dispersionOfLensSpread, kLfSpreadDispersion, 1, 100, kNone},
        {&f.colorDispersionOfLensSpread, kLfSpreadColorDispersion, 255, 300, kNone},
        {&f.rainbowOfLensSpread, kLfSpreadRainbow, 15, 1, kNone},
        {&f.valueOfSunshade, kLfSunshadeValue, 1, 100, kValue},
        {&f.radiusOfSunshade, kLfSunshadeRadius, 1, 50, kSize},
        {&f.offsetOfSunshade, kLfSunshadeOffset, 1, 100, kNone},
        {&f.valueOfAperture, kLfApertureValue, 1, 100, kValue},
        {&f.sizeOfAperture, kLfApertureSize, 1, 150, kSize},
        {&f.offsetOfAperture, kLfApertureOffset, 1, 100, kNone},
        {&f.valueOfCrown, kLfCrownValue, 1, 100, kValue},
        {&f.sizeOfCrown, kLfCrownSize, 1, 200, kSize},
        {&f.densityOfCrown, kLfCrownDensity, 1, 1, kNone},
        {&f.widthOfCrown, kLfCrownWidth, 1, 10000, kWidth},
        {&f.rainbowOfCrown, kLfCrownRainbow, 5, 1, kNone},
        {&f.sizeDispersionOfCrown, kLfCrownSizeDispersion, 1, 50, kNone},
        {&f.valueDispersionOfCrown, kLfCrownValueDispersion, 1, 25, kNone},
        {&f.valueOfRing, kLfRingValue, 1, 100, kValue},
        {&f.offsetOfRing, kLfRingOffset, 1, 100, kNone},
        {&f.radiusOfRing, kLfRingRadius, 1, 500, kSize},
        {&f.widthOfRing, kLfRingWidth, 1, 20, kNone},
        {&f.moireOfRing, kLfRingMoire, 1, 100, kNone},
        {&f.rainbowOfRing, kLfRingRainbow, 5, 1, kNone},
        {&f.valueOfChromaRays, kLfChromaRaysValue, 1, 100, kNone},
        {&f.sizeOfChromaRays, kLfChromaRaysSize, 1, 400, kSize},
        {&f.widthOfChromaRays, kLfChromaRaysWidth, 1, 600, kSize},
        {&f.radiusOfChromaRays, kLfChromaRaysRadius, 1, 200, kSize},
        {&f.rainbowOfChromaRays, kLfChromaRaysRainbow, 5, 1, kNone},
        {&f.valueOfFascia, kLfFasciaValue, 1, 100, kNone},
        {&f.sizeOfFascia, kLfFasciaSize, 1, 50, kSize},
        {&f.widthOfFascia, kLfFasciaWidth, 1, 1000, kWidth},
        {&f.rainbowOfFascia, kLfFasciaRainbow, 15, 1, kNone},
        // The regular rays take their own value alone, on a scale of 50.
        {&f.valueOfRegularRays, kLfRegularValue, 1, 50, kNone},
        {&f.sizeOfRegularRays, kLfRegularSize, 1, 100, kSize},
        {&f.width1OfRegularRays, kLfRegularWidth1, 1, 1000, kSize},
        {&f.width2OfRegularRays, kLfRegularWidth2, 1, 1000, kSize},
        {&f.rainbowOfRegularRays, kLfRegularRainbow, 5, 1, kNone},
        {&f.sizeDispersionOfRegularRays, kLfRegularSizeDispersion, 1, 100, kNone},
        {&f.valueDispersionOfRegularRays, kLfRegularValueDispersion, 1, 100, kNone},
    };
    const float width = static_cast<float>(s.width);
    for (const CScaledField& c : fields) {
        const float scaled = static_cast<float>(SliderValue(params, c.param) * c.multiplier / c.divisor);
        switch (c.after) {
        case EAfter::kFlareSize: *c.field = scaled * f.flareSize; break;
        case EAfter::kWidth: *c.field = scaled * width; break;
        case EAfter::kValue: *c.field = scaled * value; break;
        default: *c.field = scaled; break;
        }
    }
    // A fraction of a fifth of the hoop length, which the table above has just set.
    f.widthOfHoop = static_cast<float>(SliderValue(params, kLfHoopWidth) / 300.0) * (f.lengthOfHoop * 0.2f);
}

void FillSwitchesAndCounts(CGlintRenderState& s, PF_ParamDef* params[]) {
    CLensFlareParams& f = s.flare;
    f.typeOfHalo = PopupParamValue(params, kLfHaloType);
    s.modType = static_cast<EModulation>(PopupParamValue(params, kLfHaloMoireType));
    f.hoopType = PopupParamValue(params, kLfHoopType);
    f.typeOfLensSpread = PopupParamValue(params, kLfSpreadType);
    f.typeOfSunshade = PopupParamValue(params, kLfSunshadeType);
    f.sunshadeAddMode = PopupParamValue(params, kLfSunshadeAddMode);
    f.apertureGleamUse = PopupParamValue(params, kLfApertureUse);
    f.crownUse = PopupParamValue(params, kLfCrownUse);
    f.ringUse = PopupParamValue(params, kLfRingUse);
    f.typeOfChromaRays = PopupParamValue(params, kLfChromaRaysType);
    f.typeOfFascia = PopupParamValue(params, kLfFasciaType);
    f.typeOfRegularRays = PopupParamValue(params, kLfRegularType);

    f.seedOfHoop = params[kLfHoopSeed]->u.sd.value;
    f.countOfLensSpread = params[kLfSpreadCount]->u.sd.value;
    f.seedOfLensSpread = params[kLfSpreadSeed]->u.sd.value;
    f.seedOfCrown = params[kLfCrownSeed]->u.sd.value;
    f.countOfChromaRays = params[kLfChromaRaysCount]->u.sd.value;
    f.countOfRegularRays = params[kLfRegularCount]->u.sd.value;
    f.seedOfRegularRays = params[kLfRegularSeed]->u.sd.value;

    ReadColor(params, kLfHaloColor, f.colorOfHaloR, f.colorOfHaloG, f.colorOfHaloB);
    ReadColor(params, kLfHoopColor, f.colorOfHoopR, f.colorOfHoopG, f.colorOfHoopB);
    ReadColor(params, kLfSpreadColor, f.colorOfLensSpreadR, f.colorOfLensSpreadG, f.colorOfLensSpreadB);
    ReadColor(params, kLfCrownColor, f.colorOfCrownR, f.colorOfCrownG, f.colorOfCrownB);
    ReadColor(params, kLfRingColor, f.colorOfRingR, f.colorOfRingG, f.colorOfRingB);
    ReadColor(params, kLfChromaRaysColor, f.colorOfChromaRaysR, f.colorOfChromaRaysG, f.colorOfChromaRaysB);
    ReadColor(params, kLfFasciaColor, f.colorOfFasciaR, f.colorOfFasciaG, f.colorOfFasciaB);
    ReadColor(params, kLfRegularColor, f.colorOfRegularRaysR, f.colorOfRegularRaysG, f.colorOfRegularRaysB);
}

void FillRotations(CLensFlareParams& f, PF_ParamDef* params[]) {
    // The halo star turns against the flare angle.
    f.rotateOfHalo = -f.flareAngle - AngleParamValue(params, kLfHaloRotate);
    f.rotateOfHoop = AngleParamValue(params, kLfHoopRotate) + f.flareAngle;
    f.rotateOfChromaRays = AngleParamValue(params, kLfChromaRaysRotate) + f.flareAngle;
    f.rotateOfFascia = AngleParamValue(params, kLfFasciaRotate) + f.flareAngle;
    f.rotateOfRegularRays = AngleParamValue(params, kLfRegularRotate) + f.flareAngle;
}

// The flare's value, moved by one draw seeded with the frame time when it jitters.
float FlareValue(PF_InData* in_data, PF_ParamDef* params[]) {
    float value = static_cast<float>(SliderValue(params, kLfValue) / 100.0);
    const float jitter = static_cast<float>(SliderValue(params, kLfValueJitter) / 100.0);
    if (jitter != 0.0f) {
        SeedRandom(static_cast<uint32_t>(in_data->current_time));
        const int draw = Random();
        value = value + static_cast<float>(draw % 2000 - 1000) / 1000.0f * jitter;
    }
    return value;
}

}  // namespace

void FillLensFlareSettings(CGlintRenderState& s, PF_InData* in_data, PF_ParamDef* params[]) {
    CLensFlareParams& f = s.flare;
    const PF_PointDef& light = params[kLfFlarePosition]->u.td;
    const PF_PointDef& center = params[kLfCenterPosition]->u.td;
    f.flareX = static_cast<float>(light.x_value) / 65536.0f;
    f.flareY = static_cast<float>(light.y_value) / 65536.0f;
    f.centerX = static_cast<float>(center.x_value) / 65536.0f;
    f.centerY = static_cast<float>(center.y_value) / 65536.0f;
    f.flareSize = static_cast<float>(SliderValue(params, kLfSize) / 100.0) * static_cast<float>(s.width);
    const float value = FlareValue(in_data, params);
    f.flareAngle = AngleParamValue(params, kLfAngle);
    FillSwitchesAndCounts(s, params);
    FillScaledFields(s, params, value);
    FillRotations(f, params);
}

PF_Err FlareRender(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output) {
    // The frame set-up also clears the output and sets the quality and depth; the settings read
    // nothing of those but the width.
    CGlintRenderer& renderer = ModuleRenderer();
    CGlintRenderState& s = renderer.state;
    renderer.SetupFrame(in_data, &params[kLfInput]->u.ld, output);
    FillLensFlareSettings(s, in_data, params);
    SeedRandom(0);
    DrawLensFlare(renderer);
    renderer.Flush();
    const uint8_t mix = PopupParamValue(params, kLfMix);
    if (mix > 1) MixWithOriginal(FrameTarget(s), mix);
    return PF_Err_NONE;
}
