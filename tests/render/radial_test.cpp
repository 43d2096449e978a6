/*
 * Checks the radial primitives (glow disk, four-point star, halo ring and sprite element) and the
 * glint element helpers. Each test draws through a CTestFrame's renderer and checks alpha at
 * chosen pixels, the lit count, and the paint state a call leaves behind. Several draws leave
 * modParam, modType, hueShift or blend in frame.State().paint for later elements, so the tests
 * check those fields too. Other tests draw the same picture into a large frame and a clipping one,
 * or pass NaN, infinite or huge values, and expect the same pixels or nothing drawn.
 */
#include "render/radial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/glint_elements.h"
#include "render/glint_params.h"
#include "tests/render/test_frame.h"

namespace {

// A pixel and its expected alpha (channel 0).
struct CAlphaCase {
    int32_t x, y, alpha;
};

// The size 1.9 call lights nothing, so the count of 8 comes only from the size 4 call. The hue
// shift is zeroed first so it cannot colour the result.
TEST(GlowDisk, SmallDiskLightsEightPixels) {
    CTestFrame frame(20, 20, false);
    frame.State().paint.SetHueShift(0.0f);
    DrawGlowDisk(frame.Renderer(), 10.5f, 10.5f, 1.9f, 200, 100, 50, 1, EModulation::kNone, EGlowProfile::kSimple);
    EXPECT_EQ(frame.LitCount(), 0);  // radius 0
    DrawGlowDisk(frame.Renderer(), 10.5f, 10.5f, 4, 200, 100, 50, 1, EModulation::kNone, EGlowProfile::kSimple);
    // Offsets -2 .. 1 from (10, 10) at distances measured from 10.5: q^2 = 0.125 inside,
    // 0.625 at the edge; (9, 9) lies 2.12 away and offset -2 is always beyond 2.
    EXPECT_EQ(frame.LitCount(), 8);
    const CAlphaCase cases[] = {{10, 10, 223}, {11, 11, 223}, {9, 10, 95}, {11, 9, 95}, {9, 9, 0}, {12, 10, 0}, {8, 10, 0}};
    for (const CAlphaCase& c : cases) EXPECT_EQ(frame.Out(c.x, c.y, 0), c.alpha) << c.x << "," << c.y;
}

// The reference frame is drawn with EModulation::kNone. Modulation types 2, 3 and 5, with modParam
// 0 and modMix 1, must then give the same alpha at all 400 pixels.
TEST(GlowDisk, ZeroModulationParameterMeansNoModulation) {
    CTestFrame plain(20, 20, false);
    DrawGlowDisk(plain.Renderer(), 10.5f, 10.5f, 8, 200, 100, 50, 1, EModulation::kNone, EGlowProfile::kSimple);
    int32_t expected[20][20];
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) expected[y][x] = plain.Out(x, y, 0);
    for (int32_t modulation : {2, 3, 5}) {
        CTestFrame frame(20, 20, false);
        frame.State().paint.SetModParam(0.0f);
        frame.State().paint.SetModMix(1.0f);
        DrawGlowDisk(frame.Renderer(), 10.5f, 10.5f, 8, 200, 100, 50, 1, static_cast<EModulation>(modulation),
                     EGlowProfile::kSimple);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) ASSERT_EQ(frame.Out(x, y, 0), expected[y][x]) << modulation;
    }
}

