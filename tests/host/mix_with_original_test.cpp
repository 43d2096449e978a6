// "Mix with original" past its three choices, as only a preset file can hold it: every value above
// 1 mixes. Where the effect drew nothing the layer shows; "Normal" and "Add" blend the light with
// the layer; the values past "Add" leave the drawn light as it is. Each built module, its defaults
// over a half-transparent layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/frame_pixels.h"
#include "tests/support/module_session.h"
#include "tools/fxhost/downsample.h"
#include "tools/fxhost/image_io.h"

namespace {

constexpr int kLayerAlpha = 160;

struct CMixCase {
    const char* module;
    int frames;  // the particles are looked at after a few steps
};

class MixWithOriginalTest : public CModuleSession, public ::testing::WithParamInterface<CMixCase> {
protected:
    void SetUp() override {
        CPicture full;
        ASSERT_EQ(ReadPicture(std::string(FX_SOURCE_DIR) + "/samples/sample_1920x1080.png", full), "");
        const CPicture picture = DownsamplePicture(full, 6);  // 320 x 180
        width_ = picture.width;
        height_ = picture.height;
        PictureToFrame(picture, input_, false);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                SetFramePixel(input_, x, y, kLayerAlpha, FrameChannel(input_, x, y, 1), FrameChannel(input_, x, y, 2),
                              FrameChannel(input_, x, y, 3));
        Open(GetParam().module, width_, height_);
    }

    // The last frame of renders from time 0 on with this value of "Mix with original".
    CFrame RenderWithMix(A_long mix) {
        const int k = host.FindParam("Mix with original");
        EXPECT_GT(k, 0);
        host.Params()[static_cast<size_t>(k)].u.pd.value = mix;
        CFrame output;
        for (int t = 0; t < GetParam().frames; ++t) {
            MakeFrame(output, width_, height_, false);
            host.in.current_time = t;
            EXPECT_EQ(host.Render(entry, &input_.layer, &output.layer), PF_Err_NONE) << mix;
        }
        return output;
    }

    int width_ = 0, height_ = 0;
    CFrame input_;
};

TEST_P(MixWithOriginalTest, EveryValueAboveOneShowsTheLayerWhereNothingWasDrawn) {
    const CFrame light = RenderWithMix(1);
    for (const A_long mix : {1, 2, 3, 4, 255}) {
        const CFrame out = RenderWithMix(mix);
        long drawn = 0, untouched = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const int lightAlpha = FrameChannel(light, x, y, 0);
                int expected[4];
                for (int c = 0; c < 4; ++c) expected[c] = FrameChannel(mix == 1 ? light : input_, x, y, c);
                if (lightAlpha > 0) {
                    ++drawn;
                    for (int c = 0; c < 4; ++c) expected[c] = FrameChannel(light, x, y, c);
                    // "Normal" keeps the larger alpha, "Add" adds them up to full.
                    if (mix == 2) expected[0] = std::max(lightAlpha, kLayerAlpha);
                    if (mix == 3) expected[0] = std::min(255, lightAlpha + kLayerAlpha);
                } else {
                    ++untouched;
                }
                const bool colours = lightAlpha == 0 || mix == 1 || mix > 3;
                for (int c = 0; c < (colours ? 4 : 1); ++c)
                    ASSERT_EQ(FrameChannel(out, x, y, c), expected[c])
                        << "mix " << mix << " at " << x << "," << y << " channel " << c;
            }
        EXPECT_GT(drawn, 0) << mix;
        EXPECT_GT(untouched, 0) << mix;
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, MixWithOriginalTest,
                         ::testing::Values(CMixCase{"TervoWaterFall64.AEX", 6}, CMixCase{"TervoRays64.AEX", 1},
                                           CMixCase{"TervoLensFlare64.AEX", 1}, CMixCase{"TervoHiLight64.AEX", 1},
                                           CMixCase{"TervoVirur64.AEX", 1}),
                         [](const ::testing::TestParamInfo<CMixCase>& info) {
                             const std::string name = info.param.module;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
