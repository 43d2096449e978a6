// The span blender of every path the processor runs against PlotPixel, the writer it stands for
// over runs of pixels: every blend code, masked by the source or not, one colour or a colour per
// pixel, at both depths, with runs long enough for whole groups of lanes and runs short of one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "render/kernels/pixel_plot.h"
#include "render/kernels/pixel_span.h"
#include "tests/render/kernels/kernel_paths.h"
#include "tests/render/test_frame.h"

namespace {

constexpr int32_t kWidth = 23, kHeight = 5;

constexpr EBlend kBlends[] = {EBlend::kCover,       EBlend::kAdd,           EBlend::kLighten,
                              EBlend::kAddFull,     EBlend::kAddFullClamped, EBlend::kAddFullGlow,
                              EBlend::kCoverMasked, EBlend::kLightenMasked, EBlend::kLightenRaise,
                              EBlend::kLightenRaiseMasked, static_cast<EBlend>(7)};

void BlendSpan(const CLaneKernels& kernels, const CRenderTarget& t, const CPaint& paint, int32_t y, int32_t x0,
               const std::vector<float>& light, const CSpanColors* colors) {
    const int32_t rgb[3] = {paint.colorR, paint.colorG, paint.colorB};
    kernels.blendSpan(t, paint.blend, paint.maskBySource != 0, y, x0, static_cast<int32_t>(light.size()), light.data(),
                      colors, rgb);
}

// A light value: the edges of the blend's limits and some that no primitive should give.
float Light(std::mt19937& g, float full) {
    const float special[] = {0.0f, -0.0f, -3.0f, 0.25f, 1.0f, full / 2.0f, full, full + 1.0f, 1e30f,
                             std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    if (std::bernoulli_distribution(0.4)(g)) return special[std::uniform_int_distribution<size_t>(0, 10)(g)];
    return std::uniform_real_distribution<float>(-0.2f * full, 1.3f * full)(g);
}

TEST(SpanBlender, EveryRunOfEveryPathEqualsPlotPixelPerPixel) {
    const std::vector<CKernelPath> paths = PathsBesideTheReference();
    std::mt19937 g(7);
    auto value = [&](int32_t full) { return std::bernoulli_distribution(0.15)(g) ? full : std::uniform_int_distribution<int32_t>(0, full)(g); };
    int32_t cases = 0;
    for (bool deep : {false, true})
        for (EBlend code : kBlends)
            for (int mask = 0; mask < 2; ++mask)
                for (bool varying : {false, true})
                    for (int32_t n : {1, 3, 4, 5, 8, 11, 23}) {
                        const int32_t full = deep ? 32768 : 255;
                        CTestFrame plain(kWidth, kHeight, deep), span(kWidth, kHeight, deep);
                        for (int32_t y = 0; y < kHeight; ++y)
                            for (int32_t x = 0; x < kWidth; ++x) {
                                const bool empty = std::bernoulli_distribution(0.3)(g);
                                const int32_t a = empty ? 0 : value(full), r = value(full), gr = value(full),
                                              b = value(full);
                                const int32_t ia = value(full);
                                for (CTestFrame* f : {&plain, &span}) {
                                    f->SetOut(x, y, a, r, gr, b);
                                    f->SetIn(x, y, ia, 0, 0, 0);
                                }
                            }
                        // The input stops short of the frame: the source alpha is 0 past it.
                        for (CTestFrame* f : {&plain, &span}) f->State().frame.inWidth = kWidth - 6;

                        CPaint paint;
                        paint.SetBlend(code);
                        paint.SetMaskBySource(mask);
                        const int32_t red = value(255), green = value(255), blue = value(255);
                        paint.SetColor(red, green, blue);
                        const int32_t x0 = std::uniform_int_distribution<int32_t>(0, kWidth - n)(g);
                        const int32_t y = std::uniform_int_distribution<int32_t>(0, kHeight - 1)(g);
                        std::vector<float> light(static_cast<size_t>(n));
                        std::vector<int32_t> r(light.size()), gr(light.size()), b(light.size());
                        for (size_t k = 0; k < light.size(); ++k) {
                            light[k] = Light(g, static_cast<float>(full));
                            r[k] = value(255);
                            gr[k] = value(255);
                            b[k] = value(255);
                        }
                        const CSpanColors colors{r.data(), gr.data(), b.data()};

                        const CRenderTarget tp = plain.Target(), ts = span.Target();
                        for (size_t k = 0; k < light.size(); ++k) {
                            CPaint one = paint;
                            if (varying) {
                                one.SetColor(r[k], gr[k], b[k]);
                            }
                            const int32_t x = x0 + static_cast<int32_t>(k);
                            AtTargetDepth(tp, [&]<typename T>() { PlotPixel<T>(tp, one, x, y, light[k]); });
                        }
                        const std::vector<int32_t> before = span.Pixels(), expected = plain.Pixels();
                        for (const CKernelPath& path : paths) {
                            span.SetPixels(before);
                            BlendSpan(*path.kernels, ts, paint, y, x0, light, varying ? &colors : nullptr);
                            ASSERT_EQ(expected, span.Pixels())
                                << path.name << ": deep " << deep << ", code " << static_cast<int>(code) << ", mask "
                                << mask << ", varying " << varying << ", run " << x0 << " + " << n;
                            EXPECT_TRUE(span.PaddingUntouched());
                        }
                        ++cases;
                    }
    EXPECT_EQ(cases, 2 * 11 * 2 * 2 * 7);
}

// Five equal pixels, so a group of lanes and the pixels short of one give the same result: 8-bit
// add at half intensity of colour (255, 128, 0) over (alpha 100, 10, 20, 30) gives red
// 10 + 127.5, green 20 + 64, blue 30 + 0 and alpha 100 + 127.5, each truncated.
TEST(SpanBlender, AddAtHalfIntensityByHand) {
    for (const CKernelPath& path : PathsBesideTheReference()) {
        CTestFrame frame(8, 1, false);
        for (int32_t x = 0; x < 8; ++x) frame.SetOut(x, 0, 100, 10, 20, 30);
        CPaint paint;
        paint.SetBlend(EBlend::kAdd);
        paint.SetColor(255, 128, 0);
        const std::vector<float> light(5, 127.5f);
        BlendSpan(*path.kernels, frame.Target(), paint, 0, 2, light, nullptr);
        for (int32_t x = 0; x < 8; ++x) {
            const bool lit = x >= 2 && x < 7;
            EXPECT_EQ(frame.Out(x, 0, 0), lit ? 227 : 100) << path.name << " " << x;
            EXPECT_EQ(frame.Out(x, 0, 1), lit ? 137 : 10) << path.name << " " << x;
            EXPECT_EQ(frame.Out(x, 0, 2), lit ? 84 : 20) << path.name << " " << x;
            EXPECT_EQ(frame.Out(x, 0, 3), 30) << path.name << " " << x;
        }
    }
}

// A value no code names has no row of kBlendCodes and writes nothing, on every path as on the
// reference: every such value, at both depths, masked by the source or not, one colour or a colour
// per pixel, over pixels that any code would change.
TEST(SpanBlender, AValueNoCodeNamesWritesNothingOnEveryPath) {
    std::vector<CKernelPath> paths = PathsBesideTheReference();
    paths.push_back({EVectorPath::kReference, "reference", ReferenceKernels()});
    const std::vector<float> light(kWidth, 100.0f);
    const std::vector<int32_t> r(light.size(), 200), g(light.size(), 100), b(light.size(), 50);
    const CSpanColors colors{r.data(), g.data(), b.data()};
    int32_t values = 0;
    for (int v = 0; v < 256; ++v) {
        if (IsBlendCode(static_cast<EBlend>(v))) continue;
        ++values;
        for (const CKernelPath& path : paths)
            for (bool deep : {false, true})
                for (int mask = 0; mask < 2; ++mask)
                    for (bool varying : {false, true}) {
                        CTestFrame frame(kWidth, kHeight, deep);
                        for (int32_t x = 0; x < kWidth; ++x) {
                            frame.SetOut(x, 2, 10, 20, 30, 40);
                            frame.SetIn(x, 2, deep ? 32768 : 255, 0, 0, 0);
                        }
                        const std::vector<int32_t> before = frame.Pixels();
                        CPaint paint;
                        paint.SetBlend(static_cast<EBlend>(v));
                        paint.SetMaskBySource(mask);
                        paint.SetColor(255, 255, 255);
                        BlendSpan(*path.kernels, frame.Target(), paint, 2, 0, light, varying ? &colors : nullptr);
                        ASSERT_EQ(frame.Pixels(), before)
                            << path.name << ": value " << v << ", deep " << deep << ", mask " << mask;
                    }
    }
    EXPECT_EQ(values, 256 - static_cast<int32_t>(kBlendCodeCount));
}

}  // namespace
