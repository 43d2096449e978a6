// "Mix with original", the final mix of the drawn light with the layer: each mode over known
// pixels, worked out by hand, and on every path the processor runs the same frame as the plain
// per-pixel code, for every pair of output and input alpha at 8 bits and a spread of them at 16
// bits, in every mode.
#include "render/draw_list.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/render/kernels/kernel_paths.h"
#include "tests/render/test_frame.h"

namespace {

struct CPixel {
    int32_t a, r, g, b;
};

struct CMixCase {
    const char* name;
    bool deep;
    uint8_t mode;
    CPixel out, in, after;
};

// Alpha 65 of 255: (1 - a) x 255 is 189.99998 in single precision, stored as 189.
const CMixCase kMixCases[] = {
    {"normal over white", false, 2, {65, 0, 0, 0}, {255, 255, 255, 255}, {255, 189, 189, 189}},
    {"normal keeps the larger alpha", false, 2, {200, 255, 0, 0}, {100, 0, 0, 0}, {200, 200, 0, 0}},
    {"add over half-transparent input", false, 3, {100, 50, 20, 10}, {128, 100, 100, 100}, {228, 69, 58, 54}},
    {"add over opaque input", false, 3, {100, 50, 20, 10}, {255, 100, 100, 100}, {255, 119, 107, 103}},
    {"untouched pixel shows the input (normal)", false, 2, {0, 0, 0, 0}, {77, 1, 2, 3}, {77, 1, 2, 3}},
    {"untouched pixel shows the input (add)", false, 3, {0, 0, 0, 0}, {77, 1, 2, 3}, {77, 1, 2, 3}},
    {"untouched pixel shows the input (other)", false, 1, {0, 0, 0, 0}, {77, 1, 2, 3}, {77, 1, 2, 3}},
    {"drawn pixel under another mode", false, 1, {10, 20, 30, 40}, {77, 1, 2, 3}, {10, 20, 30, 40}},
    {"deep normal half", true, 2, {16384, 0, 0, 0}, {32768, 32768, 32768, 32768}, {32768, 16384, 16384, 16384}},
    {"deep add saturates", true, 3, {32768, 30000, 0, 0}, {32768, 10000, 0, 0}, {32768, 32768, 0, 0}},
};

TEST(MixWithOriginal, ModesOverAKnownSource) {
    for (const CMixCase& c : kMixCases) {
        CTestFrame frame(2, 2, c.deep);
        frame.SetOut(1, 1, c.out.a, c.out.r, c.out.g, c.out.b);
        frame.SetIn(1, 1, c.in.a, c.in.r, c.in.g, c.in.b);
        MixWithOriginal(frame.Target(), static_cast<EMixMode>(c.mode));
        EXPECT_EQ(frame.Out(1, 1, 0), c.after.a) << c.name;
        EXPECT_EQ(frame.Out(1, 1, 1), c.after.r) << c.name;
        EXPECT_EQ(frame.Out(1, 1, 2), c.after.g) << c.name;
        EXPECT_EQ(frame.Out(1, 1, 3), c.after.b) << c.name;
        EXPECT_TRUE(frame.PaddingUntouched()) << c.name;
    }
}

TEST(MixWithOriginal, AnInputSmallerThanTheFrameCountsAsTransparent) {
    CTestFrame frame(3, 1, false);
    frame.SetIn(0, 0, 255, 9, 9, 9);
    frame.SetIn(2, 0, 255, 9, 9, 9);
    frame.SetOut(1, 0, 255, 10, 10, 10);
    frame.State().frame.inWidth = 1;
    MixWithOriginal(frame.Target(), EMixMode::kNormal);
    EXPECT_EQ(frame.Out(0, 0, 1), 9);
    EXPECT_EQ(frame.Out(1, 0, 1), 10);
    EXPECT_EQ(frame.Out(2, 0, 0), 0);
}

// Output alpha runs along x, input alpha along y; colours are random. The width is not a
// multiple of any width of lanes, so each row ends short of a group.
void Fill(CTestFrame& frame, int32_t width, int32_t height, bool deep, std::mt19937& random) {
    const int32_t M = deep ? 32768 : 255;
    auto alphaAt = [&](int32_t i, int32_t n) {
        if (i == 0) return 0;
        if (i == n - 1) return M;
        return deep ? static_cast<int32_t>(random() % (M + 1)) : i % (M + 1);
    };
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            frame.SetOut(x, y, alphaAt(x, width), random() % (M + 1), random() % (M + 1), random() % (M + 1));
            frame.SetIn(x, y, alphaAt(y, height), random() % (M + 1), random() % (M + 1), random() % (M + 1));
        }
}

TEST(MixPaths, EveryPathEqualsThePlainCodeInEveryModeAndDepth) {
    const int32_t width = 259, height = 258;
    for (const CKernelPath& path : PathsBesideTheReference())
        for (bool deep : {false, true})
            for (EMixMode mode : {EMixMode::kReplace, EMixMode::kNormal, EMixMode::kAdd, EMixMode{0}}) {
                CTestFrame frame(width, height, deep);
                std::mt19937 random(static_cast<uint32_t>(mode) * 7 + deep);
                Fill(frame, width, height, deep, random);
                MixWithOriginal(frame.Target(), mode, *ReferenceKernels());
                const std::vector<int32_t> expected = frame.Pixels();
                random.seed(static_cast<uint32_t>(mode) * 7 + deep);
                Fill(frame, width, height, deep, random);
                MixWithOriginal(frame.Target(), mode, *path.kernels);
                EXPECT_EQ(frame.Pixels(), expected)
                    << path.name << ", mode " << static_cast<int>(mode) << ", deep " << deep;
                EXPECT_TRUE(frame.PaddingUntouched());
            }
}

}  // namespace
