// Speed of the glint renderer's frame-wide work, each beside a memcpy of the same frame so the
// ratio holds on a noisy machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/bench_frame.h"
#include "render/pixel_writer.h"
#include "render/radial.h"
#include "render/ray_polygon.h"
#include "render/render_state.h"

namespace {

template <typename T>
void BM_MixNormal(benchmark::State& state) {
    CBenchFrame<T> frame(sizeof(T) == 2);
    for (auto _ : state) {
        MixWithOriginal(2);
        benchmark::DoNotOptimize(frame.out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.Bytes()));
}

// The mix of a typical frame of light: a glow and a star on an otherwise empty frame, restored
// before each pass (outside the timing) since the mix writes the layer into every empty pixel.
template <typename T>
void BM_MixNormalDrawnFrame(benchmark::State& state) {
    CBenchFrame<T> frame(sizeof(T) == 2);
    std::fill(frame.out.begin(), frame.out.end(), T{0});
    g_renderState.blendMode = 1;
    g_renderState.hueShiftOn = 0;
    g_renderState.antiAlias = 1;
    DrawGlowDisk(960.5f, 540.5f, 400, 200, 150, 100, 0.01f, 1, 2);
    DrawRayGlint(2, 960.5f, 540.5f, 500, 20, 10, 12, 200, 150, 100, 0.01f);
    const std::vector<T> drawn = frame.out;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(drawn.begin(), drawn.end(), frame.out.begin());
        state.ResumeTiming();
        MixWithOriginal(2);
        benchmark::DoNotOptimize(frame.out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.Bytes()));
}

void BM_GlowDisk200(benchmark::State& state) {
    CBenchFrame<uint8_t> frame(false);
    g_renderState.blendMode = 1;
    g_renderState.hueShift = 0.0f;
    for (auto _ : state) DrawGlowDisk(960.5f, 540.5f, 400, 200, 150, 100, 0.01f, 1, 2);
}

void BM_HaloRing200(benchmark::State& state) {
    CBenchFrame<uint8_t> frame(false);
    g_renderState.blendMode = 1;
    g_renderState.hueShiftOn = 0;
    for (auto _ : state) DrawHaloRing(960.5f, 540.5f, 400, 200, 150, 100, 0.01f, 0, 0);
}

void BM_RayStar12x500(benchmark::State& state) {
    CBenchFrame<uint8_t> frame(false);
    g_renderState.blendMode = 1;
    g_renderState.hueShiftOn = 0;
    g_renderState.antiAlias = 1;
    for (auto _ : state) DrawRayGlint(2, 960.5f, 540.5f, 500, 20, 10, 12, 200, 150, 100, 0.01f);
}

BENCHMARK_TEMPLATE(BM_FrameMemcpy, uint8_t)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_MixNormal, uint8_t)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FrameMemcpy, uint16_t)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_MixNormal, uint16_t)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_MixNormalDrawnFrame, uint8_t)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_MixNormalDrawnFrame, uint16_t)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlowDisk200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HaloRing200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RayStar12x500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
