/*
 * Checks that a default-constructed lens-flare parameter set starts with its hoop type at 1 and
 * each listed float and integer field at 0. Floats and integers are collected into two arrays so
 * one loop checks each group.
 */
#include "render/flare_params.h"

#include <gtest/gtest.h>

namespace {

// The chroma hoop starts at None (1); everything else starts at 0.
TEST(LensFlareParams, StartValues) {
    const CLensFlareParams f;
    EXPECT_EQ(static_cast<int>(f.hoopType), 1);
    // Exact float comparison is sound here because 0.0f is stored exactly.
    const float floats[] = {f.flareX, f.flareY, f.centerX, f.centerY, f.flareSize, f.flareAngle, f.valueOfHalo,
                            f.spectralScale, f.modParam, f.spriteContrast, f.rotateOfHalo, f.densityOfCrown,
                            f.sizeOfCrown, f.width2OfRegularRays, f.radiusOfChromaRays, f.scaleOfLensSpread,
                            f.colorDispersionOfLensSpread, f.densityOfHoop, f.completenessOfHoop,
                            f.proportionOfHoop, f.valueDispersionOfHoop, f.offsetOfRing, f.widthOfRing,
                            f.offsetOfSunshade, f.offsetOfAperture, f.widthOfFascia, f.rotateOfFascia};
    for (float v : floats) EXPECT_EQ(v, 0.0f);
    // Enum fields are cast to int32_t so they fit in one array with the plain integer flags,
    // counts, seeds and colour channels, and a zero enumerator compares as 0.
    const int32_t ints[] = {static_cast<int32_t>(f.typeOfHalo), static_cast<int32_t>(f.modType), f.crownUse,
                            static_cast<int32_t>(f.typeOfRegularRays), f.countOfRegularRays,
                            static_cast<int32_t>(f.typeOfChromaRays), f.countOfChromaRays,
                            static_cast<int32_t>(f.typeOfLensSpread), f.countOfLensSpread, f.seedOfLensSpread,
                            f.seedOfCrown, f.seedOfHoop, f.ringUse, static_cast<int32_t>(f.typeOfSunshade),
                            f.sunshadeAddMode, f.apertureGleamUse, static_cast<int32_t>(f.typeOfFascia),
                            f.colorOfHaloR, f.colorOfFasciaB};
    for (int32_t v : ints) EXPECT_EQ(v, 0);
}

}  // namespace
