// Speed of the glint renderer's frame-wide work, each beside a memcpy of the same frame so the
// ratio holds on a noisy machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_frame.h"
#include "framework/texture.h"
#include "platform/platform.h"
#include "render/kernels/raster_lanes.h"
#include "render/kernels/vector_path.h"
#include "render/radial.h"
#include "render/raster_shape.h"
#include "render/ray_polygon.h"

namespace {

// The kernels of a path; the benchmark is skipped where the processor lacks it.
const CLaneKernels* PathKernels(benchmark::State& state, EVectorPath path) {
    // KernelsOf gives null for a path this processor cannot run. SkipWithError makes the library
    // report the case as skipped, and the null tells each caller to return before building a
    // frame.
    const CLaneKernels* kernels = KernelsOf(path);
    if (kernels == nullptr) state.SkipWithError("the processor lacks this path");
    return kernels;
}

// Times one full-frame Normal mix on one path. The frame flag is true only for the 16-bit
// instantiation.
template <typename T>
void BM_MixNormal(benchmark::State& state, EVectorPath path) {
    const CLaneKernels* kernels = PathKernels(state, path);
    if (kernels == nullptr) return;
    CBenchFrame<T> frame(sizeof(T) == 2);
    for (auto _ : state) {
        MixWithOriginal(frame.Target(), EMixMode::kNormal, *kernels);
        // Nothing reads the mixed frame, so DoNotOptimize keeps the compiler from removing the mix
        // as dead work.
        benchmark::DoNotOptimize(frame.out.data());
    }
    // Reports iterations × frame size as throughput, so this case reads directly against the
    // memcpy baseline. For example, 100 passes over an 8 MB frame count as 800 MB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.Bytes()));
}

// The mix of a typical frame of light: a glow and a star on an otherwise empty frame, restored
// before each pass (outside the timing) since the mix writes the layer into every empty pixel.
template <typename T>
void BM_MixNormalDrawnFrame(benchmark::State& state, EVectorPath path) {
    const CLaneKernels* kernels = PathKernels(state, path);
    if (kernels == nullptr) return;
    CBenchFrame<T> frame(sizeof(T) == 2);
    // Zeroing first leaves every pixel outside the glow and the star empty.
    std::fill(frame.out.begin(), frame.out.end(), T{0});
    CGlintRenderer& r = frame.renderer;
    r.state.paint.SetBlend(EBlend::kAdd);
    r.state.paint.SetHueShiftOn(false);
    r.state.paint.SetAntiAlias(true);
    // The calls and arguments are those of BM_GlowDisk200 and BM_RayStar12x500, so this frame
    // matches the primitives timed alone.
    DrawGlowDisk(r, 960.5f, 540.5f, 400, 200, 150, 100, 0.01f, EModulation::kNone, EGlowProfile::kSimple);
    DrawRayGlint(r, EGlintType::kRays2, 960.5f, 540.5f, 500, 20, 10, 12, 200, 150, 100, 0.01f);
    // Flush turns the recorded draws into pixels in frame.out before the snapshot is taken.
    r.Flush();
    const std::vector<T> drawn = frame.out;
    for (auto _ : state) {
        // The pause and resume run on every pass and add their own small overhead to the reported
        // time.
        state.PauseTiming();
        std::copy(drawn.begin(), drawn.end(), frame.out.begin());
        state.ResumeTiming();
        MixWithOriginal(frame.Target(), EMixMode::kNormal, *kernels);
        benchmark::DoNotOptimize(frame.out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.Bytes()));
}

// Each primitive recorded and rasterised, as a render does.
void BM_GlowDisk200(benchmark::State& state) {
    // The paint is set once. Each timed pass both records and flushes the disk, so the recording
    // cost is counted as well.
    CBenchFrame<uint8_t> frame(false);
    CGlintRenderer& r = frame.renderer;
    r.state.paint.SetBlend(EBlend::kAdd);
    r.state.paint.SetHueShift(0.0f);
    for (auto _ : state) {
        DrawGlowDisk(r, 960.5f, 540.5f, 400, 200, 150, 100, 0.01f, EModulation::kNone, EGlowProfile::kSimple);
        r.Flush();
    }
}

void BM_HaloRing200(benchmark::State& state) {
    CBenchFrame<uint8_t> frame(false);
    CGlintRenderer& r = frame.renderer;
    r.state.paint.SetBlend(EBlend::kAdd);
    r.state.paint.SetHueShiftOn(false);
    for (auto _ : state) {
        DrawHaloRing(r, 960.5f, 540.5f, 400, 200, 150, 100, 0.01f, ERingType::kBlink, 0);
        r.Flush();
    }
}

void BM_RayStar12x500(benchmark::State& state) {
    CBenchFrame<uint8_t> frame(false);
    CGlintRenderer& r = frame.renderer;
    r.state.paint.SetBlend(EBlend::kAdd);
    r.state.paint.SetHueShiftOn(false);
    r.state.paint.SetAntiAlias(true);
    for (auto _ : state) {
        DrawRayGlint(r, EGlintType::kRays2, 960.5f, 540.5f, 500, 20, 10, 12, 200, 150, 100, 0.01f);
        r.Flush();
    }
}

// The raster kernels of each primitive kind on one thread, on every path of the kernel table from
// the reference to the widest: each case records its elements once and rasterises them into the
// whole frame.
void DiskHalfRing(CGlintRenderer& r) {
    r.state.paint.SetBlend(EBlend::kLighten);
    r.state.paint.SetHueShift(0.0f);
    DrawGlowDisk(r, 960.5f, 540.5f, 1000, 255, 255, 255, 1.0f, EModulation::kNone, EGlowProfile::kHalfRing);
}
void DiskSpectralRays(CGlintRenderer& r) {
    r.state.paint.SetBlend(EBlend::kAdd);
    r.state.paint.SetHueShift(40.0f);
    r.state.paint.SetModParam(0.3f);
    r.state.paint.SetModMix(0.5f);
    r.state.paint.SetSpectralScale(1.2f);
    DrawGlowDisk(r, 960.5f, 540.5f, 800, 255, 230, 160, 0.8f, EModulation::kRays, EGlowProfile::kSpectral);
}
void RingRainbow(CGlintRenderer& r) {
    r.state.paint.SetBlend(EBlend::kLightenRaise);
    r.state.paint.SetHueShiftOn(true);
    r.state.paint.SetHueShift(30.0f);
    DrawHaloRing(r, 960.5f, 540.5f, 900, 255, 240, 200, 0.8f, ERingType::kBandRainbow, 0.15f);
}
void RingBlinkMoire(CGlintRenderer& r) {
    r.state.paint.SetBlend(EBlend::kAdd);
    r.state.paint.SetHueShiftOn(false);
    r.state.paint.SetModParam(0.5f);
    r.state.paint.SetModMix(0.4f);
    DrawHaloRing(r, 960.5f, 540.5f, 700, 200, 150, 100, 0.8f, ERingType::kBlink, 0.1f);
}
void StarRainbow(CGlintRenderer& r) {
    r.state.paint.SetBlend(EBlend::kLighten);
    r.state.paint.SetHueShift(60.0f);
    r.state.paint.SetModType(EModulation::kNone);
    DrawFourPointStar(r, 300, 960.5f, 540.5f, 0.3f, 255, 230, 160, 0.9f);
}
void CrownRays(CGlintRenderer& r) {
    r.state.paint.SetBlend(EBlend::kAdd);
    r.state.paint.SetHueShiftOn(true);
    r.state.paint.SetHueShift(50.0f);
    r.state.paint.SetAntiAlias(true);
    DrawRayGlint(r, EGlintType::kRays5, 960.5f, 540.5f, 700, 30, 10, 12, 255, 200, 120, 0.8f);
}
void SpikeRays(CGlintRenderer& r) {
    r.state.paint.SetBlend(EBlend::kCover);
    r.state.paint.SetHueShiftOn(false);
    r.state.paint.SetAntiAlias(true);
    DrawRayGlint(r, EGlintType::kRays1, 960.5f, 540.5f, 600, 12, 10, 24, 255, 200, 120, 0.8f);
}
// The module's own small sprite, from the bitmap linked into this program: without texels the
// sprite lights nothing and its kernels return at once.
void SmallSprite(CGlintRenderer& r) {
    // g_smallSprite persists across cases, so the bitmap loads on the first call only, and every
    // later path reuses its texels.
    if (g_smallSprite.pixels == nullptr)
        LoadTextureFromBitmap(g_smallSprite, platform::ThisModule(), 9991, 100, 100, 1.0f);
    r.state.paint.SetBlend(EBlend::kAdd);
    r.state.paint.SetHueShiftOn(true);
    r.state.paint.SetHueShift(20.0f);
    DrawSpriteElement(r, ESpriteVariant::kSmall, 960.5f, 540.5f, 300, 255, 200, 120, 0.8f);
}

// The case draws once, copies the list and clears the renderer's own list. Each pass then
// rasterises the copied records with the paint stored at recording time, so only the kernels are
// timed.
void BM_Kernel(benchmark::State& state, void (*draw)(CGlintRenderer&), EVectorPath path) {
    const CLaneKernels* kernels = PathKernels(state, path);
    if (kernels == nullptr) return;
    CBenchFrame<uint8_t> frame(false);
    draw(frame.renderer);
    // The copy must come before Clear, which would otherwise empty the records the loop walks.
    const CDrawList list = frame.renderer.list;
    frame.renderer.list.Clear();
    const CRenderTarget target = frame.Target();
    for (auto _ : state) {
        // The frame is not restored between passes, so unlike the drawn-frame mix its contents
        // change with each pass.
        for (const CDrawList::CRecord& record : list.Records())
            RasterShape(target, list.Paint(record.paint), record.shape, *kernels);
        benchmark::DoNotOptimize(frame.out.data());
    }
}

// The frame-copy baselines at both depths, reported in the same unit so their rows line up with
// the rest.
BENCHMARK_TEMPLATE(BM_FrameMemcpy, uint8_t)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FrameMemcpy, uint16_t)->Unit(benchmark::kMillisecond);

