// The radial primitives as the drawing makes them: glow disk, four-pointed star, halo ring and
// arc, and the sprite stamps. Each Draw function does the element's work on the renderer's carried
// state, what it leaves there for later elements included, and records the element in the draw
// list; a row of the kernel table (render/kernels/) fills the recorded element.
#pragma once

#include <cstdint>

#include "render/kernels/kernel_codes.h"

struct CGlintRenderer;

void DrawGlowDisk(CGlintRenderer& renderer, float centerX, float centerY, float diameter, int32_t r, int32_t g,
                  int32_t b, float opacity, EModulation modulation, EGlowProfile profile);
void DrawFourPointStar(CGlintRenderer& renderer, float size, float centerX, float centerY, float angleRad, int32_t r,
                       int32_t g, int32_t b, float opacity);
void DrawHaloRing(CGlintRenderer& renderer, float centerX, float centerY, float diameter, int32_t r, int32_t g,
                  int32_t b, float opacity, ERingType type, float thickness);
void DrawSpriteElement(CGlintRenderer& renderer, ESpriteVariant variant, float centerX, float centerY, float size,
                       int32_t r, int32_t g, int32_t b, float opacity);
