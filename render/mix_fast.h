// The fast path of the final mix: mixes the first pixels of a row, a multiple of four, exactly as
// the plain per-pixel code does, and returns how many it mixed (0 where the CPU offers no path).
#pragma once

#include <cstdint>

#include "render/render_target.h"

int32_t MixRowFast(uint8_t* out, const uint8_t* in, int32_t count, uint8_t mode);
int32_t MixRowFast(uint16_t* out, const uint16_t* in, int32_t count, uint8_t mode);

// The mix by the plain per-pixel code alone: the reference the fast path is tested against.
void MixWithOriginalPlain(const CRenderTarget& frame, uint8_t mode);
