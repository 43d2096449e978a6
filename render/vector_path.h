// Which raster kernels a module runs: eight lanes with AVX2 where the processor has it, four with
// SSE2 (every x86-64 processor) otherwise, or the one-pixel-at-a-time loops. Every path gives the
// same pixels; the choice is taken once from the processor's features.
#pragma once

#include <cstdint>

enum class EVectorPath : uint8_t { kPlain, kSse2, kAvx2 };

// The path the fast raster loops take now.
EVectorPath ActiveVectorPath();
// True when this processor can run the path.
bool ProcessorRuns(EVectorPath path);
// For tests: makes every later raster loop take `path`, which must be one ProcessorRuns accepts
// (false, and nothing changes, when it is not); ResetVectorPath goes back to the starting path:
// the widest, or the one the environment's FX_VECTOR_PATH (avx2, sse2, plain) names.
bool ForceVectorPath(EVectorPath path);
void ResetVectorPath();
