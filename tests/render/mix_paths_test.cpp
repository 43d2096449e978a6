// The final mix of every path the processor runs gives the same frame as the plain per-pixel code,
// for every pair of output and input alpha at 8 bits and a spread of them at 16 bits, in every
// mode.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/render/kernel_paths.h"
#include "tests/render/test_frame.h"

namespace {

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
