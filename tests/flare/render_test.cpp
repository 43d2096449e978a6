// The lens-flare render: parameters into the flare record, the value jitter's seeding, the mix.
#include <gtest/gtest.h>

#include <vector>

#include "effects/flare/lens_flare_params.h"
#include "framework/random.h"
#include "render/renderer.h"
#include "tests/flare/flare_test_host.h"

TEST(FlareRenderSettings, DefaultsScaleIntoTheFlareRecordAtAThousandPixels) {
    CFlareHost h;
    const CLensFlareSettings settings = h.FillSettings(1000);
    // FillSettings fills the record from the host's parameters at the given frame width. f refers
    // into the local settings copy, so it stays valid through the checks below.
    const CLensFlareParams& f = settings.flare;
    // Size 60 % of 1000; every element size a fraction of that, crown and fascia widths of the frame.
    const struct {
        const char* what;
        float actual, expected;
    } cases[] = {
        {"flareSize", f.flareSize, 600.0f},
        {"valueOfHalo", f.valueOfHalo, 1.0f},
        {"spectralScale", f.spectralScale, 1.05f},
        {"moireValueOfHalo", f.moireValueOfHalo, 0.05f},
        {"modParam", f.modParam, 0.5f},
        {"lengthOfHoop", f.lengthOfHoop, 198.0f},
        {"radiusOfHoop", f.radiusOfHoop, 195.0f},
        {"widthOfHoop", f.widthOfHoop, 4.62f},  // 35/300 of a fifth of 198
        {"completenessOfHoop", f.completenessOfHoop, 0.5f},
        {"radiusDispersionOfHoop", f.radiusDispersionOfHoop, 0.1f},
        {"valueOfHoop", f.valueOfHoop, 0.72f},
        {"densityOfHoop", f.densityOfHoop, 60.0f},
        {"rainbowOfHoop", f.rainbowOfHoop, 375.0f},
        {"sizeOfLensSpread", f.sizeOfLensSpread, 120.0f},
        {"scaleOfLensSpread", f.scaleOfLensSpread, 2.0f},
        {"colorDispersionOfLensSpread", f.colorDispersionOfLensSpread, 17.0f},
        {"rainbowOfLensSpread", f.rainbowOfLensSpread, 45.0f},
        {"spriteContrast", f.spriteContrast, 0.3f},
        {"radiusOfSunshade", f.radiusOfSunshade, 396.0f},
        {"valueOfSunshade", f.valueOfSunshade, 0.45f},
        {"sizeOfAperture", f.sizeOfAperture, 200.0f},
        {"sizeOfCrown", f.sizeOfCrown, 120.0f},
        {"widthOfCrown", f.widthOfCrown, 5.0f},
        {"densityOfCrown", f.densityOfCrown, 15.0f},
        {"sizeDispersionOfCrown", f.sizeDispersionOfCrown, 1.0f},
        {"valueDispersionOfCrown", f.valueDispersionOfCrown, 2.0f},
        {"radiusOfRing", f.radiusOfRing, 90.0f},
        {"widthOfRing", f.widthOfRing, 2.5f},
        {"sizeOfChromaRays", f.sizeOfChromaRays, 225.0f},
        {"widthOfChromaRays", f.widthOfChromaRays, 40.0f},
        {"radiusOfChromaRays", f.radiusOfChromaRays, 180.0f},
        {"rainbowOfChromaRays", f.rainbowOfChromaRays, 250.0f},
        {"valueOfChromaRays", f.valueOfChromaRays, 0.75f},
        {"sizeOfFascia", f.sizeOfFascia, 600.0f},
        {"widthOfFascia", f.widthOfFascia, 15.0f},
        {"rainbowOfFascia", f.rainbowOfFascia, 750.0f},
        {"rotateOfFascia", f.rotateOfFascia, 45.0f},
        {"valueOfRegularRays", f.valueOfRegularRays, 1.5f},  // its own value on a scale of 50
        {"sizeOfRegularRays", f.sizeOfRegularRays, 300.0f},
        {"width1OfRegularRays", f.width1OfRegularRays, 24.0f},
        {"width2OfRegularRays", f.width2OfRegularRays, 24.0f},
        {"rotateOfRegularRays", f.rotateOfRegularRays, 10.0f},
        {"rainbowOfRegularRays", f.rainbowOfRegularRays, 250.0f},
        {"sizeDispersionOfRegularRays", f.sizeDispersionOfRegularRays, 0.05f},
    };
    // EXPECT_FLOAT_EQ allows four units in the last place, so a derived value passes whatever
    // order the arithmetic takes. The hoop width is one such value: 198 / 5 = 39.6, then x 35 /
    // 300 = 4.62. The streamed name marks the failing row.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
    EXPECT_EQ(static_cast<int>(f.typeOfHalo), 4);
    EXPECT_EQ(static_cast<int>(f.typeOfRegularRays), 2);
    EXPECT_EQ(static_cast<int>(f.typeOfLensSpread), 4);
    EXPECT_EQ(static_cast<int>(f.typeOfSunshade), 2);
    EXPECT_EQ(static_cast<int>(f.hoopType), 1);
    EXPECT_EQ(f.crownUse, 1);
    EXPECT_EQ(f.ringUse, 1);
    EXPECT_EQ(f.apertureGleamUse, 0);
    EXPECT_EQ(f.countOfRegularRays, 4);
    EXPECT_EQ(f.countOfLensSpread, 10);
    EXPECT_EQ(f.colorOfFasciaR, 255);
    EXPECT_EQ(f.colorOfFasciaG, 0);
    EXPECT_EQ(static_cast<int>(f.modType), 1);
    // The default mix is 1, which the render test further down shows to replace the layer with the
    // flare alone.
    EXPECT_EQ(static_cast<int>(settings.mix), 1);
}

