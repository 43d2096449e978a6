// The highlights render: parameters into the renderer's state, the preview, the mix, the seed.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "effects/highlights/highlight_params.h"
#include "effects/highlights/highlight_render.h"
#include "platform/platform.h"
#include "render/renderer.h"
#include "tests/highlights/highlight_test_host.h"

namespace {

// Builds the host's parameter list as an array of pointers in list order, the form
// ReadHighlightSettings takes, so each kHlParam index picks its own definition; the pointers stay
// valid only while the host's list is not resized.
std::vector<PF_ParamDef*> Pointers(CHighlightHost& h) {
    std::vector<PF_ParamDef*> p;
    for (PF_ParamDef& def : h.host.Params()) p.push_back(&def);
    return p;
}

}  // namespace

// Settings are read at a layer width of 1000 and a frame time of 6, so each scale can be checked
// by hand: the default size 18 becomes 18 / 200 × 1000 = 90, and the width is a twentieth of that,
// 4.5.
TEST(HighlightRenderSettings, ParametersScaleIntoTheFrameSettings) {
    CHighlightHost h;
    h.SetInt(kHlParamSizeDependOnSource, 1);
    h.SetFixed(kHlParamColority, 60);
    h.SetFixed(kHlParamPlaceAmplitude, 30);
    h.SetFixed(kHlParamSizeAmplitude, 10);
    h.SetFixed(kHlParamAngleAmplitude, 9);
    h.SetFixed(kHlParamColorAmplitude, 40);
    h.SetFixed(kHlParamDensity, 90);
    h.SetInt(kHlParamSeed, 7);
    h.SetInt(kHlParamMix, 2);
    const CHighlightSettings settings = ReadHighlightSettings(Pointers(h).data(), 1000, 6.0f);
    const CGlintParams& g = settings.glint;
    const CHighlightKeyParams& k = settings.key;
    // Defaults at a width of 1000: 18/200 of it, a twentieth of that, hue 80..100% of 240.
    EXPECT_FLOAT_EQ(g.size, 90.0f);
    EXPECT_FLOAT_EQ(g.width, 4.5f);
    // Exact comparison: a density of 90 must come out as this very expression, (1 − 0.9) / 15. A
    // density of 100 would give 0.
    EXPECT_EQ(g.highlightsDensity, (1.0f - 0.9f) / 15.0f);
    // The default rainbow of −60 is read at five times its panel value, −300. The hue minimum of
    // 80 is 80% of 240, which is 192.
    EXPECT_FLOAT_EQ(g.colorRainbow, -300.0f);
    EXPECT_FLOAT_EQ(k.hueMin, 192.0f);
    EXPECT_FLOAT_EQ(k.saturationMax, 240.0f);
    // Mask fade and colour tension keep their default of 25, read as hundredths: 0.25.
    EXPECT_FLOAT_EQ(k.maskFade, 0.25f);
    EXPECT_FLOAT_EQ(k.colorTension, 0.25f);
    EXPECT_EQ(static_cast<int>(k.maskType), 2);
    EXPECT_EQ(k.showMask, 0);
    EXPECT_EQ(k.maskColorR, 255);
    EXPECT_EQ(static_cast<int>(g.type), 1);
    EXPECT_EQ(g.raysCount, 7);
    EXPECT_FLOAT_EQ(g.angle, 30.0f);
    EXPECT_FLOAT_EQ(g.value, 0.5f);
    EXPECT_FLOAT_EQ(g.valueDispersion, 0.15f);
    EXPECT_EQ(static_cast<int>(g.placeJitter), 3);
    EXPECT_EQ(static_cast<int>(g.angleJitter), 2);
    EXPECT_EQ(static_cast<int>(g.addMode), 2);
    EXPECT_FLOAT_EQ(g.placeJitterFrequency, 0.15f);
    EXPECT_FLOAT_EQ(g.volumeOfHalo, 0.75f);
    // Changed values: each field's own scale.
    EXPECT_EQ(g.sizeDependOnSource, 1.0f);
    EXPECT_FLOAT_EQ(g.colority, 0.6f);
    EXPECT_EQ(g.colorityRest, 1.0f - g.colority);
    // Each jitter amplitude has its own divisor: place 30 gives 0.01, size 10 gives 0.2, angle 9
    // gives 3, and colour 40 stays 40.
    EXPECT_FLOAT_EQ(g.placeJitterAmplitude, 0.01f);
    EXPECT_FLOAT_EQ(g.sizeJitterAmplitude, 0.2f);
    EXPECT_FLOAT_EQ(g.angleJitterAmplitude, 3.0f);
    EXPECT_FLOAT_EQ(g.colorJitterAmplitude, 40.0f);
    // The frame time is passed through unchanged.
    EXPECT_EQ(g.frameTime, 6.0f);
    EXPECT_EQ(settings.seed, 7u);
    // Popup value 2 of "Mix with original" (Replace, Normal, Add) maps to kNormal.
    EXPECT_EQ(settings.mix, EMixMode::kNormal);
}

