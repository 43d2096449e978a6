/*
 * Greys or disables parts of the lens-flare panel when the user changes a control that switches an
 * element on. A table pairs each controller with its on test, its group and its controls;
 * FlareUserChangedParam finds the changed index there and applies that rule. The halo has its own
 * function, because its controls depend on two popups and its group is only greyed.
 */
#include "effects/flare/lens_flare_params.h"

#include <initializer_list>

#include "framework/param_rules.h"
#include "render/flare_params.h"

namespace {

// When an element counts as switched on: a popup whose value is past "None", the switches by their
// own test.
using COnTest = bool (*)(const CParamRuleScope& rules, A_long controller);
// Choices at or below the enumeration's None count as off.
template <typename E>
bool PastNone(const CParamRuleScope& rules, A_long k) {
    return rules.WholeChoice<E>(k) > E::kNone;
}
// Positive treats negative popup values as off; NonZero treats them as on.
bool Positive(const CParamRuleScope& rules, A_long k) { return rules.Popup(k) > 0; }
bool NonZero(const CParamRuleScope& rules, A_long k) { return rules.Popup(k) != 0; }

// One element's rule: its group start and its controls, in the order they are sent (0 ends them).
struct CElementRule {
    A_long controller;
    COnTest on;
    A_long group;
    // Unused slots are zero-filled; the longest list has thirteen controls, so each list ends in a
    // 0.
    A_long controls[14];
};

const CElementRule kElementRules[] = {
    {kLfHoopType, PastNone<EHoopType>, kLfHoopGroup,
     {kLfHoopValue, kLfHoopLength, kLfHoopCompleteness, kLfHoopRadius, kLfHoopDensity, kLfHoopWidth, kLfHoopRainbow,
      kLfHoopColor, kLfHoopProportion, kLfHoopRotate, kLfHoopSeed, kLfHoopRadiusDispersion, kLfHoopValueDispersion}},
    {kLfSpreadType, PastNone<ELensSpreadType>, kLfSpreadGroup,
     {kLfSpreadValue, kLfSpreadCount, kLfSpreadScale, kLfSpreadSize, kLfSpreadParameter, kLfSpreadSeed,
      kLfSpreadDispersion, kLfSpreadColor, kLfSpreadColorDispersion, kLfSpreadRainbow}},
    {kLfCrownUse, Positive, kLfCrownGroup,
     {kLfCrownValue, kLfCrownSize, kLfCrownDensity, kLfCrownWidth, kLfCrownColor, kLfCrownRainbow, kLfCrownSeed,
      kLfCrownSizeDispersion, kLfCrownValueDispersion}},
    // "Width of ring" goes twice.
    {kLfRingUse, NonZero, kLfRingGroup,
     {kLfRingValue, kLfRingOffset, kLfRingRadius, kLfRingWidth, kLfRingWidth, kLfRingMoire, kLfRingRainbow,
      kLfRingColor}},
    {kLfSunshadeType, PastNone<ESunshadeType>, kLfSunshadeGroup,
     {kLfSunshadeValue, kLfSunshadeRadius, kLfSunshadeOffset, kLfSunshadeAddMode}},
    {kLfApertureUse, Positive, kLfApertureGroup, {kLfApertureValue, kLfApertureSize, kLfApertureOffset}},
    {kLfFasciaType, PastNone<EFasciaType>, kLfFasciaGroup,
     {kLfFasciaValue, kLfFasciaSize, kLfFasciaWidth, kLfFasciaColor, kLfFasciaRainbow, kLfFasciaRotate}},
    {kLfRegularType, PastNone<ERegularRaysType>, kLfRegularGroup,
     {kLfRegularCount, kLfRegularValue, kLfRegularSize, kLfRegularWidth1, kLfRegularWidth2, kLfRegularRotate,
      kLfRegularColor, kLfRegularRainbow, kLfRegularSeed, kLfRegularSizeDispersion, kLfRegularValueDispersion}},
    {kLfChromaRaysType, PastNone<EChromaRaysType>, kLfChromaRaysGroup,
     {kLfChromaRaysCount, kLfChromaRaysValue, kLfChromaRaysSize, kLfChromaRaysWidth, kLfChromaRaysRadius,
      kLfChromaRaysRotate, kLfChromaRaysColor, kLfChromaRaysRainbow}},
};

void EnableEachIf(const CParamRuleScope& rules, std::initializer_list<A_long> indices, bool on) {
    for (A_long k : indices) EnableParamIf(rules, k, on);
}

// On: the group live (its fold kept) and its controls unfolded; off: the group folded too.
void ApplyElementRule(const CParamRuleScope& rules, const CElementRule& rule) {
    // The controller's own test decides the group and every control of the element alike.
    const bool on = rule.on(rules, rule.controller);
    if (on)
        UngreyParam(rules, rule.group);
    else
        DisableParam(rules, rule.group);
    for (const A_long k : rule.controls) {
        if (k == 0) break;
        EnableParamIf(rules, k, on);
    }
}

// The halo group is only greyed when off, so it keeps its fold state.
void ApplyHaloRule(const CParamRuleScope& rules) {
    const EHaloType type = rules.WholeChoice<EHaloType>(kLfHaloType);
    // Off greys the group and disables all eight halo controls.
    if (type <= EHaloType::kNone) {
        GreyParam(rules, kLfHaloGroup);
        EnableEachIf(rules, {kLfHaloSize, kLfHaloValue, kLfHaloMoireType, kLfHaloMoireValue, kLfHaloMoireParameter,
                             kLfHaloColor, kLfHaloRainbow, kLfHaloRotate}, false);
        return;
    }
    UngreyParam(rules, kLfHaloGroup);
    EnableEachIf(rules, {kLfHaloSize, kLfHaloValue, kLfHaloMoireType}, true);
    // Moire value and parameter stay on only while a moire type past None is chosen; rotation
    // applies only to the star halo.
    EnableEachIf(rules, {kLfHaloMoireValue, kLfHaloMoireParameter}, PastNone<EModulation>(rules, kLfHaloMoireType));
    EnableEachIf(rules, {kLfHaloColor, kLfHaloRainbow}, true);
    EnableParamIf(rules, kLfHaloRotate, type == EHaloType::kStar);
}

// Linear search; the first matching controller wins, and nullptr means the index switches no
// element.
const CElementRule* FindElementRule(A_long index) {
    for (const CElementRule& rule : kElementRules)
        if (rule.controller == index) return &rule;
    return nullptr;
}

}  // namespace

// The rules change the parameters' interface only; the render reads every value itself.
PF_Err FlareUserChangedParam(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*, A_long index) {
    const CElementRule* rule = FindElementRule(index);
    // Other indices return before the scope is built, an invalid scope changes nothing, and the
    // result is always success.
    if (rule == nullptr && index != kLfHaloType) return PF_Err_NONE;
    const CParamRuleScope rules(in_data, params);
    if (!rules) return PF_Err_NONE;
    if (rule != nullptr)
        ApplyElementRule(rules, *rule);
    else
        ApplyHaloRule(rules);
    return PF_Err_NONE;
}
