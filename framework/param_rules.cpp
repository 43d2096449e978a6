/*
 * Carries out the interface rules. CParamRuleScope holds the host's parameter utilities suite from
 * construction to destruction, reads values from the current list, and re-sends single definitions
 * with changed bits. The four rule operations differ only in which bits Send sets and clears.
 * Create one scope per handled change and run the rules through it before it is destroyed.
 */
#include "framework/param_rules.h"

#include "framework/module.h"

CParamRuleScope::CParamRuleScope(PF_InData* in_data, PF_ParamDef* params[])
    : in_data_(in_data),
      params_(params),
      suite_(AcquireSuite<PF_ParamUtilsSuite2>(in_data, kPFParamUtilsSuite, kPFParamUtilsSuiteVersion2)) {}

CParamRuleScope::~CParamRuleScope() {
    ReleaseHostSuite(in_data_, kPFParamUtilsSuite, kPFParamUtilsSuiteVersion2, suite_);
}

void CParamRuleScope::Send(A_long k, A_long uiFlagsSet, A_long uiFlagsClear, A_long flagsSet,
                           A_long flagsClear) const {
    // Nothing is sent without the suite, its update function, the list, or parameter k.
    if (suite_ == nullptr || suite_->PF_UpdateParamUI == nullptr || params_ == nullptr || params_[k] == nullptr)
        return;
    // The host's own list stays as it is; only the copy carries the change.
    PF_ParamDef copy = *params_[k];
    // Set is applied before clear, so a bit given in both words ends cleared.
    copy.ui_flags = (copy.ui_flags | uiFlagsSet) & ~uiFlagsClear;
    copy.flags = (copy.flags | flagsSet) & ~flagsClear;
    suite_->PF_UpdateParamUI(in_data_->effect_ref, k, &copy);
}

A_long CParamRuleScope::Popup(A_long k) const {
    return params_ != nullptr && params_[k] != nullptr ? params_[k]->u.pd.value : 0;
}
PF_PathID CParamRuleScope::Path(A_long k) const {
    return params_ != nullptr && params_[k] != nullptr ? params_[k]->u.path_d.path_id : 0;
}
PF_Fixed CParamRuleScope::Fixed(A_long k) const {
    return params_ != nullptr && params_[k] != nullptr ? params_[k]->u.fd.value : 0;
}

void EnableParam(const CParamRuleScope& rules, A_long k) {
    // Enable clears both the greyed bit and the fold flag, while Disable sets both; Grey and
    // Ungrey touch only the greyed bit.
    rules.Send(k, 0, PF_PUI_DISABLED, 0, PF_ParamFlag_COLLAPSE_TWIRLY);
}
void DisableParam(const CParamRuleScope& rules, A_long k) {
    rules.Send(k, PF_PUI_DISABLED, 0, PF_ParamFlag_COLLAPSE_TWIRLY, 0);
}
void UngreyParam(const CParamRuleScope& rules, A_long k) { rules.Send(k, 0, PF_PUI_DISABLED, 0, 0); }
void GreyParam(const CParamRuleScope& rules, A_long k) { rules.Send(k, PF_PUI_DISABLED, 0, 0, 0); }

void EnableParamIf(const CParamRuleScope& rules, A_long k, bool on) {
    if (on)
        EnableParam(rules, k);
    else
        DisableParam(rules, k);
}
