// The plain loops of the primitives, pixel by pixel as each element is defined: the reference row
// of the kernel table (reference_kernels.cpp), which every other row must match bit for bit. Each
// draws a recorded primitive into the rows of a target, on its own copy of the paint.
#pragma once

#include "render/kernels/paint.h"
#include "render/kernels/render_target.h"
#include "render/kernels/shapes.h"

void RasterGlowDiskPlain(const CRenderTarget& target, CPaint paint, const CGlowDiskShape& disk);
void RasterFourPointStarPlain(const CRenderTarget& target, CPaint paint, const CStarShape& star);
void RasterHaloRingPlain(const CRenderTarget& target, CPaint paint, const CRingShape& ring);
void RasterSpritePlain(const CRenderTarget& target, CPaint paint, const CSpriteShape& sprite);
void RasterPolygonPlain(const CRenderTarget& target, CPaint paint, const CPolygonShape& polygon);
