// The render: parameters scaled into the module's records, the frame cleared, drawn and mixed.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "effects/rays/rays_params.h"
#include "effects/rays/rays_render.h"
#include "effects/rays/rays_settings.h"
#include "geometry/emitter_path.h"
#include "platform/platform.h"
#include "render/renderer.h"
#include "tests/rays/rays_test_host.h"

// On a 1000-pixel frame Size 25 reads as 125 and Width 150 as 18.75; the first read, made before
// any frame is set up, passes width 0 and gets size 0, so size follows the width passed in.
TEST(RaysRender, ScalesEveryParameterAsTheEffectPanelMeansIt) {
    CRaysHost h(1000, 20);
    h.SetFixed(kRaysSize, 25);
    h.SetFixed(kRaysWidth, 150);
    h.SetFixed(kRaysMotionAmplitude, 15);
    h.SetFixed(kRaysJittering, 30);
    h.SetFixed(kRaysAngleJittering, 10);
    h.SetFixed(kRaysColorRainbow, 25);
    h.SetFixed(kRaysFading, 80);
    h.SetFixed(kRaysColority, 40);
    h.Param(kRaysStart).u.td.x_value = -5 * 65536 - 32768;  // -5.5 px
    h.SetPoint(kRaysEnd, 321, 7);
    h.SetPoint(kRaysCentripetalCenter, 11, 12);
    h.SetAngle(kRaysMotionDirection, 0);
    h.SetColor(kRaysColorOfRays, 1, 2, 3);
    const CGlintRenderState& s = ModuleRenderer().state;
    RaysSettings rs = ReadRaysSettings(&h.host.in, h.ParamList(), s.frame.width);
    EXPECT_FLOAT_EQ(rs.glint.size, 0.0f);  // no frame set up: width 0
    SetupRenderFrame(ModuleRenderer().state, &h.host.in, &h.input.layer, &h.output.layer);
    rs = ReadRaysSettings(&h.host.in, h.ParamList(), s.frame.width);
    EXPECT_FLOAT_EQ(rs.glint.size, 125.0f);
    EXPECT_FLOAT_EQ(rs.glint.width, 18.75f);
    // Direction 0 gives pi/2 and 135 gives 5*pi/4, so the read angle is the panel angle plus 90
    // degrees, in radians.
    EXPECT_FLOAT_EQ(rs.motionDirection, 1.5707964f);
    EXPECT_FLOAT_EQ(rs.motionAmplitude, 7.5e-5f);
    EXPECT_FLOAT_EQ(rs.jittering, 0.01f);
    EXPECT_FLOAT_EQ(rs.angleJittering, 3.6f);
    EXPECT_FLOAT_EQ(rs.glint.colorRainbow, 125.0f);
    EXPECT_FLOAT_EQ(rs.fading, 0.8f);
    ASSERT_EQ(h.Render(0), PF_Err_NONE);  // the rays' drawing hands both to the paint
    EXPECT_FLOAT_EQ(s.paint.hueShift, 125.0f);
    EXPECT_FLOAT_EQ(s.paint.shadeFading, 0.8f);
    // Colority 40 reads as 0.4, and the rest is 1 - 0.4 = 0.6.
    EXPECT_FLOAT_EQ(rs.glint.colority, 0.4f);
    EXPECT_FLOAT_EQ(rs.glint.colorityRest, 0.6f);
    // Start was set to -5.5 pixels and lands on -6.
    EXPECT_EQ(rs.emitter.controlX[0], -6.0f);
    EXPECT_EQ(rs.emitter.controlX[2], 321.0f);  // "End" is the third control point
    EXPECT_EQ(rs.emitter.controlY[2], 7.0f);
    EXPECT_EQ(rs.centripetalX, 11.0f);
    EXPECT_EQ(rs.glint.colorB, 3);
    // Density 100 is its declared default, read unchanged.
    EXPECT_EQ(rs.density, 100.0f);
    EXPECT_FLOAT_EQ(rs.angleFrequency, 25.0f / 60.0f);
    EXPECT_FLOAT_EQ(rs.colorAmplitude, 25.0f * 2.55f);
    h.SetAngle(kRaysMotionDirection, 135);
    rs = ReadRaysSettings(&h.host.in, h.ParamList(), s.frame.width);
    EXPECT_FLOAT_EQ(rs.motionDirection, 3.9269907f);
}

