// fxhost render --downsample N renders as the host renders a preview at 1/N resolution: each
// effect then draws the same elements in the same places, N times smaller.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/commands/fxhost_run.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// Where a frame's light is: pixels brighter than a faint glow, their count, their centroid
// weighted by brightness and their bounding box, in pixels of the full layer.
struct CLight {
    int count = 0;
    double x = 0, y = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
};

CLight Measure(const std::vector<uint8_t>& raw, int width, int height, int scale) {
    CLight light{0, 0, 0, width, height, -1, -1};
    double weight = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &raw[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            const int v = std::max({p[1], p[2], p[3]});
            if (v <= 24) continue;
            ++light.count;
            weight += v;
            light.x += v * (x + 0.5);
            light.y += v * (y + 0.5);
            light.left = std::min(light.left, x);
            light.top = std::min(light.top, y);
            light.right = std::max(light.right, x + 1);
            light.bottom = std::max(light.bottom, y + 1);
        }
    if (weight == 0) return light;
    // A pixel of the reduced frame covers scale x scale pixels of the layer.
    return CLight{light.count * scale * scale, light.x / weight * scale, light.y / weight * scale,
                  light.left * scale,          light.top * scale,        light.right * scale,
                  light.bottom * scale};
}

class Downsample : public CFxhostRun {};

TEST_F(Downsample, EachEffectDrawsTheSameElementsHalfAsLargeInTheSamePlaces) {
    // Four white squares on black (the highlights key on them), at even places so that the box
    // average keeps them whole. The particle emitter is compared after ten steps. The emitters also
    // start on a mask, a rectangle whose vertices the host gives in pixels of the full layer
    // whatever the factor, as points are not.
    const std::string layer = WriteLayer("specks.pam", kWidth, kHeight, {{40, 40}, {200, 60}, {120, 120}, {260, 140}});
    const std::string masks = WriteText("masks.txt", "path 1\n60 40 60 40 60 40\n260 40 260 40 260 40\n"
                                                     "260 140 260 140 260 140\n60 140 60 140 60 140\n");
    const struct {
        const char* module;
        int frames;
        bool masked;
    } effects[] = {{"TervoWaterFall64", 10, false}, {"TervoRays64", 1, false}, {"TervoLensFlare64", 1, false},
                   {"TervoHiLight64", 1, false},    {"TervoVirur64", 1, false}, {"TervoWaterFall64", 10, true},
                   {"TervoRays64", 1, true}};
    for (const auto& effect : effects) {
        SCOPED_TRACE(std::string(effect.module) + (effect.masked ? " on the mask" : ""));
        CLight light[2];
        for (const int factor : {1, 2}) {
            const std::string last = effect.frames == 10 ? "frame09.raw" : "frame00.raw";
            std::vector<std::string> arguments = {
                "render",   Module(effect.module),        "--input", layer, "--output", Path("out.pam"), "--raw",
                Path("frame%02d.raw"), "--frames", std::to_string(effect.frames), "--quality", "lo", "--set",
                "Mix with original=Replace", "--downsample", std::to_string(factor)};
            if (effect.masked) arguments.insert(arguments.end(), {"--mask", masks, "--set", "Path=1"});
            ASSERT_EQ(Run(arguments), 0) << errors;
            light[factor - 1] = Measure(ReadRaw(last, kWidth / factor, kHeight / factor), kWidth / factor,
                                        kHeight / factor, factor);
        }
        const CLight& full = light[0];
        const CLight& half = light[1];
        ASSERT_GT(full.count, 500);
        // Half as large: the lit area, in layer pixels, within 15 % (had the sizes not been
        // scaled it would be four times as large; measured within 3 %).
        EXPECT_NEAR(static_cast<double>(half.count) / full.count, 1.0, 0.15);
        // In the same places: each position is cut to whole pixels of the reduced frame (up to 2
        // layer pixels) and thin ray tips fade below the threshold a pixel or two sooner, so the
        // centroid may move 2 % of the frame and the box edges 5 %; a point not scaled to the
        // reduced frame would move them by a quarter of it or more.
        EXPECT_NEAR(half.x, full.x, 0.02 * kWidth);
        EXPECT_NEAR(half.y, full.y, 0.02 * kHeight);
        EXPECT_NEAR(half.left, full.left, 0.05 * kWidth);
        EXPECT_NEAR(half.right, full.right, 0.05 * kWidth);
        EXPECT_NEAR(half.top, full.top, 0.05 * kHeight);
        EXPECT_NEAR(half.bottom, full.bottom, 0.05 * kHeight);
    }
}

TEST_F(Downsample, OutOfRangeFactorsAreRefusedAndATinyLayerGivesOnePixel) {
    const std::string layer = WriteLayer("tiny.pam", 3, 2, {});
    for (const char* factor : {"0", "9", "-2", "two"}) {
        EXPECT_EQ(Run({"render", Module("TervoRays64"), "--input", layer, "--output", Path("out.pam"), "--downsample",
                       factor}),
                  1)
            << factor;
        EXPECT_NE(errors.find("--downsample"), std::string::npos) << errors;
    }
    // A layer smaller than the factor is rendered as one pixel by every effect, also from the
    // layer's alpha contour, whose tracer needs a few pixels.
    for (const char* module : {"TervoWaterFall64", "TervoRays64", "TervoLensFlare64", "TervoHiLight64", "TervoVirur64"}) {
        std::vector<std::string> arguments = {"render", Module(module), "--input", layer, "--output", Path("out.pam"),
                                              "--raw", Path("one.raw"), "--downsample", "8", "--frames", "3"};
        const std::string name = module;
        if (name == "TervoWaterFall64" || name == "TervoRays64")
            arguments.insert(arguments.end(), {"--set", "Standard path=Contour alpha channel"});
        EXPECT_EQ(Run(arguments), 0) << module << ": " << errors;
        EXPECT_EQ(ReadRaw("one.raw", 1, 1).size(), 4u) << module;
    }
}

}  // namespace
