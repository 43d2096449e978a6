#include "render/renderer.h"

#include "framework/preset_library.h"

namespace {

CGlintRenderer g_moduleRenderer;

// A preset applied from the effect panel takes the layer's size into the render state and scales
// its points by it; the preset code sits below the renderer, so the renderer hands it the fields.
[[maybe_unused]] const bool g_presetFrameBound =
    (BindPresetFrameSize(&g_moduleRenderer.state.width, &g_moduleRenderer.state.height), true);

}  // namespace

void CGlintRenderer::SetupFrame(const PF_InData* in_data, const PF_LayerDef* input, PF_LayerDef* output) {
    list.Clear();
    SetupRenderFrame(state, in_data, input, output);
}

void CGlintRenderer::Record(const CPaint& paint, const CDrawShape& shape, int32_t rowBegin, int32_t rowEnd) {
    list.Add(paint, shape, rowBegin, rowEnd);
    if (list.Records().size() >= kDrawListPiece) Flush();
}

void CGlintRenderer::Flush() {
    RasterizeDrawList(list, FrameTarget(state));
    list.Clear();
}

CGlintRenderer& ModuleRenderer() { return g_moduleRenderer; }

void ResetRenderState() {
    g_moduleRenderer.state = CGlintRenderState{};
    g_moduleRenderer.list.Clear();
}
