// The render command over the per-instance record: steps, restarts, the particle array, the
// source maps and the mix, driven through the host's records.
#include <gtest/gtest.h>

#include <vector>

#include "effects/emitter/emitter_params.h"
#include "effects/emitter/emitter_render.h"
#include "render/source_maps.h"
#include "geometry/emitter_path.h"
#include "framework/instance_blocks.h"
#include "framework/preset_strip.h"
#include "framework/random.h"
#include "platform/platform.h"
#include "render/renderer.h"
#include "tests/emitter/emitter_test_host.h"

namespace {

// Particles that neither die nor leave: ten per step, at rest, living for ever.
void SetSteadyParticles(CEmitterHost& h) {
    h.SetInt(kParamStandardPath, 7);
    h.SetFixed(kParamIntensity, 20);
    h.SetFixed(kParamInitialSpeed, 0);
    h.SetInt(kParamTerminateType, 1);
}

}  // namespace

TEST(EmitterRender, EveryRenderIsOneStepAndOnlyAnEarlyTimeRestarts) {
    struct {
        std::vector<A_long> times;
        std::vector<int32_t> steps;  // the record's step counter after each render
    } const cases[] = {
        {{0, 1, 2, 5}, {1, 2, 3, 4}},
        {{0, 0}, {1, 1}},
        {{3, 4}, {1, 2}},  // a fresh record starts at step 0 whatever the time
        {{0, 7, -2, 1}, {1, 2, 1, 2}},
    };
    for (const auto& c : cases) {
        CEmitterHost h;
        for (size_t i = 0; i < c.times.size(); ++i) {
            ASSERT_EQ(h.Render(c.times[i]), PF_Err_NONE);
            EXPECT_EQ(h.Record().stepCounter, c.steps[i]) << "render " << i;
        }
    }
}

// A render of a frame without pixels is a step like any other, or a restart at an early time;
// nothing is emitted or moved in it. Ten steady particles come with each step of a 64 x 48 frame.
TEST(EmitterRender, AFrameWithoutPixelsStillStepsOrRestarts) {
    struct CRenderCall {
        A_long time;
        bool empty;
    };
    struct {
        std::vector<CRenderCall> renders;
        int32_t steps, live;
    } const cases[] = {
        {{{0, true}}, 1, 0},
        {{{0, false}, {1, true}}, 2, 10},
        {{{0, false}, {1, true}, {2, false}}, 3, 20},
        {{{0, false}, {1, false}, {0, true}}, 1, 0},
        {{{0, false}, {1, false}, {-3, true}, {4, false}}, 2, 10},
    };
    for (const auto& c : cases) {
        CEmitterHost h;
        SetSteadyParticles(h);
        const CFrame input = h.input, output = h.output;
        for (const CRenderCall& r : c.renders) {
            h.input = input, h.output = output;
            if (r.empty) MakeFrame(h.input, 0, 0, false), MakeFrame(h.output, 0, 0, false);
            ASSERT_EQ(h.Render(r.time), PF_Err_NONE);
        }
        const CSequenceData record = h.Record();
        EXPECT_EQ(record.stepCounter, c.steps) << c.renders.size();
        EXPECT_EQ(record.liveCount, c.live) << c.renders.size();
        // A restart in an empty frame seeds the generator and draws nothing from it.
        if (c.renders.back().empty && c.renders.back().time < 1) { EXPECT_EQ(RandomState(), 0u); }
    }
}

TEST(EmitterRender, TimeZeroRepeatsItsPictureAndOtherTimesMoveOn) {
    CEmitterHost h;
    h.SetFixed(kParamIntensity, 10);
    h.Render(0);
    h.Render(1);
    h.Render(2);
    h.Render(0);
    const std::vector<uint8_t> first = h.OutputBytes();
    EXPECT_FALSE(h.OutputEmpty());
    h.Render(0);
    EXPECT_EQ(h.OutputBytes(), first);
    h.Render(1);
    const std::vector<uint8_t> once = h.OutputBytes();
    h.Render(1);
    EXPECT_NE(h.OutputBytes(), once);
}

