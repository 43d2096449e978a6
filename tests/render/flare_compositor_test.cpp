#include "render/flare_compositor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "framework/random.h"
#include "render/radial.h"
#include "tests/render/flare_test_scene.h"
#include "tests/render/test_frame.h"

namespace {

// Two triangles at 0 and 180 degrees from the light (20, 20), 10 long and 4 wide at the
// light: on the axis, 0.8 fading gives (1 - 0.8 k / 10)^2 of full scale k pixels out, and blend
// code 21 on an empty frame keeps the larger of that and the colour.
TEST(Fascia, TrianglePixelsAtAngleZero) {
    const struct {
        int32_t k, alpha8, red8, alpha16;
    } cases[] = {
        {2, 179, 141, 23121},  // 0.7056
        {4, 117, 92, 15151},   // 0.4624
        {6, 68, 54, 8860},     // 0.2704
        {8, 33, 25, 4246},     // 0.1296
    };
    for (bool deep : {false, true}) {
        CTestFrame frame(40, 40, deep, kFlareShading);
        CLensFlareParams f = SetUpFlareScene(frame.State());
        f.flareX = 20.0f;
        f.flareY = 20.0f;
        f.typeOfFascia = EFasciaType::kTriangles;
        f.valueOfFascia = 1.0f;
        f.sizeOfFascia = 10.0f;
        f.widthOfFascia = 4.0f;
        f.colorOfFasciaR = 200;
        f.colorOfFasciaG = 100;
        f.colorOfFasciaB = 50;
        DrawLensFlare(frame.Renderer(), f);
        for (const auto& c : cases) {
            for (int32_t y : {20 + c.k, 20 - c.k}) {
                EXPECT_EQ(frame.Out(20, y, 0), deep ? c.alpha16 : c.alpha8) << c.k << " " << y << " " << deep;
                if (!deep) { EXPECT_EQ(frame.Out(20, y, 1), c.red8) << c.k << " " << y; }
            }
        }
        // Half a ray out the triangle is 2 px wide; past the tips nothing.
        EXPECT_EQ(frame.Out(23, 25, 0), 0);
        EXPECT_EQ(frame.Out(20, 31, 0), 0);
        EXPECT_EQ(frame.Out(20, 9, 0), 0);
        EXPECT_EQ(static_cast<int>(frame.State().paint.shadeRule), 0);
    }
}

TEST(Fascia, TypeThreeAndAboveDrawQuads) {
    for (uint8_t type : {3, 9}) {
        CTestFrame frame(40, 40, false, kFlareShading);
        CLensFlareParams f = SetUpFlareScene(frame.State());
        f.flareX = 20.0f;
        f.flareY = 20.0f;
        f.typeOfFascia = static_cast<EFasciaType>(type);
        f.valueOfFascia = 1.0f;
        f.sizeOfFascia = 10.0f;
        f.widthOfFascia = 4.0f;
        f.colorOfFasciaR = 200;
        DrawLensFlare(frame.Renderer(), f);
        EXPECT_EQ(static_cast<int>(frame.State().paint.shadeRule), 2);
        // A quad keeps its width to the tip, where the triangle has none left.
        EXPECT_GT(frame.Out(22, 28, 0), 0) << int{type};
    }
}

// The paint each element leaves in the render state when it is drawn alone; -1 where the
// element does not set the field itself.
TEST(LensFlare, EachElementLeavesItsPaint) {
    const struct {
        FlareElement element;
        uint8_t addMode;
        int32_t blend;
        float hueShift;  // NaN: not set by the element
        int32_t hueShiftOn;
        float modMix;    // NaN: not set by the element
    } cases[] = {
        {FlareElement::kHalo, 1, 2, 30.0f, -1, 0.2f},
        {FlareElement::kFascia, 1, 21, 45.0f, 1, NAN},
        {FlareElement::kSunshade, 1, 1, NAN, 1, 0.0f},
        {FlareElement::kSunshade, 0, 2, NAN, 1, 0.0f},
        {FlareElement::kSunshade, 2, 2, NAN, 1, 0.0f},
        {FlareElement::kAperture, 1, 1, -50.0f, 1, 0.0f},
        {FlareElement::kRing, 1, 1, 10.0f, 1, 0.3f},
        {FlareElement::kLensSpread, 1, 1, 60.0f, 1, 0.0f},
        {FlareElement::kCrown, 1, 1, 20.0f, 1, NAN},
        {FlareElement::kChromaRays, 1, 2, 25.0f, 1, NAN},
        {FlareElement::kRegularRays, 1, 1, 35.0f, 1, NAN},
        {FlareElement::kHoop, 1, 21, 75.0f, 1, NAN},
    };
    for (const auto& c : cases) {
        CTestFrame frame(200, 100, false, kFlareShading);
        CLensFlareParams f = SetUpFlareScene(frame.State());
        EnableFlareElement(f, c.element);
        f.sunshadeAddMode = c.addMode;
        CGlintRenderState& s = frame.State();
        s.paint.SetBlend(static_cast<EBlend>(99));
        s.paint.SetHueShift(999.0f);
        s.paint.SetHueShiftOn(c.hueShiftOn != 1);  // the other value than the element leaves
        s.paint.SetModMix(0.777f);
        DrawLensFlare(frame.Renderer(), f);
        const int element = static_cast<int>(c.element);
        EXPECT_GT(frame.LitCount(), 0) << element;
        EXPECT_EQ(static_cast<int>(s.paint.blend), c.blend) << element;
        if (!std::isnan(c.hueShift)) { EXPECT_EQ(s.paint.hueShift, c.hueShift) << element; }
        if (c.hueShiftOn >= 0) { EXPECT_EQ(s.paint.hueShiftOn, c.hueShiftOn) << element; }
        EXPECT_EQ(s.paint.modMix, std::isnan(c.modMix) ? 0.777f : c.modMix) << element;
        EXPECT_TRUE(frame.PaddingUntouched()) << element;
    }
}

// The alpha-weighted centre of the lit pixels.
float LitCentreX(CTestFrame& frame, int32_t width, int32_t height) {
    double sum = 0.0, weight = 0.0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            sum += static_cast<double>(x) * frame.Out(x, y, 0);
            weight += frame.Out(x, y, 0);
        }
    return weight > 0.0 ? static_cast<float>(sum / weight) : -1.0f;
}

