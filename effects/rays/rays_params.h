// The rays effect's 58 parameters after the input layer, and its interface rules.
#pragma once

#include "framework/param_table.h"
#include "host/pf_api.h"

// Positions in the host's parameter list; the host and the preset files know them by these.
enum ERaysParam : int {
    kRaysInput = 0,
    kRaysInformation = 1,
    kRaysSourceGroup = 2,
    kRaysSourcePresets = 3,
    kRaysDensity = 4,
    kRaysPath = 5,
    kRaysStandardPath = 6,
    kRaysControlGroup = 7,
    kRaysStart = 8,
    kRaysEnd = 9,
    kRaysControlStart = 10,
    kRaysControlEnd = 11,
    kRaysOrientation = 13,
    kRaysCentripetalCenter = 14,
    kRaysAngle = 15,
    kRaysAngleDispersion = 16,
    kRaysAngleOscillation = 17,
    kRaysAngleAmplitude = 18,
    kRaysAngleFrequency = 19,
    kRaysAngleJittering = 20,
    kRaysCompleteness = 21,
    kRaysShift = 22,
    kRaysMotionSpeed = 23,
    kRaysMotionDirection = 24,
    kRaysAddMotionType = 25,
    kRaysMotionAmplitude = 26,
    kRaysMotionFrequency = 27,
    kRaysJittering = 28,
    kRaysRandomSeed = 29,
    kRaysRaysPresets = 31,
    kRaysGeometryGroup = 32,
    kRaysType = 33,
    kRaysSize = 34,
    kRaysSizeDependOnSource = 35,
    kRaysSizeDispersion = 36,
    kRaysSizeOscillationType = 37,
    kRaysSizeAmplitude = 38,
    kRaysSizeFrequency = 39,
    kRaysSizeJittering = 40,
    kRaysWidth = 41,
    kRaysColorGroup = 43,
    kRaysValue = 44,
    kRaysValueDispersion = 45,
    kRaysValueAmplitude = 46,
    kRaysValueFrequency = 47,
    kRaysFading = 48,
    kRaysColorSchema = 49,
    kRaysColority = 50,
    kRaysColorDispersion = 51,
    kRaysColorRainbow = 52,
    kRaysColorAmplitude = 53,
    kRaysColorFrequency = 54,
    kRaysColorOfRays = 55,
    kRaysAddMode = 57,
    kRaysMix = 58,
    kRaysParamCount = 59,
};

extern const CParamRow kRaysParams[kRaysParamCount];

// The preset sets of the two strips, "Source presets" and "Rays presets", in strip order.
constexpr const char* kRaysStripSets[2] = {"Emmiter", "Geometry"};

PF_Err RaysUserChangedParam(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                            A_long index);
