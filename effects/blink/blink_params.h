// The blink effect's 16 parameters after the input layer, and its interface rule.
#pragma once

#include "framework/param_table.h"
#include "host/pf_api.h"

// Positions in the host's parameter list; the host and the preset files know them by these.
enum EBlinkParam : int {
    kBlinkParamInput = 0,
    kBlinkParamInformation = 1,
    kBlinkParamPresets = 2,
    kBlinkParamPosition = 3,
    kBlinkParamType = 4,
    kBlinkParamSize = 5,
    kBlinkParamSize2 = 6,
    kBlinkParamWidth = 7,
    kBlinkParamRaysCount = 8,
    kBlinkParamDispersion = 9,
    kBlinkParamAngle = 10,
    kBlinkParamValue = 11,
    kBlinkParamColor = 12,
    kBlinkParamRainbow = 13,
    kBlinkParamAddMode = 14,
    kBlinkParamCutAlpha = 15,
    kBlinkParamMix = 16,
    kBlinkParamCount = 17,
};

extern const CParamRow kBlinkParams[kBlinkParamCount];

PF_Err BlinkUserChangedParam(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                             A_long index);
