// The rays of one frame as the drawing hands them to the polygon renderer, and the random
// numbers each ray slot draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "effects/rays/ray_drawing.h"
#include "effects/rays/rays_params.h"
#include "effects/rays/rays_render.h"
#include "effects/rays/rays_settings.h"
#include "framework/random.h"
#include "geometry/emitter_path.h"
#include "render/renderer.h"
#include "tests/rays/rays_test_host.h"

namespace {

// One call to the ray-drawing callback with all of its arguments, so tests can compare rays field
// by field; the glint type is narrowed to a byte.
struct CRayCall {
    uint8_t type;
    float x, y, length, width, angle, rays;
    int32_t r, g, b;
    float opacity;
};
// Cleared by DrawRecorded and filled by Record, so it holds only the rays of the most recent draw.
std::vector<CRayCall> g_calls;

// Matches the callback that DrawRays takes; the renderer is ignored, so nothing is painted.
void Record(CGlintRenderer&, EGlintType type, float x, float y, float length, float width, float angle, float rays,
            int32_t r, int32_t g, int32_t b, float opacity) {
    g_calls.push_back({static_cast<uint8_t>(type), x, y, length, width, angle, rays, r, g, b, opacity});
}

// What the render does before it draws, with the rays recorded instead of painted.
void DrawRecorded(CRaysHost& h, A_long time = 0) {
    h.host.in.current_time = time;
    h.host.in.local_time_step = 1;
    // Must come before ReadRaysSettings, which reads the frame width from the renderer state that
    // this sets up.
    SetupRenderFrame(ModuleRenderer().state, &h.host.in, &h.input.layer, &h.output.layer);
    const RaysSettings settings = ReadRaysSettings(&h.host.in, h.ParamList(), ModuleRenderer().state.frame.width);
    CEmitterPath path = settings.emitter;
    PrepareEmitterPath(path, &h.host.in);
    // A path that PrepareEmitterPath resolved overrides the standard kind chosen in the settings.
    if (path.pathId != 0) path.emitterKind = EEmitterKind::kBezier;
    // Seeding from the parameter lets DrawsSinceSeed(0) count from the start of the default
    // sequence.
    SeedRandom(static_cast<uint32_t>(h.Param(kRaysRandomSeed).u.sd.value));
    g_calls.clear();
    // No source map is passed, so source-dependent placement is left out here.
    DrawRays(ModuleRenderer(), settings, path, nullptr, Record);
    ReleaseEmitterPath(path, &h.host.in);
}

// How many numbers the generator gave since it was seeded with `seed`: where the next four
// numbers stand in the seeded sequence.
int DrawsSinceSeed(uint32_t seed) {
    // The next four numbers are read before reseeding, because reseeding destroys the generator's
    // position; after this call the generator restarts, so it must be the last use in a test.
    int next[4];
    for (int& v : next) v = Random();
    SeedRandom(seed);
    std::vector<int> sequence;
    for (int n = 0; n < 20000; ++n) sequence.push_back(Random());
    // The first match wins. If slot draws took 15 numbers, the window seq[15..18] matches and 15
    // is returned; -1 means more than about 20000 draws or no match.
    for (size_t n = 0; n + 4 <= sequence.size(); ++n)
        if (std::equal(next, next + 4, sequence.begin() + static_cast<long>(n))) return static_cast<int>(n);
    return -1;
}

}  // namespace

