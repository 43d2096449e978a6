/*
 * Greys out and re-enables highlight parameters in the host's panel when one of a few controls
 * changes. HighlightUserChangedParam first drops every index that has no rule. For the rest it
 * builds a CParamRuleScope over the command's parameter list and sends the change to its rule. The
 * "Show mask" rule sets the whole panel, the mask type rule sets the key sliders, the halo and
 * blink rule sets the element sliders, and the colour schema and jitter rules set their dependent
 * controls. While the mask preview is on (its popup is non-zero), every rule that checks it turns
 * its dependent controls off. The helpers read popups through the scope: WholeChoice reads the
 * whole value, and Choice reads the low byte.
 */
#include "effects/highlights/highlight_params.h"

#include <initializer_list>

#include "framework/param_rules.h"
#include "render/glint_params.h"
#include "render/highlight_key_params.h"

namespace {

// Applies EnableParamIf to each listed index in turn, all with the same state. An empty list
// changes nothing.
void EnableEachIf(const CParamRuleScope& rules, std::initializer_list<A_long> indices, bool on) {
    for (A_long k : indices) EnableParamIf(rules, k, on);
}
// Both ends are included, so this covers every index from first to last in the parameter
// numbering. If first is greater than last, nothing changes.
void EnableRange(const CParamRuleScope& rules, A_long first, A_long last, bool on) {
    for (A_long k = first; k <= last; ++k) EnableParamIf(rules, k, on);
}

// Whether a glint type has a ray count and width, by the value the list holds: one past the list's
// byte has no rays, whatever look its low byte names.
bool TypeHasRays(const CParamRuleScope& rules) {
    const EGlintType t = rules.WholeChoice<EGlintType>(kHlParamType);
    // The types up to kRays5, plus kRandom, have rays. Every other value has none, including
    // values past the list.
    return t <= EGlintType::kRays5 || t == EGlintType::kRandom;
}
// Whether it has an angle: the look the render draws, the popup's low byte.
bool TypeHasAngle(const CParamRuleScope& rules) {
    // Unlike TypeHasRays, this reads only the low byte. A value past the list can therefore still
    // have an angle if its low byte names a type up to kTwistedStar.
    const EGlintType t = rules.Choice<EGlintType>(kHlParamType);
    return t <= EGlintType::kTwistedStar || t == EGlintType::kRandom;
}

// Whether a halo or a blink is chosen: any value past "None", the unnamed last one included.
bool HaloChosen(const CParamRuleScope& rules) {
    // This relies on kNone ordering below every halo value, so any non-None choice counts as
    // chosen.
    return rules.WholeChoice<EGlintHalo>(kHlParamHaloType) > EGlintHalo::kNone;
}
bool BlinkChosen(const CParamRuleScope& rules) {
    return rules.WholeChoice<EGlintBlink>(kHlParamBlinkType) > EGlintBlink::kNone;
}

// When the mask preview is on, every geometry, element, colour and jitter control is greyed, the
// group headers included. The key sliders are not in the list and keep their state.
void ShowMaskRules(const CParamRuleScope& rules) {
    if (rules.Popup(kHlParamShowMask) != 0) {
        EnableEachIf(rules, {kHlParamGeometryGroup, kHlParamType, kHlParamSize, kHlParamWidth, kHlParamRays,
                             kHlParamAngle, kHlParamSizeDependOnSource, kHlParamSizeDispersion,
                             kHlParamRaysDispersion, kHlParamAngleDispersion, kHlParamElementsGroup, kHlParamHaloType,
                             kHlParamHaloVolume, kHlParamHaloSize, kHlParamBlinkType, kHlParamBlinkVolume,
                             kHlParamBlinkSize, kHlParamElementVolumeDispersion, kHlParamElementSizeDispersion,
                             kHlParamElementColorDispersion, kHlParamColorGroup, kHlParamValue, kHlParamColorSchema,
                             kHlParamColorDispersion, kHlParamColorRainbow, kHlParamValueDispersion, kHlParamColority,
                             kHlParamColor, kHlParamJittersGroup, kHlParamSeed, kHlParamPlaceJitter,
                             kHlParamPlaceAmplitude, kHlParamPlaceFrequency, kHlParamSizeAmplitude,
                             kHlParamSizeFrequency, kHlParamAngleJitter, kHlParamAngleAmplitude,
                             kHlParamAngleFrequency, kHlParamValueAmplitude, kHlParamValueFrequency,
                             kHlParamColorAmplitude, kHlParamColorFrequency, kHlParamAddMode, kHlParamMix}, false);
        // Returning here stops the enabling below from undoing the greying.
        return;
    }
    // Both popups are read once, before any state changes, and the element section below uses
    // them.
    const bool halo = HaloChosen(rules);
    const bool blink = BlinkChosen(rules);
    UngreyParam(rules, kHlParamGeometryGroup);
    EnableEachIf(rules, {kHlParamType, kHlParamSize}, true);
    // Width, ray count and rays dispersion follow the ray test. Angle and angle dispersion follow
    // the angle test on the next line.
    EnableEachIf(rules, {kHlParamWidth, kHlParamRays, kHlParamRaysDispersion}, TypeHasRays(rules));
    EnableEachIf(rules, {kHlParamAngle, kHlParamAngleDispersion}, TypeHasAngle(rules));
    EnableEachIf(rules, {kHlParamSizeDependOnSource, kHlParamSizeDispersion, kHlParamHaloType, kHlParamBlinkType}, true);
    // The element group is enabled only when a halo or a blink is chosen. Each volume and size
    // pair follows its own popup, and the three shared dispersions are on whenever either one is.
    if (halo || blink) {
        EnableParam(rules, kHlParamElementsGroup);
        EnableEachIf(rules, {kHlParamHaloVolume, kHlParamHaloSize}, halo);
        EnableEachIf(rules, {kHlParamBlinkVolume, kHlParamBlinkSize}, blink);
        EnableEachIf(rules,
                   {kHlParamElementVolumeDispersion, kHlParamElementSizeDispersion, kHlParamElementColorDispersion}, true);
    } else {
        // With neither a halo nor a blink, the group header and all of its sliders are off.
        EnableEachIf(rules, {kHlParamElementsGroup, kHlParamHaloVolume, kHlParamHaloSize, kHlParamBlinkVolume,
                             kHlParamBlinkSize, kHlParamElementVolumeDispersion, kHlParamElementSizeDispersion,
                             kHlParamElementColorDispersion}, false);
    }
    UngreyParam(rules, kHlParamColorGroup);
    EnableEachIf(rules, {kHlParamValue, kHlParamColorSchema, kHlParamColorDispersion, kHlParamColorRainbow,
                         kHlParamValueDispersion, kHlParamColor}, true);
    // This path does not touch Colority or the place and angle amplitudes and frequencies. Only
    // their own rules enable them.
    UngreyParam(rules, kHlParamJittersGroup);
    EnableEachIf(rules, {kHlParamSeed, kHlParamPlaceJitter, kHlParamSizeAmplitude, kHlParamSizeFrequency,
                         kHlParamAngleJitter, kHlParamValueAmplitude, kHlParamValueFrequency, kHlParamColorAmplitude,
                         kHlParamColorFrequency, kHlParamAddMode, kHlParamMix}, true);
}

// Each mask type enables the fade plus its own block of key sliders and disables the rest. For
// example, "Color" enables the mask colour and colour tension and turns off everything from hue
// tension to saturation max. "Contour" turns off the fade as well. This rule does not consult the
// mask preview.
void MaskTypeRules(const CParamRuleScope& rules) {
    switch (rules.WholeChoice<EHighlightMaskType>(kHlParamMaskType)) {
        case EHighlightMaskType::kWhole:
            EnableParam(rules, kHlParamMaskFade);
            EnableRange(rules, kHlParamMaskColor, kHlParamSaturationMax, false);
            break;
        case EHighlightMaskType::kColor:
            EnableEachIf(rules, {kHlParamMaskFade, kHlParamMaskColor, kHlParamColorTension}, true);
            EnableRange(rules, kHlParamHueTension, kHlParamSaturationMax, false);
            break;
        case EHighlightMaskType::kLighting:
            EnableEachIf(rules, {kHlParamMaskFade, kHlParamMaskColor}, true);
            DisableParam(rules, kHlParamColorTension);
            // "Lighting" enables the three tensions and disables the six min and max sliders. The
            // two ranges rely on the table order, with the hue entries first and the saturation
            // entries last.
            EnableRange(rules, kHlParamHueTension, kHlParamSaturationTension, true);
            EnableRange(rules, kHlParamHueMin, kHlParamSaturationMax, false);
            break;
        case EHighlightMaskType::kHlsRange:
            EnableParam(rules, kHlParamMaskFade);
            EnableRange(rules, kHlParamMaskColor, kHlParamSaturationTension, false);
            EnableRange(rules, kHlParamHueMin, kHlParamSaturationMax, true);
            break;
        case EHighlightMaskType::kContour:
            DisableParam(rules, kHlParamMaskFade);
            EnableRange(rules, kHlParamMaskColor, kHlParamSaturationMax, false);
            break;
        // A value no case names leaves every key slider as it was.
        default: break;
    }
}

// Rules 31 and 34: the element popup's own sliders, then the group and the shared dispersions.
void ElementRules(const CParamRuleScope& rules, A_long index) {
    // The changed popup sets only its own volume and size. The group header and the shared
    // dispersions are recomputed from both popups, so changing one popup to "None" keeps them on
    // while the other still has a choice.
    const bool halo = HaloChosen(rules);
    const bool blink = BlinkChosen(rules);
    const bool live = rules.Popup(kHlParamShowMask) == 0;
    // Only the halo and blink indices reach here, so any index other than the halo one is treated
    // as the blink popup.
    if (index == kHlParamHaloType)
        EnableEachIf(rules, {kHlParamHaloVolume, kHlParamHaloSize}, halo && live);
    else
        EnableEachIf(rules, {kHlParamBlinkVolume, kHlParamBlinkSize}, blink && live);
    EnableEachIf(rules,
                 {kHlParamElementsGroup, kHlParamElementVolumeDispersion, kHlParamElementSizeDispersion,
                  kHlParamElementColorDispersion},
                 (halo || blink) && live);
}

}  // namespace

