/*
 * Builds a ray polygon's corners and shading lines from the renderer's paint and shape settings,
 * then records it for the kernels. SetQuad and SetTriangle store the size, angle and centre. They
 * place the corners rotated about the centre and fill edgeLines by the paint's shading rule. They
 * then turn the edge order to start at the corner with the largest y and flag whether every corner
 * lies within the drawable extent. Fill copies that state, the colour and the row span into a
 * CPolygonShape and records it. DrawRayGlint repeats set-up and fill once per ray, stepping the
 * angle.
 */
#include "render/ray_polygon.h"

#include <algorithm>
#include <cmath>

#include "framework/numeric.h"
#include "framework/random.h"
#include "render/kernels/hls.h"
#include "render/kernels/polygon_parts.h"
#include "render/render_math.h"
#include "render/renderer.h"

// Rotates the local point (x across the ray, y along it) by angle and moves it to the centre. With
// angle 0, (w, L) lands at (centerX + w, centerY + L). Needs angle and centre set first.
void CRayPolygon::PlaceCorner(int index, float x, float y) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    vertices[index] = {x * c - y * s + centerX, x * s + y * c + centerY};
}

// Keeps the line through the two points as a, b, c, with n the length of (a, b). Equal points, or
// NaN input, give an n that fails the test, and n becomes 1, so n is never zero.
void CRayPolygon::SetLine(int index, float x1, float y1, float x2, float y2) {
    CEdgeLine& line = edgeLines[index];
    LineThroughPoints(x1, y1, x2, y2, line.a, line.b, line.c);
    line.n = std::sqrt(line.a * line.a + line.b * line.b);
    if (!(line.n > 0.0f)) line.n = 1.0f;
}

void CRayPolygon::SetQuad(const CGlintRenderer& renderer, float newLength, float newHalfWidthBase,
                          float newHalfWidthTip, float angleDeg, float newCenterX, float newCenterY) {
    length = newLength;
    // Zero or negative widths are raised to a tiny positive half width.
    halfWidthBase = std::max(newHalfWidthBase, 0.0001f);
    halfWidthTip = std::max(newHalfWidthTip, 0.0001f);
    // Degrees to radians: 90 gives about 1.5708.
    angle = angleDeg * kRenderPi / 180.0f;
    centerX = newCenterX;
    centerY = newCenterY;
    vertexCount = 4;
    BuildQuadEdges(renderer);
    // The corners keep the base half width; the shading divides by the larger one.
    halfWidthBase = std::max(halfWidthBase, halfWidthTip);
    // BuildQuadEdges resets the edge order to 0,1,2,3 before this runs. FindTopEdge also sets
    // minY, which Fill records.
    RotateEdgeOrder(FindTopEdge());
    CheckDrawable();
}

void CRayPolygon::SetTriangle(const CGlintRenderer& renderer, float newLength, float halfWidth, float angleDeg,
                              float newCenterX, float newCenterY) {
    length = newLength;
    halfWidthBase = std::max(halfWidth, 0.0001f);
    angle = angleDeg * kRenderPi / 180.0f;
    centerX = newCenterX;
    centerY = newCenterY;
    vertexCount = 3;
    BuildTriangleEdges(renderer);
    RotateEdgeOrder(FindTopEdge());
    CheckDrawable();
}

