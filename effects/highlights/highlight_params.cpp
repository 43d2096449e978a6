#include "effects/highlights/highlight_params.h"

#include <initializer_list>

#include "framework/param_rules.h"
#include "render/glint_params.h"
#include "render/highlight_key_params.h"

// Names are an external interface, spelled as the host and the preset files know them.
const CParamRow kHighlightParams[kHighlightParamCount] = {
    LayerParam(),
    CustomParam("Information", 470, 125),
    FixedSlider("Highlights density", 50, 0, 100, 0, 100),
    GroupStart("Mask"),
    CheckboxParam("Show mask", false),
    FixedSlider("Mask fade", 25, 0, 1000, 0, 150),
    PopupParam("Mask type", 2, 5, "Whole|Color|Lighting|HLS Range|Contour"),
    ColorParam("Mask color", 255, 255, 255),
    FixedSlider("Color tension", 25, 0, 1000, 0, 150),
    FixedSlider("Hue tension", 25, 0, 1000, 0, 150),
    FixedSlider("Lighting tension", 25, 0, 1000, 0, 150),
    FixedSlider("Saturation tension", 25, 0, 1000, 0, 150),
    FixedSlider("Hue minimum", 80, 0, 1000, 0, 100),
    FixedSlider("Hue maximum", 100, 0, 1000, 0, 100),
    FixedSlider("Lighting minimum", 80, 0, 1000, 0, 100),
    FixedSlider("Lighting maximum", 100, 0, 1000, 0, 100),
    FixedSlider("Saturation minimum", 80, 0, 1000, 0, 100),
    FixedSlider("Saturation maximum", 100, 0, 1000, 0, 100),
    GroupEnd(),
    CustomParam("HighLights presets", 1025, 75),
    GroupStart("HighLights geometry"),
    PopupParam("Type of highlights", 1, 11,
               "Type1|Type2|Type3|Type4|Type5|Type 6|Type 7|Type glow1|Type glow2|Type blics|Random"),
    FixedSlider("Size of highlights", 18, 0, 1000, 0, 150),
    CheckboxParam("Size depend on source", false),
    FixedSlider("Size dispersion", 5, 0, 1000, 0, 150),
    FixedSlider("Width of highlights", 50, 0, 1000, 0, 150),
    IntSlider("Rays of highlights", 7, 0, 1000, 0, 25),
    FixedSlider("Rays count dispersion", 0, 0, 1000, 0, 150),
    AngleParam("Angle of highlights", 30),
    FixedSlider("Angle dispersion", 5, 0, 1000, 0, 150),
    GroupStart("Additional elements"),
    // Six choices declared for five names: the sixth switches the settings on and draws nothing.
    PopupParam("Type of halo", 1, 6, "None|Simple|Normal|Star|Random"),
    FixedSlider("Volume of halo", 75, 0, 1000, 0, 150),
    FixedSlider("Size of halo", 50, 0, 1000, 0, 100),
    PopupParam("Type of blink", 1, 6, "None|Ring|Blink|Rainbow|Random"),
    FixedSlider("Volume of blink", 75, 0, 1000, 0, 150),
    FixedSlider("Size of blink", 50, 0, 1000, 0, 100),
    FixedSlider("Volume dispersion of elements", 25, 0, 1000, 0, 100),
    FixedSlider("Size dispersion of elements", 25, 0, 1000, 0, 100),
    FixedSlider("Color dispersion of elements", 25, 0, 1000, 0, 100),
    GroupEnd(),
    GroupEnd(),
    GroupStart("HighLights color"),
    FixedSlider("Value of highlights", 50, -1000, 1000, 0, 150),
    FixedSlider("Value dispersion", 15, 0, 1000, 0, 100),
    PopupParam("Color schema", 1, 2, "Solid|Source"),
    FixedSlider("Color dispersion", 15, 0, 1000, 0, 100),
    FixedSlider("Color rainbow", -60, -10000, 10000, -350, 350),
    FixedSlider("Colority", 100, 0, 1000, 0, 250),
    ColorParam("Color", 255, 255, 255),
    GroupEnd(),
    GroupStart("Jitters"),
    IntSlider("Random seed", 0, 0, 1000, 0, 100),
    PopupParam("Place jitter", 3, 5, "None|Moving|Swing1|Swing2|Rotate"),
    FixedSlider("Place amplitude jitter", 0, -1000, 1000, -100, 100),
    FixedSlider("Place frequency jitter", 15, -1000, 1000, 0, 100),
    FixedSlider("Size amplitude jitter", 0, -1000, 1000, 0, 100),
    FixedSlider("Size frequency jitter", 15, -1000, 1000, 0, 100),
    PopupParam("Angle jitter", 2, 3, "None|Swing|Rotate"),
    FixedSlider("Angle amplitude jitter", 0, -1000, 1000, -100, 100),
    FixedSlider("Angle frequency jitter", 15, -1000, 1000, 0, 100),
    FixedSlider("Value amplitude jitter", 0, -1000, 1000, 0, 100),
    FixedSlider("Value frequency jitter", 15, -1000, 1000, 0, 100),
    FixedSlider("Color amplitude jitter", 0, -1000, 1000, 0, 100),
    FixedSlider("Color frequency jitter", 15, -1000, 1000, 0, 100),
    GroupEnd(),
    PopupParam("Highlights add mode", 2, 3, "Mode#1|Mode#2|Mode#3"),
    PopupParam("Mix with original", 3, 3, "Replace|Normal|Add"),
};

