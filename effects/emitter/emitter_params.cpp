#include "effects/emitter/emitter_params.h"

#include <initializer_list>

#include "framework/module.h"
#include "framework/param_rules.h"

// Names are an external interface, spelled as the host and the preset files know them.
const CParamRow kEmitterParams[kEmitterParamCount] = {
    LayerParam(),
    CustomParam("Information", 470, 125),
    GroupStart("Emmiter"),
    CustomParam("Emmiter presets", 1025, 75),
    MaskPathParam("Path"),
    PopupParam("Standard path", 2, 8,
               "Point|Bezier|Line|Polyline|Circle|Source as raster mask|Whole field|Contour alpha channel"),
    GroupStart("Control points"),
    PointParam("Start", 20, 50),
    PointParam("End", 63, 35, 65, 35),
    PointParam("Control start", 35, 35),
    PointParam("Control end", 80, 50),
    GroupEnd(),
    PopupParam("Orientation", 3, 10,
               "Direct|Centripetal|Perpendicularly|Perpendicularly opposite|Perpendicularly random|Along|"
               "Along opposite|Add angle|Random all directions"),
    AngleParam("Direction", 0),
    FixedSlider("Direction dispersion", 5, 0, 10000, 1, 100),
    FixedSlider("Completeness of path", 100, -10000, 10000, -100, 100),
    AngleParam("Shift of path", 0),
    FixedSlider("Intensity", 5, 0, 10000, 0, 50),
    IntSlider("Maximum number of stars", 300, 0, 30000, 10, 500),
    FixedSlider("Initial speed", 50, -10000, 10000, 0, 100),
    FixedSlider("Speed dispersion", 5, 0, 10000, 1, 100),
    FixedSlider("Grow up", 0, -10000, 10000, -250, 250),
    GroupStart("Terminate"),
    PopupParam("Terminate type", 3, 9,
               "Infinity|Time limited|Fade|Explode|Explode glow|Explode sparks|Flash|Flash glow|Mixt"),
    FixedSlider("Time life", 35, 0, 10000, 1, 100),
    FixedSlider("Time life dispersion", 5, 0, 100, 1, 100),
    FixedSlider("Time fade", 100, -200, 200, -100, 100),
    FixedSlider("Time of explode", 75, 0, 200, 1, 100),
    PopupParam("Terminate color schema", 1, 3, "Initial|Custom|Random"),
    ColorParam("Terminate color", 255, 255, 255),
    GroupEnd(),
    FixedSlider("Gravity", 0, -10000, 10000, -15, 15),
    FixedSlider("Wind", 0, -10000, 10000, 0, 100),
    AngleParam("Direction of wind", 90),
    PopupParam("Oscillation", 1, 5, "None|Swing|Swing synchronous|Round|Round synchronous"),
    FixedSlider("Amplitude of oscillation", 10, -10000, 10000, 0, 100),
    FixedSlider("Frequency of oscillation", 10, -10000, 10000, 0, 100),
    GroupEnd(),
    CustomParam("Stars presets", 1025, 75),
    GroupStart("Geometry"),
    PopupParam("Type", 2, 12,
               "Dots|Type1|Type2|Type3|Type4|Type5|Type 6|Type 7|Type glow1|Type glow2|Type blics|Random"),
    FixedSlider("Size", 25, 0, 1000, 0, 150),
    CheckboxParam("Size depend on source", false),
    FixedSlider("Size dispersion", 5, 0, 1000, 0, 150),
    FixedSlider("Size amplitude of oscillation", 25, -1000, 1000, 0, 100),
    FixedSlider("Size frequency of oscillation", 25, 0, 1000, 0, 100),
    FixedSlider("Size jittering", 25, 0, 1000, 0, 100),
    FixedSlider("Width", 50, 0, 1000, 0, 150),
    IntSlider("Rays count", 4, 0, 1000, 0, 25),
    FixedSlider("Rays count dispersion", 0, 0, 1000, 0, 150),
    AngleParam("Angle", 30),
    FixedSlider("Angle dispersion", 5, 0, 1000, 0, 150),
    PopupParam("Angle oscillation", 1, 5, "None|Swing|Swing synchronous|Round|Round synchronous"),
    FixedSlider("Angle amplitude of oscillation", 25, -1000, 1000, 0, 100),
    FixedSlider("Angle frequency of oscillation", 25, 0, 1000, 0, 100),
    FixedSlider("Angle jittering", 0, 0, 1000, 0, 100),
    GroupStart("Additional elements"),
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
    GroupStart("Color"),
    FixedSlider("Value", 50, -1000, 1000, 0, 150),
    FixedSlider("Value dispersion", 15, 0, 1000, 0, 100),
    PopupParam("Color schema", 1, 2, "Solid|Source"),
    FixedSlider("Colority", 100, 0, 1000, 0, 250),
    FixedSlider("Color dispersion", 15, 0, 1000, 0, 100),
    FixedSlider("Color rainbow", 25, -10000, 10000, -100, 100),
    FixedSlider("Color amplitude of oscillation", 25, -1000, 1000, 0, 100),
    FixedSlider("Color frequency of oscillation", 25, 0, 1000, 0, 100),
    FixedSlider("Color jittering", 25, 0, 1000, 0, 100),
    ColorParam("Color of particles", 255, 255, 255),
    GroupEnd(),
    PopupParam("Add mode", 2, 3, "Mode#1|Mode#2|Mode#3"),
    PopupParam("Mix with original", 1, 3, "Replace|Normal|Add"),
};

