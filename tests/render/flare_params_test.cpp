#include "render/flare_params.h"

#include <gtest/gtest.h>

#include "render/render_state.h"

namespace {

// The chroma hoop starts at None (1); everything else starts at 0.
TEST(LensFlareParams, StartValues) {
    const CGlintRenderState s;
    const CLensFlareParams& f = s.flare;
    EXPECT_EQ(f.hoopType, 1);
    const float floats[] = {f.flareX, f.flareY, f.centerX, f.centerY, f.flareSize, f.flareAngle, f.valueOfHalo,
                            f.rotateOfHalo, f.densityOfCrown, f.sizeOfCrown, f.width2OfRegularRays,
                            f.radiusOfChromaRays, f.scaleOfLensSpread, f.colorDispersionOfLensSpread,
                            f.densityOfHoop, f.completenessOfHoop, f.proportionOfHoop, f.valueDispersionOfHoop,
                            f.offsetOfRing, f.widthOfRing, f.offsetOfSunshade, f.offsetOfAperture,
                            f.widthOfFascia, f.rotateOfFascia};
    for (float v : floats) EXPECT_EQ(v, 0.0f);
    const int32_t ints[] = {f.typeOfHalo, f.crownUse, f.typeOfRegularRays, f.countOfRegularRays,
                            f.typeOfChromaRays, f.countOfChromaRays, f.typeOfLensSpread, f.countOfLensSpread,
                            f.seedOfLensSpread, f.seedOfCrown, f.seedOfHoop, f.ringUse, f.typeOfSunshade,
                            f.sunshadeAddMode, f.apertureGleamUse, f.typeOfFascia, f.colorOfHaloR,
                            f.colorOfFasciaB};
    for (int32_t v : ints) EXPECT_EQ(v, 0);
}

}  // namespace
