/*
 * Keeps the emitter's controls consistent with the choices the user makes. When the host reports a
 * changed parameter, EmitterUserChangedParam first lets only the listed indices through. It then
 * opens a CParamRuleScope on the live values and sends the index to one rule group: path,
 * terminate, type, angle oscillation, colour or elements. Each group reads the choices it depends
 * on and enables, disables, greys or ungreys the dependent parameters. Several groups loop over
 * index ranges, so they rely on the parameter order.
 */
#include "effects/emitter/emitter_params.h"

#include <initializer_list>

#include "effects/emitter/emitter_state.h"
#include "framework/module.h"
#include "framework/param_rules.h"
#include "geometry/emitter_path.h"
#include "render/glint_params.h"

namespace {

// 100 in 16.16 fixed point, 6553600: "Completeness" at full.
constexpr PF_Fixed kFullCompleteness = 100 << 16;

// The "Type" popup counts "Dots" first; the glint looks keep their numbers one below it.
EGlintType LookOf(const CParamRuleScope& rules) {
    // Choice 1, "Dots", maps to 0, and choice 2 maps to look 1.
    return static_cast<EGlintType>(rules.Choice<uint8_t>(kParamType) - 1);
}

void PathRules(const CParamRuleScope& rules) {
    // A nonzero path id means a mask path is chosen. The standard path's controls then give way to
    // it.
    const bool masked = rules.Path(kParamPath) != 0;
    const EEmitterKind kind = rules.Choice<EEmitterKind>(kParamStandardPath);
    // Every kind from kRasterMask on uses no control points. The loop disables everything from the
    // group to kParamControlEnd in index order.
    if (masked || kind >= EEmitterKind::kRasterMask) {
        for (A_long k = kParamControlGroup; k <= kParamControlEnd; ++k) DisableParam(rules, k);
        return;
    }
    EnableParam(rules, kParamStart);
    UngreyParam(rules, kParamControlGroup);
    // A point uses only the start, a line adds the end control, a circle adds the start control,
    // and a Bézier or polyline uses all four. Other kinds leave the three states unchanged.
    switch (kind) {
    case EEmitterKind::kPoint:
        DisableParam(rules, kParamEnd);
        DisableParam(rules, kParamControlStart);
        DisableParam(rules, kParamControlEnd);
        break;
    case EEmitterKind::kLine:
        DisableParam(rules, kParamControlStart);
        DisableParam(rules, kParamEnd);
        EnableParam(rules, kParamControlEnd);
        break;
    case EEmitterKind::kCircle:
        DisableParam(rules, kParamEnd);
        EnableParam(rules, kParamControlStart);
        DisableParam(rules, kParamControlEnd);
        break;
    case EEmitterKind::kBezier:
    case EEmitterKind::kPolyline:
        EnableParam(rules, kParamEnd);
        EnableParam(rules, kParamControlStart);
        EnableParam(rules, kParamControlEnd);
        break;
    default: break;
    }
}

void TerminateRules(const CParamRuleScope& rules) {
    const ETerminateType terminate = rules.Choice<ETerminateType>(kParamTerminateType);
    // "Infinity" switches off every parameter from the life time to the terminate colour, in index
    // order.
    if (terminate == ETerminateType::kInfinity) {
        DisableParam(rules, kParamTerminateGroup);
        for (A_long k = kParamTimeLife; k <= kParamTerminateColor; ++k) DisableParam(rules, k);
        return;
    }
    UngreyParam(rules, kParamTerminateGroup);
    EnableParam(rules, kParamTimeLife);
    EnableParam(rules, kParamTimeLifeDispersion);
    // This relies on the enum order: kFade and later use the fade time, and kExplode and later
    // also use the explosion time and colour.
    EnableParamIf(rules, kParamTimeFade, terminate >= ETerminateType::kFade);
    const bool explodes = terminate >= ETerminateType::kExplode;
    EnableParamIf(rules, kParamTimeOfExplode, explodes);
    if (explodes) {
        const auto schema = rules.Choice<ETerminateColorSchema>(kParamTerminateColorSchema);
        EnableParam(rules, kParamTerminateColorSchema);
        // The custom colour is live only when the schema asks for it.
        EnableParamIf(rules, kParamTerminateColor, schema == ETerminateColorSchema::kCustom);
    } else {
        DisableParam(rules, kParamTerminateColorSchema);
        DisableParam(rules, kParamTerminateColor);
    }
}

// The looks without rays: the stars, the glows and the blics.
bool IsRadialLook(EGlintType look) { return look >= EGlintType::kStar && look <= EGlintType::kBlics; }

void TypeRules(const CParamRuleScope& rules) {
    const EGlintType look = LookOf(rules);
    // Radial looks drop width and rays. Only the two stars keep the angle controls.
    if (IsRadialLook(look)) {
        DisableParam(rules, kParamWidth);
        DisableParam(rules, kParamRaysCount);
        DisableParam(rules, kParamRaysCountDispersion);
        const bool star = look == EGlintType::kStar || look == EGlintType::kTwistedStar;
        EnableParamIf(rules, kParamAngle, star);
        EnableParamIf(rules, kParamAngleDispersion, star);
        EnableParamIf(rules, kParamAngleJitter, star);
        return;
    }
    for (A_long k : {kParamWidth, kParamRaysCount, kParamRaysCountDispersion, kParamAngle, kParamAngleDispersion,
                     kParamAngleJitter})
        EnableParam(rules, k);
}

void AngleOscillationRules(const CParamRuleScope& rules) {
    const EGlintType look = LookOf(rules);
    const EOscillation oscillation = rules.Choice<EOscillation>(kParamAngleOscillation);
    // kGlow1 through kBlics is narrower than IsRadialLook, so the stars keep the oscillation
    // controls.
    if (look >= EGlintType::kGlow1 && look <= EGlintType::kBlics) {
        DisableParam(rules, kParamAngleOscillation);
        DisableParam(rules, kParamAngleOscillationAmplitude);
        DisableParam(rules, kParamAngleOscillationFrequency);
        return;
    }
    EnableParam(rules, kParamAngleOscillation);
    // This relies on kNone being the lowest choice. Any real oscillation enables its amplitude and
    // frequency.
    EnableParamIf(rules, kParamAngleOscillationAmplitude, oscillation > EOscillation::kNone);
    EnableParamIf(rules, kParamAngleOscillationFrequency, oscillation > EOscillation::kNone);
}

void ElementRules(const CParamRuleScope& rules) {
    const bool halo = rules.Choice<EGlintHalo>(kParamHaloType) > EGlintHalo::kNone;
    const bool blink = rules.Choice<EGlintBlink>(kParamBlinkType) > EGlintBlink::kNone;
    // The group is ungreyed when either element is present, and each element's own volume and size
    // follow its choice.
    if (halo || blink) {
        UngreyParam(rules, kParamElementsGroup);
        EnableParamIf(rules, kParamHaloVolume, halo);
        EnableParamIf(rules, kParamHaloSize, halo);
        EnableParamIf(rules, kParamBlinkVolume, blink);
        EnableParamIf(rules, kParamBlinkSize, blink);
        EnableParam(rules, kParamElementVolumeDispersion);
        EnableParam(rules, kParamElementSizeDispersion);
        EnableParam(rules, kParamElementColorDispersion);
        return;
    }
    for (A_long k : {kParamElementsGroup, kParamHaloVolume, kParamHaloSize, kParamBlinkVolume, kParamBlinkSize,
                     kParamElementVolumeDispersion, kParamElementSizeDispersion, kParamElementColorDispersion})
        DisableParam(rules, k);
}

// "Direction" steers the particles of the orientations that take it, and of a point emitter, which
// has no shape to point them; "Random all directions" ignores it.
bool TakesDirection(EEmitterOrientation orientation, EEmitterKind kind) {
    // A point emitter takes a direction under any orientation except kRandomAllDirections. For
    // example, kRandomAllDirections on a point gives false.
    return (orientation == EEmitterOrientation::kDirect || orientation == EEmitterOrientation::kAddAngle ||
            kind == EEmitterKind::kPoint) &&
           orientation != EEmitterOrientation::kRandomAllDirections;
}

}  // namespace