TEST(RayDrawing, TheFirstRayOfTheDefaultsIsTheOneWorkedOutByHand) {
    CRaysHost h(1000, 500);
    // Density 1 gives exactly one slot, so one ray and one slot's numbers.
    h.SetInt(kRaysDensity, 1);
    DrawRecorded(h);
    ASSERT_EQ(g_calls.size(), 1u);
    const CRayCall& c = g_calls[0];
    EXPECT_EQ(c.type, 1);
    // Circle about Start (200, 250) through Control start (350, 175), at u = 0.091925.
    EXPECT_NEAR(c.x, 366.62f, 0.01f);
    EXPECT_NEAR(c.y, 269.07f, 0.01f);
    EXPECT_NEAR(c.length, 125.0f * 1.212185f, 1e-3f);
    EXPECT_NEAR(c.width, 18.75f * 1.0369f, 1e-3f);
    EXPECT_NEAR(c.angle, 96.528f + 180.0f - 1.0134f, 2e-3f);
    EXPECT_EQ(c.rays, 1.0f);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.b, 222);
    EXPECT_NEAR(c.opacity, 0.388503f, 1e-5f);
    // Slot 0 took fifteen numbers; the sixteenth of seed 0 comes next.
    EXPECT_EQ(Random(), 15921);
}

// Per-slot counts show that each setting adds or drops numbers. Jittering and random orientation
// or type add one; a path without added motion, or with amplitude 0, drops one. A field adds one
// for Swing and Rotation only while the amplitude is nonzero.
TEST(RayDrawing, EachSlotDrawsTheNumbersItsSettingsAskFor) {
    struct CCase {
        const char* what;
        int kind, orientation, type, addMotion;
        double jittering, amplitude;
        int perSlot;
    };
    const CCase cases[] = {
        {"path, defaults", 5, 4, 1, 2, 0, 15, 15},
        {"path, jittering", 5, 4, 1, 2, 30, 15, 16},
        {"path, Perpendicularly random", 5, 5, 1, 2, 0, 15, 16},
        {"path, Random orientation", 5, 9, 1, 2, 0, 15, 16},
        {"path, Random type", 5, 4, 6, 2, 0, 15, 16},
        {"path, no added motion", 5, 4, 1, 1, 0, 15, 14},
        {"path, amplitude 0", 5, 4, 1, 2, 0, 0, 14},
        {"path, unnamed motion", 3, 4, 1, 5, 0, 15, 15},
        {"field, no added motion", 7, 4, 1, 1, 0, 15, 15},
        {"field, Swing", 7, 4, 1, 2, 0, 15, 16},
        {"field, Swing 1", 7, 4, 1, 3, 0, 15, 16},
        {"field, Rotation", 7, 4, 1, 4, 0, 15, 16},
        {"field, unnamed motion", 7, 4, 1, 5, 0, 15, 15},
        {"field, Swing, amplitude 0", 7, 4, 1, 2, 0, 0, 15},
    };
    for (const CCase& c : cases) {
        CRaysHost h(100, 50);
        h.SetInt(kRaysDensity, 7);
        h.SetInt(kRaysStandardPath, c.kind);
        h.SetInt(kRaysOrientation, c.orientation);
        h.SetInt(kRaysType, c.type);
        h.SetInt(kRaysAddMotionType, c.addMotion);
        h.SetFixed(kRaysJittering, c.jittering);
        h.SetFixed(kRaysMotionAmplitude, c.amplitude);
        DrawRecorded(h, 3);
        // The total is exactly slots times per-slot count, so every slot draws the same amount
        // whatever its random outcomes.
        EXPECT_EQ(DrawsSinceSeed(0), 7 * c.perSlot) << c.what;
        EXPECT_EQ(g_calls.size(), 7u) << c.what;
    }
}

