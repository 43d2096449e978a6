// The highlights effect's render: every parameter read once into the frame's settings, the layer
// keyed into the highlight map, then the map's preview or the glints and the mix with the layer.
#pragma once

#include <cstdint>

#include "host/pf_api.h"
#include "render/glint_params.h"
#include "render/highlight_key_params.h"
#include "render/render_codes.h"

// What a frame draws, read from the parameter list at the start of its render.
struct CHighlightSettings {
    CHighlightKeyParams key;
    CGlintParams glint;
    uint32_t seed = 0;  // of the random generator
    EMixMode mix{};
};

PF_Err HighlightRender(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// The settings of a frame `frameWidth` pixels wide (glint sizes are fractions of it) at the
// layer's frame `frameTime`.
CHighlightSettings ReadHighlightSettings(PF_ParamDef* params[], int32_t frameWidth, float frameTime);

// Whole frames of the layer's local time; 0 when the step is 0.
float HighlightFrameTime(A_long currentTime, A_long localTimeStep);
