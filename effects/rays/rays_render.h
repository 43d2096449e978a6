// The rays effect's render: reads every parameter of the frame into the module-level records,
// builds the source map the emitter needs, draws the rays and mixes them with the layer.
#pragma once

#include "host/pf_api.h"

struct CGlintRenderState;

// Fills the glint state, the emitter path and the rays settings from the parameters (5 .. 58)
// and the host's time; the frame itself is not touched.
void FillRaysSettings(CGlintRenderState& state, PF_InData* in_data, PF_ParamDef* params[]);

PF_Err RaysRender(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
