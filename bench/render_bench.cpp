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

namespace {

template <typename T>
void BM_MixNormal(benchmark::State& state) {
    CBenchFrame<T> frame(sizeof(T) == 2);
    for (auto _ : state) {
        MixWithOriginal(frame.Target(), 2);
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
    CGlintRenderer& r = frame.renderer;
    r.state.blendMode = EBlend::kAdd;
    r.state.hueShiftOn = 0;
    r.state.antiAlias = 1;
    DrawGlowDisk(r, 960.5f, 540.5f, 400, 200, 150, 100, 0.01f, EModulation::kNone, EGlowProfile::kSimple);
    DrawRayGlint(r, 2, 960.5f, 540.5f, 500, 20, 10, 12, 200, 150, 100, 0.01f);
    r.Flush();
    const std::vector<T> drawn = frame.out;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(drawn.begin(), drawn.end(), frame.out.begin());
        state.ResumeTiming();
        MixWithOriginal(frame.Target(), 2);
        benchmark::DoNotOptimize(frame.out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.Bytes()));
}

// Each primitive recorded and rasterised, as a render does.
void BM_GlowDisk200(benchmark::State& state) {
    CBenchFrame<uint8_t> frame(false);
    CGlintRenderer& r = frame.renderer;
    r.state.blendMode = EBlend::kAdd;
    r.state.hueShift = 0.0f;
    for (auto _ : state) {
        DrawGlowDisk(r, 960.5f, 540.5f, 400, 200, 150, 100, 0.01f, EModulation::kNone, EGlowProfile::kSimple);
        r.Flush();
    }
}

void BM_HaloRing200(benchmark::State& state) {
    CBenchFrame<uint8_t> frame(false);
    CGlintRenderer& r = frame.renderer;
    r.state.blendMode = EBlend::kAdd;
    r.state.hueShiftOn = 0;
    for (auto _ : state) {
        DrawHaloRing(r, 960.5f, 540.5f, 400, 200, 150, 100, 0.01f, ERingType::kBlink, 0);
        r.Flush();
    }
}

void BM_RayStar12x500(benchmark::State& state) {
    CBenchFrame<uint8_t> frame(false);
    CGlintRenderer& r = frame.renderer;
    r.state.blendMode = EBlend::kAdd;
    r.state.hueShiftOn = 0;
    r.state.antiAlias = 1;
    for (auto _ : state) {
        DrawRayGlint(r, 2, 960.5f, 540.5f, 500, 20, 10, 12, 200, 150, 100, 0.01f);
        r.Flush();
    }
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
