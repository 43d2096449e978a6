// One recorded primitive drawn into the rows of a target, by the fast raster loops or by the plain
// ones they must match bit for bit (tests and benchmarks set the two side by side).
#pragma once

#include <cstdint>

#include "render/draw_list.h"

enum class ERasterLoops : uint8_t { kFast, kPlain };

void RasterShape(const CRenderTarget& target, const CPaint& paint, const CDrawShape& shape,
                 ERasterLoops loops = ERasterLoops::kFast);
