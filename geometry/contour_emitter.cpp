/*
 * Turns traced mask borders into contour arrays that an emitter samples by length.
 * SetupContourEmitter traces a mask and hands the result to BuildContourEmitter, which copies the
 * vertices into points, gives each edge its length, unit normal and running length sum, averages
 * the normals into the edge's end points, then frees the tracer's arrays; a trace without vertices
 * gets the frame's rectangle. SampleContourEmitter finds a segment by running length and
 * interpolates along it.
 */
#include "geometry/contour_emitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/numeric.h"
#include "geometry/emitter_path.h"
#include "geometry/large_block.h"
#include "platform/platform.h"

namespace {
// Both arrays or neither: a half-built contour is no contour.
bool AllocateContour(CEmitterPath& path, int pointCount, int segmentCount) {
    path.contourPoints =
        static_cast<CContourPoint*>(PageAllocFilledOnce(static_cast<size_t>(pointCount) * sizeof(CContourPoint)));
    path.contourSegments = static_cast<CContourSegment*>(
        PageAllocFilledOnce(static_cast<size_t>(segmentCount) * sizeof(CContourSegment)));
    if (path.contourPoints != nullptr && path.contourSegments != nullptr) return true;
    FreeContourEmitter(path);
    return false;
}

void AddPointNormal(CContourPoint& p, float n, float m) {
    // The first normal is taken as it is, each later one averaged with the running value, so later
    // segments weigh more: n1, n2, n3 end as ((n1 + n2) / 2 + n3) / 2.
    if (p.normalSet == 1) {
        p.nx = (p.nx + n) / 2;
        p.ny = (p.ny + m) / 2;
    } else {
        p.normalSet = 1;
        p.nx = n;
        p.ny = m;
    }
    p.nz = 0;
}

// The rectangle of the frame, for a mask without inner borders.
void BuildFrameContour(CEmitterPath& path, int32_t w, int32_t h) {
    // The counts are set before allocating and stay 4 when it fails with both arrays null, which
    // SampleContourEmitter answers with zeros. The perimeter is summed in 64 bits: w 100 and h 50
    // give 300 and running sums 100, 150, 250, 300.
    path.contourPointCount = path.contourSegmentCount = 4;
    path.totalLength = static_cast<float>(2 * (static_cast<int64_t>(w) + h));
    if (!AllocateContour(path, 4, 4)) return;
    const float right = static_cast<float>(w - 1), bottom = static_cast<float>(h - 1);
    const CContourPoint corners[4] = {{0, 0, 0, 0.5f, 0.5f, 0, 1},
                                      {right, 0, 0, -0.5f, 0.5f, 0, 1},
                                      {right, bottom, 0, -0.5f, -0.5f, 0, 1},
                                      {0, bottom, 0, 0.5f, -0.5f, 0, 1}};
    const float wf = static_cast<float>(w), hf = static_cast<float>(h);
    const CContourSegment sides[4] = {{0, 1, 0, -1, 0, wf, 1, 0},
                                      {1, 2, 1, 0, 0, hf, 1, 0},
                                      {2, 3, 0, 1, 0, wf, 1, 0},
                                      {3, 0, -1, 0, 0, hf, 1, 0}};
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        path.contourPoints[i] = corners[i];
        path.contourSegments[i] = sides[i];
        sum += sides[i].length;
        path.contourSegments[i].lengthSum = sum;
    }
}
}  // namespace

void SetupContourEmitter(CEmitterPath& path, int width, int height, const unsigned char* mask, float resolutionScale) {
    path.contourPoints = nullptr;
    path.contourSegments = nullptr;
    // Both arrays are nulled first, so each early return, and a failed trace below, leaves the
    // path without a contour.
    if (path.pathHandle != nullptr || mask == nullptr || width <= 0 || height <= 0) return;

    CMeshBuilder builder;
    int vertexCount = 0, edgeCount = 0;
    CMaskVertex* vertices = nullptr;
    CMaskEdge* edges = nullptr;
    // Step 30 at scale 1, 60 at scale 0.5, and 0 once the scale passes 30.
    const int step = TruncToInt(30.0f / resolutionScale);
    if (!builder.LoadMask(width, height, width, mask, 1.0f, step, &vertexCount, &edgeCount, &vertices, &edges)) return;
    path.contourPointCount = vertexCount;
    path.contourSegmentCount = edgeCount;
    BuildContourEmitter(path, width, height, vertices, edges, 0, 0);
}

