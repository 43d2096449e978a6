#include "render/kernels/vector_path.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "render/kernels/raster_lanes.h"

namespace {

// The one processor check: what each path needs of the processor, beside its row of the table.
struct CPathRow {
    EVectorPath path;
    const char* name;
    const CLaneKernels* (*kernels)();
    bool (*processorRuns)();
};

bool Always() { return true; }
bool HasAvx2() {
#if defined(__x86_64__) || defined(_M_X64)
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

constexpr CPathRow kPaths[] = {
    {EVectorPath::kReference, "reference", ReferenceKernels, Always},
    {EVectorPath::kScalar, "scalar", ScalarKernels, Always},
    {EVectorPath::kSse2, "sse2", Sse2Kernels, Always},
    {EVectorPath::kAvx2, "avx2", Avx2Kernels, HasAvx2},
};

constexpr bool RowsInOrder() {
    for (size_t k = 0; k < std::size(kPaths); ++k)
        if (static_cast<size_t>(kPaths[k].path) != k) return false;
    return true;
}
static_assert(RowsInOrder(), "one row per path, in the order of EVectorPath");

const CPathRow& RowOf(EVectorPath path) { return kPaths[static_cast<uint8_t>(path)]; }

// The kernels of each path this processor runs, taken once.
struct CRunnable {
    const CLaneKernels* kernels[std::size(kPaths)];
    EVectorPath widest = EVectorPath::kReference;
    CRunnable() {
        for (const CPathRow& row : kPaths) {
            const CLaneKernels* k = row.processorRuns() ? row.kernels() : nullptr;
            kernels[static_cast<uint8_t>(row.path)] = k;
            if (k != nullptr) widest = row.path;
        }
    }
};
const CRunnable& Runnable() {
    static const CRunnable runnable;
    return runnable;
}

// FX_VECTOR_PATH narrows the path for the whole process (tests compare the pictures of each path);
// a path the processor lacks, or any other value, leaves the widest.
EVectorPath StartingPath() {
    static const EVectorPath path = [] {
        EVectorPath asked = EVectorPath::kReference;
        const char* name = std::getenv("FX_VECTOR_PATH");
        return name != nullptr && VectorPathNamed(name, asked) && ProcessorRuns(asked) ? asked : Runnable().widest;
    }();
    return path;
}

// The path a test forced, or 0xFF for the starting one.
std::atomic<uint8_t> g_forcedPath{0xFF};

}  // namespace

int VectorPathCount() { return static_cast<int>(std::size(kPaths)); }

const char* VectorPathName(EVectorPath path) { return RowOf(path).name; }

bool VectorPathNamed(const char* name, EVectorPath& path) {
    if (std::strcmp(name, "plain") == 0) name = "scalar";
    for (const CPathRow& row : kPaths) {
        if (std::strcmp(name, row.name) != 0) continue;
        path = row.path;
        return true;
    }
    return false;
}

bool ProcessorRuns(EVectorPath path) { return KernelsOf(path) != nullptr; }

const CLaneKernels* KernelsOf(EVectorPath path) {
    const uint8_t k = static_cast<uint8_t>(path);
    return k < std::size(kPaths) ? Runnable().kernels[k] : nullptr;
}

EVectorPath ActiveVectorPath() {
    const uint8_t forced = g_forcedPath.load(std::memory_order_relaxed);
    return forced == 0xFF ? StartingPath() : static_cast<EVectorPath>(forced);
}

const CLaneKernels& ActiveKernels() { return *KernelsOf(ActiveVectorPath()); }

bool ForceVectorPath(EVectorPath path) {
    if (!ProcessorRuns(path)) return false;
    g_forcedPath.store(static_cast<uint8_t>(path), std::memory_order_relaxed);
    return true;
}

void ResetVectorPath() { g_forcedPath.store(0xFF, std::memory_order_relaxed); }