// Light at x 60, centre position at x 140: the sunshade and the ring are measured from the
// light, the aperture gleam from the centre position.
TEST(LensFlare, ElementsSitOnTheAxis) {
    const struct {
        FlareElement element;
        float offset;
        float x;
    } cases[] = {
        {FlareElement::kSunshade, 0.0f, 60.0f},   {FlareElement::kSunshade, 1.0f, 140.0f},
        {FlareElement::kSunshade, 0.25f, 80.0f},  {FlareElement::kAperture, 0.0f, 140.0f},
        {FlareElement::kAperture, 1.0f, 60.0f},   {FlareElement::kAperture, 0.25f, 120.0f},
        {FlareElement::kRing, 0.0f, 60.0f},       {FlareElement::kRing, 0.25f, 80.0f},
        {FlareElement::kRing, -0.25f, 40.0f},     {FlareElement::kRing, 1.5f, 180.0f},
    };
    for (const auto& c : cases) {
        CTestFrame frame(240, 100, false, kFlareShading);
        CLensFlareParams f = SetUpFlareScene(frame.State());
        EnableFlareElement(f, c.element);
        f.offsetOfSunshade = f.offsetOfAperture = f.offsetOfRing = c.offset;
        f.moireOfRing = 0.0f;
        DrawLensFlare(frame.Renderer(), f);
        EXPECT_NEAR(LitCentreX(frame, 240, 100), c.x, 0.6f) << static_cast<int>(c.element) << " " << c.offset;
    }
}

// Sunshade on the light (60, 50) with "radius" 40 drawn as the ring's diameter, the blind half
// as large again. Ring types 5 and 7 (shade, arc) light every pixel closer than R, 2 R - 1 on the
// centre row; 6 and 8 (blind, arc blind) only those between 0.4 R and R: 34 for R 30, and it
// would be 22 for R 20. Shades are yellow, the electric arcs blue.
TEST(Sunshade, SizeAndColourByType) {
    const struct {
        uint8_t type;
        int32_t litOnRow;
        bool blue;
    } cases[] = {{2, 39, false}, {3, 34, false}, {4, 39, true}, {5, 22, true}};
    for (const auto& c : cases) {
        CTestFrame frame(200, 100, false, kFlareShading);
        CLensFlareParams f = SetUpFlareScene(frame.State());
        f.typeOfSunshade = static_cast<ESunshadeType>(c.type);
        f.valueOfSunshade = 1.0f;
        f.radiusOfSunshade = 40.0f;
        f.sunshadeAddMode = 1;
        DrawLensFlare(frame.Renderer(), f);
        int32_t lit = 0, brightest = 0;
        for (int32_t x = 0; x < 200; ++x) {
            lit += frame.Out(x, 50, 0) > 0 ? 1 : 0;
            if (frame.Out(x, 50, 0) > frame.Out(brightest, 50, 0)) brightest = x;
        }
        EXPECT_EQ(lit, c.litOnRow) << int{c.type};
        EXPECT_EQ(frame.Out(brightest, 50, 3) > frame.Out(brightest, 50, 1), c.blue) << int{c.type};
    }
}

