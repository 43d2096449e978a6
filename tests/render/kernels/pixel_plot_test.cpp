// The pixel writer every primitive ends in, through the call that records one pixel: what each
// blend code writes at both depths, worked out by hand, and the pixels it leaves alone.
#include "render/kernels/pixel_plot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/render/test_frame.h"

namespace {

// The four channels in the frame's order: alpha first, then red, green, blue, as read by Out(x, y,
// 0..3). They are 32-bit so that deep values up to 32768 fit as well as 8-bit ones.
struct CPixel {
    int32_t a, r, g, b;
};

// One row of the table: the start pixel, the paint and intensity, and the pixel the writer must
// leave.
struct CBlendCase {
    const char* name;
    // Picks the 16-bit frame, where the deep rows show full scale as 32768, not 255.
    bool deep;
    // Cast straight to EBlend, so the rows name blend codes by number; the "unknown code" row
    // shows that 7 leaves the pixel as it was.
    uint8_t code;
    bool mask;
    // Written as the source's alpha under the target pixel; the masked rows show it hiding the
    // write at 0 and giving alpha 51 at 51.
    int32_t inputAlpha;
    CPixel before;
    CPixel color;  // a unused
    // In the pixel's own scale (255 full at 8 bits, 32768 deep); rows go past it to show clamping
    // and below 1 to show faint adds.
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

// Each case gets a fresh 3x3 frame, so the pixel at (1,1) has neighbours on every side, and
// LitCount and PaddingUntouched can show that nothing beside it was written. For "add scaled",
// intensity 51 is a fifth of 255, so red becomes 100 + 200 / 5 = 140, green 120, blue 110 and
// alpha 100 + 51 = 151.
TEST(PixelWriter, BlendCodesAtBothDepths) {
    for (const CBlendCase& c : kBlendCases) {
        CTestFrame frame(3, 3, c.deep);
        CGlintRenderState& s = frame.State();
        frame.SetOut(1, 1, c.before.a, c.before.r, c.before.g, c.before.b);
        // Only alpha is set in the source, and only at the target pixel; masked codes read it
        // there.
        frame.SetIn(1, 1, c.inputAlpha, 0, 0, 0);
        s.paint.SetBlend(static_cast<EBlend>(c.code));
        s.paint.SetMaskBySource(c.mask);
        // The case colour's alpha is never passed on; only red, green and blue reach the paint.
        s.paint.SetColor(c.color.r, c.color.g, c.color.b);
        PlotGlintPixel(frame.Renderer(), 1, 1, c.intensity);
        EXPECT_EQ(frame.Out(1, 1, 0), c.after.a) << c.name;
        EXPECT_EQ(frame.Out(1, 1, 1), c.after.r) << c.name;
        EXPECT_EQ(frame.Out(1, 1, 2), c.after.g) << c.name;
        EXPECT_EQ(frame.Out(1, 1, 3), c.after.b) << c.name;
        // Expected to be one exactly when the resulting alpha is nonzero, so "lighten black drops
        // alpha" still counts, at alpha 10.
        EXPECT_EQ(frame.LitCount(), c.after.a != 0 ? 1 : 0) << c.name;
        EXPECT_TRUE(frame.PaddingUntouched()) << c.name;
    }
}

// A 4x3 frame has x from 0 to 3 and y from 0 to 2, so each listed coordinate lies one step
// outside, while zero, negative and NaN intensities aim inside at (1,1).
TEST(PixelWriter, SkipsNonPositiveIntensitiesAndPixelsOutsideTheFrame) {
    CTestFrame frame(4, 3, false);
    // Only red is changed, keeping green and blue, so a stray write would leave a colour LitCount
    // can see.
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

// Runs the same start pixel and colour through kAddFull and kAddFullClamped at intensities from
// below one to far past full scale, and compares alpha and red of the two results.
TEST(PixelWriter, FaintAddsBehaveAlikeUnderCodesThreeAndFour) {
    for (float intensity : {0.3f, 1.0f, 77.7f, 255.0f, 4000.0f}) {
        CPixel results[2];
        for (int k = 0; k < 2; ++k) {
            CTestFrame frame(1, 1, false);
            frame.SetOut(0, 0, 20, 30, 40, 50);
            CGlintRenderState& s = frame.State();
            s.paint.SetBlend(k == 0 ? EBlend::kAddFull : EBlend::kAddFullClamped);
            s.paint.SetColor(90, 80, 70);
            PlotGlintPixel(frame.Renderer(), 0, 0, intensity);
            // Copies the channels out so the frame can go before the next code runs.
            results[k] = {frame.Out(0, 0, 0), frame.Out(0, 0, 1), frame.Out(0, 0, 2), frame.Out(0, 0, 3)};
        }
        EXPECT_EQ(results[0].a, results[1].a) << intensity;
        EXPECT_EQ(results[0].r, results[1].r) << intensity;
    }
}

}  // namespace