TEST(FlareRenderSettings, ValueSizeAngleAndPositionsReachTheirFields) {
    CFlareHost h;
    // Value -50 scales the value-driven elements by -0.5: the halo takes it whole, and the ring
    // and crown a quarter of it, -0.125. Size 0 zeroes every length derived from the flare size.
    h.SetFixed(kLfValue, -50);
    h.SetFixed(kLfSize, 0);
    // Angles hold 16.16 fixed-point degrees, so 20 x 65536 reads back as 20.0. Points use the same
    // form, and the added 32768 is half a pixel, giving 100.5 for the flare's x.
    h.Param(kLfAngle).u.ad.value = 20 * 65536;
    h.Param(kLfHaloRotate).u.ad.value = 5 * 65536;
    h.Param(kLfFlarePosition).u.td.x_value = 100 * 65536 + 32768;
    h.Param(kLfCenterPosition).u.td.y_value = -3 * 65536;
    // At a frame width of 200, the crown width is 5 / 1000 x 200 = 1 pixel and the fascia width is
    // 15 / 1000 x 200 = 3 pixels: the first test's defaults, scaled down.
    const CLensFlareParams f = h.FillSettings(200).flare;
    EXPECT_FLOAT_EQ(f.flareX, 100.5f);
    EXPECT_FLOAT_EQ(f.centerY, -3.0f);
    // A negative value turns the seven value-driven elements negative, not the three with their own.
    EXPECT_FLOAT_EQ(f.valueOfHalo, -0.5f);
    EXPECT_FLOAT_EQ(f.valueOfRing, -0.125f);
    EXPECT_FLOAT_EQ(f.valueOfCrown, -0.125f);
    EXPECT_FLOAT_EQ(f.valueOfFascia, 0.75f);
    EXPECT_FLOAT_EQ(f.valueOfRegularRays, 1.5f);
    // Size 0: fractions of the flare size vanish, fractions of the frame width stay.
    EXPECT_EQ(f.sizeOfCrown, 0.0f);
    EXPECT_EQ(f.radiusOfSunshade, 0.0f);
    EXPECT_FLOAT_EQ(f.widthOfCrown, 1.0f);
    EXPECT_FLOAT_EQ(f.widthOfFascia, 3.0f);
    // Rotations follow the angle; the halo star turns against it.
    EXPECT_FLOAT_EQ(f.flareAngle, 20.0f);
    // The halo's 5-degree rotate adds to the 20-degree angle and the sum is negated, giving -25.
    // The regular rays add their default 10 to reach 30, and the fascia its default 45 to reach
    // 65. The hoop has no rotate of its own and shows the angle alone.
    EXPECT_FLOAT_EQ(f.rotateOfHalo, -25.0f);
    EXPECT_FLOAT_EQ(f.rotateOfRegularRays, 30.0f);
    EXPECT_FLOAT_EQ(f.rotateOfChromaRays, 65.0f);
    EXPECT_FLOAT_EQ(f.rotateOfHoop, 20.0f);
    EXPECT_FLOAT_EQ(f.rotateOfFascia, 65.0f);
}

