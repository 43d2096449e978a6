/*
 * Tests for the separate flare elements, each called directly rather than through the whole flare.
 * The lens spread walk is stepped one reflection at a time, and its positions, sizes, values and
 * colours are checked against numbers traced by hand from seed 0. One table counts how many values
 * each element takes from the shared random generator by comparing the next Random() with
 * RandomAfterDraws for the element's seed and draw count. The other tests draw chroma rays and
 * hoops into a test frame and check which pixels or rows light, that the padding stays untouched,
 * and that a hoop repeats its picture. Every test first builds its parameters with SetUpFlareScene
 * on the frame's render state and then changes only the fields it needs.
 */
#include "render/flare_elements.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/random.h"
#include "framework/texture.h"
#include "platform/platform.h"
#include "tests/render/flare_test_scene.h"
#include "tests/render/test_frame.h"

namespace {

TEST(LensSpread, ReflectionsWalkTheAxisByTheirDraws) {
    CTestFrame frame(200, 100, false, kFlareShading);
    CLensFlareParams f = SetUpFlareScene(frame.State());
    // Light at (100, 100) and centre at (300, 100) put the axis along row 100, so a reflection at
    // t sits at x = 100 + 200 t: t 0.25 gives 150, and the secondary piece at 0.25 - 0.0845 / 3
    // gives 144.367.
    f.flareX = 100.0f;
    f.flareY = 100.0f;
    f.centerX = 300.0f;
    f.centerY = 100.0f;
    f.typeOfLensSpread = ELensSpreadType::kShrinkingRings1;
    f.countOfLensSpread = 4;
    f.scaleOfLensSpread = 1.0f;
    f.sizeOfLensSpread = 16.0f;
    f.valueOfLensSpread = 1.0f;
    // Seed 0 draws 38, 7719, 21238, 2437, 8855, ..., 10450, ..., 1142, four per reflection: the
    // signed draws m are -0.962, -0.145, -0.55, 0.142. Step 0.25; each reflection advances
    // 0.25 (1.3 + m) and its secondary piece sits a third of that back.
    const struct {
        float x0, x1, size;
    } expected[] = {
        {150.0f, 144.3667f, 8.0f},   // t 0.25, advance 0.0845
        {166.9f, 147.65f, 10.0f},    // t 0.3345, advance 0.28875
        {224.65f, 212.15f, 12.0f},   // t 0.62325, advance 0.1875
        {262.15f, 238.1167f, 14.0f}, // t 0.81075, advance 0.3605
    };
    // The expected table is traced from seed 0, so the generator is seeded before the walk is
    // built and stepped.
    SeedRandom(0);
    CLensSpreadWalk walk(f);
    // Next is called for indices 0 to 3 in order, because each reflection's t is the previous one
    // plus its advance.
    for (int32_t i = 0; i < 4; ++i) {
        const CSpreadReflection p = walk.Next(i);
        EXPECT_NEAR(p.x0, expected[i].x0, 1e-3f) << i;
        EXPECT_NEAR(p.x1, expected[i].x1, 1e-3f) << i;
        // Light and centre share y 100, so both pieces of every reflection stay on that row.
        EXPECT_NEAR(p.y0, 100.0f, 1e-4f) << i;
        EXPECT_NEAR(p.y1, 100.0f, 1e-4f) << i;
        EXPECT_FLOAT_EQ(p.size, expected[i].size) << i;  // shrinks from half size toward full size
        EXPECT_FLOAT_EQ(p.value, 0.75f) << i;
    }
}

TEST(LensSpread, ColourAndSizeDispersion) {
    CTestFrame frame(20, 20, false, kFlareShading);
    CLensFlareParams f = SetUpFlareScene(frame.State());
    f.typeOfLensSpread = ELensSpreadType::kRings1;
    f.countOfLensSpread = 1;
    f.scaleOfLensSpread = 1.0f;
    f.sizeOfLensSpread = 10.0f;
    f.valueOfLensSpread = 0.5f;
    f.dispersionOfLensSpread = 0.5f;
    f.colorOfLensSpreadR = 255;
    f.colorOfLensSpreadG = 255;
    f.colorOfLensSpreadB = 255;
    f.colorDispersionOfLensSpread = 17.0f;  // "Color dispersion" 20 of 300 channel units
    // Seed 0: m = -0.962, colour draws 0.219, -0.262, -1.063. d = -0.481: size 10 (1 - 0.2405),
    // value 0.5 (0.75 - 0.481); colours 255 + 17 c truncated and clamped.
    SeedRandom(0);
    CLensSpreadWalk walk(f);
    const CSpreadReflection p = walk.Next(0);
    EXPECT_NEAR(p.size, 7.595f, 1e-4f);
    EXPECT_NEAR(p.value, 0.1345f, 1e-5f);
    // Red is 255 + 17 × 0.219 = 258.7, clamped to 255; green is 255 - 17 × 0.262 = 250.5,
    // truncated to 250; blue is 255 - 17 × 1.063 = 236.9, truncated to 236.
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 250);
    EXPECT_EQ(p.b, 236);
}