TEST(RaysRender, CompletenessGivesFractionAndParity) {
    struct CCase {
        double percent;
        float fraction;
        int32_t parity;
    };
    for (const CCase& c : {CCase{100, 1.0f, 7}, {150, 0.5f, 1}, {-150, -0.5f, -1}, {250, 0.5f, 0}, {-250, -0.5f, 0},
                           {30, 0.3f, 0}}) {
        CRaysHost h;
        h.SetFixed(kRaysCompleteness, c.percent);
        // The parity a completeness of exactly 100 leaves as it was.
        CEmitterPath path;
        path.completenessParity = 7;
        SetPathCompleteness(path, ReadRaysSettings(&h.host.in, h.ParamList(), 0).emitter.completeness);
        EXPECT_NEAR(path.completenessFraction, c.fraction, 1e-6f) << c.percent;
        EXPECT_EQ(path.completenessParity, c.parity) << c.percent;
    }
}

// The index is current_time / local_time_step truncated toward zero in 64 bits: -7 / 2 gives -3,
// step 0 gives 0, INT_MIN / -1 gives 2147483648, INT_MIN / INT_MIN gives 1; frameTime is the same
// number as a float.
TEST(RaysRender, TheFrameIndexIsTheTimeInWholeSteps) {
    struct CCase {
        A_long time, step;
        int64_t index;
    };
    // The most negative time over -1 has no 32-bit quotient.
    for (const CCase& c : {CCase{7, 2, 3}, {-7, 2, -3}, {7, 0, 0}, {0, 1, 0}, {100, 1, 100},
                           {INT_MIN, -1, 2147483648LL}, {INT_MIN, 1, -2147483648LL}, {INT_MAX, INT_MIN, 0},
                           {INT_MIN, INT_MIN, 1}}) {
        CRaysHost h;
        h.host.in.current_time = c.time;
        h.host.in.local_time_step = c.step;
        const RaysSettings rs = ReadRaysSettings(&h.host.in, h.ParamList(), 0);
        EXPECT_EQ(rs.frameIndex, c.index) << c.time << "/" << c.step;
        EXPECT_EQ(rs.frameTime, static_cast<float>(c.index));
    }
}

// Density read from settings is clamped to the 0..10000 range declared for row 4.
TEST(RaysRender, ADensityFromAPresetFileIsBoundedByItsValidRange) {
    CRaysHost h;
    h.SetInt(kRaysDensity, 50000000);
    EXPECT_EQ(ReadRaysSettings(&h.host.in, h.ParamList(), 0).density, 10000.0f);
    h.SetInt(kRaysDensity, -3);
    EXPECT_EQ(ReadRaysSettings(&h.host.in, h.ParamList(), 0).density, 0.0f);
}

