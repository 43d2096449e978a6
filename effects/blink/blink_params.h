// The blink effect's 16 parameters after the input layer, and its interface rule.
#pragma once

#include "framework/param_table.h"
#include "host/pf_api.h"

// The parameter table, one row per parameter in the host's order. Names are an external interface,
// spelled as the host and the preset files know them.
inline constexpr CParamRow kBlinkParams[] = {
    LayerParam(),
    CustomParam("Information", 470, 125),
    CustomParam("Virur presets", 1025, 75),
    PointParam("Position", 50, 50),
    PopupParam("Type of blink", 3, 11,
               "Type1|Type2|Type3|Cross 1|Cross 2|Cross 3|Custom1|Custom2|Custom 3|Round|Arch"),
    FixedSlider("Size", 50, 0, 1000, 0, 150),
    FixedSlider("Size 2", 50, 0, 1000, 10, 150),
    FixedSlider("Width", 50, 0, 1000, 0, 150),
    IntSlider("Custom rays count", 5, 1, 1000, 2, 25),
    FixedSlider("Dispersion", 0, 0, 1000, 0, 150),
    AngleParam("Angle", 15),
    FixedSlider("Value", 60, 0, 1000, 0, 150),
    ColorParam("Color", 255, 255, 255),
    FixedSlider("Rainbow", 50, -1000, 1000, -150, 150),
    PopupParam("Highlight add mode", 2, 3, "Mode#1|Mode#2|Mode#3"),
    WithParamFlags(CheckboxParam("Cut alpha", true), 1),
    PopupParam("Mix with original", 3, 3, "Replace|Normal|Add"),
};
constexpr int kBlinkParamCount = ParamCount(kBlinkParams);

// Positions in the host's parameter list; the host and the preset files know them by these.
enum EBlinkParam : int {
    kBlinkParamInput = 0,  // the input layer
    kBlinkParamInformation = ParamIndex(kBlinkParams, "Information"),
    kBlinkParamPresets = ParamIndex(kBlinkParams, "Virur presets"),
    kBlinkParamPosition = ParamIndex(kBlinkParams, "Position"),
    kBlinkParamType = ParamIndex(kBlinkParams, "Type of blink"),
    kBlinkParamSize = ParamIndex(kBlinkParams, "Size"),
    kBlinkParamSize2 = ParamIndex(kBlinkParams, "Size 2"),
    kBlinkParamWidth = ParamIndex(kBlinkParams, "Width"),
    kBlinkParamRaysCount = ParamIndex(kBlinkParams, "Custom rays count"),
    kBlinkParamDispersion = ParamIndex(kBlinkParams, "Dispersion"),
    kBlinkParamAngle = ParamIndex(kBlinkParams, "Angle"),
    kBlinkParamValue = ParamIndex(kBlinkParams, "Value"),
    kBlinkParamColor = ParamIndex(kBlinkParams, "Color"),
    kBlinkParamRainbow = ParamIndex(kBlinkParams, "Rainbow"),
    kBlinkParamAddMode = ParamIndex(kBlinkParams, "Highlight add mode"),
    kBlinkParamCutAlpha = ParamIndex(kBlinkParams, "Cut alpha"),
    kBlinkParamMix = ParamIndex(kBlinkParams, "Mix with original"),
};

PF_Err BlinkUserChangedParam(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                             A_long index);
