// The blink render: parameters into its settings, the rays and their draws, ring and arc,
// the blend codes and the mix with the layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/blink/blink_params.h"
#include "effects/blink/blink_render.h"
#include "framework/random.h"
#include "render/renderer.h"
#include "tests/blink/blink_test_host.h"

namespace {

// Pointers into the host's own parameter vector in index order, the form the read takes; they stay
// valid only while that vector is not resized.
std::vector<PF_ParamDef*> Pointers(CBlinkHost& h) {
    std::vector<PF_ParamDef*> p;
    for (PF_ParamDef& def : h.host.Params()) p.push_back(&def);
    return p;
}

// The settings of a frame 1000 pixels wide, without drawing.
CBlinkSettings FillAtWidth1000(CBlinkHost& h) { return ReadBlinkSettings(Pointers(h).data(), 1000); }

}  // namespace

TEST(BlinkRenderSettings, DefaultsScaleIntoTheSettings) {
    CBlinkHost h;
    h.SetPosition(12.5f, 7.25f);
    // At width 1000, "Size" 50 gives 1000 pixels and "Width" 50 a half width of 100; "Value" 60
    // becomes 0.6 and "Rainbow" 50 becomes 750, fifteen times the slider, as with the hue shift
    // below.
    const CBlinkSettings b = FillAtWidth1000(h);
    EXPECT_EQ(static_cast<int>(b.mix), 3);  // Add
    EXPECT_EQ(b.x, 12.5f);
    EXPECT_EQ(b.y, 7.25f);
    EXPECT_EQ(static_cast<int>(b.type), 3);
    EXPECT_FLOAT_EQ(b.value, 0.6f);
    EXPECT_FLOAT_EQ(b.size, 1000.0f);      // 50 / 50 of the width
    EXPECT_FLOAT_EQ(b.halfWidth, 100.0f);  // 50 / 500 of the width
    EXPECT_EQ(b.colorR, 255);
    EXPECT_EQ(b.colorG, 255);
    EXPECT_EQ(b.colorB, 255);
    EXPECT_FLOAT_EQ(b.rainbow, 750.0f);
    EXPECT_FLOAT_EQ(b.angle, 15.0f);
    EXPECT_EQ(static_cast<int>(b.addMode), 2);
    EXPECT_EQ(b.cutAlpha, 1);
    EXPECT_FLOAT_EQ(b.size2Factor, 0.5f);  // 50 / 100 times 50 / 50
    EXPECT_FLOAT_EQ(b.ringThickness, 0.2f);
    EXPECT_EQ(b.customRaysCount, 5);
    EXPECT_EQ(b.dispersion, 0.0f);
}

TEST(BlinkRenderSettings, ARaysCountBeyondTheDeclaredRangeIsClamped) {
    // A host or preset may hand any value; 2^31 - 1 polygons would never finish.
    const struct {
        A_long given, used;
    } cases[] = {{0, 1}, {-5, 1}, {7, 7}, {1000, 1000}, {2147483647, 1000}};
    // Counts are clamped into 1 to 1000: 0 and -5 become 1, 2147483647 becomes 1000, and values
    // between pass unchanged.
    for (const auto& c : cases) {
        CBlinkHost h;
        h.SetSlider(kBlinkParamRaysCount, c.given);
        EXPECT_EQ(FillAtWidth1000(h).customRaysCount, c.used) << c.given;
    }
}

namespace {

// What one planned ray must carry: its shade code, its length in pixels and its angle in degrees.
struct CExpectedRay {
    uint8_t shade;
    float length, angle;
};

}  // namespace

