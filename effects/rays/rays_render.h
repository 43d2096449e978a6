// The rays effect's render: reads every parameter of the frame into the rays settings, prepares
// the emitter with the map of the layer it needs, draws the rays and mixes them with the layer.
#pragma once

#include <cstdint>

#include "effects/rays/rays_settings.h"
#include "host/pf_api.h"

// The settings of the frame at the host's time from the parameters (4 .. 58); frameWidth is the
// output's width in pixels, which the sizes are scaled by.
RaysSettings ReadRaysSettings(PF_InData* in_data, PF_ParamDef* params[], int32_t frameWidth);

PF_Err RaysRender(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
