// The lens-flare module's global set-up and effect-panel handlers: the framework's, with the
// constants of the module's row (five preset strips, four textures).
#pragma once

#include "host/pf_api.h"

// Folders from the module's path and the four textures 999, 9991, 9992, 9993, in that order.
PF_Err FlareGlobalSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// The Information panel (1) and the strips on 9, 21, 61, 75 and 92; an instance without a
// record ignores them.
PF_Err FlareDrawEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                      PF_EventExtra* event);
PF_Err FlareClickEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                       PF_EventExtra* event);
PF_Err FlareAdjustCursorEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                              PF_EventExtra* event);
