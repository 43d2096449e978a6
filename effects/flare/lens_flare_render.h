// The lens-flare effect's render: the parameters into a settings value, the flare, the mix.
#pragma once

#include <cstdint>

#include "render/flare_params.h"
#include "render/render_codes.h"

#include "host/pf_api.h"

// A frame's parameters, read once at the start of its render.
struct CLensFlareSettings {
    CLensFlareParams flare;
    EMixMode mix{};
};

PF_Err FlareRender(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// The parameters of a frame `frameWidth` pixels wide, the unit of the flare size and of two
// widths. A value jitter seeds the generator with `currentTime` for its one draw.
CLensFlareSettings ReadLensFlareSettings(PF_ParamDef* params[], int32_t frameWidth, A_long currentTime);
