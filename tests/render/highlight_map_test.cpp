/*
 * Tests three steps: building a highlight map that scores each pixel of a frame under a keying
 * mode, previewing that map, and scattering glints over it. The map is one float per frame pixel
 * in rows, so the same buffer feeds the preview and the scatter. Scatter tests check more than the
 * output: they reseed the generator and compare the next draw with one computed locally. Any draw
 * added to or dropped from a cell's sequence then fails the count.
 */
#include "render/highlight_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/random.h"
#include "platform/platform.h"
#include "render/renderer.h"
#include "test_frame.h"

namespace {

// The generator's recurrence, written out independently of the one under test.
uint32_t AdvancedState(uint32_t seed, long draws) {
    // Applies the recurrence exactly draws times; draws = 0 returns the seed unchanged.
    uint32_t state = seed;
    for (long i = 0; i < draws; ++i) state = state * 214013u + 2531011u;
    return state;
}
int NextDrawAfter(uint32_t seed, long draws) {
    // Takes one step past the advanced state and keeps bits 16 to 30. It is the value of draw
    // number draws + 1: from seed 0 with draws 0 it gives 38.
    return static_cast<int>(((AdvancedState(seed, draws) * 214013u + 2531011u) >> 16) & 0x7FFF);
}

// Indexes by the full frame width, not the input width, so the map covers every frame pixel even
// when the input is smaller.
float MapAt(const CHighlightMap& map, const CGlintRenderState& s, int32_t x, int32_t y) {
    return map.get()[y * s.frame.width + x];
}

struct CKeyCase {
    const char* what;
    // Kept as a raw byte so the cases can cast in an undefined type such as 9.
    uint8_t maskType;
    float fade;
    // Reference colour as 8-bit red, green and blue.
    int32_t ref[3];
    float colorTension;
    float hueTension, lightingTension, saturationTension;
    float hueMin, hueMax, lightingMin, lightingMax, saturationMin, saturationMax;
    int32_t pixel[4];  // alpha, red, green, blue (8 bits)
    float expected;
};

// Expected values by hand from the keying formulas (a = alpha / 255).
const CKeyCase kKeyCases[] = {
    // d = sqrt(3) x 25/255 = 0.169809; d' = d / 0.25; v = 1 - 0.25 d'.
    {"color near white", 2, 0.25f, {255, 255, 255}, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0, 0, {255, 230, 230, 230}, 0.830191f},
    {"color beyond tension", 2, 0.25f, {255, 255, 255}, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0, 0, {255, 200, 200, 200}, 0.0f},
    {"color exact, half opaque", 2, 0.25f, {255, 255, 255}, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0, 0, {128, 255, 255, 255},
     128.0f / 255.0f},
    {"color transparent", 2, 0.25f, {255, 255, 255}, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0, 0, {0, 255, 255, 255}, 0.0f},
    {"color tension 0 exact", 2, 0.25f, {255, 255, 255}, 0.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, {255, 255, 255, 255}, 1.0f},
    {"color tension 0 off by one", 2, 0.25f, {255, 255, 255}, 0.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, {255, 254, 255, 255},
     0.0f},
    // m = 128/255; v = (m - 1) x 0.5 + 1.
    {"whole", 1, 0.5f, {0, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {255, 128, 64, 0}, 0.750980f},
    {"whole fade 0 is the opacity", 1, 0.0f, {0, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {100, 0, 0, 0}, 100.0f / 255.0f},
    {"whole clamps below", 1, 2.0f, {0, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {255, 0, 0, 0}, 0.0f},
    {"unknown type keys as whole", 9, 0.5f, {0, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {255, 128, 64, 0}, 0.750980f},
    // Red is HLS (0, 120, 240), green (80, 120, 240): dH = 1/3.
    {"lighting rejects hue", 3, 0.25f, {255, 0, 0}, 0, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0, {255, 0, 255, 0}, 0.0f},
    {"lighting accepts hue", 3, 0.25f, {255, 0, 0}, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, {255, 0, 255, 0},
     1.0f - 0.25f * (2.0f / 3.0f) / 3.0f},
    {"lighting goes negative", 3, 6.0f, {255, 0, 0}, 0, 1.0f / 3.0f, 0, 0, 0, 0, 0, 0, 0, 0, {255, 0, 255, 0}, -1.0f},
    // (255, 15, 0) has hue 2 and (255, 0, 15) hue 238: 236 apart, with no wrap-around.
    {"lighting hue without wrap rejected", 3, 0.0f, {255, 0, 15}, 0, 0.98f, 0, 0, 0, 0, 0, 0, 0, 0, {255, 255, 15, 0},
     0.0f},
    {"lighting hue without wrap accepted", 3, 0.0f, {255, 0, 15}, 0, 0.99f, 0, 0, 0, 0, 0, 0, 0, 0, {255, 255, 15, 0},
     1.0f},
    // Green: H 80, L 120, S 240; v = 1 - fade (240/240 + 120/240 + 0) / 3.
    {"range single hue", 4, 0.25f, {0, 0, 0}, 0, 0, 0, 0, 80, 80, 0, 240, 0, 240, {255, 0, 255, 0}, 0.875f},
    {"range just off the hue", 4, 0.25f, {0, 0, 0}, 0, 0, 0, 0, 80, 80, 0, 240, 0, 240, {255, 0, 255, 5}, 0.0f},
    // (1 + 0.5 + 80/240) / 3 = 0.611111; v = 1 - 2 x that.
    {"range goes negative", 4, 2.0f, {0, 0, 0}, 0, 0, 0, 0, 0, 240, 0, 240, 0, 240, {255, 0, 255, 0}, -0.222222f},
};

// The parameter selects the frame depth: false for 8-bit channels, true for 16-bit.
class HighlightKeyingTest : public ::testing::TestWithParam<bool> {};

// Each case writes its pixel at x = 1 of a 2 x 1 frame, leaving x = 0 unset as a zero control.
TEST_P(HighlightKeyingTest, EachModeScoresAPixelAsWorkedOut) {
    const bool deep = GetParam();
    for (const CKeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.what);
        // No 16-bit value reads back as exactly 255.
        if (deep && std::string(c.what) == "color tension 0 exact") continue;
        CTestFrame frame(2, 1, deep);
        CHighlightKeyParams k;
        k.maskType = static_cast<EHighlightMaskType>(c.maskType);
        k.maskFade = c.fade;
        k.maskColorR = c.ref[0];
        k.maskColorG = c.ref[1];
        k.maskColorB = c.ref[2];
        k.colorTension = c.colorTension;
        k.hueTension = c.hueTension;
        k.lightingTension = c.lightingTension;
        k.saturationTension = c.saturationTension;
        k.hueMin = c.hueMin;
        k.hueMax = c.hueMax;
        k.lightingMin = c.lightingMin;
        k.lightingMax = c.lightingMax;
        k.saturationMin = c.saturationMin;
        k.saturationMax = c.saturationMax;
        // At 16 bits: alpha on 32768, colours as 8-bit x 128.5 (which reads back a hair above).
        const auto scale = [deep](int32_t v, bool alpha) {
            if (!deep) return v;
            // Alpha maps 255 to 32768 by integer division, so 128 becomes 16448 after truncation.
            // Colours are rounded up, which puts the 16-bit value slightly above the 8-bit one.
            return alpha ? v * 32768 / 255 : static_cast<int32_t>(std::ceil(v * 128.50197));
        };
        frame.SetIn(1, 0, scale(c.pixel[0], true), scale(c.pixel[1], false), scale(c.pixel[2], false),
                    scale(c.pixel[3], false));
        const CHighlightMap map = BuildHighlightMap(frame.Target(), k);
        // ASSERT returns from the whole test body, so once a map is missing the remaining cases at
        // this depth are not run.
        ASSERT_NE(map, nullptr);
        // The unset pixel must score exactly 0 in every mode.
        EXPECT_EQ(MapAt(map, frame.State(), 0, 0), 0.0f);
        // The wider tolerance at 16 bits absorbs the rounding of the scaled channels.
        EXPECT_NEAR(MapAt(map, frame.State(), 1, 0), c.expected, deep ? 2e-4 : 1e-5);
    }
}

// Runs every keying case at both depths.
INSTANTIATE_TEST_SUITE_P(BothDepths, HighlightKeyingTest, ::testing::Values(false, true));

TEST(HighlightKeying, SixteenBitHlsUsesTruncatedChannels) {
    // 29683 / 128.50197 = 230.99: truncated to 230 (lightness 216), not rounded to 231 (217).
    for (const auto& [ref, expected] : {std::pair{230, 1.0f}, std::pair{231, 0.0f}}) {
        CTestFrame frame(1, 1, true);
        CHighlightKeyParams k;
        k.maskType = EHighlightMaskType::kLighting;
        k.maskFade = 0.25f;
        k.maskColorR = k.maskColorG = k.maskColorB = ref;
        // Full alpha at 16 bits is 32768; each channel is 29683.
        frame.SetIn(0, 0, 32768, 29683, 29683, 29683);
        const CHighlightMap map = BuildHighlightMap(frame.Target(), k);
        // Exact equality: a near miss on lightness must reject, not score partially.
        EXPECT_EQ(MapAt(map, frame.State(), 0, 0), expected) << ref;
    }
}

// Expected map after the contour pass: the top row and the first and last columns keep 1. The
// other fully opaque pixels drop to 0, and the pixel at (2, 2) keeps its own opacity, 51 / 255 =
// 0.2.
TEST(HighlightKeying, ContourThinsOpaqueValuesBelowTheTopRow) {
    CTestFrame frame(4, 4, false);
    CHighlightKeyParams key;
    key.maskType = EHighlightMaskType::kContour;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) frame.SetIn(x, y, 255, 0, 0, 0);
    frame.SetIn(2, 2, 51, 0, 0, 0);
    const CHighlightMap map = BuildHighlightMap(frame.Target(), key);
    const float edge = 51.0f / 255.0f;
    const float expected[4][4] = {{1, 1, 1, 1}, {1, 0, 0, 1}, {1, 0, edge, 1}, {1, 0, 0, 1}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(MapAt(map, frame.State(), x, y), expected[y][x]) << x << "," << y;
}

TEST(HighlightKeying, InputSmallerThanTheFrameLeavesTheRestZero) {
    CTestFrame frame(3, 2, false);
    CHighlightKeyParams key;
    key.maskType = EHighlightMaskType::kWhole;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) frame.SetIn(x, y, 255, 255, 255, 255);
    // The input is narrowed to 2 x 1 after filling the whole frame, so the filled pixels outside
    // that area must not be scored.
    frame.State().frame.inWidth = 2;
    frame.State().frame.inHeight = 1;
    const CHighlightMap map = BuildHighlightMap(frame.Target(), key);
    // Inside the input the white opaque pixel scores 1; outside it, in both directions, the map
    // stays 0.
    EXPECT_EQ(MapAt(map, frame.State(), 1, 0), 1.0f);
    EXPECT_EQ(MapAt(map, frame.State(), 2, 0), 0.0f);
    EXPECT_EQ(MapAt(map, frame.State(), 0, 1), 0.0f);
}

TEST(HighlightKeying, InfiniteFadeLeavesNoNaN) {
    CTestFrame frame(1, 1, false);
    CHighlightKeyParams k;
    k.maskType = EHighlightMaskType::kLighting;
    // An exact match makes the distance 0, and infinity times 0 is NaN in IEEE arithmetic; the map
    // must hold 0 instead.
    k.maskFade = std::numeric_limits<float>::infinity();
    k.maskColorR = k.maskColorG = k.maskColorB = 255;
    frame.SetIn(0, 0, 255, 255, 255, 255);  // exact match: infinity x 0
    const CHighlightMap map = BuildHighlightMap(frame.Target(), k);
    EXPECT_EQ(MapAt(map, frame.State(), 0, 0), 0.0f);
}

TEST(HighlightMapAllocation, FailureWarnsOnceAndLeavesNoMap) {
    CTestFrame frame(2, 2, false);
    // The failure setting is reset with -1 straight after the build, before any check, so a
    // failing expectation cannot leave allocation failing for later tests.
    platform::SetPageAllocFailure(0);
    testing::internal::CaptureStderr();
    const CHighlightMap map = BuildHighlightMap(frame.Target(), CHighlightKeyParams{});
    const std::string err = testing::internal::GetCapturedStderr();
    platform::SetPageAllocFailure(-1);
    // The warning text must appear exactly once.
    EXPECT_EQ(err, "Warning: Low memory!\n");
    EXPECT_EQ(map, nullptr);
    // A null map must be accepted by both the preview and the scatter, and neither may light any
    // pixel.
    PreviewHighlightMap(frame.Target(), map.get());
    ScatterHighlightGlints(frame.Renderer(), CGlintParams{}, map.get());
    EXPECT_EQ(frame.LitCount(), 0);
}

TEST(HighlightMapAllocation, SizeIsComputedWithoutOverflow) {
    // 30000 x 30000 pixels at 4 bytes each is 3.6e9 bytes, above the largest 32-bit signed int. A
    // zero or negative dimension gives 0 bytes.
    EXPECT_EQ(HighlightMapBytes(30000, 30000), size_t{3600000000u});
    EXPECT_EQ(HighlightMapBytes(0, 5), 0u);
    EXPECT_EQ(HighlightMapBytes(5, -1), 0u);
}

// A zero-width frame returns no map and prints nothing, which tells an empty frame apart from a
// failed allocation.
TEST(HighlightMapAllocation, EmptyFrameBuildsNothingAndDoesNotWarn) {
    CTestFrame frame(0, 3, false);
    testing::internal::CaptureStderr();
    const CHighlightMap map = BuildHighlightMap(frame.Target(), CHighlightKeyParams{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(map, nullptr);
}

TEST(HighlightPreview, WhiteWithTheMapAsOpacityAtBothDepths) {
    for (const bool deep : {false, true}) {
        CTestFrame frame(4, 1, deep);
        // Values below 0, at 0, inside the range and above 1, to check clamping on both sides.
        std::vector<float> map = {0.5f, -0.1f, 0.0f, 1.25f};
        // The pixel at x = 1 is first set to 9s; the preview must overwrite it with 0, not blend
        // with it.
        frame.SetOut(1, 0, 9, 9, 9, 9);
        PreviewHighlightMap(frame.Target(), map.data());
        const int32_t full = deep ? 32768 : 255;
        // Half opacity truncates to 127 at 8 bits (0.5 x 255 = 127.5) and is 16384 at 16 bits (0.5
        // x 32768).
        const int32_t half = deep ? 16384 : 127;
        const int32_t expected[4][4] = {{half, full, full, full}, {0, 0, 0, 0}, {0, 0, 0, 0}, {full, full, full, full}};
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(frame.Out(x, 0, c), expected[x][c]) << deep << " " << x << " " << c;
        // Writes must stay inside the row's pixels.
        EXPECT_TRUE(frame.PaddingUntouched());
    }
}

TEST(HighlightPreview, WithoutAMapDrawsNothing) {
    CTestFrame frame(2, 1, false);
    frame.SetOut(0, 0, 7, 7, 7, 7);
    PreviewHighlightMap(frame.Target(), nullptr);
    // Without a map the earlier output pixel is left as it was.
    EXPECT_EQ(frame.Out(0, 0, 0), 7);
}

// A 300 x 300 frame with a map the test fills, glints that draw nothing (size 0), every
// dispersion 0 and no jitter, generator seeded with 0.
class HighlightScatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        CGlintParams& g = glint_;
        // Density (1 - 0.5) / 15 = 1/30 gives a 30 x 30 grid, so the draw counts below use 900
        // cells.
        g.highlightsDensity = (1.0f - 50.0f / 100.0f) / 15.0f;
        g.type = EGlintType::kRays1;
        g.raysCount = 4;
        g.value = 1.0f;
        g.colorSchema = EColorSchema::kSolid;
        g.colority = 1.0f;
        g.typeOfHalo = EGlintHalo::kNone;
        g.typeOfBlink = EGlintBlink::kNone;
        g.placeJitter = EPlaceJitter::kNone;
        g.addMode = EAddMode::kMode2;
        // A map of zeros lights no cell; tests set only the pixels they want drawn.
        map_.assign(300 * 300, 0.0f);
        // Seeding with 0 matches the seed ExpectDraws computes from.
        SeedRandom(0);
    }
    void Scatter() { ScatterHighlightGlints(frame_.Renderer(), glint_, map_.data()); }

    void Fill(float v) { std::fill(map_.begin(), map_.end(), v); }
    // Every draw of the scatter is accounted for when the next one matches.
    void ExpectDraws(long draws) { EXPECT_EQ(Random(), NextDrawAfter(0, draws)) << draws << " draws expected"; }

    CTestFrame frame_{300, 300, false, {false, ShadeEdge::kRandom}};
    CGlintParams glint_;
    std::vector<float> map_;
};

TEST_F(HighlightScatterTest, GridCellsPerDensityFollowTheFloatSteps) {
    // Empty cells take four draws each (two offsets, then the two that replace them).
    const struct {
        float p2;
        long cells;
    } cases[] = {{0, 15 * 15}, {50, 30 * 30}, {90, 151 * 151}, {100, 201 * 201}};
    for (const auto& c : cases) {
        // Reseeded for each case so each count starts from draw zero.
        SeedRandom(0);
        // The cells per side come out as 15, 30, 151 and 201, following the float grid steps
        // rather than exactly 1 / density.
        glint_.highlightsDensity = (1.0f - c.p2 / 100.0f) / 15.0f;
        Scatter();
        ExpectDraws(4 * c.cells);
    }
    // Density 0 takes a step of 0.005, which gives the 201 cells per side.
    EXPECT_EQ(HighlightGridStep(glint_.highlightsDensity), 0.005f);
}

TEST_F(HighlightScatterTest, DrawsPerCellFollowTheSequence) {
    CGlintParams& g = glint_;
    // 4 offsets, size, rays, angle, red, green, blue, value, seed.
    Fill(1.0f);
    // With every cell lit, each cell takes 12 draws.
    Scatter();
    ExpectDraws(900 * 12);

    SeedRandom(0);
    // A random glint type costs one extra draw per cell, 13 in all.
    g.type = EGlintType::kRandom;  // one more for the type
    Scatter();
    ExpectDraws(900 * 13);

    SeedRandom(0);
    // Shaded rays add one draw per ray: four rays give 16 per cell.
    g.type = EGlintType::kRays5;  // one more per ray for the shaded quads
    g.size = 2.0f;
    g.width = 1.0f;
    Scatter();
    ExpectDraws(900 * (12 + 4));

    SeedRandom(0);
    Fill(0.0f);
    // With moving jitter and an empty map, a cell takes only its first two offsets, 2 draws.
    g.placeJitter = EPlaceJitter::kMoving;  // the first offsets are used, no replacements
    g.placeJitterAmplitude = 0.01f;
    Scatter();
    ExpectDraws(900 * 2);
}

TEST_F(HighlightScatterTest, FirstGlintSitsAtTheSecondPairOfOffsets) {
    // Draws 38 and 7719 are dropped; 21238 and 2437 give 300 x (0.5 + 238/2000) / 30 = 6.19 and
    // 300 x (0.5 + 437/2000) / 30 = 7.185: pixel (6, 7), the only lit one, draws 8 more.
    map_[7 * 300 + 6] = 1.0f;
    glint_.type = EGlintType::kGlow1;
    glint_.size = 6.0f;
    Scatter();
    // Every cell takes its 4 offset draws, and the lit cell 8 more, 12 in all.
    ExpectDraws(900 * 4 + 8);
    EXPECT_GT(frame_.Out(6, 7, 0), 0);
    // A pixel far from the glint stays dark.
    EXPECT_EQ(frame_.Out(40, 40, 0), 0);

    SeedRandom(0);
    map_[7 * 300 + 6] = 0.0f;
    // One row up from the computed position nothing is drawn. This shows the glint lands at the
    // second pair of offsets, not the first.
    map_[6 * 300 + 6] = 1.0f;
    Scatter();
    ExpectDraws(900 * 4);
}

TEST_F(HighlightScatterTest, NegativeMapValuesStillDraw) {
    // A fade above 1 can leave negative scores: not zero, so every cell takes its glint's draws.
    Fill(-1.0f);
    Scatter();
    ExpectDraws(900 * 12);
}

TEST_F(HighlightScatterTest, APositionJustLeftOfTheFrameTruncatesIntoColumnZero) {
    // Swing1 at time 0 moves the first cell by (A, 0); with A = -0.02 and the offset 5.19 px it
    // lands at -0.81 px, which truncates to column 0, row trunc(8.595) = 8.
    map_[8 * 300 + 0] = 1.0f;
    glint_.placeJitter = EPlaceJitter::kSwing1;
    glint_.placeJitterAmplitude = -0.02f;
    Scatter();
    // Swing jitter keeps 2 draws per cell, and the glint truncated into column 0 still draws its
    // 8.
    ExpectDraws(900 * 2 + 8);
}

TEST_F(HighlightScatterTest, EachTypeSetsItsBlendAndModulation) {
    const struct {
        uint8_t type, addMode, blend, modType;
        float modParam, modMix, spectralScale;
    } cases[] = {
        {1, 1, 0, 0, 0.0f, 0.0f, 0.0f},     {3, 2, 4, 0, 0.0f, 0.0f, 0.0f},    {5, 3, 21, 0, 0.0f, 0.0f, 0.0f},
        {6, 1, 1, 1, 0.0f, 0.0f, 0.0f},     {7, 2, 4, 3, -0.5f, 0.75f, 0.0f}, {8, 3, 21, 1, 0.0f, 0.0f, 1.25f},
        {9, 0, 21, 1, 0.0f, 0.0f, 0.75f},  {10, 1, 1, 1, 0.0f, 0.0f, 0.0f},
    };
    // One lit pixel makes sure a glint is drawn, so the paint state is set.
    map_[7 * 300 + 6] = 1.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SeedRandom(0);
        CGlintRenderState& s = frame_.State();
        // The paint state is reset before each case, with sprite contrast at 9, so each
        // expectation shows what this scatter set. Only type 10 clears the contrast to 0.
        s.paint.SetModType(EModulation{});
        s.paint.SetModParam(0.0f);
        s.paint.SetModMix(0.0f);
        s.paint.SetSpectralScale(0.0f);
        s.paint.SetSpriteContrast(9.0f);
        glint_.type = static_cast<EGlintType>(c.type);
        glint_.addMode = static_cast<EAddMode>(c.addMode);
        // The colour rainbow is expected to become the hue shift, switched on, for every type.
        glint_.colorRainbow = 25.0f;
        Scatter();
        EXPECT_EQ(static_cast<int>(s.paint.blend), c.blend);
        EXPECT_EQ(static_cast<int>(s.paint.modType), c.modType);
        EXPECT_EQ(s.paint.modParam, c.modParam);
        EXPECT_EQ(s.paint.modMix, c.modMix);
        EXPECT_EQ(s.paint.spectralScale, c.spectralScale);
        EXPECT_EQ(s.paint.spriteContrast, c.type == 10 ? 0.0f : 9.0f);
        EXPECT_EQ(s.paint.hueShift, 25.0f);
        EXPECT_EQ(s.paint.hueShiftOn, 1);
    }
}

TEST_F(HighlightScatterTest, NaNDensityTakesTheMinimumStep) {
    glint_.highlightsDensity = std::numeric_limits<float>::quiet_NaN();
    Scatter();
    // A NaN density falls back to the minimum step, 201 x 201 cells at 4 draws each.
    ExpectDraws(4 * 201 * 201);
}

TEST_F(HighlightScatterTest, SourceColourOutsideASmallerInputStaysInside) {
    // Colours taken from the layer where the layer does not reach are black, not a read past it.
    Fill(1.0f);
    // A 10 x 10 input inside the 300 x 300 frame, so most glints take their colour from outside
    // the input.
    frame_.State().frame.inWidth = 10;
    frame_.State().frame.inHeight = 10;
    glint_.colorSchema = EColorSchema::kSource;
    glint_.colority = 0.5f;
    glint_.colorityRest = 0.5f;
    Scatter();
    // Source colouring adds no draws: each cell still takes 12.
    ExpectDraws(900 * 12);
}

}  // namespace
