// Speed of the glint renderer's frame-wide work, each beside a memcpy of the same frame so the
// ratio holds on a noisy machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "render/pixel_writer.h"
#include "render/radial.h"
#include "render/ray_polygon.h"
#include "render/render_state.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

template <typename T>
struct CBenchFrame {
    std::vector<T> out, in, copy;
    explicit CBenchFrame(bool deep) : out(size_t{kWidth} * kHeight * 4), in(out.size()), copy(out.size()) {
        for (size_t k = 0; k < in.size(); ++k) in[k] = static_cast<T>((k * 37) % 200);
        for (size_t k = 0; k < out.size(); ++k) out[k] = static_cast<T>(k % 8 < 4 ? 0 : (k * 13) % 200);
        CGlintRenderState& s = g_renderState;
        s.width = s.inWidth = kWidth;
        s.height = s.inHeight = kHeight;
        s.outRowStride = s.inRowStride = kWidth * 4;
        s.deep = deep ? 1 : 0;
        if (deep) {
            s.outPixels16 = reinterpret_cast<uint16_t*>(out.data());
            s.inPixels16 = reinterpret_cast<uint16_t*>(in.data());
        } else {
            s.outPixels8 = reinterpret_cast<uint8_t*>(out.data());
            s.inPixels8 = reinterpret_cast<uint8_t*>(in.data());
        }
    }
    size_t Bytes() const { return out.size() * sizeof(T); }
};

template <typename T>
void BM_FrameMemcpy(benchmark::State& state) {
    CBenchFrame<T> frame(sizeof(T) == 2);
    for (auto _ : state) {
        std::memcpy(frame.copy.data(), frame.in.data(), frame.Bytes());
        benchmark::DoNotOptimize(frame.copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.Bytes()));
}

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
