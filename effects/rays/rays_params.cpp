/*
 * Decides which rays parameters are live, greyed or switched off after the user changes one.
 * RaysUserChangedParam screens the changed index through HasRule, wraps the host's parameter list
 * in a CParamRuleScope, reads the emitter (whether a mask is chosen, and the standard path kind)
 * once through EmitterOf, and hands it to the rule that owns that index. The control-point,
 * completeness and paired-oscillation rules each set a whole group of parameters together. Nothing
 * is kept between calls, so every rule reads the current values afresh.
 */
#include "effects/rays/rays_params.h"

#include "effects/rays/rays_settings.h"
#include "framework/module.h"
#include "framework/param_rules.h"
#include "geometry/emitter_path.h"

namespace {

// 100 in the host's 16.16 fixed point (100 x 65536); CompletenessRules compares the slider to it
// exactly, so 99.99 already counts as below full.
constexpr PF_Fixed kFullCompleteness = 100 << 16;

// What the emitter rules look at: a chosen mask and the standard path.
struct CRaysEmitter {
    // True when Path names a mask, that is a nonzero path id.
    bool masked;
    EEmitterKind kind;
};

CRaysEmitter EmitterOf(const CParamRuleScope& rules) {
    return {rules.Path(kRaysPath) != 0, rules.Choice<EEmitterKind>(kRaysStandardPath)};
}

// With a mask, or a standard kind from kRasterMask upward, the whole group from kRaysControlGroup
// through kRaysControlEnd (indices 7 to 11, five parameters) is switched off. Otherwise Start is
// always live and the group ungreyed. A point keeps only Start, a line adds Control end, a circle
// adds Control start, and any other kind uses all four.
void ControlPointRules(const CParamRuleScope& rules, CRaysEmitter e) {
    if (e.masked || e.kind >= EEmitterKind::kRasterMask) {
        for (A_long k = kRaysControlGroup; k <= kRaysControlEnd; ++k) DisableParam(rules, k);
        return;
    }
    EnableParam(rules, kRaysStart);
    UngreyParam(rules, kRaysControlGroup);
    switch (e.kind) {
    case EEmitterKind::kPoint:
        DisableParam(rules, kRaysEnd);
        DisableParam(rules, kRaysControlStart);
        DisableParam(rules, kRaysControlEnd);
        break;
    case EEmitterKind::kLine:
        DisableParam(rules, kRaysControlStart);
        DisableParam(rules, kRaysEnd);
        EnableParam(rules, kRaysControlEnd);
        break;
    case EEmitterKind::kCircle:
        DisableParam(rules, kRaysEnd);
        EnableParam(rules, kRaysControlStart);
        DisableParam(rules, kRaysControlEnd);
        break;
    // Reached only by kinds below kRasterMask other than the three named above.
    default:
        EnableParam(rules, kRaysEnd);
        EnableParam(rules, kRaysControlStart);
        EnableParam(rules, kRaysControlEnd);
        break;
    }
}

// An unmasked point, raster mask or whole field switches Completeness off and greys Shift. Any
// other emitter enables Completeness and ungreys Shift only while Completeness is not exactly
// full: 100 greys it, 80 ungreys it.
void CompletenessRules(const CParamRuleScope& rules, CRaysEmitter e) {
    const EEmitterKind kind = e.kind;
    if (!e.masked && (kind == EEmitterKind::kPoint || kind == EEmitterKind::kRasterMask || kind == EEmitterKind::kWholeField)) {
        DisableParam(rules, kRaysCompleteness);
        GreyParam(rules, kRaysShift);
        return;
    }
    EnableParam(rules, kRaysCompleteness);
    if (rules.Fixed(kRaysCompleteness) != kFullCompleteness)
        UngreyParam(rules, kRaysShift);
    else
        GreyParam(rules, kRaysShift);
}

// The two parameters of an oscillation or added motion live while its popup is past "None".
template <typename E>
void PairRule(const CParamRuleScope& rules, A_long popup, A_long amplitude, A_long frequency) {
    // For EAddMotion and ESizeOscillation kNone is 1, so any later choice turns both parameters
    // on, including the trailing value 5 that has no name.
    const bool on = rules.Choice<E>(popup) > E::kNone;
    EnableParamIf(rules, amplitude, on);
    EnableParamIf(rules, frequency, on);
}

// The indices that have a rule; a change to any other index returns before the parameter list is
// wrapped. Density, Size and Value have no case of their own below and land in its default.
bool HasRule(A_long index) {
    switch (index) {
    case kRaysDensity:
    case kRaysStandardPath:
    case kRaysStart:
    case kRaysEnd:
    case kRaysControlStart:
    case kRaysControlEnd:
    case kRaysCentripetalCenter:
    case kRaysAngleAmplitude:
    case kRaysAngleFrequency:
    case kRaysCompleteness:
    case kRaysShift:
    case kRaysMotionSpeed:
    case kRaysMotionDirection:
    case kRaysMotionAmplitude:
    case kRaysMotionFrequency:
    case kRaysSize:
    case kRaysSizeAmplitude:
    case kRaysSizeFrequency:
    case kRaysValue:
    case kRaysColority:
    case kRaysColorOfRays: return true;
    default: return false;
    }
}

}  // namespace

