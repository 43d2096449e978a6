// The layer's maps kept from frame to frame: a layer is the same only when every byte the maps
// read is; a change anywhere gives new maps built from the new pixels, and what a caller kept
// for the old layer is gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "render/source_maps.h"
#include "tests/render/test_frame.h"

namespace {

constexpr int32_t kWidth = 21, kHeight = 13;

// A layer with a different colour in every pixel, half of it transparent.
void FillLayer(CTestFrame& frame) {
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            frame.SetIn(x, y, (x + y) % 2 == 0 ? 200 : 0, (x * 7) % 256, (y * 11) % 256, (x * y) % 256);
}

std::vector<float> MapOf(float* map) {
    std::vector<float> v(map, map + static_cast<size_t>(kWidth) * kHeight);
    platform::PageFree(map);
    return v;
}

TEST(SourceMapCache, KeepsTheMapsOfALayerUntilAnyByteOfItChanges) {
    for (bool deep : {false, true}) {
        CTestFrame frame(kWidth, kHeight, deep);
        FillLayer(frame);
        const CGlintFrame& s = frame.Frame();
        CSourceMapCache cache;
        const uint64_t first = cache.LayerGeneration(s);
        ASSERT_NE(first, 0u);
        EXPECT_EQ(cache.LayerGeneration(s), first);
        EXPECT_EQ(MapOf(cache.BrightnessMap(s)), MapOf(BuildSourceBrightnessMap(s)));
        cache.Keep(first, 7, {1, 2, 3});
        ASSERT_NE(cache.Kept(first, 7), nullptr);
        EXPECT_EQ(*cache.Kept(first, 7), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(cache.Kept(first, 8), nullptr);  // kept under another setting

        // One channel of the last pixel: a new layer, new maps, nothing kept.
        frame.SetIn(kWidth - 1, kHeight - 1, 255, 250, 3, 9);
        const uint64_t second = cache.LayerGeneration(s);
        EXPECT_NE(second, first);
        EXPECT_EQ(cache.Kept(second, 7), nullptr);
        EXPECT_EQ(cache.Kept(first, 7), nullptr);
        const std::vector<float> changed = MapOf(cache.BrightnessMap(s));
        EXPECT_EQ(changed, MapOf(BuildSourceBrightnessMap(s)));
        if (!deep) {
            EXPECT_EQ(changed.back(), (250.0f + 3.0f + 9.0f) / 3.0f);
        }
        // Kept again, and taken from what was kept.
        EXPECT_EQ(MapOf(cache.BrightnessMap(s)), changed);

        // Padding after the last column is no pixel of the layer.
        const size_t pad = static_cast<size_t>(kWidth) * 4;
        if (deep)
            s.inPixels16[pad] = 77;
        else
            s.inPixels8[pad] = 77;
        EXPECT_EQ(cache.LayerGeneration(s), second);

        // The same pixels in a frame of another size are another layer.
        frame.Frame().width = kWidth - 1;
        EXPECT_NE(cache.LayerGeneration(s), second);
        frame.Frame().width = kWidth;

        cache.Clear();
        EXPECT_EQ(cache.Kept(second, 7), nullptr);
    }
}

// The maps a frame gets are its own page blocks: when none can be had, it gets none, kept or not.
TEST(SourceMapCache, AFrameWithoutPagesGetsNoMap) {
    CTestFrame frame(kWidth, kHeight, false);
    FillLayer(frame);
    CSourceMapCache cache;
    platform::PageFree(cache.BrightnessMap(frame.Frame()));
    platform::SetPageAllocFailure(0);
    float* map = cache.BrightnessMap(frame.Frame());
    platform::SetPageAllocFailure(-1);
    EXPECT_EQ(map, nullptr);
}

}  // namespace
