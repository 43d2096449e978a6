// The primitives as the drawing records them and the kernels fill them: what each raster loop needs
// beyond the paint and the target. The drawing (render/radial.cpp, render/ray_polygon.cpp,
// render/renderer.cpp) makes them, its draw list keeps them, and a row of the kernel table fills
// them into the rows of a target.
#pragma once

#include <cstdint>

#include "render/kernels/kernel_codes.h"

// One pixel of the pixel writer.
struct CPixelShape {
    int32_t x, y;
    float intensity;
};

struct CGlowDiskShape {
    float centerX, centerY;
    int32_t radius;
    EModulation modulation;
    EGlowProfile profile;
};

struct CStarShape {
    float size, centerX, centerY, cosAngle, sinAngle;
};

struct CRingShape {
    float centerX, centerY;
    int32_t radius;
    ERingType type;
    float edge, e, inner, inner2, thickness;  // in units of the radius
    float a0, a1, b0, b1, fade;               // the arc, degrees
};

struct CSpriteShape {
    float centerX, centerY;
    int32_t n;  // texels across
    float opacity;
    ESpriteVariant variant;
};

struct CPolygonPoint {
    float x, y;
};
struct CPolygonEdge {
    uint8_t from, to;
};
struct CEdgeLine {
    float a, b, c, n;  // a x + b y + c = 0; n = sqrt(a^2 + b^2), or 1 for a degenerate line
};

// What the fill of one ray polygon needs: its corners in scan order and its shading lines.
struct CPolygonShape {
    CPolygonPoint vertices[4];
    CPolygonEdge edgeOrder[4];
    CEdgeLine edgeLines[3];  // line 0 the base line; lines 1 and 2 by the shading rule
    float length;
    float halfWidthBase;
    float minY;
    int32_t vertexCount;
};