TEST(EmitterRender, AFlattenEmptiesTheSimulationButNotTheRandomSequence) {
    CEmitterHost h(100, 100);
    SetSteadyParticles(h);
    h.SetFixed(kParamIntensity, 2);
    h.SetInt(kParamOrientation, 6);
    h.SetFixed(kParamTimeLifeDispersion, 0);
    h.SetFixed(kParamSpeedDispersion, 0);
    h.SetFixed(kParamDirectionDispersion, 0);
    h.Render(0);
    std::vector<CStarParticle> particles;
    h.Record(&particles);
    EXPECT_FLOAT_EQ(particles.at(0).velocityX, 0.0f);  // speed 0
    EXPECT_FLOAT_EQ(particles.at(0).startX, 0.238f);   // the seed-0 spawn

    ASSERT_EQ(h.Call(PF_Cmd_SEQUENCE_FLATTEN), PF_Err_NONE);
    EXPECT_EQ(h.host.in.sequence_data, nullptr);
    EXPECT_EQ(h.host.HandlesOutstanding(), 0);
    // No record: nothing is simulated or drawn, and nothing breaks.
    ASSERT_EQ(h.Render(3), PF_Err_NONE);
    EXPECT_TRUE(h.OutputEmpty());

    ASSERT_EQ(h.Call(PF_Cmd_SEQUENCE_RESETUP), PF_Err_NONE);
    ASSERT_NE(h.host.in.sequence_data, nullptr);
    h.Render(5);
    const CSequenceData record = h.Record(&particles);
    EXPECT_EQ(record.stepCounter, 1);
    EXPECT_EQ(record.liveCount, 1);
    EXPECT_NE(particles.at(0).startX, 0.238f);  // the sequence ran on
}

TEST(EmitterRender, TheArrayFollowsTheMaximumKeepingTheFront) {
    CEmitterHost h;
    SetSteadyParticles(h);
    h.Render(0);
    std::vector<CStarParticle> before;
    ASSERT_EQ(h.Record(&before).liveCount, 10);
    EXPECT_EQ(h.Record().capacity, 300);

    h.SetInt(kParamMaxStars, 4);
    h.Render(1);
    std::vector<CStarParticle> after;
    const CSequenceData small = h.Record(&after);
    EXPECT_EQ(small.capacity, 4);
    ASSERT_EQ(small.liveCount, 4);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(after[i].phase, before[i].phase) << i;

    h.SetInt(kParamMaxStars, 300);
    h.Render(2);
    EXPECT_EQ(h.Record().liveCount, 14);

    // Nothing new while the maximum is 0; the array and those alive stay.
    h.SetInt(kParamMaxStars, 0);
    h.Render(3);
    EXPECT_EQ(h.Record().capacity, 300);
    EXPECT_EQ(h.Record().liveCount, 14);
}

TEST(EmitterRender, AFailedReallocationKeepsTheArrayItHas) {
    CEmitterHost h;
    SetSteadyParticles(h);
    h.SetInt(kParamMaxStars, 12);
    h.Render(0);
    h.SetInt(kParamMaxStars, 500);
    platform::SetPageAllocFailure(0);
    h.Render(1);
    platform::SetPageAllocFailure(-1);
    const CSequenceData record = h.Record();
    EXPECT_EQ(record.capacity, 12);
    EXPECT_EQ(record.liveCount, 12);  // filled up to what the array holds, not beyond
}

TEST(EmitterRender, AMaximumBeyondItsRangeIsHeldToIt) {
    struct {
        A_long maximum;
        int32_t capacity;
    } const cases[] = {{2147483647, 30000}, {30001, 30000}, {-5, 0}, {-2147483647 - 1, 0}};
    for (const auto& c : cases) {
        CEmitterHost h;
        SetSteadyParticles(h);
        h.SetInt(kParamMaxStars, c.maximum);
        ASSERT_EQ(h.Render(0), PF_Err_NONE);
        EXPECT_EQ(h.Record().capacity, c.capacity) << c.maximum;
        EXPECT_EQ(h.Record().liveCount, c.capacity == 0 ? 0 : 10) << c.maximum;
    }
}

TEST(EmitterRender, CompletenessScalesTheEmission) {
    const struct {
        double completeness, rate;
    } cases[] = {{30, 0.75}, {-130, 3.25}, {130, 1.75}, {100, 2.5}, {200, 0}, {-50, 1.25}};
    for (const auto& c : cases) {
        CEmitterHost h;
        h.SetFixed(kParamCompleteness, c.completeness);
        h.Render(0);
        CEmitterPath path;
        const EmitterSettings e = ReadEmitterSettings(h.ParamList(), ModuleRenderer().state.frame, path);
        EXPECT_NEAR(e.emissionRate, c.rate, 1e-5) << c.completeness;
    }
}

