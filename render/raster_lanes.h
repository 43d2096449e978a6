// The raster kernels of each vector path, as tables the fast raster loops choose from once per
// primitive (render/vector_path.h). Defined by raster_avx2.cpp and raster_sse2.cpp, one source
// (the *_lanes.h files) built at two widths.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/paint.h"
#include "render/radial.h"
#include "render/ray_polygon.h"
#include "render/render_target.h"

struct CLaneKernels {
    void (*glowDisk)(const CRenderTarget&, CPaint&, const CGlowDiskShape&);
    void (*star)(const CRenderTarget&, CPaint&, const CStarShape&);
    void (*ring)(const CRenderTarget&, CPaint&, const CRingShape&);
    void (*polygon)(const CRenderTarget&, CPaint&, const CPolygonShape&);
    void (*sprite)(const CRenderTarget&, CPaint&, const CSpriteShape&);
    // HlsToColor and ColorToHls over n triples, for the tests that hold them to the integer code.
    void (*hlsToColor)(const int32_t* h, const int32_t* l, const int32_t* s, int32_t* r, int32_t* g, int32_t* b,
                       size_t n);
    void (*colorToHls)(const int32_t* r, const int32_t* g, const int32_t* b, int32_t* h, int32_t* l, int32_t* s,
                       size_t n);
};

// Null where the build has no such path.
const CLaneKernels* Avx2Kernels();
const CLaneKernels* Sse2Kernels();
// The kernels of the active path; null for the plain loops.
const CLaneKernels* ActiveKernels();
