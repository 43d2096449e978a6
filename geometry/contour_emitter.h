// Emission from the alpha contour of the layer: the traced mask borders as points with
// normals and segments with lengths, sampled by length.
#pragma once

#include <cstdint>

#include "geometry/mesh_builder.h"

struct CContourPoint {
    float x, y, z;
    float nx, ny, nz;  // mean of the normals of the point's segments, not normalised
    uint8_t normalSet;
};

struct CContourSegment {
    int32_t start;
    int32_t end;
    float nx, ny, nz;
    float length;
    uint8_t valid;
    float lengthSum;  // lengths of the segments up to and including this one, summed in order
};

// Builds the contour arrays of g_emitterPath from the mask (height rows of width bytes).
void SetupContourEmitter(int width, int height, const unsigned char* mask, float resolutionScale);
// A mask without borders (no points) emits from the rectangle of the width x height frame.
void BuildContourEmitter(int width, int height, int* pointCount, int* segmentCount, const CMaskVertex* vertices,
                         const CMaskEdge* edges, CContourPoint** points, CContourSegment** segments, float offsetX,
                         float offsetY);
void ContourSegmentNormal(float x0, float y0, float x1, float y1, float* nx, float* ny);
void SampleContourEmitter(float t, float* x, float* y, float* dirX, float* dirY, float* angle);
// Frees the contour arrays at the end of the frame; the counts keep their values.
void FreeContourEmitter();
