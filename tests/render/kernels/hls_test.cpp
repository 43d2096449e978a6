// The integer colour conversions the hue shift relies on: worked values, and round trips over the
// whole range.
#include "render/kernels/hls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

struct CHlsCase {
    int32_t r, g, b, h, l, s;
};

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
    int32_t r, g, b;
    HlsToColor(INT32_MIN, INT32_MAX, INT32_MIN, r, g, b);
    EXPECT_TRUE(r >= 0 && r <= 255);
}

}  // namespace
