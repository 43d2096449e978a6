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

struct CEmitterPath;

// Builds the path's contour arrays from the mask (height rows of width bytes of the frame);
// nothing when a mask path is checked out.
void SetupContourEmitter(CEmitterPath& path, int width, int height, const unsigned char* mask, float resolutionScale);
// The arrays from the tracer's contourPointCount vertices and contourSegmentCount edges (page
// memory it hands over, freed here). A mask without borders (no points) emits from the rectangle
// of the width x height frame.
void BuildContourEmitter(CEmitterPath& path, int width, int height, const CMaskVertex* vertices,
                         const CMaskEdge* edges, float offsetX, float offsetY);
void ContourSegmentNormal(float x0, float y0, float x1, float y1, float* nx, float* ny);
void SampleContourEmitter(const CEmitterPath& path, float t, float* x, float* y, float* dirX, float* dirY,
                          float* angle);
// Frees the contour arrays at the end of the frame; the counts keep their values.
void FreeContourEmitter(CEmitterPath& path);