TEST(EmitterRender, MixWithOriginalDecidesWhatAnUntouchedPixelShows) {
    const struct {
        A_long mix;
        int alpha, red;
    } cases[] = {{1, 0, 0}, {2, 200, 10}, {3, 200, 10}, {9, 200, 10}};
    for (bool deep : {false, true}) {
        for (const auto& c : cases) {
            CEmitterHost h(16, 8, deep);
            h.SetInt(kParamMaxStars, 0);
            h.SetInt(kParamMix, c.mix);
            h.SetIn(3, 4, 200, 10, 20, 30);
            h.Render(0);
            EXPECT_EQ(h.Out(3, 4, 0), c.alpha) << c.mix << " deep " << deep;
            EXPECT_EQ(h.Out(3, 4, 1), c.red) << c.mix << " deep " << deep;
            EXPECT_EQ(h.Out(5, 5, 0), 0) << c.mix;
        }
    }
}

TEST(EmitterRender, DotsAreOneFullWhitePixelAtEitherDepth) {
    for (bool deep : {false, true}) {
        CEmitterHost h(100, 100, deep);
        SetSteadyParticles(h);
        h.SetFixed(kParamIntensity, 2);
        h.SetFixed(kParamTimeLifeDispersion, 0);
        h.SetInt(kParamType, 1);
        h.Render(0);
        const int32_t full = deep ? 32768 : 255;
        // The seed-0 spawn on the whole field sits at (23.8, 43.7).
        for (int c = 0; c < 4; ++c) EXPECT_EQ(h.Out(23, 43, c), full) << deep;
        int lit = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) lit += h.Out(x, y, 0) != 0;
        EXPECT_EQ(lit, 1) << deep;
    }
}

TEST(EmitterRender, PixelEmissionUsesOnlyLitPixels) {
    CEmitterHost h(40, 40);
    SetSteadyParticles(h);
    h.SetInt(kParamStandardPath, 6);
    h.FillIn(30, 0, 40, 40, 255, 90, 90, 90);
    h.Render(0);
    std::vector<CStarParticle> particles;
    ASSERT_EQ(h.Record(&particles).liveCount, 10);
    for (const CStarParticle& p : particles) {
        EXPECT_GE(p.startX, 0.75f);
        EXPECT_NE(p.life, -1.0f);
    }
}

TEST(EmitterRender, MapsThatCannotBeHadEmitNothing) {
    for (A_long kind : {6, 8}) {
        CEmitterHost h(40, 40);
        SetSteadyParticles(h);
        h.Render(0);
        h.SetInt(kParamStandardPath, kind);
        h.SetIn(20, 20, 255, 90, 90, 90);
        platform::SetPageAllocFailure(0);
        EXPECT_EQ(h.Render(1), PF_Err_NONE);
        platform::SetPageAllocFailure(-1);
        EXPECT_EQ(h.Record().liveCount, 10) << kind;
        EXPECT_EQ(ModuleRenderer().state.frame.sourceMap, nullptr);
    }
}

TEST(EmitterRender, TheContourEmitsFromTheEdgeOfTheLayer) {
    CEmitterHost h(40, 40);
    SetSteadyParticles(h);
    h.SetInt(kParamStandardPath, 8);
    h.FillIn(10, 10, 30, 30, 255, 0, 0, 0);
    ASSERT_EQ(h.Render(0), PF_Err_NONE);
    std::vector<CStarParticle> particles;
    ASSERT_EQ(h.Record(&particles).liveCount, 10);
    for (const CStarParticle& p : particles) {
        const float x = p.startX * 40, y = p.startY * 40;
        const bool onEdge = (x >= 8 && x <= 32 && y >= 8 && y <= 32) && !(x > 12 && x < 28 && y > 12 && y < 28);
        EXPECT_TRUE(onEdge) << x << "," << y;
    }
    EXPECT_EQ(platform::PageAllocOutstanding(), 1);  // the particle array only
}