namespace {

// A named choice as the popup value the list holds.
template <typename E>
constexpr A_long Choice(E choice) {
    return static_cast<A_long>(choice);
}

void EnableEachIf(const CParamRuleScope& rules, std::initializer_list<A_long> indices, bool on) {
    for (A_long k : indices) EnableParamIf(rules, k, on);
}
void EnableRange(const CParamRuleScope& rules, A_long first, A_long last, bool on) {
    for (A_long k = first; k <= last; ++k) EnableParamIf(rules, k, on);
}

// Whether a glint type has a ray count and width: the popup value as the list holds it.
bool TypeHasRays(A_long t) { return t <= Choice(EGlintType::kRays5) || t == Choice(EGlintType::kRandom); }
// Whether it has an angle: the type the render draws, the popup's low byte.
bool TypeHasAngle(const CParamRuleScope& rules) {
    const EGlintType t = rules.Choice<EGlintType>(kHlParamType);
    return t <= EGlintType::kTwistedStar || t == EGlintType::kRandom;
}

void ShowMaskRules(const CParamRuleScope& rules) {
    if (rules.Popup(kHlParamShowMask) != 0) {
        EnableEachIf(rules, {20, 21, 22, 25, 26, 28, 23, 24, 27, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 42, 43,
                            45, 46, 47, 44, 48, 49, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 66, 67}, false);
        return;
    }
    const A_long t = rules.Popup(kHlParamType);
    const A_long halo = rules.Popup(kHlParamHaloType);
    const A_long blink = rules.Popup(kHlParamBlinkType);
    UngreyParam(rules, kHlParamGeometryGroup);
    EnableEachIf(rules, {kHlParamType, kHlParamSize}, true);
    EnableEachIf(rules, {kHlParamWidth, kHlParamRays, kHlParamRaysDispersion}, TypeHasRays(t));
    EnableEachIf(rules, {kHlParamAngle, kHlParamAngleDispersion}, TypeHasAngle(rules));
    EnableEachIf(rules, {kHlParamSizeDependOnSource, kHlParamSizeDispersion, kHlParamHaloType, kHlParamBlinkType}, true);
    if (halo > 1 || blink > 1) {
        EnableParam(rules, kHlParamElementsGroup);
        EnableEachIf(rules, {kHlParamHaloVolume, kHlParamHaloSize}, halo > 1);
        EnableEachIf(rules, {kHlParamBlinkVolume, kHlParamBlinkSize}, blink > 1);
        EnableEachIf(rules,
                   {kHlParamElementVolumeDispersion, kHlParamElementSizeDispersion, kHlParamElementColorDispersion}, true);
    } else {
        EnableEachIf(rules, {30, 32, 33, 35, 36, 37, 38, 39}, false);
    }
    UngreyParam(rules, kHlParamColorGroup);
    EnableEachIf(rules, {43, 45, 46, 47, 44, 49}, true);
    UngreyParam(rules, kHlParamJittersGroup);
    EnableEachIf(rules, {52, 53, 56, 57, 58, 61, 62, 63, 64, 66, 67}, true);
}

void MaskTypeRules(const CParamRuleScope& rules) {
    switch (rules.Popup(kHlParamMaskType)) {
        case Choice(EHighlightMaskType::kWhole):
            EnableParam(rules, kHlParamMaskFade);
            EnableRange(rules, kHlParamMaskColor, kHlParamSaturationMax, false);
            break;
        case Choice(EHighlightMaskType::kColor):
            EnableEachIf(rules, {kHlParamMaskFade, kHlParamMaskColor, kHlParamColorTension}, true);
            EnableRange(rules, kHlParamHueTension, kHlParamSaturationMax, false);
            break;
        case Choice(EHighlightMaskType::kLighting):
            EnableEachIf(rules, {kHlParamMaskFade, kHlParamMaskColor}, true);
            DisableParam(rules, kHlParamColorTension);
            EnableRange(rules, kHlParamHueTension, kHlParamSaturationTension, true);
            EnableRange(rules, kHlParamHueMin, kHlParamSaturationMax, false);
            break;
        case Choice(EHighlightMaskType::kHlsRange):
            EnableParam(rules, kHlParamMaskFade);
            EnableRange(rules, kHlParamMaskColor, kHlParamSaturationTension, false);
            EnableRange(rules, kHlParamHueMin, kHlParamSaturationMax, true);
            break;
        case Choice(EHighlightMaskType::kContour):
            DisableParam(rules, kHlParamMaskFade);
            EnableRange(rules, kHlParamMaskColor, kHlParamSaturationMax, false);
            break;
        default: break;
    }
}

// Rules 31 and 34: the element popup's own sliders, then the group and the shared dispersions.
void ElementRules(const CParamRuleScope& rules, A_long index) {
    const A_long halo = rules.Popup(kHlParamHaloType);
    const A_long blink = rules.Popup(kHlParamBlinkType);
    const bool live = rules.Popup(kHlParamShowMask) == 0;
    if (index == kHlParamHaloType)
        EnableEachIf(rules, {kHlParamHaloVolume, kHlParamHaloSize}, halo > 1 && live);
    else
        EnableEachIf(rules, {kHlParamBlinkVolume, kHlParamBlinkSize}, blink > 1 && live);
    EnableEachIf(rules,
                 {kHlParamElementsGroup, kHlParamElementVolumeDispersion, kHlParamElementSizeDispersion,
                  kHlParamElementColorDispersion},
                 (halo > 1 || blink > 1) && live);
}

}  // namespace

