// Speed of a full lens flare, every element on, at 1920 x 1080 in 8 and 16 bits, beside a memcpy
// of the same frame so the ratio holds on a noisy machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/bench_frame.h"
#include "framework/random.h"
#include "framework/texture.h"
#include "platform/platform.h"
#include "render/flare_compositor.h"
#include "render/flare_params.h"
#include "render/renderer.h"

namespace {

// The flare module's renderer settings.
constexpr CRendererSettings kFlareShading = {false, ShadeEdge::kRandom};

// A flare of moderate settings, its size 0.3 of the frame width, with every element on.
CLensFlareParams SetUpFullFlare(CGlintRenderState& s) {
    // The three sprites load together, so the check on the large one stands for all three. Later
    // calls skip the loading.
    if (g_largeSprite.pixels == nullptr) {
        LoadTextureFromBitmap(g_smallSprite, platform::ThisModule(), 9991, 100, 100, 1.0f);
        LoadTextureFromBitmap(g_mediumSprite, platform::ThisModule(), 9992, 100, 100, 1.0f);
        LoadTextureFromBitmap(g_largeSprite, platform::ThisModule(), 9993, 200, 200, 1.0f);
    }
    // Anti-aliasing is set on the renderer state passed in, so it stays on for every draw that
    // renderer makes.
    s.paint.SetAntiAlias(true);
    CLensFlareParams f;
    f.spectralScale = 1.0f;
    f.modType = EModulation::kNone;
    f.spriteContrast = 0.0f;
    // The size is 0.3 × 1920 = 576 pixels. The flare sits at (576, 324) and the centre at (960,
    // 540).
    const float size = 0.3f * kWidth;
    f.flareX = 0.3f * kWidth;
    f.flareY = 0.3f * kHeight;
    f.centerX = 0.5f * kWidth;
    f.centerY = 0.5f * kHeight;
    f.flareSize = size;

    f.typeOfHalo = EHaloType::kSpectralDisk;
    f.valueOfHalo = 0.6f;
    f.colorOfHaloR = 255, f.colorOfHaloG = 200, f.colorOfHaloB = 150;
    f.rainbowOfHalo = 300.0f;

    f.crownUse = 1;
    f.densityOfCrown = 15.0f;
    f.valueOfCrown = 0.3f;
    // The crown's size is 288 pixels. Its width, 3.84 pixels, follows the frame width and not the
    // flare size.
    f.sizeOfCrown = size * 0.5f;
    f.widthOfCrown = kWidth * 0.002f;
    f.colorOfCrownR = 255, f.colorOfCrownG = 230, f.colorOfCrownB = 200;
    f.rainbowOfCrown = 100.0f;
    f.seedOfCrown = 1;
    f.sizeDispersionOfCrown = 1.0f;
    f.valueDispersionOfCrown = 1.0f;

    f.typeOfRegularRays = ERegularRaysType::kMixed;
    f.countOfRegularRays = 8;
    f.valueOfRegularRays = 0.6f;
    f.sizeOfRegularRays = size;
    f.width1OfRegularRays = size * 0.02f;
    f.width2OfRegularRays = size * 0.005f;
    f.colorOfRegularRaysR = 255, f.colorOfRegularRaysG = 255, f.colorOfRegularRaysB = 220;
    f.rainbowOfRegularRays = 250.0f;
    f.seedOfRegularRays = 1;
    f.sizeDispersionOfRegularRays = 0.3f;
    f.valueDispersionOfRegularRays = 0.3f;

    f.typeOfChromaRays = EChromaRaysType::kTrianglePairs;
    f.countOfChromaRays = 8;
    f.valueOfChromaRays = 0.5f;
    f.sizeOfChromaRays = size * 0.1f;
    f.radiusOfChromaRays = size * 0.25f;
    f.widthOfChromaRays = size * 0.01f;
    f.colorOfChromaRaysR = 150, f.colorOfChromaRaysG = 200, f.colorOfChromaRaysB = 255;
    f.rainbowOfChromaRays = 250.0f;

    f.typeOfLensSpread = ELensSpreadType::kMix5;
    f.countOfLensSpread = 10;
    f.scaleOfLensSpread = 1.0f;
    f.valueOfLensSpread = 0.4f;
    f.sizeOfLensSpread = size * 0.2f;
    f.seedOfLensSpread = 1;
    f.dispersionOfLensSpread = 0.3f;
    f.colorOfLensSpreadR = 200, f.colorOfLensSpreadG = 220, f.colorOfLensSpreadB = 255;
    f.colorDispersionOfLensSpread = 17.0f;
    f.rainbowOfLensSpread = 45.0f;

    f.hoopType = EHoopType::kHook2;
    f.densityOfHoop = 60.0f;
    f.valueOfHoop = 0.5f;
    f.radiusOfHoop = size * 0.3f;
    f.completenessOfHoop = 0.5f;
    f.lengthOfHoop = size * 0.1f;
    // 576 × 0.1 × 0.2 × 0.3 ≈ 3.46 pixels.
    f.widthOfHoop = size * 0.1f * 0.2f * 0.3f;
    f.colorOfHoopR = 255, f.colorOfHoopG = 150, f.colorOfHoopB = 100;
    f.rainbowOfHoop = 375.0f;
    f.seedOfHoop = 1;
    f.radiusDispersionOfHoop = 0.1f;
    f.valueDispersionOfHoop = 0.3f;

    f.ringUse = 1;
    f.valueOfRing = 0.5f;
    f.offsetOfRing = 0.8f;
    f.radiusOfRing = size * 0.2f;
    // The ring's width is a fixed 2.5 and does not scale with the size.
    f.widthOfRing = 2.5f;
    f.moireOfRing = 0.3f;
    f.rainbowOfRing = 50.0f;
    f.colorOfRingR = 200, f.colorOfRingG = 255, f.colorOfRingB = 200;

    f.typeOfSunshade = ESunshadeType::kShade;
    f.valueOfSunshade = 0.5f;
    f.radiusOfSunshade = size * 0.4f;
    f.offsetOfSunshade = 0.5f;
    f.sunshadeAddMode = 1;

    f.apertureGleamUse = 1;
    f.valueOfAperture = 0.5f;
    f.sizeOfAperture = size * 0.3f;
    f.offsetOfAperture = 0.2f;

    f.typeOfFascia = EFasciaType::kQuads;
    f.valueOfFascia = 0.5f;
    f.sizeOfFascia = size;
    f.widthOfFascia = kWidth * 0.005f;
    f.colorOfFasciaR = 255, f.colorOfFasciaG = 255, f.colorOfFasciaB = 255;
    f.rainbowOfFascia = 750.0f;
    f.rotateOfFascia = 30.0f;
    return f;
}

// The flare as the render draws it: on a cleared frame, after seeding the generator with 0.
template <typename T>
void BM_FullFlare(benchmark::State& state) {
    // The frame is 16-bit when T is uint16_t. kFlareShading replaces the frame's default edge
    // mode, kByPhase, with kRandom.
    CBenchFrame<T> frame(sizeof(T) == 2, kFlareShading);
    // The parameters are built once, outside the timed loop, so each iteration times only clearing
    // and drawing.
    const CLensFlareParams flare = SetUpFullFlare(frame.renderer.state);
    for (auto _ : state) {
        // Each iteration clears the frame first, so every draw starts from the same zeroed frame.
        std::fill(frame.out.begin(), frame.out.end(), T{0});
        // Seeding the generator again makes every iteration draw the same random choices, so the
        // iterations match.
        SeedRandom(0);
        DrawLensFlare(frame.renderer, flare);
        // Flush is called inside the loop, so its work is counted in each iteration.
        frame.renderer.Flush();
        benchmark::DoNotOptimize(frame.out.data());
    }
    // The rate counts one frame's bytes per iteration, so it can be read beside the memcpy
    // benchmark at the same depth.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.Bytes()));
}

// One element of the full flare alone, by its place in the drawing order (0 halo .. 9 hoop).
void KeepOnlyElement(CLensFlareParams& f, int64_t element) {
    // Every element except the chosen one is switched off. An index outside 0 to 9 switches all of
    // them off.
    if (element != 0) f.typeOfHalo = EHaloType::kNone;
    if (element != 1) f.typeOfFascia = EFasciaType::kNone;
    if (element != 2) f.typeOfSunshade = ESunshadeType::kNone;
    if (element != 3) f.apertureGleamUse = 0;
    if (element != 4) f.ringUse = 0;
    if (element != 5) f.typeOfLensSpread = ELensSpreadType::kNone;
    if (element != 6) f.crownUse = 0;
    if (element != 7) f.typeOfChromaRays = EChromaRaysType::kNone;
    if (element != 8) f.typeOfRegularRays = ERegularRaysType::kNone;
    if (element != 9) f.hoopType = EHoopType::kNone;
}

void BM_FlareElement(benchmark::State& state) {
    // The elements are timed in 8 bits only.
    CBenchFrame<uint8_t> frame(false, kFlareShading);
    CLensFlareParams flare = SetUpFullFlare(frame.renderer.state);
    KeepOnlyElement(flare, state.range(0));
    for (auto _ : state) {
        std::fill(frame.out.begin(), frame.out.end(), uint8_t{0});
        SeedRandom(0);
        DrawLensFlare(frame.renderer, flare);
        frame.renderer.Flush();
        benchmark::DoNotOptimize(frame.out.data());
    }
}

// Each depth's memcpy is registered just before its flare, so the two appear side by side in the
// output.
BENCHMARK_TEMPLATE(BM_FrameMemcpy, uint8_t)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FullFlare, uint8_t)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FrameMemcpy, uint16_t)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FullFlare, uint16_t)->Unit(benchmark::kMillisecond);
// DenseRange gives ten runs, with state.range(0) taking the values 0 to 9, one run per element.
BENCHMARK(BM_FlareElement)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