// Size 0 lights nothing. Size 2 at angle 0 lights the centre and its four axis neighbours only.
// 255 is p = 1 at the centre, and 63 matches 255 x 0.25 = 63.75 rounded down.
TEST(FourPointStar, PlusShapeAtAngleZero) {
    CTestFrame frame(20, 20, false);
    frame.State().paint.SetModType(EModulation::kNone);
    DrawFourPointStar(frame.Renderer(), 0, 10, 10, 0, 200, 100, 50, 1);
    EXPECT_EQ(frame.LitCount(), 0);
    // p = (1 - |u|)^2 + (1 - |v|)^2 - 1: 1 at the centre, 0.25 half a size out on an axis, below
    // 0 on the diagonals, 0 at the tips.
    DrawFourPointStar(frame.Renderer(), 2, 10, 10, 0, 200, 100, 50, 1);
    EXPECT_EQ(frame.LitCount(), 5);
    const CAlphaCase cases[] = {{10, 10, 255}, {9, 10, 63}, {11, 10, 63}, {10, 9, 63}, {10, 11, 63}, {9, 9, 0}, {8, 10, 0}};
    for (const CAlphaCase& c : cases) EXPECT_EQ(frame.Out(c.x, c.y, 0), c.alpha) << c.x << "," << c.y;
}

// Thickness 0 draws nothing. Pixel (247, 150) is 97 to the right of the centre, which is 0.97 of
// half the size 200. 147 is 255 x 0.57735 = 147.2 rounded down. The thin ring also sets modParam
// to 0.5 as it draws.
TEST(HaloRing, ThinRingIsDrawnThreeHundredthsWideAndDimmer) {
    CTestFrame frame(300, 300, false);
    DrawHaloRing(frame.Renderer(), 150, 150, 200, 200, 100, 50, 1, ERingType::kBand, 0);
    EXPECT_EQ(frame.LitCount(), 0);
    // Thickness 0.01 becomes 0.03 with the opacity times sqrt(1/3): 255 x 0.57735 at the ring's
    // radius 0.97 R.
    DrawHaloRing(frame.Renderer(), 150, 150, 200, 200, 100, 50, 1, ERingType::kBand, 0.01f);
    EXPECT_EQ(frame.Out(247, 150, 0), 147);
    EXPECT_EQ(frame.Out(150, 150, 0), 0);
    EXPECT_EQ(frame.State().paint.modParam, 0.5f);
}

// A blink ring sets modType to 3. Ring types 5 and 7 are then drawn at size 40 into a 200x200
// frame and into a 12x12 frame that clips them. The hue shift left behind must match between the
// two frames, be nonzero, and be negative only for type 5.
TEST(HaloRing, LeavesItsStateForLaterElements) {
    CTestFrame frame(20, 20, false);
    frame.State().paint.SetModMix(0.5f);
    frame.State().paint.SetModParam(0.3f);
    DrawHaloRing(frame.Renderer(), 10, 10, 10, 200, 100, 50, 1, ERingType::kBlink, 0);
    EXPECT_EQ(static_cast<int>(frame.State().paint.modType), 3);
    // Types 5 to 8 leave the hue shift of the last pixel of the square, even when the frame
    // clips it away: the last pixel is at the ring's edge, beyond `edge`, so the shift is
    // -30 sqrt(q') or +30 sqrt(q') and the same in any frame.
    for (uint8_t type : {5, 7}) {
        float shifts[2];
        for (int k = 0; k < 2; ++k) {
            CTestFrame sized(k == 0 ? 200 : 12, k == 0 ? 200 : 12, false);
            sized.State().paint.SetModMix(0.0f);
            DrawHaloRing(sized.Renderer(), 10, 10, 40, 200, 100, 50, 1, static_cast<ERingType>(type), 0);
            shifts[k] = sized.State().paint.hueShift;
        }
        EXPECT_EQ(shifts[0], shifts[1]);
        EXPECT_NE(shifts[0], 0.0f);
        EXPECT_EQ(shifts[0] < 0.0f, type == 5);
    }
}

