// Float textures: loading from bitmap resources and wrapped, boxed sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/texture.h"
#include "platform/platform.h"
#include "platform/resources.h"

namespace {

// A 30 x 30 texture whose texel (x, y) holds x + 100 y.
class TextureSampling : public ::testing::Test {
protected:
    // The texels are row-major, so index y * 30 + x holds x + 100y; for example texel (3, 2) is
    // 203.
    void SetUp() override {
        texture.pixels = static_cast<float*>(platform::PageAlloc(30 * 30 * sizeof(float)));
        texture.width = 30;
        texture.height = 30;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) texture.pixels[y * 30 + x] = static_cast<float>(x + 100 * y);
    }
    CGlintTexture texture;
};

// With a box of 0 a single texel is read. The y variant expects 100 times the column because
// column 0 of row r holds 100r. TexelAt gives the wrapped index itself; for example 29.5 + 0.5 =
// 30 wraps to 0.
TEST_F(TextureSampling, CoordinatesTruncateAfterAddingAHalfAndWrap) {
    const struct {
        float x;
        float column;
    } cases[] = {  // -30.6 and -31.6 are the indices -30 and -31{-0.7f, 0}, {0.3f, 0}, {-1.6f, 29}, {-30.6f, 0}, {-31.6f, 29}, {30.0f, 0}, {61.0f, 1}, {29.4f, 29},
                 {29.5f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(SampleTexture(texture, c.x, 0.0f, 0.0f), c.column) << "x " << c.x;
        EXPECT_EQ(SampleTexture(texture, 0.0f, c.x, 0.0f), 100.0f * c.column) << "y " << c.x;
        EXPECT_EQ(TexelAt(c.x, 30), static_cast<int32_t>(c.column)) << "x " << c.x;
    }
}

// A box of 2 averages the 3 x 3 texels around the point, each wrapped separately. A box of 1 or
// 0.5 reads texel (0, 0) only. A negative box at (5, 5) gives 0 rather than texel 505.
TEST_F(TextureSampling, BoxAveragesEachTexelWrappedOnItsOwn) {
    const struct {
        float x, y, box, expected;
    } cases[] = {
        {29, 0, 2, 110.0f},  // columns 29, 0, 1 by rows 0, 1, 2: (3 * 30 + 3 * 300) / 9
        {0, 0, 2, 101.0f},   // (3 * 3 + 300 * 3) / 9
        {0, 0, 1, 0.0f},
        {0, 0, 0.5f, 0.0f},
        {5, 5, -2, 0.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(SampleTexture(texture, c.x, c.y, c.box), c.expected);
}

TEST_F(TextureSampling, NonFiniteAndHugeCoordinatesSampleNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 3e9 is beyond the int32 range, like the larger values, so none of these can be turned into
    // an index.
    for (float v : {inf, -inf, nan, 1e20f, -1e20f, 3e9f}) {
        EXPECT_EQ(SampleTexture(texture, v, 0, 0), 0.0f);
        EXPECT_EQ(SampleTexture(texture, 0, v, 2), 0.0f);
        EXPECT_EQ(TexelAt(v, 30), -1);
    }
    EXPECT_EQ(SampleTexture(texture, 0, 0, nan), 0.0f);
    EXPECT_EQ(SampleTexture(texture, 0, 0, inf), 0.0f);
    // A coordinate beyond where floats step by one still ends its box.
    EXPECT_GE(SampleTexture(texture, 3e7f, 3e7f, 2), 0.0f);
}

TEST(TextureTest, AnEmptyTextureSamplesZeroInEveryMode) {
    CGlintTexture empty;
    // Covers the point read, a box of 2 and a box of 0.5.
    for (float box : {0.0f, 2.0f, 0.5f}) EXPECT_EQ(SampleTexture(empty, 3, 4, box), 0.0f);
}

// The red bytes of a resource bitmap, decoded independently of the loader.
std::vector<uint8_t> DecodedRed(int id, int* w, int* h) {
    // Decodes the resource to 3 bytes per pixel and keeps the first byte of each. The result is
    // empty if the bitmap is missing or fails to decode.
    size_t size = 0;
    const uint8_t* data = platform::FindRawResource(platform::ThisModule(), "BITMAP", id, &size);
    uint8_t* rgb = nullptr;
    std::vector<uint8_t> red;
    if (data != nullptr && platform::DecodeBitmapFile(data, size, w, h, &rgb)) {
        for (int i = 0; i < *w * *h; ++i) red.push_back(rgb[i * 3]);
        // The decoded buffer is released with free.
        std::free(rgb);
    }
    return red;
}

TEST(TextureTest, LoadsTheRedOfEachTexelTopRowFirst) {
    const struct {
        int id, width, height;
    } cases[] = {{999, 30, 30}, {9991, 100, 100}, {9992, 100, 100}, {9993, 200, 200}};
    for (const auto& c : cases) {
        CGlintTexture texture;
        // With 1.0f as the last argument, each texel must equal its red byte exactly.
        LoadTextureFromBitmap(texture, platform::ThisModule(), c.id, c.width, c.height, 1.0f);
        ASSERT_NE(texture.pixels, nullptr) << c.id;
        int w = 0, h = 0;
        const std::vector<uint8_t> red = DecodedRed(c.id, &w, &h);
        ASSERT_EQ(w, c.width);
        ASSERT_EQ(h, c.height);
        // Stops at the first mismatch instead of reporting up to 40000 failures.
        for (int i = 0; i < w * h; ++i) ASSERT_EQ(texture.pixels[i], red[i]) << c.id << " texel " << i;
    }
    // Every bitmap the loader opened has been closed again.
    EXPECT_EQ(platform::OpenBitmapCount(), 0);
}

TEST(TextureTest, GuardsAndFailuresLeaveTheTextureEmpty) {
    const struct {
        platform::ModuleHandle module;
        int id, width, height;
        long allocations;
    } cases[] = {
        {nullptr, 999, 30, 30, -1},
        {platform::ThisModule(), 0, 30, 30, -1},
        {platform::ThisModule(), 999, 0, 30, -1},
        {platform::ThisModule(), 999, 30, -1, -1},
        {platform::ThisModule(), 12345, 30, 30, -1},  // no such bitmap
        {platform::ThisModule(), 999, 30, 30, 0},     // the pixel block cannot be had
    };
    for (const auto& c : cases) {
        CGlintTexture texture;
        // 0 fails the first page allocation, which only the last case needs. Resetting to -1
        // straight after lets later allocations succeed.
        platform::SetPageAllocFailure(c.allocations);
        LoadTextureFromBitmap(texture, c.module, c.id, c.width, c.height, 1.0f);
        platform::SetPageAllocFailure(-1);
        // Every guard and failure leaves no pixels, a zero width and no bitmap open.
        EXPECT_EQ(texture.pixels, nullptr);
        EXPECT_EQ(texture.width, 0);
        EXPECT_EQ(platform::OpenBitmapCount(), 0) << "bitmap left open for id " << c.id;
    }
}

}  // namespace
