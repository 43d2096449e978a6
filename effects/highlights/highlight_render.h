// The highlights effect's render: parameters into the glint renderer's state, the highlight map,
// then its preview or the glints and the mix with the layer.
#pragma once

#include "host/pf_api.h"

struct CGlintRenderState;

PF_Err HighlightRender(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// The parameters into `glint` and `key` (the frame group set up already).
void FillHighlightSettings(CGlintRenderState& state, PF_ParamDef* params[]);

// Whole frames of the layer's local time; 0 when the step is 0.
float HighlightFrameTime(A_long currentTime, A_long localTimeStep);