TEST(RayDrawing, NoRaysAndNoNumbersWithoutDensityOrWithoutSource) {
    {
        CRaysHost h(100, 50);
        h.SetInt(kRaysDensity, 0);
        DrawRecorded(h);
        EXPECT_TRUE(g_calls.empty());
        // Density 0 draws no numbers at all, not merely no rays.
        EXPECT_EQ(DrawsSinceSeed(0), 0);
    }
    {
        // Brightness map of a transparent layer: every slot stops after its place (R1 to R3).
        CRaysHost h(100, 50);
        h.SetInt(kRaysDensity, 5);
        h.SetInt(kRaysStandardPath, static_cast<A_long>(EEmitterKind::kRasterMask));
        h.SetInt(kRaysAddMotionType, 2);
        // An all-zero brightness map the size of the layer, so every candidate place is dark.
        std::vector<float> map(100 * 50, 0.0f);
        h.host.in.local_time_step = 1;
        SetupRenderFrame(ModuleRenderer().state, &h.host.in, &h.input.layer, &h.output.layer);
        const RaysSettings settings = ReadRaysSettings(&h.host.in, h.ParamList(), ModuleRenderer().state.frame.width);
        SeedRandom(0);
        g_calls.clear();
        // The emitter goes in unprepared and the map is passed as the source, unlike DrawRecorded.
        DrawRays(ModuleRenderer(), settings, settings.emitter, map.data(), Record);
        EXPECT_TRUE(g_calls.empty());
        // Five slots at three numbers each: placement is drawn, then the slot ends without a ray.
        EXPECT_EQ(DrawsSinceSeed(0), 5 * 3);
    }
}

TEST(RayDrawing, WholeFieldPlacesTheFirstRayFromTheFirstTwoNumbers) {
    CRaysHost h(100, 50);
    h.SetInt(kRaysDensity, 1);
    h.SetInt(kRaysStandardPath, static_cast<A_long>(EEmitterKind::kWholeField));
    // Added motion type 1 takes no motion numbers, so only placement shapes the position.
    h.SetInt(kRaysAddMotionType, 1);
    DrawRecorded(h);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_FLOAT_EQ(g_calls[0].x, 3.8f);    // 38 mod 1000 of 100
    EXPECT_FLOAT_EQ(g_calls[0].y, 35.95f);  // 7719 mod 1000 of 50
}

TEST(RayDrawing, SymmetricOrientationsDrawASecondRayTurnedHalfAround) {
    for (int orientation : {1, 2, 3, 4, 6, 7, 8, 11}) {
        CRaysHost h(100, 50);
        h.SetInt(kRaysDensity, 3);
        h.SetInt(kRaysOrientation, orientation);
        DrawRecorded(h);
        // Only orientations 2, 6 and 8 add a mirrored ray, and it directly follows its first ray
        // in g_calls.
        const bool twice = orientation == 2 || orientation == 6 || orientation == 8;
        ASSERT_EQ(g_calls.size(), twice ? 6u : 3u) << orientation;
        if (!twice) continue;
        for (size_t k = 0; k < 6; k += 2) {
            // Exact equality: the mirror copies place, length and colour and only adds 180 degrees
            // to the angle.
            EXPECT_EQ(g_calls[k + 1].angle, g_calls[k].angle + 180.0f) << orientation;
            EXPECT_EQ(g_calls[k + 1].length, g_calls[k].length);
            EXPECT_EQ(g_calls[k + 1].r, g_calls[k].r);
            EXPECT_EQ(g_calls[k + 1].x, g_calls[k].x);
        }
    }
}

TEST(RayDrawing, CentripetalRaysPointAwayFromTheCentreTurnedByMinusNinety) {
    struct CCase {
        float x, y, angle;
    };
    // The angle points away from the centre (50, 50), less 90. (60, 50) lies along 0 degrees and
    // gives -90; (60, 60) lies along 45 and gives -45; the centre itself gives 0.
    for (const CCase& c : {CCase{60, 50, -90}, {50, 60, 0}, {40, 50, 90}, {50, 40, -180}, {50, 50, 0}, {60, 60, -45}})
        EXPECT_NEAR(CentripetalAngle(c.x, c.y, 50, 50), c.angle, 1e-4f) << c.x << "," << c.y;
}