// A ring of radius 100 and thickness t is at full strength at (1 - t) of its radius; the
// thickness is a hundredth of the width, at least 0.03 with the opacity then times
// sqrt(1 - (0.03 - t) / 0.03). 97 px out: full for 0.03, 0.912871 for 0.025; for 0.06 it lies
// half a thickness outside the full circle, 1 - 0.5^2.
TEST(Ring, ThicknessIsAHundredthOfTheWidth) {
    const struct {
        float width;
        int32_t alpha;
    } cases[] = {{0.0f, 0}, {2.5f, 232}, {3.0f, 255}, {6.0f, 191}};
    for (const auto& c : cases) {
        CTestFrame frame(300, 300, false, kFlareShading);
        CLensFlareParams f = SetUpFlareScene(frame.State());
        f.flareX = f.flareY = 150.0f;
        f.ringUse = 1;
        f.valueOfRing = 1.0f;
        f.radiusOfRing = 100.0f;
        f.widthOfRing = c.width;
        f.colorOfRingR = 200;
        DrawLensFlare(frame.Renderer(), f);
        EXPECT_EQ(frame.Out(247, 150, 0), c.alpha) << c.width;
    }
}

TEST(Ring, MoireLeavesTheRayModulation) {
    CTestFrame frame(200, 100, false, kFlareShading);
    CLensFlareParams f = SetUpFlareScene(frame.State());
    EnableFlareElement(f, FlareElement::kRing);
    frame.State().paint.SetModType(EModulation::kNone);
    DrawLensFlare(frame.Renderer(), f);
    EXPECT_EQ(static_cast<int>(frame.State().paint.modType), 3);
}

// The halo is the glow disk (types 2 to 4) or the star (5) of spectral scale x flare size at
// the light, under blend code 2 and its own hue shift and modulation mix.
TEST(Halo, IsTheGlowOrStarAtTheLight) {
    for (uint8_t type : {2, 3, 4, 5}) {
        CTestFrame expected(120, 100, false, kFlareShading);
        CLensFlareParams expectedFlare = SetUpFlareScene(expected.State());
        EnableFlareElement(expectedFlare, FlareElement::kHalo);
        CGlintRenderState& s = expected.State();
        s.paint.SetSpectralScale(0.75f);
        expectedFlare.rotateOfHalo = 30.0f;
        s.paint.SetBlend(EBlend::kLighten);
        s.paint.SetHueShift(30.0f);
        s.paint.SetModMix(0.2f);
        if (type == 5)
            DrawFourPointStar(expected.Renderer(), 30.0f, 60.0f, 50.0f, static_cast<float>(30.0 * 3.141592 / 180.0),
                              200, 150, 100, 1.0f);
        else
            DrawGlowDisk(expected.Renderer(), 60.0f, 50.0f, 30.0f, 200, 150, 100, 1.0f, EModulation::kNone,
                         static_cast<EGlowProfile>(type));
        const std::vector<int32_t> want = expected.Pixels();

        CTestFrame frame(120, 100, false, kFlareShading);
        CLensFlareParams f = SetUpFlareScene(frame.State());
        EnableFlareElement(f, FlareElement::kHalo);
        f.spectralScale = 0.75f;
        f.rotateOfHalo = 30.0f;
        f.typeOfHalo = static_cast<EHaloType>(type);
        DrawLensFlare(frame.Renderer(), f);
        EXPECT_GT(frame.LitCount(), 0);
        EXPECT_EQ(frame.Pixels(), want) << int{type};
    }
}