// Every rule reads the values it needs from the list the host hands with the command and stores
// nothing, so a rule gives the same whether it runs alone or within a refresh.
PF_Err HighlightUserChangedParam(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*,
                                 A_long index) {
    // Indices without a rule return here, before the scope is built.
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
    // If the scope fails to build, the panel is left as it is and no error is reported.
    if (!rules) return PF_Err_NONE;
    // A zero in the "Show mask" popup means the normal render. Any other value means the mask
    // preview.
    const bool live = rules.Popup(kHlParamShowMask) == 0;
    switch (index) {
        // A density change only re-enables the density slider itself.
        case kHlParamDensity: EnableParam(rules, kHlParamDensity); break;
        case kHlParamShowMask: ShowMaskRules(rules); break;
        case kHlParamMaskType: MaskTypeRules(rules); break;
        case kHlParamHaloType:
        case kHlParamBlinkType: ElementRules(rules, index); break;
        case kHlParamColorSchema:
            // Colority applies only when the colour comes from the source, and only outside the
            // mask preview.
            EnableParamIf(rules, kHlParamColority,
                          rules.WholeChoice<EColorSchema>(kHlParamColorSchema) == EColorSchema::kSource && live);
            break;
        case kHlParamPlaceJitter:
            EnableEachIf(rules, {kHlParamPlaceAmplitude, kHlParamPlaceFrequency},
                         rules.WholeChoice<EPlaceJitter>(kHlParamPlaceJitter) > EPlaceJitter::kNone && live);
            break;
        // Because of the filter above, only the angle jitter popup reaches here. Its amplitude and
        // frequency also need a glint type that has an angle.
        default:
            EnableEachIf(rules, {kHlParamAngleAmplitude, kHlParamAngleFrequency},
                         rules.WholeChoice<EAngleJitter>(kHlParamAngleJitter) > EAngleJitter::kNone && live &&
                             TypeHasAngle(rules));
            break;
    }
    // Every path reports success.
    return PF_Err_NONE;
}
