// Path emitters: a point, line, polyline, Bezier curve or circle made of four control points,
// a mask path of the layer read from the host, or the layer's alpha contour.
#pragma once

#include <cstdint>

#include "host/pf_api.h"

struct CContourPoint;
struct CContourSegment;

enum EEmitterKind : uint8_t {
    kEmitterPoint = 1,
    kEmitterBezier = 2,
    kEmitterLine = 3,
    kEmitterPolyline = 4,
    kEmitterCircle = 5,
    kEmitterRasterMask = 6,
    kEmitterWholeField = 7,
    kEmitterContour = 8,
};

// One mask path vertex, laid out as PF_PathVertex; the tangents are absolute positions.
struct CPathVertex {
    double x, y;
    double inX, inY;
    double outX, outY;
};

struct CEmitterPath {
    int32_t pathVertexCount = 0;
    float controlY[4] = {};
    uint8_t emitterOrientation = 0;
    uint8_t emitterKind = 0;
    bool pathDegenerate = false;
    float circleRadius = 0;
    PF_PathVertex scratchVertex = {};
    float pathShift = 0;  // turns
    float fraction2 = 0;
    bool pathInverted = false;
    bool pathOpen = false;
    float segY[4] = {};
    float completenessFraction = 0;
    float fraction0 = 0;
    float totalLength = 0;
    float circlePhase = 0;  // turns
    int32_t completenessParity = 0;
    float emitterDirection = 0;  // radians
    float controlX[4] = {};
    float segX[4] = {};
    float fraction1 = 0;
    const PF_PathQuerySuite1* querySuite = nullptr;
    const PF_PathDataSuite1* dataSuite = nullptr;
    PF_PathOutlinePtr pathHandle = nullptr;
    PF_PathID pathId = 0;
    CPathVertex* pathVertices = nullptr;
    float* fractions = nullptr;
    CContourPoint* contourPoints = nullptr;
    CContourSegment* contourSegments = nullptr;
    int32_t contourPointCount = 0;
    int32_t contourSegmentCount = 0;
    float completeness = 1.0f;
};

extern CEmitterPath g_emitterPath;

// What differs between the modules that emit from paths: the rays module has every sample
// yield the completeness fade weight and leaves t alone; the particle module remaps t instead.
struct CEmitterModuleSettings {
    bool completenessWeight;
};
extern CEmitterModuleSettings g_emitterSettings;  // particle behaviour until a module says otherwise

// Stores c = "Completeness of path" / 100 with the fraction and parity derived from it.
void SetPathCompleteness(float c);

void PrepareEmitterPath(PF_InData* in_data);
float GetEmitterPoint(float t, float* x, float* y, float* dirX, float* dirY, float* angle);
void ReleaseEmitterPath(PF_InData* in_data);

// Tests only: the record as a module starts with it. Release what a test prepared first.
void ResetEmitterPath();

float BezierDerivative(float u, const float p[4]);
float BezierSpeed(float u, const float x[4], const float y[4]);
float BezierArcLength(const float x[4], const float y[4]);
void BezierSubCurve(float u, const float p[4], float q[4]);
void BezierAtLength(float s, const float x[4], const float y[4], float* px, float* py, float* dx, float* dy);
