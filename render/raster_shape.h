// One recorded primitive drawn into the rows of a target by the kernels of a row of the kernel
// table: the active path's as a render draws, or any other (tests and benchmarks set the paths side
// by side).
#pragma once

#include "render/draw_list.h"

struct CLaneKernels;

void RasterShape(const CRenderTarget& target, const CPaint& paint, const CDrawShape& shape,
                 const CLaneKernels& kernels);