TEST(BlinkRays, EachTypeGivesItsShapeCountAndLengths) {
    // Width 1000, so "Size" 50 is 1000 pixels and "Width" 50 a half width of 100. After a seed
    // of 0 the generator gives 38, 7719, 21238, 2437: factors -0.962, 0.719, 0.238, -0.563.
    const struct {
        const char* what;
        A_long type;
        double size, size2, dispersion, angle;
        A_long count;
        std::vector<CExpectedRay> rays;
    } cases[] = {
        {"Type3 defaults", 3, 50, 50, 0, 15, 5, {{21, 1000, 15}, {21, 1000, 195}}},
        {"Type1 at angle 0", 1, 50, 50, 0, 0, 5, {{0, 1000, 0}, {0, 1000, 180}}},
        {"Type2 with dispersion 50", 2, 50, 50, 50, 0, 5, {{20, 519, 0}, {20, 1359.5f, 180}}},
        {"Cross 2, odd arms half", 5, 50, 50, 0, 15, 5,
         {{20, 1000, 15}, {20, 500, 105}, {20, 1000, 195}, {20, 500, 285}}},
        {"Cross 1, Size 100 and Size 2 50: equal arms", 4, 100, 50, 0, 0, 5,
         {{0, 2000, 0}, {0, 2000, 90}, {0, 2000, 180}, {0, 2000, 270}}},
        {"Cross 3 with dispersion 100", 6, 50, 100, 100, 0, 5,
         {{21, 38, 0}, {21, 1719, 90}, {21, 1238, 180}, {21, 437, 270}}},
        {"Custom1 with one ray", 7, 50, 50, 0, 40, 1, {{0, 1000, 40}}},
        {"Custom 3 with three rays", 9, 50, 50, 0, 0, 3, {{21, 1000, 0}, {21, 1000, 120}, {21, 1000, 240}}},
        {"no type 0", 0, 50, 50, 0, 0, 5, {}},
        {"Round has no rays", 10, 50, 50, 0, 0, 5, {}},
        {"Arch has no rays", 11, 50, 50, 0, 0, 5, {}},
        {"no type 12", 12, 50, 50, 0, 0, 5, {}},
    };
    // Lengths are "Size" in pixels times 1 + dispersion/100 × factor. Type2 at dispersion 50 gives
    // 1000 × (1 − 0.481) = 519 and 1000 × (1 + 0.3595) = 1359.5; Cross 3 at 100 gives 38, 1719,
    // 1238 and 437. Cross 2 halves the odd arms, and Cross 1 with Size 100 and Size 2 50 gives
    // four 2000-pixel arms.
    for (const auto& c : cases) {
        CBlinkHost h;
        h.SetPopup(kBlinkParamType, c.type);
        h.SetFixed(kBlinkParamSize, c.size);
        h.SetFixed(kBlinkParamSize2, c.size2);
        h.SetFixed(kBlinkParamDispersion, c.dispersion);
        h.SetAngle(kBlinkParamAngle, c.angle);
        h.SetSlider(kBlinkParamRaysCount, c.count);
        const CBlinkSettings settings = FillAtWidth1000(h);
        // Seeding 0 just before planning fixes the four factors the case table uses.
        SeedRandom(0);
        const std::vector<CBlinkRay> rays = PlanBlinkRays(settings);
        ASSERT_EQ(rays.size(), c.rays.size()) << c.what;
        for (size_t i = 0; i < rays.size(); ++i) {
            EXPECT_EQ(static_cast<int>(rays[i].shadeType), c.rays[i].shade) << c.what << " ray " << i;
            EXPECT_FLOAT_EQ(rays[i].length, c.rays[i].length) << c.what << " ray " << i;
            EXPECT_FLOAT_EQ(rays[i].halfWidth, 100.0f) << c.what << " ray " << i;
            EXPECT_FLOAT_EQ(rays[i].angle, c.rays[i].angle) << c.what << " ray " << i;
            // alternateSide flips from ray to ray: 0 for even indices, 1 for odd.
            EXPECT_EQ(rays[i].alternateSide, i % 2) << c.what << " ray " << i;
        }
        // One draw per ray, none for the rest: the next draw is the one after them.
        const int expectedNext[] = {38, 7719, 21238, 2437, 8855};
        // Indexed by the ray count: after two rays the next draw is the third value, 21238. Types
        // without rays leave the first value, 38, still to come, so each ray takes exactly one
        // draw, even at dispersion 0.
        EXPECT_EQ(Random(), expectedNext[rays.size()]) << c.what;
    }
}

TEST(BlinkRays, TheAngleAccumulatesInSinglePrecision) {
    CBlinkHost h;
    h.SetPopup(kBlinkParamType, 8);
    h.SetSlider(kBlinkParamRaysCount, 7);
    h.SetAngle(kBlinkParamAngle, 0.1);
    const std::vector<CBlinkRay> rays = PlanBlinkRays(FillAtWidth1000(h));
    ASSERT_EQ(rays.size(), 7u);
    // Angles are compared exactly, so the rays must be stepped by repeated float addition of 360/7
    // from the angle read back. A product or a double sum could differ in the last bits.
    const float step = 360.0f / 7.0f;
    // The 16.16 angle is read back, since 0.1 is not exact in fixed point.
    float angle = static_cast<float>(static_cast<double>(h.Param(kBlinkParamAngle).u.ad.value) / 65536.0);
    for (const CBlinkRay& ray : rays) {
        EXPECT_EQ(ray.angle, angle);
        angle = angle + step;
    }
}

