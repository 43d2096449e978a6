// The kernel table: every vector kernel of the renderer (the raster loops of the primitives, the
// span blender, the final mix, the colour conversions of the hue shift) as one row per path, the
// row chosen once for the whole process from the processor's features (vector_path.h).
// The reference row holds the plain loops, pixel by pixel as each element is defined: the oracle
// every other row is tested against bit for bit. The other rows are one source (lane_kernels.h and
// the *_lanes.h files) built at each width: raster_scalar.cpp at one lane, raster_sse2.cpp at
// four, raster_avx2.cpp at eight. A new kernel is a field here, a line in the lane row of
// lane_kernels.h and a line in the reference row of reference_kernels.cpp. A new width is a file
// of its own that sets FX_LANES (and its target) and includes lane_kernels.h, the declaration of
// its row below, a value of EVectorPath and a row of vector_path.cpp with its processor check;
// its lanes must fit kColumnPadding (pixel_span.h), and lanes.h and sprite_lanes.h give it the
// lane-by-lane operations wherever it has no block of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/kernels/kernel_codes.h"
#include "render/kernels/paint.h"
#include "render/kernels/pixel_span.h"
#include "render/kernels/render_target.h"
#include "render/kernels/shapes.h"

struct CLaneKernels {
    // The raster loops of the recorded primitives, each at the target's depth.
    void (*glowDisk)(const CRenderTarget&, CPaint&, const CGlowDiskShape&);
    void (*star)(const CRenderTarget&, CPaint&, const CStarShape&);
    void (*ring)(const CRenderTarget&, CPaint&, const CRingShape&);
    void (*polygon)(const CRenderTarget&, CPaint&, const CPolygonShape&);
    void (*sprite)(const CRenderTarget&, CPaint&, const CSpriteShape&);
    // "Mix with original" of `count` pixels of a row with the input's.
    void (*mixRow8)(uint8_t* out, const uint8_t* in, int32_t count, EMixMode mode);
    void (*mixRow16)(uint16_t* out, const uint16_t* in, int32_t count, EMixMode mode);

    // Read by the tests only, which hold each row's span blender and colour conversions to
    // PlotPixel and the integer code; the raster loops call those of their own width directly.

    // PlotPixel for pixels x0 .. x0 + n - 1 of row y, inside the frame and the target's rows:
    // light[k] is pixel k's intensity, its colour rgb or, when colors is set, colour k (0 .. 255
    // each). A pixel whose light is not above 0 is left as it is.
    void (*blendSpan)(const CRenderTarget&, EBlend code, bool maskBySource, int32_t y, int32_t x0, int32_t n,
                      const float* light, const CSpanColors* colors, const int32_t rgb[3]);
    // HlsToColor (as the kernels convert, through the thread's table of converted colours) and
    // ColorToHls over n triples.
    void (*hlsToColor)(const int32_t* h, const int32_t* l, const int32_t* s, int32_t* r, int32_t* g, int32_t* b,
                       size_t n);
    void (*colorToHls)(const int32_t* r, const int32_t* g, const int32_t* b, int32_t* h, int32_t* l, int32_t* s,
                       size_t n);
};

// The rows, each defined by its own file; null where the build has no such path.
const CLaneKernels* ReferenceKernels();
const CLaneKernels* ScalarKernels();
const CLaneKernels* Sse2Kernels();
const CLaneKernels* Avx2Kernels();
