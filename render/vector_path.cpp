#include "render/vector_path.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "render/raster_lanes.h"

namespace {

EVectorPath WidestPath() {
#if defined(__x86_64__) || defined(_M_X64)
    static const EVectorPath widest = __builtin_cpu_supports("avx2") ? EVectorPath::kAvx2 : EVectorPath::kSse2;
    return widest;
#else
    return EVectorPath::kPlain;
#endif
}

// FX_VECTOR_PATH=avx2, sse2 or plain narrows the path for the whole process (tests compare the
// pictures of each path); a path the processor lacks, or any other value, leaves the widest.
EVectorPath StartingPath() {
    static const EVectorPath path = [] {
        const char* text = std::getenv("FX_VECTOR_PATH");
        const std::string name = text != nullptr ? text : "";
        const EVectorPath asked = name == "plain" ? EVectorPath::kPlain
                                  : name == "sse2" ? EVectorPath::kSse2
                                                   : EVectorPath::kAvx2;
        return ProcessorRuns(asked) ? asked : WidestPath();
    }();
    return path;
}

// The path a test forced, or 0xFF for the starting one.
std::atomic<uint8_t> g_forcedPath{0xFF};

}  // namespace

EVectorPath ActiveVectorPath() {
    const uint8_t forced = g_forcedPath.load(std::memory_order_relaxed);
    return forced == 0xFF ? StartingPath() : static_cast<EVectorPath>(forced);
}

bool ProcessorRuns(EVectorPath path) { return static_cast<uint8_t>(path) <= static_cast<uint8_t>(WidestPath()); }

bool ForceVectorPath(EVectorPath path) {
    if (!ProcessorRuns(path)) return false;
    g_forcedPath.store(static_cast<uint8_t>(path), std::memory_order_relaxed);
    return true;
}

void ResetVectorPath() { g_forcedPath.store(0xFF, std::memory_order_relaxed); }

const CLaneKernels* ActiveKernels() {
    switch (ActiveVectorPath()) {
        case EVectorPath::kAvx2: return Avx2Kernels();
        case EVectorPath::kSse2: return Sse2Kernels();
        default: return nullptr;
    }
}
