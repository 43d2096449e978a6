// The highlights effect's work between its parameters and the glint primitives: the layer keyed
// into a per-pixel highlight map (the render state's `sourceMap`), its preview, and the jittered
// grid of glints drawn wherever the map is not zero. The keying, the clean-up and the preview run
// row band by row band.
#pragma once

#include <cstddef>

struct CGlintRenderState;
struct CGlintRenderer;

// Allocates and fills the map by `key.maskType`. A failed allocation shows "Low memory!" and
// leaves `sourceMap` null; an empty frame leaves it null silently.
void BuildHighlightMap(CGlintRenderState& state);
// The Contour clean-up: opaque values inside the frame (not row 0, not the side columns) become 0.
void ThinHighlightMap(const CGlintRenderState& state);
// The map into the output as white with the map as its opacity.
void PreviewHighlightMap(const CGlintRenderState& state);
// One glint per grid cell whose map value is not zero.
void ScatterHighlightGlints(CGlintRenderer& renderer);

// Bytes of the map of a frame, computed without overflow.
size_t HighlightMapBytes(int width, int height);