TEST(BlinkArch, TheArcIsCentredAQuarterTurnBackAndClamped) {
    const struct {
        double angle, size, size2, dispersion;
        float center, halfSpan, solidHalfSpan;
    } cases[] = {
        {0, 50, 100, 0, 270, 180, 0},       // a full ring with no solid middle
        {90, 50, 100, 0, 0, 180, 0},
        {450, 50, 100, 0, 360, 180, 0},     // 360 stays
        {540, 50, 100, 0, 90, 180, 0},
        {-360, 50, 100, 0, 270, 180, 0},
        {15, 50, 50, 50, 285, 90, 45},
        {15, 100, 25, 50, 285, 90, 45},     // "Size" enters the span factor
        {15, 50, 200, 100, 285, 180, 180},  // spans clamped, dispersion at most 0.95
        {15, 50, 20, 100, 285, 36, 34.2f},
    };
    // The centre is the angle less 90, brought into range with 360 kept: 0 gives 270 and 540 gives
    // 90. The half span is Size × Size 2 × 0.036, so 50 × 50 gives 90 and 50 × 20 gives 36. The
    // solid half span is that times dispersion, capped at 0.95, so 36 × 0.95 = 34.2. With 50 ×
    // 200, both 360 and 342 are clamped to 180.
    for (const auto& c : cases) {
        CBlinkHost h(8, 8);
        h.SetPopup(kBlinkParamType, 11);
        h.SetAngle(kBlinkParamAngle, c.angle);
        h.SetFixed(kBlinkParamSize, c.size);
        h.SetFixed(kBlinkParamSize2, c.size2);
        h.SetFixed(kBlinkParamDispersion, c.dispersion);
        // A mod mix left at 0.4 is set back to 0 by the Arch render.
        ModuleRenderer().state.paint.SetModMix(0.4f);
        ASSERT_EQ(h.Render(), PF_Err_NONE);
        const CGlintRenderState& s = ModuleRenderer().state;
        EXPECT_FLOAT_EQ(s.shape.arcCenter, c.center) << c.angle;
        EXPECT_FLOAT_EQ(s.shape.arcHalfSpan, c.halfSpan) << c.angle;
        EXPECT_FLOAT_EQ(s.shape.arcSolidHalfSpan, c.solidHalfSpan) << c.angle;
        EXPECT_EQ(s.paint.modMix, 0.0f);
    }
}

TEST(BlinkRender, AddModeChoosesTheSourceAlphaBlendCodes) {
    const struct {
        A_long addMode;
        A_long rainbow;
        uint8_t blend, hueShiftOn;
    } cases[] = {{1, 50, 10, 1}, {2, 0, 20, 0}, {3, -2, 31, 1}, {0, 50, 77, 1}, {4, 0, 77, 0}};
    // Add modes 1 to 3 pick blend codes 10, 20 and 31; modes 0 and 4 leave the 77 an earlier frame
    // left. The hue shift is on whenever "Rainbow" is non-zero, whatever the mode, and equals it
    // times 15: -2 gives -30.
    for (const auto& c : cases) {
        CBlinkHost h(8, 8);
        h.SetPopup(kBlinkParamAddMode, c.addMode);
        h.SetFixed(kBlinkParamRainbow, c.rainbow);
        ModuleRenderer().state.paint.SetBlend(static_cast<EBlend>(77));  // what an earlier frame left
        ASSERT_EQ(h.Render(), PF_Err_NONE);
        EXPECT_EQ(static_cast<int>(ModuleRenderer().state.paint.blend), c.blend) << c.addMode;
        EXPECT_EQ(ModuleRenderer().state.paint.hueShiftOn, c.hueShiftOn) << c.addMode;
        EXPECT_FLOAT_EQ(ModuleRenderer().state.paint.hueShift, static_cast<float>(c.rainbow) * 15.0f) << c.addMode;
    }
}

namespace {

// Two four-sided rays, no hue shift, at the middle of a 48 x 32 layer: 48 pixels long and 4.8
// wide on each side of their axis.
void PlainBlink(CBlinkHost& h, double angle) {
    h.SetPopup(kBlinkParamType, 2);
    h.SetFixed(kBlinkParamRainbow, 0);
    h.SetFixed(kBlinkParamValue, 100);
    h.SetAngle(kBlinkParamAngle, angle);
    h.SetPosition(24, 16);
}

// Channel 0 is alpha, so a pixel counts as lit only if some colour channel is non-zero.
bool Lit(const CBlinkHost& h, int x, int y) {
    for (int c = 1; c < 4; ++c)
        if (h.Out(x, y, c) != 0) return true;
    return false;
}

}  // namespace

TEST(BlinkRender, RaysLieAlongTheAngleAtBothDepths) {
    // Angle 0 points the first ray down the rows, so the two rays make a vertical bar; 90 turns
    // it into a horizontal one. Pixels 10 columns or rows off the axis stay dark.
    const struct {
        double angle;
        int onX, onY, offX, offY;
    } cases[] = {{0, 24, 26, 14, 16}, {0, 24, 6, 34, 16}, {90, 14, 16, 24, 26}, {90, 34, 16, 24, 6}};
    // Each case pairs a pixel 10 away along the axis, which is lit, with one 10 across it, which
    // stays dark.
    for (const bool deep : {false, true})
        for (const auto& c : cases) {
            CBlinkHost h(48, 32, deep);
            const int full = deep ? 32768 : 255;
            // The layer is opaque black under Replace, so any colour seen comes from the blink.
            h.FillIn(full, 0, 0, 0);
            PlainBlink(h, c.angle);
            h.SetPopup(kBlinkParamMix, 1);
            ASSERT_EQ(h.Render(), PF_Err_NONE);
            EXPECT_TRUE(Lit(h, c.onX, c.onY)) << deep << " " << c.angle;
            EXPECT_FALSE(Lit(h, c.offX, c.offY)) << deep << " " << c.angle;
        }
}

