// The kernel table's row four lanes wide: SSE2, which every x86-64 processor has.
#include "render/kernels/raster_lanes.h"

#if defined(__x86_64__) || defined(_M_X64)
#define FX_LANES 4
#include "render/kernels/lane_kernels.h"

const CLaneKernels* Sse2Kernels() { return &kLaneKernels; }
#else
const CLaneKernels* Sse2Kernels() { return nullptr; }
#endif
