#include "effects/flare/lens_flare_params.h"

#include <cstdint>
#include <initializer_list>

#include "framework/param_rules.h"

namespace {

// When an element counts as switched on: the popups above "None", the switches by their own test.
enum class EOnTest : uint8_t { kAboveOne, kPositive, kNonZero };

// One element's rule: its group start and its controls, in the order they are sent (0 ends them).
struct CElementRule {
    A_long controller;
    EOnTest on;
    A_long group;
    A_long controls[14];
};

const CElementRule kElementRules[] = {
    {kLfHoopType, EOnTest::kAboveOne, kLfHoopGroup, {kLfHoopValue, kLfHoopLength, kLfHoopCompleteness, kLfHoopRadius,
                                                     kLfHoopDensity, kLfHoopWidth, kLfHoopRainbow, kLfHoopColor,
                                                     kLfHoopProportion, kLfHoopRotate, kLfHoopSeed,
                                                     kLfHoopRadiusDispersion, kLfHoopValueDispersion}},
    {kLfSpreadType, EOnTest::kAboveOne, kLfSpreadGroup, {kLfSpreadValue, kLfSpreadCount, kLfSpreadScale,
                                                         kLfSpreadSize, kLfSpreadParameter, kLfSpreadSeed,
                                                         kLfSpreadDispersion, kLfSpreadColor,
                                                         kLfSpreadColorDispersion, kLfSpreadRainbow}},
    {kLfCrownUse, EOnTest::kPositive, kLfCrownGroup, {kLfCrownValue, kLfCrownSize, kLfCrownDensity, kLfCrownWidth,
                                                      kLfCrownColor, kLfCrownRainbow, kLfCrownSeed,
                                                      kLfCrownSizeDispersion, kLfCrownValueDispersion}},
    // "Width of ring" goes twice.
    {kLfRingUse, EOnTest::kNonZero, kLfRingGroup, {kLfRingValue, kLfRingOffset, kLfRingRadius, kLfRingWidth,
                                                   kLfRingWidth, kLfRingMoire, kLfRingRainbow, kLfRingColor}},
    {kLfSunshadeType, EOnTest::kAboveOne, kLfSunshadeGroup, {kLfSunshadeValue, kLfSunshadeRadius, kLfSunshadeOffset,
                                                             kLfSunshadeAddMode}},
    {kLfApertureUse, EOnTest::kPositive, kLfApertureGroup, {kLfApertureValue, kLfApertureSize, kLfApertureOffset}},
    {kLfFasciaType, EOnTest::kAboveOne, kLfFasciaGroup, {kLfFasciaValue, kLfFasciaSize, kLfFasciaWidth,
                                                         kLfFasciaColor, kLfFasciaRainbow, kLfFasciaRotate}},
    {kLfRegularType, EOnTest::kAboveOne, kLfRegularGroup, {kLfRegularCount, kLfRegularValue, kLfRegularSize,
                                                           kLfRegularWidth1, kLfRegularWidth2, kLfRegularRotate,
                                                           kLfRegularColor, kLfRegularRainbow, kLfRegularSeed,
                                                           kLfRegularSizeDispersion, kLfRegularValueDispersion}},
    {kLfChromaRaysType, EOnTest::kAboveOne, kLfChromaRaysGroup, {kLfChromaRaysCount, kLfChromaRaysValue,
                                                                 kLfChromaRaysSize, kLfChromaRaysWidth,
                                                                 kLfChromaRaysRadius, kLfChromaRaysRotate,
                                                                 kLfChromaRaysColor, kLfChromaRaysRainbow}},
};

bool IsOn(EOnTest test, A_long value) {
    switch (test) {
    case EOnTest::kAboveOne: return value > 1;
    case EOnTest::kPositive: return value > 0;
    default: return value != 0;
    }
}

void EnableEachIf(const CParamRuleScope& rules, std::initializer_list<A_long> indices, bool on) {
    for (A_long k : indices) EnableParamIf(rules, k, on);
}

// On: the group live (its fold kept) and its controls unfolded; off: the group folded too.
void ApplyElementRule(const CParamRuleScope& rules, const CElementRule& rule) {
    const bool on = IsOn(rule.on, rules.Popup(rule.controller));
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
    const A_long type = rules.Popup(kLfHaloType);
    if (type <= 1) {
        GreyParam(rules, kLfHaloGroup);
        EnableEachIf(rules, {kLfHaloSize, kLfHaloValue, kLfHaloMoireType, kLfHaloMoireValue, kLfHaloMoireParameter,
                             kLfHaloColor, kLfHaloRainbow, kLfHaloRotate}, false);
        return;
    }
    UngreyParam(rules, kLfHaloGroup);
    EnableEachIf(rules, {kLfHaloSize, kLfHaloValue, kLfHaloMoireType}, true);
    const A_long moire = rules.Popup(kLfHaloMoireType);
    EnableEachIf(rules, {kLfHaloMoireValue, kLfHaloMoireParameter}, moire > 1);
    EnableEachIf(rules, {kLfHaloColor, kLfHaloRainbow}, true);
    EnableParamIf(rules, kLfHaloRotate, type == 5);
}

const CElementRule* FindElementRule(A_long index) {
    for (const CElementRule& rule : kElementRules)
        if (rule.controller == index) return &rule;
    return nullptr;
}

}  // namespace

// The rules change the parameters' interface only; the render reads every value itself.
PF_Err FlareUserChangedParam(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*, A_long index) {
    const CElementRule* rule = FindElementRule(index);
    if (rule == nullptr && index != kLfHaloType) return PF_Err_NONE;
    const CParamRuleScope rules(in_data, params);
    if (!rules) return PF_Err_NONE;
    if (rule != nullptr)
        ApplyElementRule(rules, *rule);
    else
        ApplyHaloRule(rules);
    return PF_Err_NONE;
}
