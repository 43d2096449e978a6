// fxhost render --input with a frame number: each frame reads its own layer, as a host renders a
// sequence over a layer that changes, and the modules' kept maps follow the layer.
#include <string>
#include <vector>

#include "tests/commands/fxhost_run.h"

namespace {

constexpr int kWidth = 96, kHeight = 64;

class LayerSequence : public CFxhostRun {};

// Frames over layers A, B, A are the frames of A, of B and of A rendered one by one at their times.
TEST_F(LayerSequence, EachFrameReadsItsOwnLayer) {
    WriteLayer("layer_0.png", kWidth, kHeight, {{8, 8}, {60, 40}});
    WriteLayer("layer_1.png", kWidth, kHeight, {{40, 20}});
    WriteLayer("layer_2.png", kWidth, kHeight, {{8, 8}, {60, 40}});
    for (const char* module : {"TervoHiLight64", "TervoRays64"}) {
        SCOPED_TRACE(module);
        ASSERT_EQ(Run({"render", Module(module), "--input", Path("layer_%d.png"), "--output", Path("seq_%d.png"),
                       "--raw", Path("seq_%d.raw"), "--frames", "3"}),
                  0)
            << errors;
        std::vector<std::vector<uint8_t>> frames;
        for (int frame = 0; frame < 3; ++frame) {
            const std::string name = std::to_string(frame);
            frames.push_back(ReadRaw("seq_" + name + ".raw", kWidth, kHeight));
            ASSERT_EQ(Run({"render", Module(module), "--input", Path("layer_" + name + ".png"), "--output",
                           Path("one.png"), "--raw", Path("one.raw"), "--time", name}),
                      0)
                << errors;
            EXPECT_TRUE(frames.back() == ReadRaw("one.raw", kWidth, kHeight)) << "frame " << frame;
        }
        EXPECT_FALSE(frames[0] == frames[1]);
    }
}

TEST_F(LayerSequence, ALayerMissingOrOfAnotherSizeStopsTheRender) {
    WriteLayer("layer_0.png", kWidth, kHeight);
    WriteLayer("layer_1.png", kWidth, kHeight + 1);
    EXPECT_EQ(Run({"render", Module("TervoVirur64"), "--input", Path("layer_%d.png"), "--output", Path("o_%d.png"),
                   "--frames", "2"}),
              1);
    EXPECT_NE(errors.find("fxhost: " + Path("layer_1.png") + " is 96 x 65, not the first frame's 96 x 64\n"),
              std::string::npos)
        << errors;
    WriteLayer("layer_1.png", kWidth, kHeight);
    EXPECT_EQ(Run({"render", Module("TervoVirur64"), "--input", Path("layer_%d.png"), "--output", Path("o_%d.png"),
                   "--frames", "3"}),
              1);
    EXPECT_NE(errors.find(Path("layer_2.png")), std::string::npos) << errors;
    EXPECT_EQ(Run({"render", Module("TervoVirur64"), "--input", Path("layer_%s.png"), "--output", Path("o.png")}), 1);
    EXPECT_NE(errors.find("fxhost: --input takes one frame number"), std::string::npos) << errors;
}

}  // namespace