TEST(BlinkRender, ReplaceLeavesTheBlinkAloneAndTheMixesKeepTheLayer) {
    for (const bool deep : {false, true})
        for (const A_long mix : {1, 2, 3}) {
            CBlinkHost h(48, 32, deep);
            const int full = deep ? 32768 : 255;
            // Each colour is a quarter of full, so on the bar Add must rise above it; Normal is
            // checked only off the bar.
            const int grey = deep ? 8192 : 64;
            h.FillIn(full, grey, grey, grey);
            PlainBlink(h, 0);
            h.SetPopup(kBlinkParamMix, mix);
            ASSERT_EQ(h.Render(), PF_Err_NONE);
            // Off the bar: transparent black for Replace, the layer itself for Normal and Add.
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(h.Out(4, 16, c), mix == 1 ? 0 : h.In(4, 16, c)) << deep << " mix " << mix << " c" << c;
            // On the bar: the light alone, or the light over the layer.
            for (int c = 1; c < 4; ++c) {
                if (mix == 1) {
                    EXPECT_GT(h.Out(24, 26, c), 0) << deep << " c" << c;
                } else if (mix == 3) {
                    EXPECT_GT(h.Out(24, 26, c), grey) << deep << " c" << c;
                }
            }
        }
}

TEST(BlinkRender, CutAlphaHidesTheBlinkOverATransparentLayer) {
    for (const A_long addMode : {1, 2, 3})
        for (const bool cut : {true, false}) {
            // The host's layer starts transparent, so with cut alpha on the blink vanishes for
            // every add mode, and with it off the blink shows.
            CBlinkHost h;
            PlainBlink(h, 0);
            h.SetPopup(kBlinkParamMix, 1);
            h.SetPopup(kBlinkParamAddMode, addMode);
            h.SetCheckbox(kBlinkParamCutAlpha, cut);
            ASSERT_EQ(h.Render(), PF_Err_NONE);
            EXPECT_EQ(Lit(h, 24, 26), !cut) << addMode << " " << cut;
        }
}

TEST(BlinkRender, TheSameFrameEveryTimeAndNothingForUnknownTypes) {
    CBlinkHost h;
    h.FillIn(255, 30, 30, 30);
    h.SetFixed(kBlinkParamDispersion, 80);
    h.SetPopup(kBlinkParamType, 7);
    ASSERT_EQ(h.Render(), PF_Err_NONE);
    // The Custom1 frame with dispersion 80 is kept as a reference. It must differ from the input,
    // so the comparison after the extra draw proves something.
    const std::vector<uint8_t> first = h.output.storage;
    EXPECT_NE(first, h.input.storage);
    Random();  // a draw between frames changes nothing: every render seeds 0
    ASSERT_EQ(h.Render(), PF_Err_NONE);
    EXPECT_EQ(h.output.storage, first);
    for (const A_long type : {0, 12, 256}) {
        h.SetPopup(kBlinkParamType, type);
        ASSERT_EQ(h.Render(), PF_Err_NONE);
        EXPECT_EQ(h.output.storage, h.input.storage) << type;  // Add of nothing
    }
}

TEST(BlinkRender, RoundIsSymmetricAboutItsCentre) {
    // With 33 pixels and the centre at 16, (x, y) and (32 − x, 32 − y) are point reflections of
    // each other, checked on all four channels.
    CBlinkHost h(33, 33);
    h.FillIn(255, 0, 0, 0);
    h.SetPopup(kBlinkParamType, 10);
    h.SetFixed(kBlinkParamRainbow, 0);
    h.SetPosition(16, 16);
    h.SetPopup(kBlinkParamMix, 1);
    ASSERT_EQ(h.Render(), PF_Err_NONE);
    bool any = false;
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 33; ++x) {
            any = any || Lit(h, x, y);
            for (int c = 0; c < 4; ++c) ASSERT_EQ(h.Out(x, y, c), h.Out(32 - x, 32 - y, c)) << x << "," << y;
        }
    // The symmetry would hold trivially for an empty frame, so at least one lit pixel is required.
    EXPECT_TRUE(any);
    EXPECT_FALSE(Lit(h, 16, 16));  // the middle of a ring stays dark
}
