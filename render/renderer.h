// The glint renderer a module owns: the render state its drawing carries between elements and
// frames, and the list a frame's drawing is recorded into before it is rasterised.
#pragma once

#include <functional>

#include "render/draw_list.h"
#include "render/render_state.h"
#include "render/source_maps.h"

struct CGlintRenderer {
    // The module's settings of the polygon shading, fixed when the renderer is made.
    explicit CGlintRenderer(const CRendererSettings& settings);

    const CRendererSettings options;
    CGlintRenderState state;
    CDrawList list;
    // The layer's maps and what the emitters build from them, kept from frame to frame.
    CSourceMapCache sourceMaps;

    // The frame set-up of a render (SetupRenderFrame) with an empty list, so nothing a render
    // that failed half-way recorded is drawn into the next; the module's layer size follows the
    // frame.
    void SetupFrame(const PF_InData* in_data, const PF_LayerDef* input, PF_LayerDef* output);
    // Records a primitive. A long list is rasterised and emptied as it goes: the drawing never
    // reads the output, so drawing the list in pieces gives every pixel the same operations, and
    // a frame of millions of primitives needs no more memory than one piece. Under RunInterruptible
    // it asks the host now and then, and throws CRenderInterrupted once the host has asked to stop:
    // the drawing that records holds nothing that unwinding would lose.
    void Record(const CPaint& paint, const CDrawShape& shape, int32_t rowBegin, int32_t rowEnd);
    // The record back to the module's start, the list empty, nothing kept of the layer.
    void Reset();
    // Rasterises what has been recorded into the frame of the state, then empties the list; throws
    // CRenderInterrupted when the host asked to stop meanwhile.
    void Flush();

    // Runs a render's work under the host's abort and progress callbacks. When the host asks to
    // stop, the work ends at the next primitive, band or pass, the carried render state, the layer
    // size and the random generator go back to what they were before the work began, and the
    // host's answer (PF_Interrupt_CANCEL) is returned. An allocation that fails (std::bad_alloc)
    // ends the work the same way and answers PF_Err_OUT_OF_MEMORY. Else PF_Err_NONE. What the work
    // leaves in the caller's hands (maps, paths, locks) is the caller's to release either way.
    PF_Err RunInterruptible(const PF_InData* in_data, const std::function<void()>& work);
};

// Records one pixel of the current paint at (x, y); the draw list's raster pass combines it with
// the output pixel under the paint's blend code. Pixels outside the frame and intensities not above
// 0 are left out.
void PlotGlintPixel(CGlintRenderer& renderer, int32_t x, int32_t y, float intensity);

// Primitives a list holds before it is rasterised on the way.
constexpr size_t kDrawListPiece = 65536;

// The module's renderer, made with the settings of the module's row. The host calls a module for
// one command at a time; the render command hands it to the drawing.
CGlintRenderer& ModuleRenderer();

// The module's renderer and layer size back to their state at module load, the list empty; for
// tests.
void ResetRenderState();
