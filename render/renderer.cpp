/*
 * Drives the module's single renderer. Primitives are recorded into a draw list and rasterized
 * into the frame in pieces, and the host interrupt is polled on each record. RunInterruptible runs
 * a render's work. If the work stops or runs out of memory, it rolls the carried state, the layer
 * size and the random seed back to their values from before the work.
 */
#include "render/renderer.h"

#include <new>

#include "framework/host_interrupt.h"
#include "framework/preset_library.h"
#include "framework/random.h"

CGlintRenderer::CGlintRenderer(const CRendererSettings& settings)
    : options(settings), state(InitialRenderState(settings)) {}

void CGlintRenderer::SetupFrame(const PF_InData* in_data, const PF_LayerDef* input, PF_LayerDef* output) {
    // Records left from an earlier frame are dropped before the new frame's buffers are set up.
    list.Clear();
    SetupRenderFrame(state, in_data, input, output);
    ModuleLayerSize() = {state.frame.width, state.frame.height};
}

void CGlintRenderer::Reset() {
    state = InitialRenderState(options);
    list.Clear();
    sourceMaps.Clear();
}

void CGlintRenderer::Record(const CPaint& paint, const CDrawShape& shape, int32_t rowBegin, int32_t rowEnd) {
    if (ModuleInterrupt().Poll()) throw CRenderInterrupted{};
    list.Add(paint, shape, rowBegin, rowEnd);
    // Once kDrawListPiece records collect, they are drawn and cleared, which bounds the list's
    // size.
    if (list.Records().size() >= kDrawListPiece) Flush();
}

void CGlintRenderer::Flush() {
    RasterizeDrawList(list, FrameTarget(state.frame));
    list.Clear();
    if (ModuleInterrupt().Stopping()) throw CRenderInterrupted{};
}

PF_Err CGlintRenderer::RunInterruptible(const PF_InData* in_data, const std::function<void()>& work) {
    CHostInterrupt& interrupt = ModuleInterrupt();
    const CGlintRenderState before = state;
    const CLayerSize layerBefore = ModuleLayerSize();
    // Saving the seed lets a rolled-back render replay the same random choices, such as the edges
    // picked at random.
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
    float* const sourceMap = state.frame.sourceMap;
    state = before;
    // The map built during the work is kept over the restored state, so the caller can still find
    // and free it.
    state.frame.sourceMap = sourceMap;
    ModuleLayerSize() = layerBefore;
    SeedRandom(random);
    list.Clear();
    return answer;
}

void PlotGlintPixel(CGlintRenderer& r, int32_t x, int32_t y, float intensity) {
    const CGlintFrame& frame = r.state.frame;
    // The negated test rejects NaN and non-positive intensity, and pixels outside the frame are
    // never recorded.
    if (!(intensity > 0.0f) || x < 0 || y < 0 || x >= frame.width || y >= frame.height) return;
    r.Record(r.state.paint, CPixelShape{x, y, intensity}, y, y + 1);
}

CGlintRenderer& ModuleRenderer() {
    // Built on the first call from the module configuration; each later call returns the same
    // instance.
    static CGlintRenderer renderer(g_moduleConfig.renderer);
    return renderer;
}

void ResetRenderState() {
    ModuleRenderer().Reset();
    ModuleLayerSize() = {};
}
