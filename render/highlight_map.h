// The highlights effect's work between its parameters and the glint primitives: the layer keyed
// into a per-pixel highlight map, its preview, and the jittered grid of glints drawn wherever the
// map is not zero. The keying, the clean-up and the preview run row band by row band.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "render/glint_params.h"
#include "render/highlight_key_params.h"

struct CGlintRenderer;
struct CRenderTarget;

struct CPageRelease {
    void operator()(float* block) const { platform::PageFree(block); }
};
// A frame's highlight map: width x height scores of the frame, row after row, from the page
// allocator (every value starts at 0); released with its owner. Null when there is none.
using CHighlightMap = std::unique_ptr<float, CPageRelease>;

// The map of the frame's input layer keyed by `key.maskType`. A failed allocation shows "Low
// memory!" and gives no map; an empty frame gives none silently.
CHighlightMap BuildHighlightMap(const CRenderTarget& frame, const CHighlightKeyParams& key);
// The map (the frame's size, or null: nothing) into the frame's rows as white with the map as its
// opacity.
void PreviewHighlightMap(const CRenderTarget& frame, const float* map);
// One glint per grid cell whose map value is not zero; nothing without a map.
void ScatterHighlightGlints(CGlintRenderer& renderer, const CGlintParams& glint, const float* map);

// The grid step of a density: never below 0.005, so the grid stays bounded (NaN too).
float HighlightGridStep(float density);

// Bytes of the map of a frame, computed without overflow.
size_t HighlightMapBytes(int width, int height);