TEST(FlareRenderSettings, ValueJitterDrawsOnceFromTheFrameTime) {
    // Seed t: the first draw is ((t x 214013 + 2531011) >> 16) & 0x7FFF; 38 for 0, 365 for 100.
    const struct {
        double jitter;
        A_long time;
        float value;
    } cases[] = {
        {10, 0, 1.0f + (38 - 1000) / 1000.0f * 0.1f},    // 0.9038
        {10, 100, 1.0f + (365 - 1000) / 1000.0f * 0.1f},  // 0.9365
        {0, 100, 1.0f},
    };
    // Each expected value is 1 + (draw - 1000) / 1000 x 0.1 at jitter 10: draw 38 gives 1 - 0.962
    // x 0.1 = 0.9038. Jitter 0 leaves exactly 1. A fresh host per case keeps one case's state from
    // reaching the next.
    for (const auto& c : cases) {
        CFlareHost h;
        h.SetFixed(kLfValueJitter, c.jitter);
        EXPECT_FLOAT_EQ(h.FillSettings(100, c.time).flare.valueOfHalo, c.value) << c.jitter << " at " << c.time;
    }
}

// The shared generator is seeded, its first draw noted, then reseeded to the same point. If
// FillSettings drew with no jitter set, the next Random() would return the second draw instead and
// the check would fail.
TEST(FlareRenderSettings, NoJitterLeavesTheGeneratorAlone) {
    CFlareHost h;
    SeedRandom(777);
    const int expected = Random();
    SeedRandom(777);
    h.FillSettings(100, 5);
    EXPECT_EQ(Random(), expected);
}

TEST(FlareRender, ReplaceLeavesOnlyTheFlareNormalAndAddKeepTheLayerWhereNothingDrew) {
    for (const bool deep : {false, true}) {
        // Full scale is 32768 in deep frames and 255 otherwise. Each pixel gets channels that
        // depend on its position, so any moved or altered pixel shows.
        const int full = deep ? 32768 : 255;
        for (const A_long mix : {1, 2, 3}) {
            CFlareHost h(8, 6, deep);
            h.AllElementsOff();
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x) SetFramePixel(h.input, x, y, full, x * 10, y * 20, full / 2);
            h.SetInt(kLfMix, mix);
            ASSERT_EQ(h.Render(), PF_Err_NONE);
            // Mix 1 leaves only the flare, which here draws nothing, so every byte is zero. Mixes
            // 2 and 3 must hand the input through byte for byte.
            if (mix == 1)
                EXPECT_EQ(h.output.storage, std::vector<uint8_t>(h.output.storage.size(), 0)) << deep;
            else
                EXPECT_EQ(h.output.storage, h.input.storage) << deep << " mix " << mix;
        }
    }
}

// Two renders at frame time 7 with jitter 50 must match byte for byte, so the draw depends on the
// time alone and not on what an earlier render left in the generator. The non-zero check keeps the
// comparison from passing on two empty frames.
TEST(FlareRender, TheSameFrameTimeGivesTheSameJitteredFlare) {
    for (const bool deep : {false, true}) {
        CFlareHost h(32, 24, deep);
        h.SetFixed(kLfValueJitter, 50);
        ASSERT_EQ(h.Render(7), PF_Err_NONE);
        const std::vector<uint8_t> first = h.output.storage;
        EXPECT_NE(first, std::vector<uint8_t>(first.size(), 0)) << "the default flare draws";
        ASSERT_EQ(h.Render(7), PF_Err_NONE);
        EXPECT_EQ(h.output.storage, first) << deep;
    }
}