TEST(RayDrawing, WrapsMatchWholeStepsAndEndForAnyValue) {
    struct CUnit {
        float u, wrapped;
    };
    // Whole positive values land on 1 and whole negative ones on 0, so the range is [0, 1], not
    // [0, 1).
    for (const CUnit& c : {CUnit{1, 1}, {2, 1}, {3, 1}, {-1, 0}, {-2.5f, 0.5f}, {0.25f, 0.25f}, {1.5f, 0.5f}})
        EXPECT_EQ(WrapUnit(c.u), c.wrapped) << c.u;
    EXPECT_EQ(WrapSpan(100, 100), 0.0f);
    EXPECT_EQ(WrapSpan(-100, 100), 0.0f);
    EXPECT_EQ(WrapSpan(-1e-8f, 100), 100.0f);  // the caller clamps this to the last column
    // A float this large has no fractional part and wraps like 1, 2 or 3.
    EXPECT_EQ(WrapUnit(1e30f), 1.0f);
    EXPECT_GE(WrapSpan(-3e20f, 640), 0.0f);

    std::mt19937 engine(7);
    std::uniform_real_distribution<float> any(-1048576.0f, 1048576.0f);
    for (int n = 0; n < 2000; ++n) {
        // Odd steps use values up to ±2^20 and even steps shrink them by 65536, so both large
        // spans and fine fractions are covered.
        const float v = any(engine) / (n % 2 ? 1.0f : 65536.0f);
        float u = v;
        while (u > 1) u -= 1;
        while (u < 0) u += 1;
        EXPECT_EQ(WrapUnit(v), u) << v;
        float x = v;
        while (x >= 640) x -= 640;
        while (x < 0) x += 640;
        EXPECT_EQ(WrapSpan(v, 640), x) << v;
    }
}

TEST(RayDrawing, TheJitterIntegerIsIntMinWhereTheSumLeavesInt32) {
    EXPECT_EQ(JitterInt(7719, 17697) % 2000, 1578);
    EXPECT_EQ(JitterInt(7719, 17698), INT_MIN);
    EXPECT_EQ(JitterInt(0, -17699), INT_MIN);
    // C++ remainder truncates toward zero: 2147483648 = 1073741 * 2000 + 1648, so the INT_MIN case
    // lands at -1648.
    EXPECT_EQ(INT_MIN % 2000, -1648);

    // On a line along the top row the place is x / 1000 directly.
    struct CCase {
        A_long time;
        float u;
    };
    // 0.038 comes from the first number 38 over 1000. The jitter moves it by (remainder - 1000) /
    // 2000 * 0.01: 1578 gives +0.00289, and INT_MIN's -1648 gives -2648 / 2000 * 0.01 = -0.01324.
    for (const CCase& c : {CCase{17697, 0.038f + (1578 - 1000) / 2000.0f * 0.01f}, {17698, 0.038f - 0.01324f}}) {
        CRaysHost h(1000, 20);
        h.SetInt(kRaysDensity, 1);
        h.SetInt(kRaysStandardPath, static_cast<A_long>(EEmitterKind::kLine));
        // A horizontal line from x 0 to 1000 makes x exactly u * 1000.
        h.SetPoint(kRaysStart, 0, 10);
        h.SetPoint(kRaysControlEnd, 1000, 10);
        h.SetFixed(kRaysMotionAmplitude, 0);
        h.SetFixed(kRaysJittering, 30);
        DrawRecorded(h, c.time);
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_NEAR(g_calls[0].x, c.u * 1000.0f, 0.01f) << c.time;
    }
}

