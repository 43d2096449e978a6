#include "render/renderer.h"

#include <new>

#include "framework/host_interrupt.h"
#include "framework/preset_library.h"
#include "framework/random.h"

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
    if (ModuleInterrupt().Poll()) throw CRenderInterrupted{};
    list.Add(paint, shape, rowBegin, rowEnd);
    if (list.Records().size() >= kDrawListPiece) Flush();
}

void CGlintRenderer::Flush() {
    RasterizeDrawList(list, FrameTarget(state));
    list.Clear();
    if (ModuleInterrupt().Stopping()) throw CRenderInterrupted{};
}

PF_Err CGlintRenderer::RunInterruptible(const PF_InData* in_data, const std::function<void()>& work) {
    CHostInterrupt& interrupt = ModuleInterrupt();
    const CGlintRenderState before = state;
    const uint32_t random = RandomState();
    PF_Err answer = PF_Err_NONE;
    {
        const CHostWatch watch(interrupt, in_data);
        try {
            work();
        } catch (const CRenderInterrupted&) {
        } catch (const std::bad_alloc&) {
            // Memory that runs out half-way leaves the frame half-drawn, as a stop does.
            answer = PF_Err_OUT_OF_MEMORY;
        }
        // A pass that saw the stop skipped its rows without throwing.
        if (answer == PF_Err_NONE && interrupt.Stopping()) answer = interrupt.Answer();
    }
    if (answer == PF_Err_NONE) return PF_Err_NONE;
    // The frame is the host's to throw away; what carries to the next render is as it was. The
    // map stays the caller's to free.
    float* const sourceMap = state.sourceMap;
    state = before;
    state.sourceMap = sourceMap;
    SeedRandom(random);
    list.Clear();
    return answer;
}

CGlintRenderer& ModuleRenderer() { return g_moduleRenderer; }

void ResetRenderState() {
    g_moduleRenderer.state = CGlintRenderState{};
    g_moduleRenderer.list.Clear();
    g_moduleRenderer.sourceMaps.Clear();
}
