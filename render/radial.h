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

// Direction of the offset (dx, dy) at distance d, in radians from 0 to 2 pi.
float PixelDirection(float dx, float dy, float d);

// Distance (times 0.1) from the direction b (radians) shifted by a (degrees) to the nearest of
// evenly spaced rays whose density the paint's `modParam` sets.
float RayAngleDistance(const CPaint& paint, float a, float b);
// Two families of rays curving in opposite senses as the distance d grows.
float TwinRayDistance(const CPaint& paint, float d, float angle);
// Modulation texture sampled along a twisted spiral; `modParam` is the twist.
float SamplePolarTexture(const CPaint& paint, float a, float b);
// Modulation value of selector m for a pixel at distance d in direction theta, with
// (polarA, polarB) the texture offsets.
float ModulationValue(const CPaint& paint, EModulation m, float d, float theta, float polarA, float polarB);

void DrawGlowDisk(CGlintRenderer& renderer, float centerX, float centerY, float diameter, int32_t r, int32_t g,
                  int32_t b, float opacity, EModulation modulation, EGlowProfile profile);
void DrawFourPointStar(CGlintRenderer& renderer, float size, float centerX, float centerY, float angleRad, int32_t r,
                       int32_t g, int32_t b, float opacity);
void DrawHaloRing(CGlintRenderer& renderer, float centerX, float centerY, float diameter, int32_t r, int32_t g,
                  int32_t b, float opacity, ERingType type, float thickness);
void DrawSpriteElement(CGlintRenderer& renderer, ESpriteVariant variant, float centerX, float centerY, float size,
                       int32_t r, int32_t g, int32_t b, float opacity);

// Strength of an arc of a ring at direction t (degrees) for the arc from a0 to a1 with its
// full-strength middle from b0 to b1 and fade width f; 0 outside the arc.
float ArcFactor(float t, float a0, float a1, float b0, float b1, float f);

// The plain loops, pixel by pixel as the element is defined: the reference row of the kernel
// table (render/kernels/raster_lanes.h), which every other row must match bit for bit.
void RasterGlowDiskPlain(const CRenderTarget& target, CPaint paint, const CGlowDiskShape& disk);
void RasterFourPointStarPlain(const CRenderTarget& target, CPaint paint, const CStarShape& star);
void RasterHaloRingPlain(const CRenderTarget& target, CPaint paint, const CRingShape& ring);
void RasterSpritePlain(const CRenderTarget& target, CPaint paint, const CSpriteShape& sprite);
