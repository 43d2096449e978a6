// The highlights effect's work between its parameters and the glint primitives: the layer keyed
// into a per-pixel highlight map (the render state's `sourceMap`), its preview, and the jittered
// grid of glints drawn wherever the map is not zero. All four work on the render state.
#pragma once

#include <cstddef>

// Allocates and fills the map by `key.maskType`. A failed allocation shows "Low memory!" and
// leaves `sourceMap` null; an empty frame leaves it null silently.
void BuildHighlightMap();
// The Contour clean-up: opaque values inside the frame (not row 0, not the side columns) become 0.
void ThinHighlightMap();
// The map into the output as white with the map as its opacity.
void PreviewHighlightMap();
// One glint per grid cell whose map value is not zero.
void ScatterHighlightGlints();

// Bytes of the map of a frame, computed without overflow.
size_t HighlightMapBytes(int width, int height);