// Mix 1, 2 and 3 render the same filled layer; where Replace (1) output is all zero no ray was
// drawn, and there Normal (2) and Add (3) must give the layer's values. Slot 0 of out is unused;
// 32768 is full scale for deep frames.
TEST(RaysRender, ReplaceKeepsRaysAloneNormalAndAddKeepTheLayerElsewhere) {
    for (bool deep : {false, true}) {
        const int full = deep ? 32768 : 255;
        std::vector<std::vector<int32_t>> out(4);
        for (A_long mix : {1, 2, 3}) {
            CRaysHost h(64, 48, deep);
            h.FillIn(full, full / 5, full / 3, full / 2);
            h.SetInt(kRaysMix, mix);
            ASSERT_EQ(h.Render(0), PF_Err_NONE);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    for (int c = 0; c < 4; ++c) out[static_cast<size_t>(mix)].push_back(h.Out(x, y, c));
        }
        const int32_t layer[4] = {full, full / 5, full / 3, full / 2};
        size_t untouched = 0, drawn = 0;
        for (size_t i = 0; i < out[1].size(); i += 4) {
            const bool empty = out[1][i] == 0 && out[1][i + 1] == 0 && out[1][i + 2] == 0 && out[1][i + 3] == 0;
            if (!empty) {
                ++drawn;
                continue;
            }
            ++untouched;
            for (size_t c = 0; c < 4; ++c) {
                EXPECT_EQ(out[2][i + c], layer[c]) << deep << " Normal at " << i / 4;
                EXPECT_EQ(out[3][i + c], layer[c]) << deep << " Add at " << i / 4;
            }
        }
        EXPECT_GT(drawn, 0u) << deep;
        EXPECT_GT(untouched, 0u) << deep;
        EXPECT_NE(out[2], out[3]) << deep;
    }
}

TEST(RaysRender, NoRaysClearTheWholeFramePaddingIncluded) {
    CRaysHost h(30, 10);
    h.SetInt(kRaysDensity, 0);
    ASSERT_EQ(h.Render(0), PF_Err_NONE);
    // Every byte of the output storage must stay zero.
    for (uint8_t byte : h.output.storage) ASSERT_EQ(byte, 0);
}

// Same seed and time reproduce the bytes; a changed seed or time changes them.
TEST(RaysRender, TheSameSeedAndTimeGiveTheSamePicture) {
    CRaysHost h(64, 48);
    h.Render(5);
    const std::vector<uint8_t> first = h.output.storage;
    h.Render(5);
    EXPECT_EQ(h.output.storage, first);
    h.SetInt(kRaysRandomSeed, 9);
    h.Render(5);
    EXPECT_NE(h.output.storage, first);
    h.SetInt(kRaysRandomSeed, 0);
    h.Render(6);
    EXPECT_NE(h.output.storage, first);  // the default swing moves the rays
}

// Each pass must return the pages it took. With allocation forced to fail the render still
// succeeds: raster mask and contour draw nothing, whole field still draws, and no source map is
// left behind.
TEST(RaysRender, MapsAreFreedAndAMapThatCannotBeHadDrawsNothing) {
    for (EEmitterKind kind : {EEmitterKind::kRasterMask, EEmitterKind::kContour, EEmitterKind::kWholeField}) {
        const int k = static_cast<int>(kind);
        CRaysHost h(64, 48);
        h.FillIn(255, 200, 200, 200);
        h.SetInt(kRaysStandardPath, k);
        const long before = platform::PageAllocOutstanding();
        ASSERT_EQ(h.Render(0), PF_Err_NONE);
        EXPECT_FALSE(h.OutputEmpty()) << k;
        EXPECT_EQ(platform::PageAllocOutstanding(), before) << k;
        platform::SetPageAllocFailure(0);
        ASSERT_EQ(h.Render(0), PF_Err_NONE);
        // Failures are switched off before the checks so later allocations work.
        platform::SetPageAllocFailure(-1);
        EXPECT_EQ(h.OutputEmpty(), kind != EEmitterKind::kWholeField) << k;
        EXPECT_EQ(platform::PageAllocOutstanding(), before) << k;
        EXPECT_EQ(ModuleRenderer().state.frame.sourceMap, nullptr);
    }
}

TEST(RaysRender, ARasterMaskOfATransparentLayerLeavesTheFrameEmpty) {
    CRaysHost h(64, 48);
    h.SetInt(kRaysStandardPath, static_cast<A_long>(EEmitterKind::kRasterMask));
    ASSERT_EQ(h.Render(0), PF_Err_NONE);
    EXPECT_TRUE(h.OutputEmpty());
}
