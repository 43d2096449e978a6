/*
 * Declares the export macro for the entry point and the handlers it dispatches to; UpdateParamsUI
 * replays the changed-parameter handler for each index from 2 up, and HandleEvent routes click,
 * draw and cursor events.
 */
#pragma once

#include "host/pf_api.h"

#if defined(_WIN32)
#define FX_EXPORT __declspec(dllexport)
#else
#define FX_EXPORT __attribute__((visibility("default")))
#endif

PF_Err UpdateParamsUI(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
PF_Err HandleEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                   PF_EventExtra* event);
PF_Err About(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