TEST(RayDrawing, SourceColourAndSizeComeFromThePixelUnderTheRay) {
    struct CCase {
        bool deep;
        int a, r, g, b;
        int er, eg, eb;
    };
    // The deep case fills 16-bit channels at 32768 and expects 254 in each channel of the recorded
    // colour.
    for (const CCase& c : {CCase{false, 255, 10, 20, 30, 10, 20, 30}, {true, 32768, 32768, 32768, 32768, 254, 254, 254}}) {
        CRaysHost h(2, 1, c.deep);
        h.FillIn(c.a, c.r, c.g, c.b);
        h.SetInt(kRaysDensity, 1);
        // Full colority with no dispersion or amplitude leaves the ray colour as the source
        // pixel's own.
        h.SetInt(kRaysColorSchema, 2);
        h.SetFixed(kRaysColority, 100);
        h.SetFixed(kRaysColorDispersion, 0);
        h.SetFixed(kRaysColorAmplitude, 0);
        DrawRecorded(h);
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0].r, c.er) << c.deep;
        EXPECT_EQ(g_calls[0].g, c.eg) << c.deep;
        EXPECT_EQ(g_calls[0].b, c.eb) << c.deep;
    }
    // "Size depend on source" 100: opaque white doubles size and width, transparent leaves 0.
    struct CSize {
        int alpha;
        float factor;
    };
    for (const CSize& c : {CSize{255, 2.0f}, {0, 0.0f}}) {
        CRaysHost h(64, 48);
        h.FillIn(c.alpha, 255, 255, 255);
        h.SetInt(kRaysDensity, 1);
        DrawRecorded(h);
        ASSERT_EQ(g_calls.size(), 1u);
        // Copied out because the second DrawRecorded clears g_calls.
        const CRayCall plain = g_calls[0];
        h.SetFixed(kRaysSizeDependOnSource, 100);
        DrawRecorded(h);
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_NEAR(g_calls[0].length, plain.length * c.factor, 1e-3f) << c.alpha;
        EXPECT_NEAR(g_calls[0].width, plain.width * c.factor, 1e-3f) << c.alpha;
    }
}

TEST(RayDrawing, RaysOutsideTheVisibleStretchVanishButKeepTheirNumbers) {
    CRaysHost h(1000, 20);
    h.SetInt(kRaysDensity, 20);
    h.SetInt(kRaysStandardPath, static_cast<A_long>(EEmitterKind::kLine));
    h.SetPoint(kRaysStart, 0, 10);
    h.SetPoint(kRaysControlEnd, 1000, 10);
    h.SetFixed(kRaysMotionAmplitude, 0);
    DrawRecorded(h);
    const std::vector<CRayCall> full = g_calls;
    // Completeness 50 hides rays placed beyond x 500 on this 1000-wide line.
    h.SetFixed(kRaysCompleteness, 50);
    DrawRecorded(h);
    ASSERT_EQ(g_calls.size(), full.size());
    // Twenty slots at 14 numbers each: amplitude 0 drops the motion number, matching the "path,
    // amplitude 0" case.
    EXPECT_EQ(DrawsSinceSeed(0), 20 * 14);
    int vanished = 0;
    for (size_t k = 0; k < full.size(); ++k) {
        // Identical places for every ray show that hidden rays still consume their numbers, so
        // later slots stay on the same sequence.
        EXPECT_EQ(g_calls[k].x, full[k].x);  // the same places: the sequence is unchanged
        if (full[k].x > 500.0f) {
            // Hidden rays are still handed to the renderer, with zero length.
            EXPECT_EQ(g_calls[k].length, 0.0f) << k;
            ++vanished;
        }
    }
    EXPECT_GT(vanished, 0);
}

TEST(RayDrawing, ValuesNoChoiceNamesDrawNothingButKeepTheSequence) {
    struct CCase {
        int param;
        A_long value;
        int perSlot;
    };
    // Standard path 0 or 9 draws no numbers. Orientation 0 or 12, or colour schema 3, still takes
    // all 15 per slot but produces no ray.
    for (const CCase& c : {CCase{kRaysStandardPath, 0, 0}, {kRaysStandardPath, 9, 0}, {kRaysOrientation, 0, 15},
                           {kRaysOrientation, 12, 15}, {kRaysColorSchema, 3, 15}}) {
        CRaysHost h(100, 50);
        h.SetInt(kRaysDensity, 4);
        h.SetInt(c.param, c.value);
        DrawRecorded(h);
        EXPECT_TRUE(g_calls.empty()) << c.param << "=" << c.value;
        EXPECT_EQ(DrawsSinceSeed(0), 4 * c.perSlot) << c.param << "=" << c.value;
    }
}
