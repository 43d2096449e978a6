/*
 * Checks the code that writes single pixels, mixes the drawn light with the layer, converts
 * between RGB and HLS, and picks a blend code for each add mode. Each test builds a CTestFrame,
 * sets output and input pixels and paint state through frame.State(), calls one function, and
 * reads channels back with Out(x, y, c), where channel 0 is alpha and 1 to 3 are red, green and
 * blue. Most tests also check LitCount and PaddingUntouched, so a write outside the pixel under
 * test or past the frame's rows fails the test. The frames are independent, so the tests can run
 * in any order.
 */
#include "render/kernels/hls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "tests/render/test_frame.h"

namespace {

// One pixel's four channels, in the order Out reads them: alpha first, then red, green and blue.
struct CPixel {
    int32_t a, r, g, b;
};

// One row of the blend table: the depth, a raw blend code cast to EBlend, whether masking by the
// source is on, the input alpha at the plotted pixel, the output pixel before the write, the paint
// colour, the intensity and the expected pixel after the write.
struct CBlendCase {
    const char* name;
    bool deep;
    uint8_t code;
    bool mask;
    // Only the alpha of the input pixel is set, and its colour is black. The masked rows depend on
    // it: "masked replace, a fifth" has input alpha 51 and expects output alpha 51.
    int32_t inputAlpha;
    CPixel before;
    CPixel color;  // a unused
    float intensity;
    CPixel after;
};

// Colours enter at 16 bits times 128.50197: 200 -> 25700.39, 100 -> 12850.20, 50 -> 6425.10.
const CBlendCase kBlendCases[] = {
    {"replace on transparent, clamped", false, 0, false, 0, {0, 0, 0, 0}, {0, 200, 100, 50}, 300, {255, 200, 100, 50}},
    {"replace on transparent", false, 0, false, 0, {0, 9, 9, 9}, {0, 200, 100, 50}, 100, {100, 200, 100, 50}},
    {"replace half over opaque", false, 0, false, 0, {255, 0, 0, 0}, {0, 200, 100, 50}, 127.5f, {255, 100, 50, 25}},
    {"replace at full scale", false, 0, false, 0, {100, 7, 7, 7}, {0, 200, 100, 50}, 255, {255, 200, 100, 50}},
    {"add scaled", false, 1, false, 0, {100, 100, 100, 100}, {0, 200, 100, 50}, 51, {151, 140, 120, 110}},
    {"add saturates", false, 1, false, 0, {250, 250, 250, 250}, {0, 200, 100, 50}, 255, {255, 255, 255, 255}},
    {"lighten black drops alpha", false, 2, false, 0, {255, 10, 10, 10}, {0, 0, 0, 0}, 255, {10, 10, 10, 10}},
    {"lighten half", false, 2, false, 0, {255, 10, 150, 10}, {0, 200, 100, 50}, 127.5f, {150, 100, 150, 25}},
    {"faint add keeps alpha", false, 3, false, 0, {0, 0, 0, 0}, {0, 200, 100, 50}, 0.4f, {0, 200, 100, 50}},
    {"full add, unclamped alpha", false, 3, false, 0, {100, 100, 100, 100}, {0, 200, 100, 50}, 1000, {255, 255, 200, 150}},
    {"faint add, clamped", false, 4, false, 0, {0, 0, 0, 0}, {0, 200, 100, 50}, 0.4f, {0, 200, 100, 50}},
    {"full add, clamped", false, 4, false, 0, {100, 100, 100, 100}, {0, 200, 100, 50}, 1000, {255, 255, 200, 150}},
    {"glow add", false, 5, false, 0, {30, 10, 10, 10}, {0, 200, 100, 50}, 1, {210, 210, 110, 60}},
    {"lighten keeping alpha", false, 21, false, 0, {0, 0, 0, 0}, {0, 200, 100, 50}, 127.5f, {127, 100, 50, 25}},
    {"masked replace, hidden", false, 10, true, 0, {0, 0, 0, 0}, {0, 200, 100, 50}, 255, {0, 0, 0, 0}},
    {"masked replace, a fifth", false, 10, true, 51, {0, 0, 0, 0}, {0, 200, 100, 50}, 255, {51, 200, 100, 50}},
    {"unmasked replace", false, 10, false, 0, {0, 0, 0, 0}, {0, 200, 100, 50}, 300, {255, 200, 100, 50}},
    {"masked lighten, hidden", false, 20, true, 0, {255, 10, 20, 30}, {0, 200, 100, 50}, 255, {30, 10, 20, 30}},
    {"masked lighten keeping alpha, hidden", false, 31, true, 0, {5, 10, 20, 30}, {0, 200, 100, 50}, 255, {30, 10, 20, 30}},
    {"masked lighten keeps higher alpha", false, 31, true, 0, {200, 10, 20, 30}, {0, 200, 100, 50}, 255, {200, 10, 20, 30}},
    {"unknown code", false, 7, false, 0, {1, 2, 3, 4}, {0, 200, 100, 50}, 255, {1, 2, 3, 4}},
    {"deep replace clamped", true, 0, false, 0, {0, 0, 0, 0}, {0, 200, 100, 50}, 40000, {32768, 25700, 12850, 6425}},
    {"deep add half", true, 1, false, 0, {0, 0, 0, 0}, {0, 100, 0, 0}, 16384, {16384, 6425, 0, 0}},
    {"deep faint add", true, 3, false, 0, {0, 0, 0, 0}, {0, 200, 100, 50}, 0.4f, {0, 25700, 12850, 6425}},
    {"deep white lighten", true, 21, false, 0, {0, 0, 0, 0}, {0, 255, 255, 255}, 32768, {32768, 32768, 32768, 32768}},
    {"deep masked replace, half", true, 10, true, 16384, {0, 0, 0, 0}, {0, 255, 0, 0}, 32768, {16384, 32768, 0, 0}},
};

// Each case plots only the centre (1, 1) of a 3x3 frame, so any write to a neighbour shows up in
// LitCount or in the padding check.
TEST(PixelWriter, BlendCodesAtBothDepths) {
    for (const CBlendCase& c : kBlendCases) {
        CTestFrame frame(3, 3, c.deep);
        CGlintRenderState& s = frame.State();
        frame.SetOut(1, 1, c.before.a, c.before.r, c.before.g, c.before.b);
        // The input colour is left at zero, so a masked code can only take its alpha from here.
        frame.SetIn(1, 1, c.inputAlpha, 0, 0, 0);
        s.paint.SetBlend(static_cast<EBlend>(c.code));
        s.paint.SetMaskBySource(c.mask);
        s.paint.SetColor(c.color.r, c.color.g, c.color.b);
        PlotGlintPixel(frame.Renderer(), 1, 1, c.intensity);
        EXPECT_EQ(frame.Out(1, 1, 0), c.after.a) << c.name;
        EXPECT_EQ(frame.Out(1, 1, 1), c.after.r) << c.name;
        EXPECT_EQ(frame.Out(1, 1, 2), c.after.g) << c.name;
        EXPECT_EQ(frame.Out(1, 1, 3), c.after.b) << c.name;
        // The test expects exactly one lit pixel when the expected alpha is nonzero and none
        // otherwise. "lighten black drops alpha" ends at alpha 10 and still counts as lit.
        EXPECT_EQ(frame.LitCount(), c.after.a != 0 ? 1 : 0) << c.name;
        EXPECT_TRUE(frame.PaddingUntouched()) << c.name;
    }
}

// Zero, negative and NaN intensities are plotted at an inside pixel. Full intensity is plotted
// just past each edge of the 4x3 frame: x = 4, y = -1, x = -1 and y = 3. None of these may light a
// pixel.
TEST(PixelWriter, SkipsNonPositiveIntensitiesAndPixelsOutsideTheFrame) {
    CTestFrame frame(4, 3, false);
    // Only red changes to 200; green and blue pass their current values back, so any write would
    // leave a visible colour.
    frame.State().paint.SetColor(200, frame.State().paint.colorG, frame.State().paint.colorB);
    const struct {
        int32_t x, y;
        float intensity;
    } cases[] = {{1, 1, 0.0f}, {1, 1, -5.0f}, {1, 1, std::numeric_limits<float>::quiet_NaN()},
                 {4, 1, 255.0f}, {1, -1, 255.0f}, {-1, 0, 255.0f}, {0, 3, 255.0f}};
    for (const auto& c : cases) PlotGlintPixel(frame.Renderer(), c.x, c.y, c.intensity);
    EXPECT_EQ(frame.LitCount(), 0);
    EXPECT_TRUE(frame.PaddingUntouched());
}

// Codes kAddFull and kAddFullClamped (3 and 4 in the table above) must give the same alpha and
// red, from intensities below one to far above 255. Green and blue are not compared.
TEST(PixelWriter, FaintAddsBehaveAlikeUnderCodesThreeAndFour) {
    for (float intensity : {0.3f, 1.0f, 77.7f, 255.0f, 4000.0f}) {
        CPixel results[2];
        for (int k = 0; k < 2; ++k) {
            // A fresh 1x1 frame for each code, so the second run does not start from the first
            // run's result.
            CTestFrame frame(1, 1, false);
            frame.SetOut(0, 0, 20, 30, 40, 50);
            CGlintRenderState& s = frame.State();
            s.paint.SetBlend(k == 0 ? EBlend::kAddFull : EBlend::kAddFullClamped);
            s.paint.SetColor(90, 80, 70);
            PlotGlintPixel(frame.Renderer(), 0, 0, intensity);
            results[k] = {frame.Out(0, 0, 0), frame.Out(0, 0, 1), frame.Out(0, 0, 2), frame.Out(0, 0, 3)};
        }
        EXPECT_EQ(results[0].a, results[1].a) << intensity;
        EXPECT_EQ(results[0].r, results[1].r) << intensity;
    }
}

// One mix case: a raw mode byte cast to EMixMode, the drawn output pixel, the input layer pixel
// and the expected result.
struct CMixCase {
    const char* name;
    bool deep;
    uint8_t mode;
    CPixel out, in, after;
};

// Alpha 65 of 255: (1 - a) x 255 is 189.99998 in single precision, stored as 189.
const CMixCase kMixCases[] = {
    {"normal over white", false, 2, {65, 0, 0, 0}, {255, 255, 255, 255}, {255, 189, 189, 189}},
    {"normal keeps the larger alpha", false, 2, {200, 255, 0, 0}, {100, 0, 0, 0}, {200, 200, 0, 0}},
    {"add over half-transparent input", false, 3, {100, 50, 20, 10}, {128, 100, 100, 100}, {228, 69, 58, 54}},
    {"add over opaque input", false, 3, {100, 50, 20, 10}, {255, 100, 100, 100}, {255, 119, 107, 103}},
    {"untouched pixel shows the input (normal)", false, 2, {0, 0, 0, 0}, {77, 1, 2, 3}, {77, 1, 2, 3}},
    {"untouched pixel shows the input (add)", false, 3, {0, 0, 0, 0}, {77, 1, 2, 3}, {77, 1, 2, 3}},
    {"untouched pixel shows the input (other)", false, 1, {0, 0, 0, 0}, {77, 1, 2, 3}, {77, 1, 2, 3}},
    {"drawn pixel under another mode", false, 1, {10, 20, 30, 40}, {77, 1, 2, 3}, {10, 20, 30, 40}},
    {"deep normal half", true, 2, {16384, 0, 0, 0}, {32768, 32768, 32768, 32768}, {32768, 16384, 16384, 16384}},
    {"deep add saturates", true, 3, {32768, 30000, 0, 0}, {32768, 10000, 0, 0}, {32768, 32768, 0, 0}},
};

// The pixel under test is (1, 1) of a 2x2 frame. Each "untouched" row has output alpha 0 and
// expects the input pixel exactly, under modes 1, 2 and 3.
TEST(MixWithOriginal, ModesOverAKnownSource) {
    for (const CMixCase& c : kMixCases) {
        CTestFrame frame(2, 2, c.deep);
        frame.SetOut(1, 1, c.out.a, c.out.r, c.out.g, c.out.b);
        frame.SetIn(1, 1, c.in.a, c.in.r, c.in.g, c.in.b);
        MixWithOriginal(frame.Target(), static_cast<EMixMode>(c.mode));
        EXPECT_EQ(frame.Out(1, 1, 0), c.after.a) << c.name;
        EXPECT_EQ(frame.Out(1, 1, 1), c.after.r) << c.name;
        EXPECT_EQ(frame.Out(1, 1, 2), c.after.g) << c.name;
        EXPECT_EQ(frame.Out(1, 1, 3), c.after.b) << c.name;
        EXPECT_TRUE(frame.PaddingUntouched()) << c.name;
    }
}

// The input is marked as only one pixel wide after its pixels are written. The input pixel at x =
// 0 still shows (red 9). The drawn pixel at x = 1 keeps its red 10. At x = 2 the input lies
// outside inWidth, so alpha stays 0 even though SetIn wrote 255 there.
TEST(MixWithOriginal, AnInputSmallerThanTheFrameCountsAsTransparent) {
    CTestFrame frame(3, 1, false);
    frame.SetIn(0, 0, 255, 9, 9, 9);
    frame.SetIn(2, 0, 255, 9, 9, 9);
    frame.SetOut(1, 0, 255, 10, 10, 10);
    // Changed directly on the state after SetIn, so the buffer still holds an opaque input at x =
    // 2 that the mix must not read.
    frame.State().frame.inWidth = 1;
    MixWithOriginal(frame.Target(), EMixMode::kNormal);
    EXPECT_EQ(frame.Out(0, 0, 1), 9);
    EXPECT_EQ(frame.Out(1, 0, 1), 10);
    EXPECT_EQ(frame.Out(2, 0, 0), 0);
}

// Red, green and blue run on 0..255; hue, lightness and saturation run on 0..240, as the range
// checks below assert.
struct CHlsCase {
    int32_t r, g, b, h, l, s;
};

// Pure primaries map to lightness 120 and saturation 240. Grey, black and white all get hue 160
// and saturation 0, with lightness 120, 0 and 240.
TEST(ColorConversions, WorkedValues) {
    const CHlsCase toHls[] = {{255, 0, 0, 0, 120, 240}, {128, 128, 128, 160, 120, 0}, {0, 255, 0, 80, 120, 240},
                              {0, 0, 0, 160, 0, 0},     {255, 255, 255, 160, 240, 0}, {0, 0, 255, 160, 120, 240}};
    for (const CHlsCase& c : toHls) {
        int32_t h, l, s;
        ColorToHls(c.r, c.g, c.b, h, l, s);
        EXPECT_EQ(h, c.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(l, c.l) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(s, c.s) << c.r << "," << c.g << "," << c.b;
    }
    // Hue -80 is 160 and hue 300 is 60; grey has no +120 rounding ((120 x 255) / 240 = 127).
    const CHlsCase toRgb[] = {{255, 0, 0, 0, 120, 240},  {0, 0, 255, 160, 120, 240}, {0, 0, 255, -80, 120, 240},
                              {128, 255, 0, 60, 120, 240}, {128, 255, 0, 300, 120, 240}, {127, 127, 127, 160, 120, 0}};
    for (const CHlsCase& c : toRgb) {
        int32_t r, g, b;
        HlsToColor(c.h, c.l, c.s, r, g, b);
        EXPECT_EQ(r, c.r) << c.h;
        EXPECT_EQ(g, c.g) << c.h;
        EXPECT_EQ(b, c.b) << c.h;
    }
    EXPECT_EQ(HueToValue(0, 240, -240), 0);  // -240 becomes 240, the low end
    EXPECT_EQ(HueToValue(0, 240, 480), 0);
    EXPECT_EQ(HueToValue(0, 240, 20), 120);
}

TEST(ColorConversions, RoundTripOverTheWholeRange) {
    // Grey keeps the undefined hue 160 and comes back within one step.
    for (int32_t v = 0; v <= 255; ++v) {
        int32_t h, l, s, r, g, b;
        ColorToHls(v, v, v, h, l, s);
        ASSERT_EQ(h, 160);
        ASSERT_EQ(s, 0);
        HlsToColor(h, l, s, r, g, b);
        ASSERT_LE(std::abs(r - v), 1) << v;
        ASSERT_TRUE(r == g && g == b);
    }
    // Every colour stays on its scales and comes back within the quantisation: half a hue step
    // (255 / 80 per channel) and about a step each of lightness and saturation.
    for (int32_t r0 = 0; r0 <= 255; r0 += 3)
        for (int32_t g0 = 0; g0 <= 255; g0 += 3)
            for (int32_t b0 = 0; b0 <= 255; b0 += 3) {
                int32_t h, l, s, r, g, b;
                ColorToHls(r0, g0, b0, h, l, s);
                // Every converted colour must fall inside 0..240 on all three HLS scales.
                ASSERT_TRUE(h >= 0 && h <= 240 && l >= 0 && l <= 240 && s >= 0 && s <= 240);
                HlsToColor(h, l, s, r, g, b);
                ASSERT_LE(std::abs(r - r0), 6) << r0 << "," << g0 << "," << b0;
                ASSERT_LE(std::abs(g - g0), 6) << r0 << "," << g0 << "," << b0;
                ASSERT_LE(std::abs(b - b0), 6) << r0 << "," << g0 << "," << b0;
            }
    // Any HLS triple, even far outside the scale, gives a colour on the scale.
    for (int32_t h = -1000; h <= 1000; h += 7)
        for (int32_t l : {-5, 0, 60, 120, 200, 240, 999})
            for (int32_t s : {-5, 0, 100, 240, 999}) {
                int32_t r, g, b;
                HlsToColor(h, l, s, r, g, b);
                ASSERT_TRUE(r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255);
            }
    // Extreme integers must not overflow into a channel outside 0..255. Only red is checked here.
    int32_t r, g, b;
    HlsToColor(INT32_MIN, INT32_MAX, INT32_MIN, r, g, b);
    EXPECT_TRUE(r >= 0 && r <= 255);
}

// The add mode is passed as a raw EAddMode. Values 1, 2 and 3 pick columns one to three, and both
// 0 and 9 fall to `other`.
TEST(AddModeTable, PicksTheColumnOfTheValue) {
    // `other`: the code values 0 and 9 select, with code 4 left by the last drawing; the rays and
    // the blink keep it.
    const struct {
        EDrawingSite site;
        uint8_t one, two, three, other;
    } rows[] = {{EDrawingSite::kParticle, 0, 1, 21, 21},         {EDrawingSite::kParticleGlow, 5, 3, 21, 21},
                {EDrawingSite::kRay, 0, 1, 21, 4},               {EDrawingSite::kHaloSimple, 0, 1, 21, 21},
                {EDrawingSite::kHaloNormalOrStar, 3, 4, 21, 21}, {EDrawingSite::kBlinkRingOrRainbow, 0, 4, 21, 21},
                {EDrawingSite::kBlinkBlink, 3, 4, 21, 21},       {EDrawingSite::kHighlightLow, 0, 4, 21, 21},
                {EDrawingSite::kHighlightHigh, 1, 4, 21, 21},    {EDrawingSite::kBlinkEffect, 10, 20, 31, 4}};
    // Passed as the blend left by the last drawing. kAddFullClamped is code 4, which the rows for
    // kRay and kBlinkEffect return in their `other` column.
    const EBlend left = EBlend::kAddFullClamped;
    for (const auto& row : rows) {
        EXPECT_EQ(static_cast<int>(BlendForAddMode(row.site, EAddMode{1}, left)), row.one);
        EXPECT_EQ(static_cast<int>(BlendForAddMode(row.site, EAddMode{2}, left)), row.two);
        EXPECT_EQ(static_cast<int>(BlendForAddMode(row.site, EAddMode{3}, left)), row.three);
        EXPECT_EQ(static_cast<int>(BlendForAddMode(row.site, EAddMode{0}, left)), row.other);
        EXPECT_EQ(static_cast<int>(BlendForAddMode(row.site, EAddMode{9}, left)), row.other);
    }
}

}  // namespace
