// The rows of the kernel table a test holds to the reference, the plain loops: every path this
// processor runs besides the reference itself.
#pragma once

#include <vector>

#include "render/kernels/raster_lanes.h"
#include "render/kernels/vector_path.h"

struct CKernelPath {
    EVectorPath path;
    const char* name;
    const CLaneKernels* kernels;
};

inline std::vector<CKernelPath> PathsBesideTheReference() {
    std::vector<CKernelPath> paths;
    for (int k = 0; k < VectorPathCount(); ++k) {
        const EVectorPath path = static_cast<EVectorPath>(k);
        const CLaneKernels* kernels = KernelsOf(path);
        if (path != EVectorPath::kReference && kernels != nullptr) paths.push_back({path, VectorPathName(path), kernels});
    }
    return paths;
}