// The contour is kept from frame to frame while the layer stays the same; a layer whose square
// moved is traced again: the particles of the next start come from the moved square's edge.
TEST(EmitterRender, TheContourFollowsALayerThatChanges) {
    CEmitterHost h(40, 40);
    SetSteadyParticles(h);
    h.SetInt(kParamStandardPath, 8);
    h.FillIn(10, 10, 30, 30, 255, 0, 0, 0);
    ASSERT_EQ(h.Render(0), PF_Err_NONE);
    ASSERT_EQ(h.Render(1), PF_Err_NONE);
    h.FillIn(0, 0, 40, 40, 0, 0, 0, 0);
    h.FillIn(2, 20, 14, 32, 255, 0, 0, 0);
    ASSERT_EQ(h.Render(0), PF_Err_NONE);
    std::vector<CStarParticle> particles;
    ASSERT_EQ(h.Record(&particles).liveCount, 10);
    for (const CStarParticle& p : particles) {
        const float x = p.startX * 40, y = p.startY * 40;
        const bool onEdge = (x >= 0 && x <= 16 && y >= 18 && y <= 34) && !(x > 4 && x < 12 && y > 22 && y < 30);
        EXPECT_TRUE(onEdge) << x << "," << y;
    }
}

TEST(EmitterSequenceRecord, SetUpFailureAndRepeatedSetDown) {
    CEmitterHost h;
    const CSequenceData record = h.Record();
    EXPECT_EQ(record.blocks->stripCount, 2);
    EXPECT_NE(record.blocks->strips, nullptr);
    EXPECT_EQ(h.host.out.flat_sdata_size, static_cast<A_long>(sizeof(CSequenceData)));
    EXPECT_EQ(h.Call(PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
    EXPECT_EQ(h.Call(PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
    EXPECT_EQ(h.host.HandlesOutstanding(), 0);

    h.host.FailNextHandle();
    EXPECT_EQ(h.Call(PF_Cmd_SEQUENCE_SETUP), -108);
    EXPECT_EQ(h.host.out.sequence_data, nullptr);
    int count = -1;
    EXPECT_EQ(EmitterRecordStrips(nullptr, &count), nullptr);
    EXPECT_EQ(count, 0);
}

// The host answers a lock with null. The set-up then fails as for a missing handle and leaves
// none; a render simulates and draws nothing and leaves the record as it was; the set-down still
// disposes of the handle and, by the node filed under it, frees what the record it cannot read owned.
TEST(EmitterSequenceRecord, ALockTheHostRefuses) {
    {
        CEmitterHost h;
        ASSERT_EQ(h.Call(PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
        h.host.FailLock(1);
        EXPECT_EQ(h.Call(PF_Cmd_SEQUENCE_SETUP), -108);
        EXPECT_EQ(h.host.in.sequence_data, nullptr);
        EXPECT_EQ(h.host.HandlesOutstanding(), 0);
        EXPECT_EQ(h.Render(0), PF_Err_NONE);
        EXPECT_TRUE(h.OutputEmpty());
    }
    {
        CEmitterHost h;
        SetSteadyParticles(h);
        ASSERT_EQ(h.Render(0), PF_Err_NONE);
        h.host.FailLock(1);
        EXPECT_EQ(h.Render(1), PF_Err_NONE);
        EXPECT_TRUE(h.OutputEmpty());
        EXPECT_EQ(h.Record().stepCounter, 1);
        EXPECT_EQ(h.Record().liveCount, 10);
        EXPECT_EQ(h.Render(2), PF_Err_NONE);
        EXPECT_EQ(h.Record().stepCounter, 2);
        EXPECT_EQ(h.Record().liveCount, 20);
    }
    {
        CEmitterHost h;
        SetSteadyParticles(h);
        ASSERT_EQ(h.Render(0), PF_Err_NONE);
        // Another maximum replaces the array: the node holds the replacement.
        h.SetInt(kParamMaxStars, 500);
        ASSERT_EQ(h.Render(1), PF_Err_NONE);
        ASSERT_EQ(h.Record().capacity, 500);
        EXPECT_EQ(InstanceBlocksFiled(), 1);
        h.host.FailLock(1);
        EXPECT_EQ(h.Call(PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
        EXPECT_EQ(h.host.in.sequence_data, nullptr);
        EXPECT_EQ(h.host.HandlesOutstanding(), 0);
        // Nothing of the record is left: the particle array (page-allocated) and the node; the
        // strips' array is LeakSanitizer's to see in the sanitizer build.
        EXPECT_EQ(platform::PageAllocOutstanding(), 0);
        EXPECT_EQ(InstanceBlocksFiled(), 0);
    }
}

// The host drops the module with the instance still set up (a purge, a crashed project): the
// module's unload frees the node, and with it the particle array (page-allocated) and the strips.
// A set-down that came after would find nothing filed.
TEST(EmitterSequenceRecord, TheUnloadFreesWhatAnInstanceNeverSetDownOwned) {
    const long before = platform::PageAllocOutstanding();
    CEmitterHost h;
    SetSteadyParticles(h);
    ASSERT_EQ(h.Render(0), PF_Err_NONE);
    ASSERT_EQ(h.Record().liveCount, 10);
    EXPECT_EQ(platform::PageAllocOutstanding(), before + 1);
    EXPECT_EQ(InstanceBlocksFiled(), 1);
    ReleaseEveryInstanceBlocks();
    EXPECT_EQ(InstanceBlocksFiled(), 0);
    EXPECT_EQ(platform::PageAllocOutstanding(), before);
}

TEST(EmitterSettingsFromParams, ScaleWithTheResolution) {
    struct {
        int layerWidth;
        float speed, windX, windY, gravity;
    } const cases[] = {{64, 5.0f, 1.0f, 0.0f, 0.15f}, {128, 2.5f, 0.5f, 0.0f, 0.075f}};
    for (const auto& c : cases) {
        CEmitterHost h(64, 48);
        MakeFrame(h.input, c.layerWidth, 48, false);
        h.SetFixed(kParamWind, 30);
        h.SetFixed(kParamGravity, 15);
        h.SetFixed(kParamAngleJitter, 25);
        h.Render(0);
        CEmitterPath path;
        const EmitterSettings e = ReadEmitterSettings(h.ParamList(), ModuleRenderer().state.frame, path);
        EXPECT_FLOAT_EQ(e.initialSpeed, c.speed);
        EXPECT_NEAR(e.windX, c.windX, 1e-6);
        EXPECT_NEAR(e.windY, c.windY, 1e-6);
        EXPECT_FLOAT_EQ(e.gravity, c.gravity);
        EXPECT_FLOAT_EQ(e.angleJitter, 9.0f);
        EXPECT_FLOAT_EQ(e.colorJitter, 63.75f);
        EXPECT_NEAR(e.sizeJitter, 0.833333f, 1e-6);
        EXPECT_FLOAT_EQ(e.oscillationAmplitude, 1.0f);
        EXPECT_FLOAT_EQ(e.halfSize, 64 * 0.125f / 2);
        EXPECT_FLOAT_EQ(e.glint.width, 64 * 0.125f * 0.05f);
        EXPECT_FLOAT_EQ(ModuleRenderer().state.paint.hueShift, 125.0f);
        // "Direction" 0 points up the frame.
        EXPECT_NEAR(e.directionCos, 0.0f, 1e-6);
        EXPECT_FLOAT_EQ(e.directionSin, -1.0f);
    }
}

TEST(SourceMaps, BrightnessAndAlphaOfEitherDepth) {
    struct CMapCase {
        bool deep;
        int a, r, g, b;
        float brightness;
        int alpha;
    };
    const CMapCase cases[] = {
        {false, 255, 255, 0, 0, 85.0f, 255}, {false, 0, 200, 100, 50, 0.0f, 0}, {false, 255, 0, 0, 0, 0.0f, 255},
        {false, 1, 30, 60, 90, 60.0f, 255},  {true, 32768, 32768, 0, 0, 85.0f, 255}, {true, 1, 0, 0, 0, 0.0f, 255},
        {true, 0, 9000, 0, 0, 0.0f, 0},
    };
    for (const CMapCase& c : cases) {
        // Row 1, column 2 of a frame with padded rows; the rest of the layer is transparent.
        CEmitterHost h(4, 2, c.deep);
        h.SetIn(2, 1, c.a, c.r, c.g, c.b);
        CGlintRenderState state;
        SetupRenderFrame(state, &h.host.in, &h.input.layer, &h.output.layer);
        float* map = BuildSourceBrightnessMap(state.frame);
        uint8_t* mask = BuildSourceAlphaMask(state.frame);
        ASSERT_NE(map, nullptr);
        ASSERT_NE(mask, nullptr);
        for (int i = 0; i < 8; ++i) {
            EXPECT_NEAR(map[i], i == 6 ? c.brightness : 0.0f, 1e-3) << c.deep << " " << c.r << " at " << i;
            EXPECT_EQ(mask[i], i == 6 ? c.alpha : 0) << c.deep << " " << c.r << " at " << i;
        }
        platform::PageFree(map);
        platform::PageFree(mask);
    }
}