void BuildContourEmitter(CEmitterPath& path, int width, int height, const CMaskVertex* vertices,
                         const CMaskEdge* edges, float offsetX, float offsetY) {
    if (path.contourPointCount == 0) {
        BuildFrameContour(path, width, height);
        return;
    }
    const int pointCount = path.contourPointCount, segmentCount = path.contourSegmentCount;
    if (AllocateContour(path, pointCount, segmentCount)) {
        CContourPoint* p = path.contourPoints;
        CContourSegment* s = path.contourSegments;
        for (int i = 0; i < pointCount; ++i)
            p[i] = CContourPoint{vertices[i].x + offsetX, vertices[i].y + offsetY, 0, 0, 0, 0, 0};
        path.totalLength = 0;
        for (int i = 0; i < segmentCount; ++i) {
            const int a = edges[i].first, b = edges[i].second;
            const float dx = p[b].x - p[a].x, dy = p[b].y - p[a].y;
            const float length = std::sqrt(dx * dx + dy * dy);
            path.totalLength += length;
            float n = 0, m = 0;
            ContourSegmentNormal(p[a].x, p[a].y, p[b].x, p[b].y, &n, &m);
            // lengthSum is the total after this segment, so the sums rise in order, as the binary
            // search in SampleContourEmitter needs.
            s[i] = CContourSegment{a, b, n, m, 0, length, 1, path.totalLength};
            AddPointNormal(p[a], n, m);
            AddPointNormal(p[b], n, m);
        }
    }
    // The tracer's arrays are freed whether or not the contour arrays could be had.
    platform::PageFree(const_cast<CMaskVertex*>(vertices));
    platform::PageFree(const_cast<CMaskEdge*>(edges));
}

void FreeContourEmitter(CEmitterPath& path) {
    platform::PageFree(path.contourPoints);
    platform::PageFree(path.contourSegments);
    path.contourPoints = nullptr;
    path.contourSegments = nullptr;
}

void ContourSegmentNormal(float x0, float y0, float x1, float y1, float* nx, float* ny) {
    float a = y1 - y0;
    float b = x0 - x1;
    const float length = std::sqrt(a * a + b * b);
    // A zero-length segment gets the normal (0,0) rather than a division by zero; otherwise it is
    // (dy, -dx) over the length, (0,-1) for (0,0) to (1,0).
    if (length != 0) {
        a /= length;
        b /= length;
    }
    *nx = a;
    *ny = b;
}

void SampleContourEmitter(const CEmitterPath& path, float t, float* x, float* y, float* dirX, float* dirY,
                          float* angle) {
    *x = *y = *dirX = *dirY = *angle = 0;
    const int count = path.contourSegmentCount;
    if (path.contourSegments == nullptr || path.contourPoints == nullptr || count <= 0) return;
    const CContourSegment* segments = path.contourSegments;

    // The first segment whose running sum reaches the target: what a walk from the first
    // segment finds, in logarithmic time. A target at or before the start lands on segment 0
    // with a running sum of 0.
    const float target = t * path.totalLength;
    int k = 0;
    float sum = 0;
    if (target > 0) {
        const CContourSegment* found = std::lower_bound(
            segments, segments + count, target,
            [](const CContourSegment& s, float value) { return s.lengthSum < value; });
        // A target beyond the last sum, as t above 1 gives, uses the last segment.
        k = std::min(static_cast<int>(found - segments), count - 1);
        sum = segments[k].lengthSum;
    }
    const float len = segments[k].length;
    // e is the share of the segment still ahead of the target, so e = 0 gives the end point: with
    // sums 100, 150, 250, 300 and t 0.25, target 75 lands on segment 0 with e 0.25, three quarters
    // of the way from start to end. t 0 gives e 0 and so segment 0's end.
    const float e = len != 0 ? (sum - target) / len : 0.0f;
    const CContourPoint& S = path.contourPoints[segments[k].start];
    const CContourPoint& E = path.contourPoints[segments[k].end];
    *x = e * S.x + (1 - e) * E.x;
    *y = e * S.y + (1 - e) * E.y;
    const float nx = e * S.nx + (1 - e) * E.nx;
    const float ny = e * S.ny + (1 - e) * E.ny;

    float a;
    if (nx != 0) {
        // The normal's angle, half a turn added for nx below 0 to cover the whole circle; adding a
        // quarter turn below turns the normal (dy, -dx) into the direction of travel (dx, dy):
        // normal (0,-1) gives angle 0 and direction (1,0).
        a = std::atan(ny / nx);
        if (nx < 0) a = static_cast<float>(a + 3.141592653589793);
    } else {
        a = ny >= 0 ? 1.5707964f : -1.5707964f;
    }
    a = static_cast<float>(a + 1.5707963267948966);
    *dirX = std::cos(a);
    *dirY = std::sin(a);
    *angle = a;
}
