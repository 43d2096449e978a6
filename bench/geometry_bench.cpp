// Tracing, simplifying and sampling the alpha contour of full-HD masks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "framework/random.h"
#include "geometry/contour_emitter.h"
#include "geometry/emitter_path.h"
#include "geometry/mesh_builder.h"
#include "platform/platform.h"

namespace {
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The alpha of the shipped sample frame: opaque within 1000 pixels of the centre.
std::vector<unsigned char> SampleFrameAlpha() {
    // The mask holds one byte per pixel, with rows kWidth bytes apart.
    std::vector<unsigned char> mask(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            mask[static_cast<size_t>(y) * kWidth + x] = std::hypot(x - 960.0, y - 540.0) > 1000 ? 0 : 255;
    return mask;
}

std::vector<unsigned char> NoiseAlpha() {
    // Seed 1 gives the same noise on every run.
    SeedRandom(1);
    std::vector<unsigned char> mask(static_cast<size_t>(kWidth) * kHeight);
    for (unsigned char& pixel : mask) pixel = Random() % 2 ? 255 : 0;
    return mask;
}

// One-pixel squares: every node is a checkerboard corner that a line passes twice.
std::vector<unsigned char> CheckerboardAlpha() {
    std::vector<unsigned char> mask(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) mask[static_cast<size_t>(y) * kWidth + x] = (x + y) % 2 ? 255 : 0;
    return mask;
}

// Each iteration traces the whole mask with a fresh builder on the chosen path.
void Trace(benchmark::State& state, const std::vector<unsigned char>& mask, ETracerPath path = ETracerPath::kFast) {
    int vertices = 0;
    for (auto _ : state) {
        CMeshBuilder builder(path);
        int vertexCount = 0, edgeCount = 0;
        CMaskVertex* v = nullptr;
        CMaskEdge* e = nullptr;
        if (!builder.LoadMask(kWidth, kHeight, kWidth, mask.data(), 1, 30, &vertexCount, &edgeCount, &v, &e))
            state.SkipWithError("trace failed");
        // The counter reports the vertex count of the last trace.
        vertices = vertexCount;
        // The vertex and edge arrays that LoadMask fills in are freed with PageFree after each
        // iteration.
        platform::PageFree(v);
        platform::PageFree(e);
    }
    state.counters["vertices"] = vertices;
}

void Sample(benchmark::State& state, const std::vector<unsigned char>& mask) {
    CEmitterPath path;
    path.emitterKind = EEmitterKind::kContour;
    // The emitter is set up once, outside the timed loop, so only the sampling is timed.
    SetupContourEmitter(path, kWidth, kHeight, mask.data(), 1);
    SeedRandom(2);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            float x, y, dx, dy, angle;
            // The second argument is Random() divided by kRandomMax, and it selects the point that
            // is returned.
            GetEmitterPoint(path, static_cast<float>(Random()) / kRandomMax, &x, &y, &dx, &dy, &angle);
            benchmark::DoNotOptimize(x);
        }
    }
    // The segment count is read before FreeContourEmitter releases the path.
    state.counters["segments"] = path.contourSegmentCount;
    FreeContourEmitter(path);
}

void BM_TraceSampleFrame(benchmark::State& state) { Trace(state, SampleFrameAlpha()); }
void BM_TraceNoise(benchmark::State& state) { Trace(state, NoiseAlpha()); }
// The fast tracer beside the plain one it must match.
void BM_TraceCheckerboard(benchmark::State& state) { Trace(state, CheckerboardAlpha()); }
void BM_TraceCheckerboardPlain(benchmark::State& state) { Trace(state, CheckerboardAlpha(), ETracerPath::kPlain); }
void BM_Sample10000SampleFrame(benchmark::State& state) { Sample(state, SampleFrameAlpha()); }
void BM_Sample10000Noise(benchmark::State& state) { Sample(state, NoiseAlpha()); }
}  // namespace

BENCHMARK(BM_TraceSampleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceNoise)->Unit(benchmark::kMillisecond);
// Each checkerboard trace runs just once.
BENCHMARK(BM_TraceCheckerboard)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TraceCheckerboardPlain)->Unit(benchmark::kMillisecond)->Iterations(1);
// The sampling benchmarks report in microseconds, for 10000 points per iteration.
BENCHMARK(BM_Sample10000SampleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sample10000Noise)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