// The frame time is the quotient truncated toward zero: 99/100 gives 0 and −250/100 gives −2. A
// step of 0 gives 0 rather than a division. INT_MIN / −1 gives 2147483648, past the int range, so
// the quotient is taken wider than 32 bits.
TEST(HighlightRenderSettings, FrameTimeIsWholeStepsOfLocalTime) {
    const struct {
        A_long time, step;
        float expected;
    } cases[] = {{600, 100, 6.0f}, {600, 0, 0.0f}, {-250, 100, -2.0f}, {99, 100, 0.0f}, {INT_MIN, -1, 2147483648.0f}};
    for (const auto& c : cases) EXPECT_EQ(HighlightFrameTime(c.time, c.step), c.expected) << c.time << "/" << c.step;
}

// The first channel alternates between full and 0 in a checkerboard, and the others are 10, 20,
// 30. Every output channel equals the first input channel, so the preview writes the mask into all
// four channels and the Add mix is not applied. In deep mode full is 32768.
TEST(HighlightRender, ShowMaskPreviewsTheMapAndIsNeverMixed) {
    for (const bool deep : {false, true}) {
        CHighlightHost h(4, 2, deep);
        const int full = deep ? 32768 : 255;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 2; ++y) h.SetIn(x, y, (x + y) % 2 == 0 ? full : 0, 10, 20, 30);
        h.SetInt(kHlParamShowMask, 1);
        h.SetInt(kHlParamMaskType, 1);
        h.SetFixed(kHlParamMaskFade, 0);
        ASSERT_EQ(h.Render(), PF_Err_NONE);  // "Mix with original" stays Add
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 2; ++y)
                for (int c = 0; c < 4; ++c)
                    EXPECT_EQ(h.Out(x, y, c), (x + y) % 2 == 0 ? full : 0) << deep << " " << x << "," << y;
    }
}

// With page allocation made to fail, the render still returns success and prints one low-memory
// warning. Only the mix remains: Add (3) gives back the input and Replace (1) gives all-zero
// bytes. The source map is cleared and every page is returned.
TEST(HighlightRender, AFailedMapLeavesOnlyTheMix) {
    for (const A_long mix : {1, 3}) {
        CHighlightHost h(8, 6);
        h.FillIn(255, 255, 255, 255);
        h.SetInt(kHlParamMix, mix);
        const long before = platform::PageAllocOutstanding();
        platform::SetPageAllocFailure(0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(h.Render(), PF_Err_NONE);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: Low memory!\n");
        platform::SetPageAllocFailure(-1);
        if (mix == 3) {
            EXPECT_TRUE(h.OutputEqualsInput());
        } else {
            for (uint8_t byte : h.output.storage) ASSERT_EQ(byte, 0);
        }
        EXPECT_EQ(ModuleRenderer().state.frame.sourceMap, nullptr);
        EXPECT_EQ(platform::PageAllocOutstanding(), before);
    }
}

// On a white layer with Replace, the output holds only the glints. Two renders with the same seed
// give identical bytes, so nothing carries over between renders, and seed 7 changes the picture.
TEST(HighlightRender, TheSeedAloneDecidesThePicture) {
    for (const bool deep : {false, true}) {
        CHighlightHost h(32, 24, deep);
        const int full = deep ? 32768 : 255;
        h.FillIn(full, full, full, full);
        h.SetInt(kHlParamMix, 1);
        const long before = platform::PageAllocOutstanding();
        ASSERT_EQ(h.Render(), PF_Err_NONE);
        const std::vector<uint8_t> first = h.output.storage;
        EXPECT_EQ(ModuleRenderer().state.frame.sourceMap, nullptr);
        EXPECT_EQ(platform::PageAllocOutstanding(), before);
        h.Render();
        EXPECT_EQ(h.output.storage, first) << deep;
        h.SetInt(kHlParamSeed, 7);
        h.Render();
        EXPECT_NE(h.output.storage, first) << deep;
        EXPECT_NE(first, std::vector<uint8_t>(first.size(), 0)) << "glints drawn on the white layer";
    }
}

// A 0×0 layer succeeds without the low-memory warning, so an empty map is not treated as a failed
// allocation.
TEST(HighlightRender, EmptyLayerDrawsNothingAndDoesNotWarn) {
    CHighlightHost h(0, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(h.Render(), PF_Err_NONE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
