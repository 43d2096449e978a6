// The input picture of a render at reduced resolution: box averages of the layer's pixels.
#include <gtest/gtest.h>

#include <vector>

#include "tools/fxhost/downsample.h"

namespace {

CPicture Picture(int width, int height, int bits, const std::vector<uint16_t>& rgba) {
    CPicture picture;
    picture.width = width;
    picture.height = height;
    picture.bits = bits;
    picture.rgba = rgba;
    return picture;
}

TEST(Downsample, EachPixelAveragesItsBlockAndEdgeBlocksWhatTheyHold) {
    // Red of a 5 x 3 picture; at 1/2 the right column of blocks holds 2 pixels, the bottom row 2
    // and the corner 1. Green and alpha show the rounding: 3/4 -> 1, 254.5 -> 255.
    const uint16_t red[15] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 141};
    std::vector<uint16_t> rgba;
    for (int i = 0; i < 15; ++i)
        rgba.insert(rgba.end(), {red[i], static_cast<uint16_t>(i == 0 ? 3 : 0), 7, static_cast<uint16_t>(i == 4 ? 254 : 255)});
    const CPicture small = DownsamplePicture(Picture(5, 3, 8, rgba), 2);
    ASSERT_EQ(small.width, 3);
    ASSERT_EQ(small.height, 2);
    EXPECT_EQ(small.bits, 8);
    const uint16_t expected[6][4] = {{30, 1, 7, 255}, {50, 0, 7, 255}, {65, 0, 7, 255},
                                     {105, 0, 7, 255}, {125, 0, 7, 255}, {141, 0, 7, 255}};
    for (size_t p = 0; p < 6; ++p)
        for (size_t c = 0; c < 4; ++c) EXPECT_EQ(small.rgba[p * 4 + c], expected[p][c]) << p << " " << c;
}

TEST(Downsample, ALayerSmallerThanTheFactorGivesOnePixel) {
    // 3 x 2 at 1/8: one pixel, the mean of all six; 16-bit channels stay 16-bit.
    std::vector<uint16_t> rgba;
    for (uint16_t v : {65535, 65535, 65535, 0, 0, 1}) rgba.insert(rgba.end(), {v, v, 0, 65535});
    const CPicture small = DownsamplePicture(Picture(3, 2, 16, rgba), 8);
    ASSERT_EQ(small.width, 1);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(small.bits, 16);
    EXPECT_EQ(small.rgba, (std::vector<uint16_t>{32768, 32768, 0, 65535}));  // 196606 / 6 = 32767.67
    EXPECT_EQ(DownsampledSize(1920, 8), 240);
    EXPECT_EQ(DownsampledSize(1921, 2), 961);
    EXPECT_EQ(DownsampledSize(1, 8), 1);
}

}  // namespace