// Every rule reads the values it needs from the list the host hands with the command and stores
// nothing, so a rule gives the same whether it runs alone or within a refresh.
PF_Err HighlightUserChangedParam(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*,
                                 A_long index) {
    switch (index) {
        case kHlParamDensity:
        case kHlParamShowMask:
        case kHlParamMaskType:
        case kHlParamHaloType:
        case kHlParamBlinkType:
        case kHlParamColorSchema:
        case kHlParamPlaceJitter:
        case kHlParamAngleJitter: break;
        default: return PF_Err_NONE;
    }
    const CParamRuleScope rules(in_data, params);
    if (!rules) return PF_Err_NONE;
    const bool live = rules.Popup(kHlParamShowMask) == 0;
    switch (index) {
        case kHlParamDensity: EnableParam(rules, kHlParamDensity); break;
        case kHlParamShowMask: ShowMaskRules(rules); break;
        case kHlParamMaskType: MaskTypeRules(rules); break;
        case kHlParamHaloType:
        case kHlParamBlinkType: ElementRules(rules, index); break;
        case kHlParamColorSchema:
            EnableParamIf(rules, kHlParamColority,
                          rules.Popup(kHlParamColorSchema) == Choice(EColorSchema::kSource) && live);
            break;
        case kHlParamPlaceJitter:
            EnableEachIf(rules, {kHlParamPlaceAmplitude, kHlParamPlaceFrequency},
                         rules.Popup(kHlParamPlaceJitter) > Choice(EPlaceJitter::kNone) && live);
            break;
        default:
            EnableEachIf(rules, {kHlParamAngleAmplitude, kHlParamAngleFrequency},
                         rules.Popup(kHlParamAngleJitter) > Choice(EAngleJitter::kNone) && live &&
                             TypeHasAngle(rules));
            break;
    }
    return PF_Err_NONE;
}
