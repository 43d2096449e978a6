// Shaded convex ray polygons (a spike or a symmetric trapezoid about a centre point), set up with
// their shading lines and recorded for the kernels' scanline fill with optional soft edges, and
// the star of them that draws a ray glint.
#pragma once

#include <cstdint>

#include "render/glint_params.h"
#include "render/kernels/shapes.h"

struct CGlintRenderer;

class CRayPolygon {
public:
    float length = 0.0f;
    float halfWidthBase = 0.0f;  // after SetQuad the larger half width
    float halfWidthTip = 0.0f;
    float angle = 0.0f;          // radians
    float centerX = 0.0f;
    float centerY = 0.0f;
    CPolygonPoint vertices[4] = {};
    CPolygonEdge edgeOrder[4] = {};
    CEdgeLine edgeLines[4] = {};
    float minY = 0.0f;
    int32_t vertexCount = 0;
    uint8_t alternateSide = 0;  // shading rule 21: 0 shades from the edge through corners 2 and 3

    // Set the paint's shading rule (and the shading centre, phase or side it needs) in the
    // renderer before the set-up; a rule-3 quad of a module that picks its edge at random draws
    // from the generator.
    void SetQuad(const CGlintRenderer& renderer, float length, float halfWidthBase, float halfWidthTip,
                 float angleDeg, float centerX, float centerY);
    void SetTriangle(const CGlintRenderer& renderer, float length, float halfWidth, float angleDeg, float centerX,
                     float centerY);
    // Sets the colour (and the base of the hue shift) and records the polygon with the paint.
    void Fill(CGlintRenderer& renderer, int32_t r, int32_t g, int32_t b);

private:
    // A polygon with a corner no float row or column can hold exactly draws nothing.
    bool drawable_ = false;

    void PlaceCorner(int index, float x, float y);
    void SetLine(int index, float x1, float y1, float x2, float y2);
    void BuildQuadEdges(const CGlintRenderer& renderer);
    void BuildTriangleEdges(const CGlintRenderer& renderer);
    int FindTopEdge();
    void RotateEdgeOrder(int start);
    void CheckDrawable();
};

// A star of `rays` polygons of one of five looks (type 1 to 5), turning by 360 / rays.
void DrawRayGlint(CGlintRenderer& renderer, EGlintType type, float centerX, float centerY, float length, float width,
                  float angleDeg, float rays, int32_t r, int32_t g, int32_t b, float opacity);