void CRayPolygon::BuildQuadEdges(const CGlintRenderer& renderer) {
    const CShapeSettings& st = renderer.state.shape;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    PlaceCorner(0, halfWidthBase, 0.0f);
    PlaceCorner(1, halfWidthTip, length);
    PlaceCorner(2, -halfWidthTip, length);
    PlaceCorner(3, -halfWidthBase, 0.0f);
    SetLine(0, vertices[0].x, vertices[0].y, centerX, centerY);
    const float tipX = centerX - length * s;
    const float tipY = centerY + length * c;
    switch (renderer.state.paint.shadeRule) {
        case EShadeRule::kAxis:
        case EShadeRule::kAxisRoot:
            SetLine(1, centerX, centerY, tipX, tipY);
            break;
        case EShadeRule::kSideRoot:
            SetLine(1, centerX, centerY, tipX, tipY);
            if (alternateSide == 0)
                SetLine(2, vertices[2].x, vertices[2].y, vertices[3].x, vertices[3].y);
            else
                SetLine(2, vertices[0].x, vertices[0].y, vertices[1].x, vertices[1].y);
            break;
        case EShadeRule::kAxisFromCenter:
            SetLine(1, centerX, centerY, tipX, tipY);
            SetLine(2, st.shadeCenterX, st.shadeCenterY, st.shadeCenterX + length * c, st.shadeCenterY + length * s);
            break;
        case EShadeRule::kSideEdge: {
            bool firstSide = false;
            switch (renderer.options.shadeEdge) {
                case ShadeEdge::kByPhase:
                    // A phase above 0.5 shades from the edge through corners 0 and 1. kFixed keeps
                    // false, and so the edge through corners 2 and 3.
                    firstSide = st.shadePhase > 0.5f;
                    break;
                case ShadeEdge::kFixed:
                    break;
                case ShadeEdge::kRandom:
                    firstSide = Random() % 2 != 0;
                    break;
            }
            if (firstSide)
                SetLine(1, vertices[0].x, vertices[0].y, vertices[1].x, vertices[1].y);
            else
                SetLine(1, vertices[2].x, vertices[2].y, vertices[3].x, vertices[3].y);
            break;
        }
        default:
            break;
    }
    // The edges walk the corners 0, 1, 2, 3 and close back to 0.
    edgeOrder[0] = {0, 1};
    edgeOrder[1] = {1, 2};
    edgeOrder[2] = {2, 3};
    edgeOrder[3] = {3, 0};
}

void CRayPolygon::BuildTriangleEdges(const CGlintRenderer& renderer) {
    const CShapeSettings& st = renderer.state.shape;
    PlaceCorner(0, -halfWidthBase, 0.0f);
    PlaceCorner(1, 0.0f, length);
    PlaceCorner(2, halfWidthBase, 0.0f);
    SetLine(0, vertices[0].x, vertices[0].y, centerX, centerY);
    SetLine(1, centerX, centerY, vertices[1].x, vertices[1].y);
    if (renderer.state.paint.shadeRule == EShadeRule::kBar) {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        SetLine(2, st.shadeCenterX, st.shadeCenterY, st.shadeCenterX + halfWidthBase * c,
                st.shadeCenterY + halfWidthBase * s);
    }
    // Walks the corners as -w base, +w base, tip, which turns the same way as the quad's order.
    edgeOrder[0] = {0, 2};
    edgeOrder[1] = {2, 1};
    edgeOrder[2] = {1, 0};
}

// Returns the position in edgeOrder whose starting corner has the largest y. Because the test is
// >=, the last of equal corners wins. For a quad at angle 0 with length 10, the corner y values
// are 0, 10, 10, 0, and position 2 is returned. The smallest corner y goes to minY.
int CRayPolygon::FindTopEdge() {
    int top = 0;
    float topY = vertices[edgeOrder[0].from].y;
    minY = topY;
    for (int k = 1; k < vertexCount; ++k) {
        const float y = vertices[edgeOrder[k].from].y;
        if (y >= topY) {
            topY = y;
            top = k;
        }
        minY = std::min(minY, y);
    }
    return top;
}

// Shifts the order cyclically so that position start comes first, using only the first vertexCount
// entries. Start 2 on four edges gives 2, 3, 0, 1. A triangle's fourth entry stays as it was.
void CRayPolygon::RotateEdgeOrder(int start) {
    CPolygonEdge old[4] = {};
    std::copy(edgeOrder, edgeOrder + 4, old);
    for (int k = 0; k < vertexCount; ++k) edgeOrder[k] = old[(start + k) % vertexCount];
}