// With a count of 0 the element returns before it touches the paint; with a count but type none it
// still sets hue shift, hue shift on and mod mix, yet lights nothing and takes no draws.
TEST(LensSpread, NoCountLeavesPaintAloneAndNoneStillSetsIt) {
    CTestFrame frame(40, 40, false, kFlareShading);
    CLensFlareParams f = SetUpFlareScene(frame.State());
    CGlintRenderState& s = frame.State();
    f.rainbowOfLensSpread = 60.0f;
    f.typeOfLensSpread = ELensSpreadType::kRings1;
    s.paint.SetHueShift(7.0f);
    s.paint.SetModMix(0.5f);
    DrawLensSpread(frame.Renderer(), f);  // count 0
    EXPECT_EQ(s.paint.hueShift, 7.0f);
    EXPECT_EQ(s.paint.modMix, 0.5f);
    f.countOfLensSpread = 3;
    f.typeOfLensSpread = ELensSpreadType::kNone;
    // Seeding 4242 here lets the final check show that the generator was neither reseeded nor
    // drawn from.
    SeedRandom(4242);
    DrawLensSpread(frame.Renderer(), f);
    EXPECT_EQ(s.paint.hueShift, 60.0f);
    EXPECT_EQ(s.paint.hueShiftOn, 1);
    EXPECT_EQ(s.paint.modMix, 0.0f);
    EXPECT_EQ(frame.LitCount(), 0);
    EXPECT_EQ(Random(), RandomAfterDraws(4242, 0));  // no reseed, no draws
}

