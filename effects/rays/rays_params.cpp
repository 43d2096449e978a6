#include "effects/rays/rays_params.h"

#include "effects/rays/rays_settings.h"
#include "framework/module.h"
#include "framework/param_rules.h"
#include "geometry/emitter_path.h"

// Names are an external interface, spelled as the host and the preset files know them.
const CParamRow kRaysParams[kRaysParamCount] = {
    LayerParam(),
    CustomParam("Information", 470, 125),
    GroupStart("Source of rays"),
    CustomParam("Source presets", 1025, 75),
    IntSlider("Density", 100, 0, 10000, 0, 250),
    MaskPathParam("Path"),
    PopupParam("Standard path", 5, 8,
               "Point|Bezier|Line|Polyline|Circle|Source as raster mask|Whole field|Contour alpha channel"),
    GroupStart("Control points"),
    PointParam("Start", 20, 50),
    PointParam("End", 80, 50),
    PointParam("Control start", 35, 35),
    PointParam("Control end", 65, 35),
    GroupEnd(),
    PopupParam("Orientation", 4, 11,
               "Custom|Custom symmetry|Perpendicularly|Perpendicularly opposite|Perpendicularly random|"
               "Perpendicularly symmetry|Along|Along symmetry|Random|Centripetal"),
    PointParam("Center for centripetal", 50, 50),
    AngleParam("Angle", 0),
    FixedSlider("Angle dispersion", 5, 0, 1000, 0, 150),
    PopupParam("Angle oscillation", 1, 5, "None|Swing|Swing synchronous|Round|Round synchronous"),
    FixedSlider("Angle amplitude of oscillation", 0, -1000, 1000, 0, 100),
    FixedSlider("Angle frequency of oscillation", 25, 0, 1000, 0, 100),
    FixedSlider("Angle jittering", 0, 0, 1000, 0, 100),
    FixedSlider("Completeness of path", 100, -10000, 10000, -100, 100),
    AngleParam("Shift of path", 0),
    FixedSlider("Motion speed", 0, -1000, 1000, -100, 100),
    AngleParam("Motion direction", 135),
    PopupParam("Add motion type", 2, 5, "None|Swing|Swing 1|Rotation"),
    FixedSlider("Amplitude of oscillation", 15, -1000, 1000, 0, 100),
    FixedSlider("Frequency of oscillation", 5, 0, 1000, 0, 100),
    FixedSlider("Jittering", 0, 0, 1000, 0, 100),
    IntSlider("Random seed", 0, 0, 10000, 0, 250),
    GroupEnd(),
    CustomParam("Rays presets", 1025, 75),
    GroupStart("Geometry"),
    PopupParam("Type", 1, 6, "Type1|Type2|Type3|Type4|Type5|Random"),
    FixedSlider("Size", 25, 0, 1000, 0, 150),
    FixedSlider("Size depend on source", 0, 0, 1000, 0, 100),
    FixedSlider("Size dispersion", 5, 0, 1000, 0, 150),
    PopupParam("Size oscillation type", 2, 5, "None|Swing|Wave|Wave of chaos"),
    FixedSlider("Size amplitude of oscillation", 25, -1000, 1000, 0, 100),
    FixedSlider("Size frequency of oscillation", 25, 0, 1000, 0, 100),
    FixedSlider("Size jittering", 25, 0, 1000, 0, 100),
    FixedSlider("Width", 150, 0, 1000, 0, 200),
    GroupEnd(),
    GroupStart("Color"),
    FixedSlider("Value", 50, -1000, 1000, 0, 150),
    FixedSlider("Value dispersion", 15, 0, 1000, 0, 100),
    FixedSlider("Value amplitude of oscillation", 25, -1000, 1000, 0, 100),
    FixedSlider("Value frequency of oscillation", 25, 0, 1000, 25, 100),
    FixedSlider("Fading", 80, -1000, 1000, 50, 100),
    PopupParam("Color schema", 1, 2, "Solid|Source"),
    FixedSlider("Colority", 100, 0, 1000, 0, 250),
    FixedSlider("Color dispersion", 20, 0, 1000, 0, 100),
    FixedSlider("Color rainbow", 25, -10000, 10000, -100, 100),
    FixedSlider("Color amplitude of oscillation", 25, -1000, 1000, 0, 100),
    FixedSlider("Color frequency of oscillation", 25, 0, 1000, 0, 100),
    ColorParam("Color of rays", 255, 255, 255),
    GroupEnd(),
    PopupParam("Add mode", 2, 3, "Mode#1|Mode#2|Mode#3"),
    PopupParam("Mix with original", 1, 3, "Replace|Normal|Add"),
};

namespace {

constexpr PF_Fixed kFullCompleteness = 100 << 16;

// What the emitter rules look at: a chosen mask and the standard path.
struct CRaysEmitter {
    bool masked;
    EEmitterKind kind;
};

CRaysEmitter EmitterOf(const CParamRuleScope& rules) {
    return {rules.Path(kRaysPath) != 0, rules.Choice<EEmitterKind>(kRaysStandardPath)};
}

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
    default:
        EnableParam(rules, kRaysEnd);
        EnableParam(rules, kRaysControlStart);
        EnableParam(rules, kRaysControlEnd);
        break;
    }
}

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
    const bool on = rules.Choice<E>(popup) > E::kNone;
    EnableParamIf(rules, amplitude, on);
    EnableParamIf(rules, frequency, on);
}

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
    if (!rules) return PF_Err_NONE;
    const CRaysEmitter emitter = EmitterOf(rules);
    switch (index) {
    case kRaysStandardPath: EnableParamIf(rules, kRaysStandardPath, !emitter.masked); break;
    case kRaysStart:
    case kRaysEnd:
    case kRaysControlStart:
    case kRaysControlEnd: ControlPointRules(rules, emitter); break;
    case kRaysCentripetalCenter:
        EnableParamIf(rules, kRaysCentripetalCenter,
                      rules.Choice<ERaysOrientation>(kRaysOrientation) == ERaysOrientation::kCentripetal);
        break;
    case kRaysAngleAmplitude:
    case kRaysAngleFrequency: PairRule<EOscillation>(rules, kRaysAngleOscillation, kRaysAngleAmplitude, kRaysAngleFrequency); break;
    case kRaysCompleteness:
    case kRaysShift: CompletenessRules(rules, emitter); break;
    case kRaysMotionSpeed: EnableParamIf(rules, kRaysMotionSpeed, emitter.kind != EEmitterKind::kPoint); break;
    case kRaysMotionDirection:
        EnableParamIf(rules, kRaysMotionDirection,
                      !emitter.masked && (emitter.kind == EEmitterKind::kRasterMask || emitter.kind == EEmitterKind::kWholeField));
        break;
    case kRaysMotionAmplitude:
    case kRaysMotionFrequency: PairRule<EAddMotion>(rules, kRaysAddMotionType, kRaysMotionAmplitude, kRaysMotionFrequency); break;
    case kRaysSizeAmplitude:
    case kRaysSizeFrequency: PairRule<ESizeOscillation>(rules, kRaysSizeOscillationType, kRaysSizeAmplitude, kRaysSizeFrequency); break;
    case kRaysColority:
    case kRaysColorOfRays: {
        const bool solid = rules.Choice<EColorSchema>(kRaysColorSchema) == EColorSchema::kSolid;
        EnableParamIf(rules, kRaysColority, !solid);
        EnableParamIf(rules, kRaysColorOfRays, solid);
        break;
    }
    default: EnableParam(rules, index); break;  // Density, Size, Value
    }
    return PF_Err_NONE;
}
