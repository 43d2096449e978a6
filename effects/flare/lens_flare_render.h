// The lens-flare effect's render: parameters into the flare record, the flare, the mix.
#pragma once

#include "host/pf_api.h"

struct CGlintRenderState;

PF_Err FlareRender(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// The parameters into `flare` and the modulation group, for a frame already set up: the
// current time seeds the value jitter.
void FillLensFlareSettings(CGlintRenderState& state, PF_InData* in_data, PF_ParamDef* params[]);
