// Path emitters: a point, line, polyline, Bezier curve or circle made of four control points,
// a mask path of the layer read from the host, or the layer's alpha contour.
#pragma once

#include <cstdint>

#include "host/pf_api.h"

struct CContourPoint;
struct CContourSegment;

// The "Standard path" choices; a value no choice names stays representable and emits nothing.
enum class EEmitterKind : uint8_t {
    kPoint = 1,
    kBezier = 2,
    kLine = 3,
    kPolyline = 4,
    kCircle = 5,
    kRasterMask = 6,
    kWholeField = 7,
    kContour = 8,
};

// One of the eight choices.
bool IsEmitterKind(EEmitterKind kind);

// One mask path vertex, laid out as PF_PathVertex; the tangents are absolute positions.
struct CPathVertex {
    double x, y;
    double inX, inY;
    double outX, outY;
};

// An emitter: what a render reads from its parameters (the first group), then what the frame
// prepares for sampling and gives back at its end (the second).
struct CEmitterPath {
    EEmitterKind emitterKind{};
    PF_PathID pathId = 0;  // the "Path" mask, 0 for none
    float controlX[4] = {};  // P0..P3, whole pixels
    float controlY[4] = {};
    float emitterDirection = 0;  // radians, the Point kind's direction
    float completeness = 1.0f;
    float completenessFraction = 0;
    int32_t completenessParity = 0;
    float pathShift = 0;  // turns
    // The rays sample a fade weight by completeness and leave t alone; the particles remap t.
    bool completenessWeight = false;

    int32_t pathVertexCount = 0;
    bool pathDegenerate = false;
    bool pathInverted = false;
    bool pathOpen = false;
    float circleRadius = 0;
    float circlePhase = 0;  // turns
    float fraction0 = 0, fraction1 = 0, fraction2 = 0;
    float totalLength = 0;
    const PF_PathQuerySuite1* querySuite = nullptr;
    const PF_PathDataSuite1* dataSuite = nullptr;
    PF_PathOutlinePtr pathHandle = nullptr;
    CPathVertex* pathVertices = nullptr;
    float* fractions = nullptr;
    // fractionEnds[i]: the share of the path up to the end of segment i, summed in order.
    float* fractionEnds = nullptr;
    CContourPoint* contourPoints = nullptr;
    CContourSegment* contourSegments = nullptr;
    int32_t contourPointCount = 0;
    int32_t contourSegmentCount = 0;
};

// Where an effect keeps its path parameters in the host's list.
struct CEmitterParamIndices {
    int path, standardPath, start, controlStart, end, controlEnd;
};
// The mask path, the standard path and the control points P0..P3 ("Start", "Control start",
// "End", "Control end") in whole pixels.
void ReadEmitterShape(CEmitterPath& path, PF_ParamDef* params[], const CEmitterParamIndices& k);

// Stores c = "Completeness of path" / 100 with the fraction and parity derived from it; at
// exactly 1 the parity keeps its value (nothing reads it then).
void SetPathCompleteness(CEmitterPath& path, float c);

// Checks out and copies the chosen mask path, or measures the kind's shape, for one frame.
void PrepareEmitterPath(CEmitterPath& path, PF_InData* in_data);
float GetEmitterPoint(const CEmitterPath& path, float t, float* x, float* y, float* dirX, float* dirY, float* angle);
// Checks the mask path in, releases the suites and frees the vertex arrays.
void ReleaseEmitterPath(CEmitterPath& path, PF_InData* in_data);

// The segment of the prepared mask path that holds t (0 < t < 1) and the share of the path before
// it: the first segment whose end reaches t, else segment 0 after the whole path. Found by
// bisection of the segment ends; FindMaskSegmentByWalk is the plain walk from the start it
// matches, kept as its reference.
struct CMaskSegmentAt {
    int32_t segment;
    float start;
};
CMaskSegmentAt FindMaskSegment(const CEmitterPath& path, float t);
CMaskSegmentAt FindMaskSegmentByWalk(const CEmitterPath& path, float t);

float BezierDerivative(float u, const float p[4]);
float BezierSpeed(float u, const float x[4], const float y[4]);
float BezierArcLength(const float x[4], const float y[4]);
void BezierSubCurve(float u, const float p[4], float q[4]);
void BezierAtLength(float s, const float x[4], const float y[4], float* px, float* py, float* dx, float* dy);
