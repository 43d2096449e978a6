// The kernel table's row eight lanes wide, for processors with AVX2; the rest of the build stays
// at the baseline, and this file's code runs only where the processor reports AVX2. No FMA: each
// product and sum is rounded on its own, as in the plain loops.
#include "render/kernels/raster_lanes.h"

#if defined(__x86_64__) || defined(_M_X64)
// Every header the kernels use is read before the target switch, so only the kernels themselves
// (all local to this file) are built for AVX2.
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "framework/numeric.h"
#include "render/kernels/hls.h"
#include "render/kernels/pixel_plot.h"
#include "render/kernels/pixel_span.h"
#include "render/kernels/polygon_parts.h"
#include "render/kernels/radial_parts.h"
#include "render/kernels/raster_math.h"
#include "render/kernels/sprite_parts.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#define FX_LANES 8
#include "render/kernels/lane_kernels.h"

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

const CLaneKernels* Avx2Kernels() { return &kLaneKernels; }
#else
const CLaneKernels* Avx2Kernels() { return nullptr; }
#endif
