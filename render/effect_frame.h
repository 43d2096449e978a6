// The render command every effect shares: the frame set up, the effect's settings read, its
// drawing run under the host's watch (a stop cancels it and rolls back what carries to the next
// render), the recorded list drawn and the light mixed with the layer as "Mix with original"
// says. An effect supplies only its read and its draw.
#pragma once

#include <functional>

#include "host/pf_api.h"
#include "render/render_codes.h"
#include "render/render_state.h"

struct CGlintRenderer;

// What an effect's read and draw are handed besides the renderer: the host's records and the
// frame just set up.
struct CFrameInput {
    PF_InData* in_data;
    PF_ParamDef** params;
    const CGlintFrame& frame;
};

// The shared frame around `readAndDraw`, which reads the settings, draws them into the renderer
// and answers their "Mix with original". Every value above "Replace" mixes.
PF_Err RenderFrame(PF_InData* in_data, PF_ParamDef* params[], PF_LayerDef* output,
                   const std::function<EMixMode(CGlintRenderer&, const CFrameInput&)>& readAndDraw);

// RenderFrame with an effect's read (settings from a CFrameInput, with their `mix`) and its draw
// (the renderer, the settings and the CFrameInput).
template <typename TRead, typename TDraw>
PF_Err RenderEffectFrame(PF_InData* in_data, PF_ParamDef* params[], PF_LayerDef* output, TRead&& read, TDraw&& draw) {
    return RenderFrame(in_data, params, output, [&](CGlintRenderer& renderer, const CFrameInput& input) {
        const auto settings = read(input);
        draw(renderer, settings, input);
        return settings.mix;
    });
}