// The raster kernels of each case and the mix at each depth, on every path.
const bool kPathsRegistered = [] {
    // Each name ends in the path's name. For example, "BM_Kernel/DiskHalfRing_" is followed by
    // that path's name.
    auto name = [](const char* bench, int path) { return std::string(bench) + VectorPathName(EVectorPath(path)); };
    const struct {
        const char* name;
        void (*draw)(CGlintRenderer&);
    } draws[] = {{"BM_Kernel/DiskHalfRing_", DiskHalfRing}, {"BM_Kernel/DiskSpectralRays_", DiskSpectralRays},
                 {"BM_Kernel/RingRainbow_", RingRainbow},   {"BM_Kernel/RingBlinkMoire_", RingBlinkMoire},
                 {"BM_Kernel/StarRainbow_", StarRainbow},   {"BM_Kernel/CrownRays_", CrownRays},
                 {"BM_Kernel/SpikeRays_", SpikeRays},       {"BM_Kernel/SmallSprite_", SmallSprite}};
    const struct {
        const char* name;
        void (*bench)(benchmark::State&, EVectorPath);
    } mixes[] = {{"BM_MixNormal<uint8_t>/", BM_MixNormal<uint8_t>},
                 {"BM_MixNormal<uint16_t>/", BM_MixNormal<uint16_t>},
                 {"BM_MixNormalDrawnFrame<uint8_t>/", BM_MixNormalDrawnFrame<uint8_t>},
                 {"BM_MixNormalDrawnFrame<uint16_t>/", BM_MixNormalDrawnFrame<uint16_t>}};
    // Paths the processor lacks are registered too. They are reported as skipped through
    // PathKernels.
    for (const auto& d : draws)
        for (int k = 0; k < VectorPathCount(); ++k)
            benchmark::RegisterBenchmark(name(d.name, k).c_str(), BM_Kernel, d.draw, EVectorPath(k))
                ->Unit(benchmark::kMillisecond);
    for (const auto& m : mixes)
        for (int k = 0; k < VectorPathCount(); ++k)
            benchmark::RegisterBenchmark(name(m.name, k).c_str(), m.bench, EVectorPath(k))
                ->Unit(benchmark::kMillisecond);
    // The result only serves to initialise a namespace constant, which forces the lambda to run.
    return true;
}();

// These three take no path argument, so each registers once.
BENCHMARK(BM_GlowDisk200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HaloRing200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RayStar12x500)->Unit(benchmark::kMillisecond);

}  // namespace

// main parses the flags and runs every registered case, including those added by kPathsRegistered.
BENCHMARK_MAIN();
