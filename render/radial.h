// Radial primitives centred on a point: glow disk, four-pointed star, halo ring and arc, and the
// sprite stamps, with their ray, texture and ring modulations. Each Draw function does the
// element's work on the render state and records the element in the draw list; its Raster
// function draws a recorded element into the rows of a target.
#pragma once

#include <cstdint>

#include "render/kernels/paint.h"
#include "render/kernels/render_target.h"
#include "render/kernels/shapes.h"

struct CGlintRenderer;

void DrawGlowDisk(CGlintRenderer& renderer, float centerX, float centerY, float diameter, int32_t r, int32_t g,
                  int32_t b, float opacity, EModulation modulation, EGlowProfile profile);
void DrawFourPointStar(CGlintRenderer& renderer, float size, float centerX, float centerY, float angleRad, int32_t r,
                       int32_t g, int32_t b, float opacity);
void DrawHaloRing(CGlintRenderer& renderer, float centerX, float centerY, float diameter, int32_t r, int32_t g,
                  int32_t b, float opacity, ERingType type, float thickness);
void DrawSpriteElement(CGlintRenderer& renderer, ESpriteVariant variant, float centerX, float centerY, float size,
                       int32_t r, int32_t g, int32_t b, float opacity);

// The plain loops, pixel by pixel as the element is defined: the reference row of the kernel
// table (render/kernels/raster_lanes.h), which every other row must match bit for bit.
void RasterGlowDiskPlain(const CRenderTarget& target, CPaint paint, const CGlowDiskShape& disk);
void RasterFourPointStarPlain(const CRenderTarget& target, CPaint paint, const CStarShape& star);
void RasterHaloRingPlain(const CRenderTarget& target, CPaint paint, const CRingShape& ring);
void RasterSpritePlain(const CRenderTarget& target, CPaint paint, const CSpriteShape& sprite);
