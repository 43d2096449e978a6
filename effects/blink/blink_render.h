// The blink effect's render: one glint of two, four or a chosen number of rays, a ring or an
// arc at "Position", drawn from the fascia fields of the lens-flare record and mixed with the layer.
#pragma once

#include <cstdint>
#include <vector>

#include "render/render_codes.h"

#include "host/pf_api.h"

struct CGlintRenderState;
struct CGlintRenderer;

// What the drawing reads besides the fascia fields; written by every render.
struct CBlinkSettings {
    float size2Factor = 0.0f;  // odd arms of the Cross types, and the arc's span
    float ringThickness = 0.0f;  // a fraction of the ring's radius
    int32_t customRaysCount = 0;
    float dispersion = 0.0f;
};

extern CBlinkSettings BlinkSettings;

PF_Err BlinkRender(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// The parameters into the fascia fields, `glint.addMode`, `maskBySource` and BlinkSettings (the
// frame group set up already). Returns the "Mix with original" choice.
uint8_t FillBlinkSettings(CGlintRenderState& state, PF_ParamDef* params[]);

// One ray of the glint as the polygon receives it.
struct CBlinkRay {
    EShadeRule shadeType;
    float length, halfWidth, angle;
    uint8_t alternateSide;
};

// The rays of a ray type (1 to 9), each with its one draw of the generator taken in order;
// empty for the other types.
std::vector<CBlinkRay> PlanBlinkRays(const CGlintRenderState& state);

// Records the glint of the current settings in the renderer's draw list.
void DrawBlink(CGlintRenderer& renderer);
