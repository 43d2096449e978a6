// The four operations every interface rule is built from. Each re-sends one parameter's
// definition, as the host passed it, with its greyed and folded bits changed.
#pragma once

#include <cstdint>

#include "host/pf_api.h"

// "PF Param Utils Suite" version 2 for the rules of one changed index: acquired on
// construction, released on destruction. Without the suite the rules do nothing.
class CParamRuleScope {
public:
    CParamRuleScope(PF_InData* in_data, PF_ParamDef* params[]);
    ~CParamRuleScope();
    CParamRuleScope(const CParamRuleScope&) = delete;
    CParamRuleScope& operator=(const CParamRuleScope&) = delete;

    explicit operator bool() const { return suite_ != nullptr; }
    // Sends a copy of parameter k with the bits of the two words set or cleared.
    void Send(A_long k, A_long uiFlagsSet, A_long uiFlagsClear, A_long flagsSet, A_long flagsClear) const;

    // Values of the current parameter list; 0 for a parameter the host did not pass.
    A_long Popup(A_long k) const;
    // A popup as the effect's enum of its choices, by its low byte as the renders read it; a
    // value past the choices stays as it is.
    template <typename E>
    E Choice(A_long k) const {
        return static_cast<E>(static_cast<uint8_t>(Popup(k)));
    }
    // A popup as the effect's enum of its choices by its whole value, for the rules that compare
    // the value the list holds: one past the enum's byte reads as 255 (past every choice), one
    // below 0 as 0 (before the first).
    template <typename E>
    E WholeChoice(A_long k) const {
        static_assert(sizeof(E) == 1, "choices fit a byte");
        const A_long value = Popup(k);
        return static_cast<E>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
    PF_PathID Path(A_long k) const;
    PF_Fixed Fixed(A_long k) const;

private:
    PF_InData* in_data_;
    PF_ParamDef** params_;
    const PF_ParamUtilsSuite2* suite_;
};

// Live and unfolded.
void EnableParam(const CParamRuleScope& rules, A_long k);
// Greyed and, for a group start, folded.
void DisableParam(const CParamRuleScope& rules, A_long k);
// Live; the fold stays as the user left it.
void UngreyParam(const CParamRuleScope& rules, A_long k);
// Greyed; the fold stays as the user left it.
void GreyParam(const CParamRuleScope& rules, A_long k);

// Enable when on, else Disable.
void EnableParamIf(const CParamRuleScope& rules, A_long k, bool on);
