// Which row of the kernel table (raster_lanes.h) a module runs: the widest path the
// processor runs, chosen once for the whole process from the processor's features, unless the
// environment's FX_VECTOR_PATH names a narrower one. Every path gives the same pixels.
#pragma once

#include <cstdint>

struct CLaneKernels;

// From the narrowest to the widest.
enum class EVectorPath : uint8_t {
    kReference,  // the plain loops, pixel by pixel: the oracle of the tests
    kScalar,     // scalar code, no vector kernel: the lane source one lane wide, one-pixel loops where faster
    kSse2,       // four lanes
    kAvx2,       // eight lanes
};

// The paths are the values 0 .. VectorPathCount() - 1, one row each of vector_path.cpp.
int VectorPathCount();
// The name FX_VECTOR_PATH gives the path ("reference", "scalar", "sse2", "avx2").
const char* VectorPathName(EVectorPath path);
// The path a name gives ("plain" too, for "scalar"); false for a name of none.
bool VectorPathNamed(const char* name, EVectorPath& path);
// True when this processor can run the path.
bool ProcessorRuns(EVectorPath path);
// The kernels of a path; null when the processor cannot run it.
const CLaneKernels* KernelsOf(EVectorPath path);

// The path every kernel takes now, and its kernels.
EVectorPath ActiveVectorPath();
const CLaneKernels& ActiveKernels();
// For tests: makes every later kernel call take `path`, which must be one ProcessorRuns accepts
// (false, and nothing changes, when it is not); ResetVectorPath goes back to the starting path:
// the widest, or the one FX_VECTOR_PATH names where the processor runs it.
bool ForceVectorPath(EVectorPath path);
void ResetVectorPath();