// Values only a preset can hold: a halo type past the star is the glow disk with that profile,
// which draws the soft disk of types 2 and 1; a "Ring use" past 1 draws the ring type two above
// it, carried in a byte (254 becomes type 0, 255 type 1).
TEST(LensFlare, HaloAndRingValuesPastTheirChoicesDrawThePrimitiveTheirNumberNames) {
    const struct {
        FlareElement element;
        uint8_t value;
        uint8_t drawn;  // glow profile or ring type
    } cases[] = {
        {FlareElement::kHalo, 6, 1},   {FlareElement::kHalo, 7, 2},    {FlareElement::kHalo, 255, 1},
        {FlareElement::kRing, 2, 4},   {FlareElement::kRing, 3, 5},    {FlareElement::kRing, 6, 8},
        {FlareElement::kRing, 7, 9},   {FlareElement::kRing, 28, 30},  {FlareElement::kRing, 253, 255},
        {FlareElement::kRing, 254, 0}, {FlareElement::kRing, 255, 1},
    };
    for (const auto& c : cases) {
        const bool halo = c.element == FlareElement::kHalo;
        CTestFrame expected(200, 100, false, kFlareShading);
        CLensFlareParams e = SetUpFlareScene(expected.State());
        EnableFlareElement(e, c.element);
        CGlintRenderState& s = expected.State();
        if (halo) {
            s.paint.SetBlend(EBlend::kLighten);
            s.paint.SetHueShift(e.rainbowOfHalo);
            s.paint.SetModMix(e.moireValueOfHalo);
            DrawGlowDisk(expected.Renderer(), e.flareX, e.flareY, e.flareSize, e.colorOfHaloR, e.colorOfHaloG,
                         e.colorOfHaloB, e.valueOfHalo, e.modType, static_cast<EGlowProfile>(c.drawn));
        } else {
            s.paint.SetBlend(EBlend::kAdd);
            s.paint.SetModMix(e.moireOfRing);
            s.paint.SetHueShift(e.rainbowOfRing);
            s.paint.SetHueShiftOn(e.rainbowOfRing != 0.0f);
            const float x = e.flareX * (1.0f - e.offsetOfRing) + e.centerX * e.offsetOfRing;
            const float y = e.flareY * (1.0f - e.offsetOfRing) + e.centerY * e.offsetOfRing;
            DrawHaloRing(expected.Renderer(), x, y, 2.0f * e.radiusOfRing, e.colorOfRingR, e.colorOfRingG,
                         e.colorOfRingB, e.valueOfRing, static_cast<ERingType>(c.drawn), e.widthOfRing / 100.0f);
        }
        EXPECT_GT(expected.LitCount(), 0) << int{c.value};

        CTestFrame frame(200, 100, false, kFlareShading);
        CLensFlareParams f = SetUpFlareScene(frame.State());
        EnableFlareElement(f, c.element);
        if (halo)
            f.typeOfHalo = static_cast<EHaloType>(c.value);
        else
            f.ringUse = c.value;
        DrawLensFlare(frame.Renderer(), f);
        EXPECT_EQ(frame.Pixels(), expected.Pixels()) << (halo ? "halo " : "ring ") << int{c.value};
    }
}

TEST(LensFlare, NothingOnDrawsNothingAndLeavesTheGenerator) {
    CTestFrame frame(200, 100, false, kFlareShading);
    CLensFlareParams f = SetUpFlareScene(frame.State());
    SeedRandom(4242);
    DrawLensFlare(frame.Renderer(), f);
    EXPECT_EQ(frame.LitCount(), 0);
    EXPECT_EQ(Random(), RandomAfterDraws(4242, 0));
}

TEST(LensFlare, SamePictureWhateverTheGeneratorAtEntry) {
    for (bool deep : {false, true}) {
        std::vector<int32_t> pictures[2];
        const uint32_t seeds[2] = {0, 12345};
        for (int k = 0; k < 2; ++k) {
            CTestFrame frame(200, 100, deep, kFlareShading);
            CLensFlareParams f = SetUpFlareScene(frame.State());
            for (FlareElement e : kAllFlareElements) EnableFlareElement(f, e);
            SeedRandom(seeds[k]);
            DrawLensFlare(frame.Renderer(), f);
            EXPECT_TRUE(frame.PaddingUntouched());
            pictures[k] = frame.Pixels();
        }
        EXPECT_EQ(pictures[0], pictures[1]) << deep;
    }
}