// The global small sprite's pixels, width and height are swapped into `saved`, so the test can
// install a 100x100 texture with every texel 255 and put the original back afterwards. Codes 0 and
// 1 are both drawn.
TEST(SpriteElement, SmallSpriteStampsAMirroredSquareOnce) {
    CGlintTexture saved;
    std::swap(saved.pixels, g_smallSprite.pixels);
    std::swap(saved.width, g_smallSprite.width);
    std::swap(saved.height, g_smallSprite.height);
    auto* texels = static_cast<float*>(platform::PageAlloc(100 * 100 * sizeof(float)));
    ASSERT_NE(texels, nullptr);
    for (int k = 0; k < 100 * 100; ++k) texels[k] = 255.0f;
    g_smallSprite.pixels = texels;
    g_smallSprite.width = 100;
    g_smallSprite.height = 100;
    // v = 1, c = |0.5 x 0.75 + 0.5| = 0.875: every pixel 255 x 0.875. An additive code shows
    // that the axes are not stamped twice.
    for (uint8_t code : {0, 1}) {
        CTestFrame frame(20, 20, false);
        frame.State().paint.SetBlend(static_cast<EBlend>(code));
        DrawSpriteElement(frame.Renderer(), ESpriteVariant::kSmall, 10, 10, 3, 200, 100, 50, 1);
        // Size 3 at (10, 10) stamps the 5x5 square from 8 to 12. 223 is 255 x 0.875 = 223.1
        // rounded down, so an additive code that stamped an axis twice would show a larger value.
        EXPECT_EQ(frame.LitCount(), 25);
        for (int y = 8; y <= 12; ++y)
            for (int x = 8; x <= 12; ++x) EXPECT_EQ(frame.Out(x, y, 0), 223) << x << "," << y;
    }
    // The test texture is released while it is still installed, before the swaps return the saved
    // texture, so the saved one is not released.
    g_smallSprite.Release();
    std::swap(saved.pixels, g_smallSprite.pixels);
    std::swap(saved.width, g_smallSprite.width);
    std::swap(saved.height, g_smallSprite.height);
}

// Each primitive drawn in a frame that clips it gives the same pixels as in a larger frame.
TEST(RadialPrimitives, ClippingKeepsThePictures) {
    // Sets hue shift, ray modulation and the add blend, then draws one of each primitive near the
    // corner, large enough to reach past a 20x20 frame. State left by one primitive carries into
    // the next the same way in both frames.
    const auto drawAll = [](CGlintRenderer& r) {
        CGlintRenderState& s = r.state;
        s.paint.SetHueShift(30.0f);
        s.paint.SetHueShiftOn(true);
        s.paint.SetModType(EModulation::kRays);
        s.paint.SetModParam(0.3f);
        s.paint.SetModMix(0.5f);
        s.paint.SetBlend(EBlend::kAdd);
        DrawGlowDisk(r, 15.5f, 14.25f, 80, 200, 100, 50, 0.5f, EModulation::kTwistedRays, EGlowProfile::kSimple);
        DrawFourPointStar(r, 30, 13.75f, 15.5f, 0.3f, 50, 200, 100, 0.5f);
        DrawHaloRing(r, 16.5f, 12.5f, 60, 100, 50, 200, 0.7f, ERingType::kBlink, 0);
    };
    CTestFrame large(120, 120, false);
    drawAll(large.Renderer());
    int32_t expected[20][20];
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) expected[y][x] = large.Out(x, y, 0) * 65536 + large.Out(x, y, 1);
    CTestFrame small(20, 20, false);
    drawAll(small.Renderer());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(small.Out(x, y, 0) * 65536 + small.Out(x, y, 1), expected[y][x]);
    EXPECT_TRUE(small.PaddingUntouched());
}

// NaN, both infinities and 1e30 are passed as a position or a size to each primitive in turn, and
// none may light a pixel.
TEST(RadialPrimitives, BrokenOrHugeValuesDrawNothing) {
    CTestFrame frame(20, 20, false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {nan, inf, -inf, 1e30f}) {
        CGlintRenderer& r = frame.Renderer();
        DrawGlowDisk(r, v, 10, 8, 200, 0, 0, 1, EModulation::kNone, EGlowProfile::kSimple);
        DrawGlowDisk(r, 10, 10, v, 200, 0, 0, 1, EModulation::kNone, EGlowProfile::kSimple);
        DrawFourPointStar(r, v, 10, 10, 0, 200, 0, 0, 1);
        DrawFourPointStar(r, 4, 10, v, 0, 200, 0, 0, 1);
        DrawHaloRing(r, 10, 10, v, 200, 0, 0, 1, ERingType::kBlink, 0);
        DrawHaloRing(r, 10, v, 8, 200, 0, 0, 1, ERingType::kBand, 0.1f);
        DrawSpriteElement(r, ESpriteVariant::kLarge, v, 10, 4, 200, 0, 0, 1);
    }
    EXPECT_EQ(frame.LitCount(), 0);
}

