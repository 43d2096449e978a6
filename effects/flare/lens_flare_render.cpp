/*
 * Turns the lens-flare parameters into settings and draws the flare. ReadLensFlareSettings reads
 * positions, size, value and angle first, because a table of scaled fields multiplies many entries
 * by the flare size, frame width or value, and rotations are offset by the angle. Choices, counts,
 * seeds and colours are read as they stand. FlareRender gives RenderEffectFrame this reader and a
 * draw step that reseeds the random generator before drawing.
 */
#include "effects/flare/lens_flare_render.h"

#include <cstdint>

#include "effects/flare/lens_flare_params.h"
#include "framework/param_table.h"
#include "framework/random.h"
#include "render/flare_compositor.h"
#include "render/effect_frame.h"

namespace {

// What a scaled field is multiplied by, in single precision, after its own scale.
enum class EAfter : uint8_t { kNothing, kFlareSize, kWidth, kValue };

// field = (P x multiplier / divisor) in double, stored as float, then x the `after` factor.
struct CScaledField {
    // The float member of CLensFlareParams that the entry fills.
    float CLensFlareParams::*field;
    // Index of the parameter read.
    int param;
    double multiplier;
    double divisor;
    EAfter after;
};

constexpr EAfter kSize = EAfter::kFlareSize, kValue = EAfter::kValue, kWidth = EAfter::kWidth,
                 kNone = EAfter::kNothing;
using F = CLensFlareParams;
// A hoop radius of 50 gives 50 / 200 = 0.25, times a 384-pixel flare size, 96 pixels. Rainbow rows
// multiply the parameter by 15 or 5, and a spread colour dispersion of 100 gives 100 x 255 / 300 =
// 85.
constexpr CScaledField kScaledFields[] = {
    {&F::spectralScale, kLfHaloSize, 1, 100, kNone},
    {&F::valueOfHalo, kLfHaloValue, 1, 100, kValue},
    {&F::moireValueOfHalo, kLfHaloMoireValue, 1, 500, kNone},
    {&F::modParam, kLfHaloMoireParameter, 1, 100, kNone},
    {&F::rainbowOfHalo, kLfHaloRainbow, 15, 1, kNone},
    {&F::valueOfHoop, kLfHoopValue, 1, 100, kValue},
    {&F::lengthOfHoop, kLfHoopLength, 1, 100, kSize},
    {&F::proportionOfHoop, kLfHoopProportion, 1, 100, kNone},
    {&F::radiusOfHoop, kLfHoopRadius, 1, 200, kSize},
    {&F::densityOfHoop, kLfHoopDensity, 1, 1, kNone},
    {&F::completenessOfHoop, kLfHoopCompleteness, 1, 200, kNone},
    {&F::rainbowOfHoop, kLfHoopRainbow, 15, 1, kNone},
    {&F::radiusDispersionOfHoop, kLfHoopRadiusDispersion, 1, 500, kNone},
    {&F::valueDispersionOfHoop, kLfHoopValueDispersion, 1, 100, kNone},
    {&F::valueOfLensSpread, kLfSpreadValue, 1, 100, kValue},
    {&F::sizeOfLensSpread, kLfSpreadSize, 1, 200, kSize},
    {&F::scaleOfLensSpread, kLfSpreadScale, 1, 50, kNone},
    {&F::spriteContrast, kLfSpreadParameter, 1, 100, kNone},
    {&F::dispersionOfLensSpread, kLfSpreadDispersion, 1, 100, kNone},
    {&F::colorDispersionOfLensSpread, kLfSpreadColorDispersion, 255, 300, kNone},
    {&F::rainbowOfLensSpread, kLfSpreadRainbow, 15, 1, kNone},
    {&F::valueOfSunshade, kLfSunshadeValue, 1, 100, kValue},
    {&F::radiusOfSunshade, kLfSunshadeRadius, 1, 50, kSize},
    {&F::offsetOfSunshade, kLfSunshadeOffset, 1, 100, kNone},
    {&F::valueOfAperture, kLfApertureValue, 1, 100, kValue},
    {&F::sizeOfAperture, kLfApertureSize, 1, 150, kSize},
    {&F::offsetOfAperture, kLfApertureOffset, 1, 100, kNone},
    {&F::valueOfCrown, kLfCrownValue, 1, 100, kValue},
    {&F::sizeOfCrown, kLfCrownSize, 1, 200, kSize},
    {&F::densityOfCrown, kLfCrownDensity, 1, 1, kNone},
    {&F::widthOfCrown, kLfCrownWidth, 1, 10000, kWidth},
    {&F::rainbowOfCrown, kLfCrownRainbow, 5, 1, kNone},
    {&F::sizeDispersionOfCrown, kLfCrownSizeDispersion, 1, 50, kNone},
    {&F::valueDispersionOfCrown, kLfCrownValueDispersion, 1, 25, kNone},
    {&F::valueOfRing, kLfRingValue, 1, 100, kValue},
    {&F::offsetOfRing, kLfRingOffset, 1, 100, kNone},
    {&F::radiusOfRing, kLfRingRadius, 1, 500, kSize},
    {&F::widthOfRing, kLfRingWidth, 1, 20, kNone},
    {&F::moireOfRing, kLfRingMoire, 1, 100, kNone},
    {&F::rainbowOfRing, kLfRingRainbow, 5, 1, kNone},
    {&F::valueOfChromaRays, kLfChromaRaysValue, 1, 100, kNone},
    {&F::sizeOfChromaRays, kLfChromaRaysSize, 1, 400, kSize},
    {&F::widthOfChromaRays, kLfChromaRaysWidth, 1, 600, kSize},
    {&F::radiusOfChromaRays, kLfChromaRaysRadius, 1, 200, kSize},
    {&F::rainbowOfChromaRays, kLfChromaRaysRainbow, 5, 1, kNone},
    {&F::valueOfFascia, kLfFasciaValue, 1, 100, kNone},
    {&F::sizeOfFascia, kLfFasciaSize, 1, 50, kSize},
    {&F::widthOfFascia, kLfFasciaWidth, 1, 1000, kWidth},
    {&F::rainbowOfFascia, kLfFasciaRainbow, 15, 1, kNone},
    // The regular rays take their own value alone, on a scale of 50.
    {&F::valueOfRegularRays, kLfRegularValue, 1, 50, kNone},
    {&F::sizeOfRegularRays, kLfRegularSize, 1, 100, kSize},
    {&F::width1OfRegularRays, kLfRegularWidth1, 1, 1000, kSize},
    {&F::width2OfRegularRays, kLfRegularWidth2, 1, 1000, kSize},
    {&F::rainbowOfRegularRays, kLfRegularRainbow, 5, 1, kNone},
    {&F::sizeDispersionOfRegularRays, kLfRegularSizeDispersion, 1, 100, kNone},
    {&F::valueDispersionOfRegularRays, kLfRegularValueDispersion, 1, 100, kNone},
};

// Copies red, green and blue of the colour parameter into three ints; its alpha is dropped.
void ReadColor(PF_ParamDef* params[], int k, int32_t& r, int32_t& g, int32_t& b) {
    const PF_Pixel color = ColorParamValue(params, k);
    r = color.red;
    g = color.green;
    b = color.blue;
}

// What the scaled fields are fractions of.
struct CScaleBases {
    // flareSize and width in pixels; value is the flare's value after any jitter.
    float flareSize, width, value;
};

void ReadScaledFields(CLensFlareParams& f, PF_ParamDef* params[], const CScaleBases& bases) {
    for (const CScaledField& c : kScaledFields) {
        const float scaled = ScaledParamValue(params, c.param, c.multiplier, c.divisor);
        float& field = f.*c.field;
        // The after factor multiplies the already stored float, in single precision.
        switch (c.after) {
        case EAfter::kFlareSize: field = scaled * bases.flareSize; break;
        case EAfter::kWidth: field = scaled * bases.width; break;
        case EAfter::kValue: field = scaled * bases.value; break;
        default: field = scaled; break;
        }
    }
    // A fraction of a fifth of the hoop length, which the table above has just set.
    f.widthOfHoop = ScaledParamValue(params, kLfHoopWidth, 1, 300) * (f.lengthOfHoop * 0.2f);
}

void ReadChoicesAndCounts(CLensFlareParams& f, PF_ParamDef* params[]) {
    f.typeOfHalo = PopupParamChoice<EHaloType>(params, kLfHaloType);
    f.modType = PopupParamChoice<EModulation>(params, kLfHaloMoireType);
    f.hoopType = PopupParamChoice<EHoopType>(params, kLfHoopType);
    f.typeOfLensSpread = PopupParamChoice<ELensSpreadType>(params, kLfSpreadType);
    f.typeOfSunshade = PopupParamChoice<ESunshadeType>(params, kLfSunshadeType);
    // The add mode and the Use switches keep the raw popup number rather than an enumeration.
    f.sunshadeAddMode = PopupParamValue(params, kLfSunshadeAddMode);
    f.apertureGleamUse = PopupParamValue(params, kLfApertureUse);
    f.crownUse = PopupParamValue(params, kLfCrownUse);
    f.ringUse = PopupParamValue(params, kLfRingUse);
    f.typeOfChromaRays = PopupParamChoice<EChromaRaysType>(params, kLfChromaRaysType);
    f.typeOfFascia = PopupParamChoice<EFasciaType>(params, kLfFasciaType);
    f.typeOfRegularRays = PopupParamChoice<ERegularRaysType>(params, kLfRegularType);

    // Counts and seeds are slider values taken without any scaling.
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

void ReadRotations(CLensFlareParams& f, PF_ParamDef* params[], float flareAngle) {
    // The halo star turns against the flare angle.
    f.rotateOfHalo = -flareAngle - AngleParamValue(params, kLfHaloRotate);
    // The other rotatable elements add the flare angle, so they turn with the flare.
    f.rotateOfHoop = AngleParamValue(params, kLfHoopRotate) + flareAngle;
    f.rotateOfChromaRays = AngleParamValue(params, kLfChromaRaysRotate) + flareAngle;
    f.rotateOfFascia = AngleParamValue(params, kLfFasciaRotate) + flareAngle;
    f.rotateOfRegularRays = AngleParamValue(params, kLfRegularRotate) + flareAngle;
}

// The flare's value, moved by one draw seeded with the frame time when it jitters.
float FlareValue(PF_ParamDef* params[], A_long currentTime) {
    // Both are percentages: a parameter of 100 gives 1.0.
    float value = ScaledParamValue(params, kLfValue, 1, 100);
    const float jitter = ScaledParamValue(params, kLfValueJitter, 1, 100);
    if (jitter != 0.0f) {
        // Seeding with the frame time makes a frame draw the same jitter on every render: value
        // 1.0, jitter 0.2 and a draw of -0.5 give 0.9. The shared generator is left in that seeded
        // state.
        SeedRandom(static_cast<uint32_t>(currentTime));
        const int draw = Random();
        value = value + static_cast<float>(draw % 2000 - 1000) / 1000.0f * jitter;
    }
    return value;
}

}  // namespace

CLensFlareSettings ReadLensFlareSettings(PF_ParamDef* params[], int32_t frameWidth, A_long currentTime) {
    CLensFlareSettings settings;
    CLensFlareParams& f = settings.flare;
    const CParamPoint light = PointParamValue(params, kLfFlarePosition);
    const CParamPoint center = PointParamValue(params, kLfCenterPosition);
    f.flareX = light.x;
    f.flareY = light.y;
    f.centerX = center.x;
    f.centerY = center.y;
    const float width = static_cast<float>(frameWidth);
    f.flareSize = ScaledParamValue(params, kLfSize, 1, 100) * width;
    // Size and value must be ready before ReadScaledFields, and the angle before ReadRotations,
    // since both use them.
    const float value = FlareValue(params, currentTime);
    f.flareAngle = AngleParamValue(params, kLfAngle);
    ReadChoicesAndCounts(f, params);
    ReadScaledFields(f, params, {f.flareSize, width, value});
    ReadRotations(f, params, f.flareAngle);
    settings.mix = PopupParamChoice<EMixMode>(params, kLfMix);
    return settings;
}

PF_Err FlareRender(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output) {
    return RenderEffectFrame(
        in_data, params, output,
        // The sizes are fractions of the frame width, which the frame set-up finds.
        [](const CFrameInput& in) {
            // The frame width scales the sizes and current_time seeds the value jitter.
            return ReadLensFlareSettings(in.params, in.frame.width, in.in_data->current_time);
        },
        [](CGlintRenderer& renderer, const CLensFlareSettings& settings, const CFrameInput&) {
            // Reseeding with 0 starts the flare's own draws from the same state every frame,
            // whatever the jitter seeding left behind.
            SeedRandom(0);
            DrawLensFlare(renderer, settings.flare);
        });
}