PF_Err EmitterParamsSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    return SetupEffectParams(in_data, out_data, kEmitterParams, kEmitterParamCount);
}

namespace {

constexpr PF_Fixed kFullCompleteness = 100 << 16;

void PathRules(const CParamRuleScope& rules) {
    const bool masked = rules.Path(kParamPath) != 0;
    const A_long sp = rules.Popup(kParamStandardPath);
    if (masked || sp >= 6) {
        for (A_long k = kParamControlGroup; k <= kParamControlEnd; ++k) DisableParam(rules, k);
        return;
    }
    EnableParam(rules, kParamStart);
    UngreyParam(rules, kParamControlGroup);
    switch (sp) {
    case 1:
        DisableParam(rules, kParamEnd);
        DisableParam(rules, kParamControlStart);
        DisableParam(rules, kParamControlEnd);
        break;
    case 3:
        DisableParam(rules, kParamControlStart);
        DisableParam(rules, kParamEnd);
        EnableParam(rules, kParamControlEnd);
        break;
    case 5:
        DisableParam(rules, kParamEnd);
        EnableParam(rules, kParamControlStart);
        DisableParam(rules, kParamControlEnd);
        break;
    case 2:
    case 4:
        EnableParam(rules, kParamEnd);
        EnableParam(rules, kParamControlStart);
        EnableParam(rules, kParamControlEnd);
        break;
    default: break;
    }
}

void TerminateRules(const CParamRuleScope& rules) {
    const A_long tt = rules.Popup(kParamTerminateType);
    if (tt == 1) {
        DisableParam(rules, kParamTerminateGroup);
        for (A_long k = kParamTimeLife; k <= kParamTerminateColor; ++k) DisableParam(rules, k);
        return;
    }
    UngreyParam(rules, kParamTerminateGroup);
    EnableParam(rules, kParamTimeLife);
    EnableParam(rules, kParamTimeLifeDispersion);
    EnableParamIf(rules, kParamTimeFade, tt >= 3);
    EnableParamIf(rules, kParamTimeOfExplode, tt >= 4);
    if (tt >= 4) {
        const A_long schema = rules.Popup(kParamTerminateColorSchema);
        EnableParam(rules, kParamTerminateColorSchema);
        EnableParamIf(rules, kParamTerminateColor, schema == 2);
    } else {
        DisableParam(rules, kParamTerminateColorSchema);
        DisableParam(rules, kParamTerminateColor);
    }
}

void TypeRules(const CParamRuleScope& rules) {
    const A_long t = rules.Popup(kParamType);
    if (t >= 7 && t <= 11) {
        DisableParam(rules, kParamWidth);
        DisableParam(rules, kParamRaysCount);
        DisableParam(rules, kParamRaysCountDispersion);
        const bool star = t == 7 || t == 8;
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
    const A_long t = rules.Popup(kParamType);
    const A_long ao = rules.Popup(kParamAngleOscillation);
    if (t >= 9 && t <= 11) {
        DisableParam(rules, kParamAngleOscillation);
        DisableParam(rules, kParamAngleOscillationAmplitude);
        DisableParam(rules, kParamAngleOscillationFrequency);
        return;
    }
    EnableParam(rules, kParamAngleOscillation);
    EnableParamIf(rules, kParamAngleOscillationAmplitude, ao >= 2);
    EnableParamIf(rules, kParamAngleOscillationFrequency, ao >= 2);
}

void ElementRules(const CParamRuleScope& rules) {
    const A_long halo = rules.Popup(kParamHaloType);
    const A_long blink = rules.Popup(kParamBlinkType);
    if (halo > 1 || blink > 1) {
        UngreyParam(rules, kParamElementsGroup);
        EnableParamIf(rules, kParamHaloVolume, halo >= 2);
        EnableParamIf(rules, kParamHaloSize, halo >= 2);
        EnableParamIf(rules, kParamBlinkVolume, blink >= 2);
        EnableParamIf(rules, kParamBlinkSize, blink >= 2);
        EnableParam(rules, kParamElementVolumeDispersion);
        EnableParam(rules, kParamElementSizeDispersion);
        EnableParam(rules, kParamElementColorDispersion);
        return;
    }
    for (A_long k : {kParamElementsGroup, kParamHaloVolume, kParamHaloSize, kParamBlinkVolume, kParamBlinkSize,
                     kParamElementVolumeDispersion, kParamElementSizeDispersion, kParamElementColorDispersion})
        DisableParam(rules, k);
}

}  // namespace

// Each rule reads what it looks at from the parameter list the host hands with the command.
PF_Err EmitterUserChangedParam(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*,
                               A_long index) {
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
    if (!rules) return PF_Err_NONE;
    switch (index) {
    case kParamStandardPath: {
        const PF_PathID path = rules.Path(kParamPath);
        EnableParamIf(rules, kParamStandardPath, path == 0);
        break;
    }
    case kParamStart:
    case kParamEnd:
    case kParamControlStart:
    case kParamControlEnd: PathRules(rules); break;
    case kParamDirection: {
        const A_long o = rules.Popup(kParamOrientation);
        const A_long sp = rules.Popup(kParamStandardPath);
        const bool on = (o == 1 || o == 8 || sp == 1) && o != 9;
        EnableParamIf(rules, kParamDirection, on);
        EnableParamIf(rules, kParamDirectionDispersion, on);
        break;
    }
    case kParamCompleteness:
    case kParamShift: {
        const bool masked = rules.Path(kParamPath) != 0;
        const A_long sp = rules.Popup(kParamStandardPath);
        const PF_Fixed completeness = rules.Fixed(kParamCompleteness);
        if (masked || (sp != 1 && sp != 6 && sp != 7)) {
            EnableParam(rules, kParamCompleteness);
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
        const A_long oscillation = rules.Popup(kParamOscillation);
        EnableParamIf(rules, kParamOscillationAmplitude, oscillation >= 2);
        EnableParamIf(rules, kParamOscillationFrequency, oscillation >= 2);
        break;
    }
    case kParamType: TypeRules(rules); break;
    case kParamAngleOscillationAmplitude:
    case kParamAngleOscillationFrequency: AngleOscillationRules(rules); break;
    case kParamColority:
    case kParamParticleColor: {
        const A_long schema = rules.Popup(kParamColorSchema);
        EnableParamIf(rules, kParamColority, schema != 1);
        EnableParamIf(rules, kParamParticleColor, schema == 1);
        break;
    }
    default: ElementRules(rules); break;
    }
    return PF_Err_NONE;
}
