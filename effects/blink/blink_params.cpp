#include "effects/blink/blink_params.h"

#include <initializer_list>

#include "effects/blink/blink_render.h"
#include "framework/param_rules.h"

namespace {

// Which of "Angle", "Size 2", "Custom rays count" and "Dispersion" a type of blink uses.
struct CBlinkTypeUse {
    bool angle, size2, raysCount, dispersion;
};

bool BlinkTypeUse(EBlinkType type, CBlinkTypeUse& use) {
    if (type >= EBlinkType::kType1 && type <= EBlinkType::kType3) use = {true, false, false, true};
    else if (type >= EBlinkType::kCross1 && type <= EBlinkType::kCross3) use = {true, true, false, true};
    else if (type >= EBlinkType::kCustom1 && type <= EBlinkType::kCustom3) use = {true, true, true, true};
    else if (type == EBlinkType::kRound) use = {false, false, false, false};
    else if (type == EBlinkType::kArch) use = {true, true, false, true};
    else return false;
    return true;
}

}  // namespace

// Only "Type of blink" has a rule; "Size 2" stays live for the Custom types, which keep it.
PF_Err BlinkUserChangedParam(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*, A_long index) {
    if (index != kBlinkParamType) return PF_Err_NONE;
    const CParamRuleScope rules(in_data, params);
    if (!rules) return PF_Err_NONE;
    for (A_long k : {kBlinkParamSize, kBlinkParamValue, kBlinkParamRainbow}) EnableParam(rules, k);
    CBlinkTypeUse use{};
    if (!BlinkTypeUse(rules.Choice<EBlinkType>(kBlinkParamType), use)) return PF_Err_NONE;
    EnableParamIf(rules, kBlinkParamAngle, use.angle);
    EnableParamIf(rules, kBlinkParamSize2, use.size2);
    EnableParamIf(rules, kBlinkParamRaysCount, use.raysCount);
    EnableParamIf(rules, kBlinkParamDispersion, use.dispersion);
    return PF_Err_NONE;
}
