// Masks of any size and content up to 256 x 256 through the border tracer, the simplification and
// the contour emitter built from what they give. The input is a header of five bytes, then the rows
// of the mask:
//   0  columns - 1, 1 to 256
//   1  rows - 1, 1 to 256: at most, since the mask ends with the input (below)
//   2  tolerance as (v - 32) / 16: values at or below 0 and above 10 reach the tracer's own limits
//   3  step + 8, likewise
//   4  bits 0-1: n for 1 << n bits a pixel (1, 2, 4 or 8); bit 2: the plain tracer traces the
//      mask too and must hand out the same arrays, bit for bit
// Each row starts on a byte and holds its pixels from the high bit down, a value v of b bits
// standing for v * 255 / (2^b - 1), as grey pixels do in a PNG: one bit gives the 0/255 masks the
// emitters pass, eight any label at all (121, the outside's, too). The mask has the rows the input
// reaches, the last one filled with 0 past its end: a trace's time grows with the mask's area, even
// an empty one's (a 256 x 256 mask takes some 10 ms here), so an input costs what it holds and a
// header mutated to a larger mask costs no more.
// fuzz/corpus/tracer_fuzz holds real shapes in this form (made by make_tracer_seeds.py), up to
// 128 x 128 at eight bits, the length mutations keep to (tracer_fuzz.flags).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "geometry/contour_emitter.h"
#include "geometry/emitter_path.h"
#include "geometry/mesh_builder.h"
#include "platform/platform.h"

namespace {
constexpr size_t kHeaderBytes = 5;

struct CFuzzMask {
    int columns = 0;
    int rows = 0;
    float tolerance = 0;
    int step = 0;
    bool comparePaths = false;
    std::vector<unsigned char> pixels;  // rows x columns, a byte a pixel
};

CFuzzMask DecodeMask(const uint8_t* data, size_t size) {
    CFuzzMask mask;
    mask.columns = data[0] + 1;
    mask.rows = data[1] + 1;
    mask.tolerance = static_cast<float>(data[2]) / 16.0f - 2.0f;
    mask.step = static_cast<int>(data[3]) - 8;
    const int depth = 1 << (data[4] & 3);
    mask.comparePaths = (data[4] & 4) != 0;
    const unsigned maximum = (1u << depth) - 1;
    const unsigned scale = 255 / maximum;  // whole for every depth: 255, 85, 17, 1

    const uint8_t* bytes = data + kHeaderBytes;
    const size_t byteCount = size - kHeaderBytes;
    const size_t rowBytes = (static_cast<size_t>(mask.columns) * depth + 7) / 8;
    const size_t rowsReached = std::max<size_t>((byteCount + rowBytes - 1) / rowBytes, 1);
    if (rowsReached < static_cast<size_t>(mask.rows)) mask.rows = static_cast<int>(rowsReached);
    mask.pixels.resize(static_cast<size_t>(mask.rows) * mask.columns);
    for (int r = 0; r < mask.rows; ++r) {
        for (int c = 0; c < mask.columns; ++c) {
            const size_t bit = static_cast<size_t>(c) * depth;
            const size_t at = static_cast<size_t>(r) * rowBytes + bit / 8;
            const unsigned byte = at < byteCount ? bytes[at] : 0;
            const unsigned v = (byte >> (8 - depth - bit % 8)) & maximum;
            mask.pixels[static_cast<size_t>(r) * mask.columns + c] = static_cast<unsigned char>(v * scale);
        }
    }
    return mask;
}

// What LoadMask hands out; the arrays are the caller's.
struct CTraced {
    bool ok = false;
    int vertexCount = 0;
    int edgeCount = 0;
    CMaskVertex* vertices = nullptr;
    CMaskEdge* edges = nullptr;
};

CTraced Trace(const CFuzzMask& mask, ETracerPath path) {
    CTraced traced;
    CMeshBuilder builder(path);
    traced.ok = builder.LoadMask(mask.columns, mask.rows, mask.columns, mask.pixels.data(), mask.tolerance, mask.step,
                                 &traced.vertexCount, &traced.edgeCount, &traced.vertices, &traced.edges);
    return traced;
}

void CheckTraced(const CTraced& traced, const CFuzzMask& mask) {
    if (!traced.ok) return;
    if ((traced.vertexCount > 0) != (traced.vertices != nullptr) || traced.edgeCount < 0 ||
        traced.edgeCount >= traced.vertexCount + 1)
        std::abort();
    for (int i = 0; i < traced.edgeCount; ++i) {
        if (traced.edges[i].first < 0 || traced.edges[i].second >= traced.vertexCount) std::abort();
    }
    for (int i = 0; i < traced.vertexCount; ++i) {
        const CMaskVertex& v = traced.vertices[i];
        if (!(v.x >= 0 && v.x <= mask.columns && v.y >= 0 && v.y <= mask.rows)) std::abort();
    }
}

bool SameTrace(const CTraced& a, const CTraced& b) {
    if (a.ok != b.ok) return false;
    if (!a.ok) return true;
    return a.vertexCount == b.vertexCount && a.edgeCount == b.edgeCount &&
           (a.vertexCount == 0 ||
            std::memcmp(a.vertices, b.vertices, static_cast<size_t>(a.vertexCount) * sizeof(CMaskVertex)) == 0) &&
           (a.edgeCount == 0 ||
            std::memcmp(a.edges, b.edges, static_cast<size_t>(a.edgeCount) * sizeof(CMaskEdge)) == 0);
}
}  // namespace

// A trace allocates and frees up to megabytes. With the allocator's default quarantine of 256 MB
// every run touches fresh pages, a page fault each, which took about a third of the fuzzer's time.
// A run of the busiest 256 x 256 masks frees about 20 MB: 32 MB still holds its blocks to its end.
// The shadow of a large block freed is cleared in place, not mapped anew, whose fresh pages cost a
// fault each again: a third of the time of an empty 256 x 256 mask.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32:clear_shadow_mmap_threshold=1073741824";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeaderBytes) return 0;
    const CFuzzMask mask = DecodeMask(data, size);

    const long livePoints = CMyPoint::LiveCount();
    CTraced traced = Trace(mask, ETracerPath::kFast);
    CheckTraced(traced, mask);
    if (mask.comparePaths) {
        const CTraced plain = Trace(mask, ETracerPath::kPlain);
        if (!SameTrace(traced, plain)) std::abort();
        platform::PageFree(plain.vertices);
        platform::PageFree(plain.edges);
    }
    if (CMyPoint::LiveCount() != livePoints) std::abort();
    if (!traced.ok) return 0;

    // The contour emitter from these arrays, as SetupContourEmitter builds it, sampled at both
    // ends and inside. It frees the arrays.
    CEmitterPath path;
    path.contourPointCount = traced.vertexCount;
    path.contourSegmentCount = traced.edgeCount;
    BuildContourEmitter(path, mask.columns, mask.rows, traced.vertices, traced.edges, 0, 0);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        float x, y, dx, dy, angle;
        SampleContourEmitter(path, t, &x, &y, &dx, &dy, &angle);
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(angle)) std::abort();
    }
    FreeContourEmitter(path);
    return 0;
}
