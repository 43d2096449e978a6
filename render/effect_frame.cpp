/*
 * Runs one render under the shared renderer's interruptible watch: sets up the frame from the
 * input layer and output, lets the effect read and draw, flushes the recorded drawing, then mixes
 * only when the answered mode is above kReplace.
 */
#include "render/effect_frame.h"

#include "render/renderer.h"

PF_Err RenderFrame(PF_InData* in_data, PF_ParamDef* params[], PF_LayerDef* output,
                   const std::function<EMixMode(CGlintRenderer&, const CFrameInput&)>& readAndDraw) {
    CGlintRenderer& renderer = ModuleRenderer();
    return renderer.RunInterruptible(in_data, [&] {
        // Parameter 0 is every effect's input layer.
        renderer.SetupFrame(in_data, &params[0]->u.ld, output);
        const EMixMode mix = readAndDraw(renderer, CFrameInput{in_data, params, renderer.state.frame});
        renderer.Flush();
        if (mix > EMixMode::kReplace) MixWithOriginal(FrameTarget(renderer.state.frame), mix);
    });
}
