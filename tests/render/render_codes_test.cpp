// Which blend code each "Add mode" value selects at each drawing site.
#include "render/render_codes.h"

#include <gtest/gtest.h>

namespace {

TEST(AddModeTable, PicksTheColumnOfTheValue) {
    // `other`: the code values 0 and 9 select, with code 4 left by the last drawing; the rays and
    // the blink keep it. The sunshade's switch adds light when on (1) and lightens otherwise.
    const struct {
        EDrawingSite site;
        uint8_t one, two, three, other;
    } rows[] = {{EDrawingSite::kParticle, 0, 1, 21, 21},         {EDrawingSite::kParticleGlow, 5, 3, 21, 21},
                {EDrawingSite::kRay, 0, 1, 21, 4},               {EDrawingSite::kHaloSimple, 0, 1, 21, 21},
                {EDrawingSite::kHaloNormalOrStar, 3, 4, 21, 21}, {EDrawingSite::kBlinkRingOrRainbow, 0, 4, 21, 21},
                {EDrawingSite::kBlinkBlink, 3, 4, 21, 21},       {EDrawingSite::kHighlightLow, 0, 4, 21, 21},
                {EDrawingSite::kHighlightHigh, 1, 4, 21, 21},    {EDrawingSite::kBlinkEffect, 10, 20, 31, 4},
                {EDrawingSite::kSunshade, 1, 2, 2, 2}};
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