// Each element with one setting out of reach draws nothing, whatever the others say.
TEST(LensFlare, BadSettingsDrawNothingForTheirElement) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        FlareElement element;
        void (*spoil)(CLensFlareParams&);
    } cases[] = {
        {FlareElement::kHalo, [](CLensFlareParams& f) { f.flareSize = kInf; }},
        {FlareElement::kHalo, [](CLensFlareParams& f) { f.rotateOfHalo = kNaN; }},
        {FlareElement::kFascia, [](CLensFlareParams& f) { f.sizeOfFascia = 1e30f; }},
        {FlareElement::kFascia, [](CLensFlareParams& f) { f.rainbowOfFascia = kNaN; }},
        {FlareElement::kSunshade, [](CLensFlareParams& f) { f.typeOfSunshade = ESunshadeType{6}; }},
        {FlareElement::kSunshade, [](CLensFlareParams& f) { f.offsetOfSunshade = kNaN; }},
        {FlareElement::kAperture, [](CLensFlareParams& f) { f.centerX = -kInf; }},
        {FlareElement::kRing, [](CLensFlareParams& f) { f.widthOfRing = kNaN; }},
        {FlareElement::kLensSpread, [](CLensFlareParams& f) { f.typeOfLensSpread = ELensSpreadType{14}; }},
        {FlareElement::kLensSpread, [](CLensFlareParams& f) { f.countOfLensSpread = 2000000000; }},
        {FlareElement::kLensSpread, [](CLensFlareParams& f) { f.colorDispersionOfLensSpread = kNaN; }},
        {FlareElement::kCrown, [](CLensFlareParams& f) { f.densityOfCrown = 1e9f; }},
        {FlareElement::kCrown, [](CLensFlareParams& f) { f.densityOfCrown = kNaN; }},
        {FlareElement::kCrown, [](CLensFlareParams& f) { f.flareAngle = kInf; }},
        {FlareElement::kChromaRays, [](CLensFlareParams& f) { f.typeOfChromaRays = EChromaRaysType{4}; }},
        {FlareElement::kChromaRays, [](CLensFlareParams& f) { f.countOfChromaRays = 2000000000; }},
        {FlareElement::kRegularRays, [](CLensFlareParams& f) { f.typeOfRegularRays = ERegularRaysType{7}; }},
        {FlareElement::kRegularRays, [](CLensFlareParams& f) { f.countOfRegularRays = 2000000000; }},
        {FlareElement::kRegularRays, [](CLensFlareParams& f) { f.sizeDispersionOfRegularRays = kNaN; }},
        {FlareElement::kHoop, [](CLensFlareParams& f) { f.densityOfHoop = 1e9f; }},
        {FlareElement::kHoop, [](CLensFlareParams& f) { f.completenessOfHoop = kNaN; }},
        {FlareElement::kHoop, [](CLensFlareParams& f) { f.hoopType = EHoopType::kFan, f.completenessOfHoop = 1e7f; }},
        {FlareElement::kHoop, [](CLensFlareParams& f) { f.proportionOfHoop = -kInf; }},
    };
    for (const auto& c : cases) {
        CTestFrame frame(200, 100, false, kFlareShading);
        CLensFlareParams f = SetUpFlareScene(frame.State());
        EnableFlareElement(f, c.element);
        c.spoil(f);
        DrawLensFlare(frame.Renderer(), f);
        EXPECT_EQ(frame.LitCount(), 0) << static_cast<int>(c.element);
    }
}

// A flare much larger than the frame, its light near a corner, writes only inside the frame.
TEST(LensFlare, LargeFlareStaysInsideTheFrame) {
    for (bool deep : {false, true}) {
        CTestFrame frame(64, 48, deep, kFlareShading);
        CLensFlareParams f = SetUpFlareScene(frame.State());
        for (FlareElement e : kAllFlareElements) EnableFlareElement(f, e);
        f.flareX = 3.0f;
        f.flareY = 45.0f;
        f.centerX = -200.0f;
        f.centerY = -300.0f;
        f.sizeOfFascia = f.sizeOfCrown = f.sizeOfRegularRays = 500.0f;
        f.radiusOfSunshade = f.sizeOfAperture = f.radiusOfRing = f.radiusOfHoop = 300.0f;
        f.sizeOfLensSpread = 200.0f;
        f.typeOfLensSpread = ELensSpreadType::kMix5;
        frame.State().paint.SetAntiAlias(true);
        DrawLensFlare(frame.Renderer(), f);
        EXPECT_GT(frame.LitCount(), 0);
        EXPECT_TRUE(frame.PaddingUntouched()) << deep;
    }
}

}  // namespace
