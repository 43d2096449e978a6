// The glint renderer a module owns: the render state its drawing carries between elements and
// frames, and the list a frame's drawing is recorded into before it is rasterised.
#pragma once

#include "render/draw_list.h"
#include "render/render_state.h"

struct CGlintRenderer {
    CGlintRenderState state;
    CDrawList list;

    // Rasterises what has been recorded into the frame of the state, then empties the list.
    void Flush();
};

// The module's renderer. The host calls a module for one command at a time; the render command
// hands it to the drawing, and the interface rules and the preset reader store into its state.
CGlintRenderer& ModuleRenderer();

// The module's render state back to its values at module load; for tests.
void ResetRenderState();