// Draws each element takes after reseeding with its own seed (or none, from a generator left
// at seed 4242), counted by hand.
TEST(FlareElements, DrawsTakenFromTheGenerator) {
    // One row per case: a setter for the case's fields, the element's draw function, and the seed
    // and draw count that the generator should end at.
    const struct {
        const char* name;
        std::function<void(CLensFlareParams&)> set;
        void (*draw)(CGlintRenderer&, const CLensFlareParams&);
        uint32_t seed;  // 4242: the element does not reseed
        // Number of values the element takes after its reseed; 0 means it takes none.
        int32_t draws;
    } cases[] = {
        {"spread type 2, 4 reflections", [](CLensFlareParams& f) { f.typeOfLensSpread = ELensSpreadType::kRings1, f.countOfLensSpread = 4, f.seedOfLensSpread = 11; }, DrawLensSpread, 11, 16},
        {"spread type 14 draws nothing but takes its draws", [](CLensFlareParams& f) { f.typeOfLensSpread = ELensSpreadType{14}, f.countOfLensSpread = 3, f.seedOfLensSpread = 12; }, DrawLensSpread, 12, 12},
        // Seed 5: choices 54, 24449, 17649, 5114, 426 give shading rules 2, 3, 2, 3, 2; a rule-3
        // quad takes one more draw for its shading edge: 3 + 4 + 3 + 4 + 3.
        {"crown density 0.5", [](CLensFlareParams& f) { f.crownUse = 1, f.densityOfCrown = 0.5f, f.seedOfCrown = 5; }, DrawCrown, 5, 17},
        {"crown density 0.4 still 5 rays", [](CLensFlareParams& f) { f.crownUse = 1, f.densityOfCrown = 0.4f, f.seedOfCrown = 5; }, DrawCrown, 5, 17},
        {"crown seed 0, all rule 3", [](CLensFlareParams& f) { f.crownUse = 1, f.densityOfCrown = 0.5f, f.seedOfCrown = 0; }, DrawCrown, 0, 20},
        {"regular rays type 2", [](CLensFlareParams& f) { f.typeOfRegularRays = ERegularRaysType::kTriangles, f.countOfRegularRays = 3, f.seedOfRegularRays = 21; }, DrawRegularRays, 21, 12},
        {"regular rays type 3", [](CLensFlareParams& f) { f.typeOfRegularRays = ERegularRaysType::kQuads, f.countOfRegularRays = 3, f.seedOfRegularRays = 22; }, DrawRegularRays, 22, 12},
        {"regular rays type 4", [](CLensFlareParams& f) { f.typeOfRegularRays = ERegularRaysType::kEdgeQuads, f.countOfRegularRays = 3, f.seedOfRegularRays = 23; }, DrawRegularRays, 23, 15},
        // Seed 0: ray 0 picks 8855 % 3 + 2 = 4 (one more draw in the quad), ray 1 picks
        // 5853 % 3 + 2 = 2: 6 + 5.
        {"regular rays type 5", [](CLensFlareParams& f) { f.typeOfRegularRays = ERegularRaysType::kMixed, f.countOfRegularRays = 2, f.seedOfRegularRays = 0; }, DrawRegularRays, 0, 11},
        {"regular rays type 6", [](CLensFlareParams& f) { f.typeOfRegularRays = ERegularRaysType::kClusters, f.countOfRegularRays = 2, f.seedOfRegularRays = 24; }, DrawRegularRays, 24, 32},
        {"regular rays type 7 takes its draws", [](CLensFlareParams& f) { f.typeOfRegularRays = ERegularRaysType{7}, f.countOfRegularRays = 2, f.seedOfRegularRays = 25; }, DrawRegularRays, 25, 8},
        {"chroma rays", [](CLensFlareParams& f) { f.typeOfChromaRays = EChromaRaysType::kQuadPairs, f.countOfChromaRays = 5; }, DrawChromaRays, 4242, 0},
        {"hoop without dispersion", [](CLensFlareParams& f) { f.hoopType = EHoopType::kHook1, f.densityOfHoop = 10, f.completenessOfHoop = 0.5f, f.seedOfHoop = 31; }, DrawChromaHoop, 31, 0},
        // 50 streaks: u runs -1, -0.96, ... and the float sum passes 1 before the 51st bar.
        {"hooks, 50 streaks, radius spread", [](CLensFlareParams& f) { f.hoopType = EHoopType::kHook1, f.densityOfHoop = 10, f.completenessOfHoop = 0.5f, f.seedOfHoop = 32, f.radiusDispersionOfHoop = 0.1f; }, DrawChromaHoop, 32, 50},
        {"hooks, 50 streaks, both spreads", [](CLensFlareParams& f) { f.hoopType = EHoopType::kHook4, f.densityOfHoop = 10, f.completenessOfHoop = 0.5f, f.seedOfHoop = 33, f.radiusDispersionOfHoop = 0.1f, f.valueDispersionOfHoop = 0.1f; }, DrawChromaHoop, 33, 100},
        // Density 60: 180 streaks, half 90; the sum again stops at 180 bars.
        {"hooks, 180 streaks", [](CLensFlareParams& f) { f.hoopType = EHoopType::kHook6, f.densityOfHoop = 60, f.completenessOfHoop = 0.5f, f.seedOfHoop = 34, f.valueDispersionOfHoop = 0.1f; }, DrawChromaHoop, 34, 180},
        // 100 streaks, half 50: the sum reaches 1 within rounding and draws 101 bars.
        {"hooks, 100 streaks", [](CLensFlareParams& f) { f.hoopType = EHoopType::kHook2, f.densityOfHoop = 33.34f, f.completenessOfHoop = 0.5f, f.seedOfHoop = 35, f.valueDispersionOfHoop = 0.1f; }, DrawChromaHoop, 35, 101},
        // A fan bar and its twin share one set of draws.
        {"fan, 50 bars", [](CLensFlareParams& f) { f.hoopType = EHoopType::kFan, f.densityOfHoop = 10, f.completenessOfHoop = 1.0f, f.seedOfHoop = 36, f.radiusDispersionOfHoop = 0.1f; }, DrawChromaHoop, 36, 50},
        {"fan, half circle", [](CLensFlareParams& f) { f.hoopType = EHoopType::kFan, f.densityOfHoop = 10, f.completenessOfHoop = 0.5f, f.seedOfHoop = 37, f.radiusDispersionOfHoop = 0.1f; }, DrawChromaHoop, 37, 25},
        {"fan, completeness 0", [](CLensFlareParams& f) { f.hoopType = EHoopType::kFan, f.densityOfHoop = 10, f.completenessOfHoop = 0.0f, f.seedOfHoop = 38, f.radiusDispersionOfHoop = 0.1f; }, DrawChromaHoop, 38, 0},
    };
    for (const auto& c : cases) {
        CTestFrame frame(120, 100, false, kFlareShading);
        CLensFlareParams f = SetUpFlareScene(frame.State());
        // Shared sizes, widths and values are set first, and each case's setter runs after them
        // and may override them.
        f.sizeOfLensSpread = f.sizeOfCrown = f.sizeOfRegularRays = f.lengthOfHoop = 10.0f;
        f.widthOfCrown = f.width1OfRegularRays = f.width2OfRegularRays = f.widthOfHoop = 2.0f;
        f.radiusOfHoop = 20.0f;
        f.valueOfCrown = f.valueOfRegularRays = f.valueOfHoop = f.valueOfLensSpread = 1.0f;
        c.set(f);
        // Every case starts from seed 4242, so an element that never reseeds and never draws
        // leaves the generator at RandomAfterDraws(4242, 0), as the chroma rays row expects.
        SeedRandom(4242);
        c.draw(frame.Renderer(), f);
        // The next value shows both the seed the element left and how many values it consumed
        // since that seed.
        EXPECT_EQ(Random(), RandomAfterDraws(c.seed, c.draws)) << c.name;
    }
}