// Each rule reads what it looks at from the parameter list the host hands with the command.
PF_Err EmitterUserChangedParam(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*,
                               A_long index) {
    // Indices not listed return at once, before the rule scope is built.
    switch (index) {
    case kParamStandardPath:
    case kParamStart:
    case kParamEnd:
    case kParamControlStart:
    case kParamControlEnd:
    case kParamDirection:
    case kParamCompleteness:
    case kParamShift:
    case kParamTerminateGroup:
    case kParamTimeFade:
    case kParamTerminateColorSchema:
    case kParamTerminateColor:
    case kParamOscillationAmplitude:
    case kParamOscillationFrequency:
    case kParamType:
    case kParamAngleOscillationAmplitude:
    case kParamAngleOscillationFrequency:
    case kParamElementsGroup:
    case kParamHaloVolume:
    case kParamHaloSize:
    case kParamBlinkVolume:
    case kParamBlinkSize:
    case kParamElementVolumeDispersion:
    case kParamElementSizeDispersion:
    case kParamElementColorDispersion:
    case kParamColority:
    case kParamParticleColor: break;
    default: return PF_Err_NONE;
    }
    const CParamRuleScope rules(in_data, params);
    // A falsy scope means the values could not be read, so no rule runs.
    if (!rules) return PF_Err_NONE;
    switch (index) {
    case kParamStandardPath: {
        const PF_PathID path = rules.Path(kParamPath);
        // The standard path choice is live only while no mask path is chosen.
        EnableParamIf(rules, kParamStandardPath, path == 0);
        break;
    }
    case kParamStart:
    case kParamEnd:
    case kParamControlStart:
    case kParamControlEnd: PathRules(rules); break;
    case kParamDirection: {
        const bool on = TakesDirection(rules.Choice<EEmitterOrientation>(kParamOrientation),
                                       rules.Choice<EEmitterKind>(kParamStandardPath));
        EnableParamIf(rules, kParamDirection, on);
        EnableParamIf(rules, kParamDirectionDispersion, on);
        break;
    }
    case kParamCompleteness:
    case kParamShift: {
        const bool masked = rules.Path(kParamPath) != 0;
        const EEmitterKind kind = rules.Choice<EEmitterKind>(kParamStandardPath);
        const PF_Fixed completeness = rules.Fixed(kParamCompleteness);
        // A point and the two field emitters have no path to cut short.
        const bool fieldOrPoint =
            kind == EEmitterKind::kPoint || kind == EEmitterKind::kRasterMask || kind == EEmitterKind::kWholeField;
        if (masked || !fieldOrPoint) {
            EnableParam(rules, kParamCompleteness);
            // "Shift" is offered only when completeness is below full. At exactly 6553600 it is
            // greyed.
            if (completeness != kFullCompleteness)
                UngreyParam(rules, kParamShift);
            else
                GreyParam(rules, kParamShift);
        } else {
            DisableParam(rules, kParamCompleteness);
            GreyParam(rules, kParamShift);
        }
        break;
    }
    case kParamTerminateGroup:
    case kParamTimeFade:
    case kParamTerminateColorSchema:
    case kParamTerminateColor: TerminateRules(rules); break;
    case kParamOscillationAmplitude:
    case kParamOscillationFrequency: {
        const bool on = rules.Choice<EOscillation>(kParamOscillation) > EOscillation::kNone;
        EnableParamIf(rules, kParamOscillationAmplitude, on);
        EnableParamIf(rules, kParamOscillationFrequency, on);
        break;
    }
    case kParamType: TypeRules(rules); break;
    case kParamAngleOscillationAmplitude:
    case kParamAngleOscillationFrequency: AngleOscillationRules(rules); break;
    case kParamColority:
    case kParamParticleColor: {
        // A solid schema uses the particle colour. Every other schema uses "Colority".
        const bool solid = rules.Choice<EColorSchema>(kParamColorSchema) == EColorSchema::kSolid;
        EnableParamIf(rules, kParamColority, !solid);
        EnableParamIf(rules, kParamParticleColor, solid);
        break;
    }
    // Only the element indices reach this point, because the first switch passed no others.
    default: ElementRules(rules); break;
    }
    return PF_Err_NONE;
}