// Any used corner coordinate beyond kMaxDrawExtent, or NaN, clears the flag.
void CRayPolygon::CheckDrawable() {
    drawable_ = true;
    for (int k = 0; k < vertexCount; ++k)
        if (!IsDrawable(vertices[k].x) || !IsDrawable(vertices[k].y)) drawable_ = false;
}


// The colour and hue base are set even when nothing is drawn, so the paint carried to the next
// element is the same either way.
void CRayPolygon::Fill(CGlintRenderer& renderer, int32_t r, int32_t g, int32_t b) {
    CPaint& paint = renderer.state.paint;
    paint.SetColor(r, g, b);
    if (paint.hueShiftOn) TakeBaseHls(paint);
    if (!drawable_) return;
    CPolygonShape shape{};
    float maxY = vertices[0].y;
    // All four vertex and edge-order slots are copied, including a triangle's unused fourth. maxY
    // takes only the used corners.
    for (int k = 0; k < 4; ++k) {
        shape.vertices[k] = vertices[k];
        shape.edgeOrder[k] = edgeOrder[k];
    }
    for (int k = 0; k < vertexCount; ++k) maxY = std::max(maxY, vertices[k].y);
    for (int k = 0; k < 3; ++k) shape.edgeLines[k] = edgeLines[k];
    shape.length = length;
    shape.halfWidthBase = halfWidthBase;
    shape.minY = minY;
    shape.vertexCount = vertexCount;
    // Every row the scan visits lies between the lowest and the highest corner.
    const CRowSpan rows =
        FrameRows(static_cast<int64_t>(std::floor(minY)), static_cast<int64_t>(std::ceil(maxY)),
                  renderer.state.frame.height);
    renderer.Record(paint, shape, rows.begin, rows.end);
}

void DrawRayGlint(CGlintRenderer& renderer, EGlintType type, float centerX, float centerY, float length, float width,
                  float angleDeg, float rays, int32_t r, int32_t g, int32_t b, float opacity) {
    // More rays than this cannot be told apart; an endless count would never finish.
    constexpr float kMaxRays = 65536.0f;
    // The negated tests also reject NaN rays and NaN length.
    if (!(rays > 0.0f) || !(length > 0.0f) || rays > kMaxRays) return;
    CPaint& paint = renderer.state.paint;
    CRayPolygon polygon;
    paint.SetOpacity(opacity);
    // With rays 4 and angle 10, rays are drawn at 10, 100, 190 and 280 degrees. A count of 2.5
    // draws three rays 144 degrees apart.
    const float step = 360.0f / rays;
    float a = angleDeg;
    for (int k = 0; static_cast<float>(k) < rays; ++k, a += step) {
        switch (type) {
            case EGlintType::kRays1:
                // The rule is set before the set-up because the edge builders read it from the
                // renderer's paint.
                paint.SetShadeRule(EShadeRule::kSpike);
                polygon.SetTriangle(renderer, length, width, a, centerX, centerY);
                break;
            case EGlintType::kRays2:
                paint.SetShadeRule(EShadeRule::kAxis);
                polygon.SetQuad(renderer, length, width / 2.0f, width / 2.0f, a, centerX, centerY);
                break;
            case EGlintType::kRays3:
                paint.SetShadeRule(EShadeRule::kAxis);
                polygon.SetQuad(renderer, length, width / 2.0f, width / 20.0f, a, centerX, centerY);
                break;
            case EGlintType::kRays4:
                paint.SetShadeRule(EShadeRule::kAxis);
                polygon.SetQuad(renderer, length, width / 5.0f, width * 1.5f, a, centerX, centerY);
                break;
            case EGlintType::kRays5:
                paint.SetShadeRule(EShadeRule::kSideEdge);
                polygon.SetQuad(renderer, length, width, width, a, centerX, centerY);
                break;
            // An unknown type draws nothing but still advances the angle.
            default:
                continue;
        }
        polygon.Fill(renderer, r, g, b);
    }
}