// Every sprite and ring pattern of the lens spread draws with the module's sprites, at both
// depths, and only inside the frame even where the reflections run off it.
TEST(LensSpread, EveryPatternDrawsInsideTheFrame) {
    // The three module sprites are loaded once for every pattern and depth, the large one at 200
    // by 200.
    LoadTextureFromBitmap(g_smallSprite, platform::ThisModule(), 9991, 100, 100, 1.0f);
    LoadTextureFromBitmap(g_mediumSprite, platform::ThisModule(), 9992, 100, 100, 1.0f);
    LoadTextureFromBitmap(g_largeSprite, platform::ThisModule(), 9993, 200, 200, 1.0f);
    for (bool deep : {false, true})
        for (uint8_t type = 2; type <= 13; ++type) {
            CTestFrame frame(200, 100, deep, kFlareShading);
            CLensFlareParams f = SetUpFlareScene(frame.State());
            EnableFlareElement(f, FlareElement::kLensSpread);
            f.typeOfLensSpread = static_cast<ELensSpreadType>(type);
            // Seven reflections at scale 2 and size 40 on a 200 by 100 frame let the reflections
            // reach past the frame edge, which the padding check covers.
            f.countOfLensSpread = 7;
            f.scaleOfLensSpread = 2.0f;
            f.sizeOfLensSpread = 40.0f;
            DrawLensSpread(frame.Renderer(), f);
            EXPECT_GT(frame.LitCount(), 0) << int{type} << " " << deep;
            EXPECT_TRUE(frame.PaddingUntouched()) << int{type} << " " << deep;
        }
    // The checks in the loop are EXPECT rather than ASSERT, so the loop always finishes and these
    // releases always run.
    g_smallSprite.Release();
    g_mediumSprite.Release();
    g_largeSprite.Release();
}