// Each rule reads what it looks at from the parameter list the host hands with the command.
PF_Err RaysUserChangedParam(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*, A_long index) {
    if (!HasRule(index)) return PF_Err_NONE;
    const CParamRuleScope rules(in_data, params);
    // If no scope can be built, every parameter is left as it was and the host still gets no
    // error.
    if (!rules) return PF_Err_NONE;
    // Read once, before any rule changes a parameter, and shared by every case.
    const CRaysEmitter emitter = EmitterOf(rules);
    // Each case updates only the parameters its rule owns. A change to kRaysEnd reruns the whole
    // control-point rule, and a change to kRaysShift reruns the completeness rule.
    switch (index) {
    case kRaysStandardPath: EnableParamIf(rules, kRaysStandardPath, !emitter.masked); break;
    case kRaysStart:
    case kRaysEnd:
    case kRaysControlStart:
    case kRaysControlEnd: ControlPointRules(rules, emitter); break;
    case kRaysCentripetalCenter:
        // Live only for Centripetal (10); the unnamed orientation 11 does not count.
        EnableParamIf(rules, kRaysCentripetalCenter,
                      rules.Choice<ERaysOrientation>(kRaysOrientation) == ERaysOrientation::kCentripetal);
        break;
    case kRaysAngleAmplitude:
    case kRaysAngleFrequency:
        PairRule<EOscillation>(rules, kRaysAngleOscillation, kRaysAngleAmplitude, kRaysAngleFrequency);
        break;
    case kRaysCompleteness:
    case kRaysShift: CompletenessRules(rules, emitter); break;
    // Switched off only for the point emitter, whether or not a mask is chosen.
    case kRaysMotionSpeed: EnableParamIf(rules, kRaysMotionSpeed, emitter.kind != EEmitterKind::kPoint); break;
    case kRaysMotionDirection:
        // Live only for an unmasked raster mask or whole field.
        EnableParamIf(rules, kRaysMotionDirection,
                      !emitter.masked && (emitter.kind == EEmitterKind::kRasterMask || emitter.kind == EEmitterKind::kWholeField));
        break;
    case kRaysMotionAmplitude:
    case kRaysMotionFrequency:
        PairRule<EAddMotion>(rules, kRaysAddMotionType, kRaysMotionAmplitude, kRaysMotionFrequency);
        break;
    case kRaysSizeAmplitude:
    case kRaysSizeFrequency:
        PairRule<ESizeOscillation>(rules, kRaysSizeOscillationType, kRaysSizeAmplitude, kRaysSizeFrequency);
        break;
    case kRaysColority:
    case kRaysColorOfRays: {
        // Only one of the two is ever live: Solid uses the single ray colour, and every other
        // schema uses Colority.
        const bool solid = rules.Choice<EColorSchema>(kRaysColorSchema) == EColorSchema::kSolid;
        EnableParamIf(rules, kRaysColority, !solid);
        EnableParamIf(rules, kRaysColorOfRays, solid);
        break;
    }
    default: EnableParam(rules, index); break;  // Density, Size, Value
    }
    return PF_Err_NONE;
}