TEST(GlintElements, SeedVariations) {
    CTestFrame frame(4, 4, false);
    CGlintParams glint;
    glint.colorDispersionOfElements = 1;
    glint.volumeDispersionOfElements = 1;
    glint.sizeDispersionOfElements = 1;
    const struct {
        int32_t seed;
        float r, g, b, volume, size;  // offsets: colour x 0.255, volume and size / 1000
        int32_t halo, blink;
    } cases[] = {
        {1, 100 + 234 * 0.255f, 100 + 234 * 0.255f, 0, 1.134f, 0.334f, 2, 4},
        {0, 0, 0, 0, 0.0f, 0.0f, 2, 2},
        {32767, -1, -1, -1, -1, -1, 1, 1},  // products wrap negative: types 1, nothing drawn
        {-131, 0, 0, 0, -0.554f, -1.754f, 2, 1},
    };
    for (const auto& c : cases) {
        const CElementVariation v = ElementVariation(glint, c.seed, 100, 100, 100, 1, 1);
        EXPECT_EQ(v.randomHaloType, c.halo) << c.seed;
        EXPECT_EQ(v.randomBlinkType, c.blink) << c.seed;
        // A row with negative colour checks only the halo and blink types.
        if (c.r < 0) continue;
        EXPECT_NEAR(v.r, c.r, 1e-3f) << c.seed;
        EXPECT_NEAR(v.g, c.g, 1e-3f) << c.seed;
        EXPECT_NEAR(v.b, c.b, 1e-3f) << c.seed;
        EXPECT_NEAR(v.volume, c.volume, 1e-5f) << c.seed;
        EXPECT_NEAR(v.size, c.size, 1e-5f) << c.seed;
    }
}

// A simple halo of size 1 drawn at diameter 4 must match the glow disk test: 8 lit pixels, with
// 223 at the centre. The same frame is then drawn again with a ring blink under add mode 2, and
// the paint state that draw leaves behind is checked.
TEST(GlintElements, SimpleHaloIsAGlowDiskAndABlinkLeavesItsShift) {
    CTestFrame frame(20, 20, false);
    CGlintParams glint;
    glint.typeOfHalo = EGlintHalo::kSimple;
    glint.sizeOfHalo = 1;
    glint.volumeOfHalo = 1;
    glint.addMode = EAddMode::kMode1;
    DrawGlintElements(frame.Renderer(), glint, 10.5f, 10.5f, 4, 0, 0, 200, 100, 50, 1, 7);
    EXPECT_EQ(frame.LitCount(), 8);  // the disk of diameter 4 above
    EXPECT_EQ(frame.Out(10, 10, 0), 223);

    glint.typeOfHalo = EGlintHalo::kNone;
    glint.typeOfBlink = EGlintBlink::kRing;  // "Ring"
    glint.sizeOfBlink = 3;
    glint.volumeOfBlink = 1;
    glint.addMode = EAddMode::kMode2;
    DrawGlintElements(frame.Renderer(), glint, 10.5f, 10.5f, 4, 0, 0, 200, 100, 50, 1, 7);
    // After the ring blink: hue shift -250, blend code 4, hue shift switched on, and modMix 0.
    EXPECT_EQ(frame.State().paint.hueShift, -250.0f);
    EXPECT_EQ(static_cast<int>(frame.State().paint.blend), 4);
    EXPECT_EQ(frame.State().paint.hueShiftOn, 1);
    EXPECT_EQ(frame.State().paint.modMix, 0.0f);
}

}  // namespace