TEST(ChromaRays, PairLiesAlongTheRadius) {
    CTestFrame frame(200, 200, false, kFlareShading);
    CLensFlareParams f = SetUpFlareScene(frame.State());
    f.flareX = 100.0f;
    f.flareY = 100.0f;
    f.typeOfChromaRays = EChromaRaysType::kTrianglePairs;
    f.countOfChromaRays = 1;
    f.valueOfChromaRays = 1.0f;
    f.sizeOfChromaRays = 20.0f;
    // A radius of 50 from the light at x 100 puts the centre of the single pair at (150, 100).
    f.radiusOfChromaRays = 50.0f;
    f.widthOfChromaRays = 2.0f;
    f.colorOfChromaRaysR = f.colorOfChromaRaysG = f.colorOfChromaRaysB = 255;
    DrawChromaRays(frame.Renderer(), f);
    // The pair's centre is (150, 100); its two triangles point 10 px inward and outward along
    // the row, 2 px wide at the centre.
    const struct {
        int32_t x, y;
        bool lit;
    } cases[] = {{145, 100, true}, {155, 100, true}, {150, 94, false}, {150, 106, false}, {139, 100, false}, {161, 100, false}};
    // Pixels 5 px in or out along the row are lit; pixels 11 px out lie past the 10 px tips, and
    // pixels 6 px above or below lie outside the 2 px width.
    for (const auto& c : cases) EXPECT_EQ(frame.Out(c.x, c.y, 0) > 0, c.lit) << c.x << "," << c.y;
}

// Rows the hoop lights: proportion 0 a circle of radius 30 plus the streaks, 1 and more a
// horizontal line, -1 twice as tall.
TEST(ChromaHoop, ProportionSquashesOrStretchesTheHoop) {
    const struct {
        float proportion;
        int32_t minRows, maxRows;
    } cases[] = {{0.0f, 60, 72}, {0.5f, 30, 42}, {1.0f, 1, 12}, {1.5f, 1, 12}, {-1.0f, 120, 132}};
    for (const auto& c : cases) {
        CTestFrame frame(200, 200, false, kFlareShading);
        CLensFlareParams f = SetUpFlareScene(frame.State());
        EnableFlareElement(f, FlareElement::kHoop);
        f.flareX = 100.0f;
        f.flareY = 100.0f;
        f.completenessOfHoop = 1.0f;
        f.radiusDispersionOfHoop = 0.0f;
        f.valueDispersionOfHoop = 0.0f;
        f.proportionOfHoop = c.proportion;
        DrawChromaHoop(frame.Renderer(), f);
        // Starting top at 200 and bottom at -1 makes an unlit frame give rows = -200, which fails
        // every minimum.
        int32_t top = 200, bottom = -1;
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 200; ++x)
                if (frame.Out(x, y, 0) > 0) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const int32_t rows = bottom - top + 1;
        EXPECT_GE(rows, c.minRows) << c.proportion;
        EXPECT_LE(rows, c.maxRows) << c.proportion;
    }
}

TEST(ChromaHoop, EveryTypeDrawsInsideTheFrame) {
    // Hoop types 2 to 9 are each drawn at both depths with a radius of 50 on a 120 by 100 frame.
    for (bool deep : {false, true})
        for (uint8_t type : {2, 3, 4, 5, 6, 7, 8, 9}) {
            CTestFrame frame(120, 100, deep, kFlareShading);
            CLensFlareParams f = SetUpFlareScene(frame.State());
            EnableFlareElement(f, FlareElement::kHoop);
            f.hoopType = static_cast<EHoopType>(type);
            f.completenessOfHoop = 1.0f;
            f.radiusOfHoop = 50.0f;
            DrawChromaHoop(frame.Renderer(), f);
            EXPECT_GT(frame.LitCount(), 0) << int{type} << " " << deep;
            EXPECT_TRUE(frame.PaddingUntouched()) << int{type} << " " << deep;
        }
}

TEST(ChromaHoop, SameSeedSamePicture) {
    // A deep frame is used, and only channel 1 is recorded and compared.
    CTestFrame first(160, 100, true, kFlareShading);
    CLensFlareParams firstFlare = SetUpFlareScene(first.State());
    EnableFlareElement(firstFlare, FlareElement::kHoop);
    firstFlare.hoopType = EHoopType::kHook6;
    // The first picture is drawn from whatever generator state earlier code left behind.
    DrawChromaHoop(first.Renderer(), firstFlare);
    std::vector<int32_t> pixels;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 160; ++x) pixels.push_back(first.Out(x, y, 1));
    EXPECT_GT(first.LitCount(), 0);
    // The frame is cleared so that the second drawing is not blended over the first.
    first.ClearOut();
    // Reseeding with an unrelated value before the second draw means the pictures can only match
    // if the hoop sets its own seed.
    SeedRandom(99);
    DrawChromaHoop(first.Renderer(), firstFlare);
    size_t k = 0;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 160; ++x) ASSERT_EQ(first.Out(x, y, 1), pixels[k++]);
}

}  // namespace
