// fxhost render --abort-after MS cancels each render once MS milliseconds of it have passed: the
// render ends with the host's code, fxhost says so, writes no picture of it and ends with status 3,
// and the set-downs find nothing left behind. --timing prints each frame's render time.
#include <regex>
#include <string>
#include <vector>

#include "tests/commands/fxhost_run.h"

namespace {

class CancelAndTiming : public CFxhostRun {};

// Each test runs every one of these modules with the same arguments. SCOPED_TRACE names the module
// in any failure message.
const char* const kModules[] = {"TervoWaterFall64", "TervoRays64", "TervoLensFlare64", "TervoHiLight64",
                                "TervoVirur64"};

TEST_F(CancelAndTiming, ARenderCancelledAtOnceWritesNothingAndSaysSo) {
    // The layer is an opaque 64 x 48 picture with two white 8 x 8 squares, whose corners are at
    // (8, 8) and (40, 24).
    const std::string layer = WriteLayer("layer.pam", 64, 48, {{8, 8}, {40, 24}});
    for (const char* module : kModules) {
        SCOPED_TRACE(module);
        // The %d in the output and raw names is filled with the frame number, so frame 0's files
        // are the _0.pam and _0.raw checked below.
        const std::string out = Path(std::string(module) + "_%d.pam");
        const std::string raw = Path(std::string(module) + "_%d.raw");
        // With a budget of 0 ms the first frame is cancelled, so the run stops with status 3
        // before frame 1 of the two asked for.
        EXPECT_EQ(Run({"render", Module(module), "--input", layer, "--output", out, "--raw", raw, "--frames", "2",
                       "--abort-after", "0", "--timing"}),
                  3);
        EXPECT_NE(errors.find("fxhost: frame 0: the render was cancelled after "), std::string::npos) << errors;
        EXPECT_NE(errors.find("no picture written"), std::string::npos) << errors;
        // Nothing left undisposed or unreleased after the cancel.
        EXPECT_EQ(errors.find("warning"), std::string::npos) << errors;
        // regex_match must cover the whole of stdout, so exactly one timing line may appear: two
        // decimals, then the cancelled mark, and no line for frame 1.
        EXPECT_TRUE(std::regex_match(output, std::regex("frame 0: render [0-9]+\\.[0-9]{2} ms \\(cancelled\\)\n")))
            << output;
        EXPECT_FALSE(std::filesystem::exists(Path(std::string(module) + "_0.pam")));
        EXPECT_FALSE(std::filesystem::exists(Path(std::string(module) + "_0.raw")));
        // A missing _1.pam shows that the second frame was never rendered after the first was
        // cancelled.
        EXPECT_FALSE(std::filesystem::exists(Path(std::string(module) + "_1.pam")));
    }
}

TEST_F(CancelAndTiming, ARenderThatEndsBeforeItsTimeIsTheSameAndEachFrameIsTimed) {
    const std::string layer = WriteLayer("layer.pam", 64, 48, {{8, 8}, {40, 24}});
    for (const char* module : kModules) {
        SCOPED_TRACE(module);
        // This run has neither --abort-after nor --timing, and it gives the reference frames for
        // the timed run.
        ASSERT_EQ(Run({"render", Module(module), "--input", layer, "--output", Path("plain.pam"), "--raw",
                       Path("plain_%d.raw"), "--frames", "3"}),
                  0)
            << errors;
        EXPECT_EQ(output, "");
        // A budget of 600000 ms is ten minutes, far more than any frame takes here, so this run
        // must end exactly as the plain one.
        ASSERT_EQ(Run({"render", Module(module), "--input", layer, "--output", Path("timed.pam"), "--raw",
                       Path("timed_%d.raw"), "--frames", "3", "--abort-after", "600000", "--timing"}),
                  0)
            << errors;
        // The regex only proves there are three well-formed lines with frame numbers from 0 to 2.
        // The next check makes sure frame 2 is among them.
        EXPECT_TRUE(std::regex_match(output, std::regex("(frame [0-2]: render [0-9]+\\.[0-9]{2} ms\n){3}"))) << output;
        EXPECT_NE(output.find("frame 2: render "), std::string::npos) << output;
        // Each raw frame must match byte for byte, which shows that timing and an unreached cancel
        // change nothing in the picture.
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(ReadRaw("plain_" + std::to_string(frame) + ".raw", 64, 48),
                      ReadRaw("timed_" + std::to_string(frame) + ".raw", 64, 48))
                << frame;
    }
}

// A layer whose alpha is a checkerboard of single pixels, under the emitters' contour looks: the
// cancel comes while the layer's contour is traced, and the render ends there as any other.
TEST_F(CancelAndTiming, ARenderCancelledWhileTheLayerIsTracedWritesNothingAndLeavesNothing) {
    CPicture picture;
    picture.width = 480;
    picture.height = 270;
    // Colour is set to 200 in every channel, and the loop below then overwrites only alpha.
    picture.rgba.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4, 200);
    // Alpha is 0 where x + y is even and 255 where it is odd. For example, (0, 0) is transparent
    // and (1, 0) is opaque, so the contour runs around every pixel.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.rgba[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4 + 3] =
                (x + y) % 2 == 0 ? 0 : 255;
    ASSERT_EQ(WritePicture(Path("checkerboard.pam"), picture), "");
    const struct {
        const char* module;
        const char* preset;
    } looks[] = {{"TervoWaterFall64", "Waterfall/contour_sparks.txt"}, {"TervoRays64", "Rays/contour_glow.txt"}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.module);
        // Presets come from the Kelvane folder under FX_PLUGIN_DIR.
        const std::string preset = std::string(FX_PLUGIN_DIR) + "/Kelvane/" + look.preset;
        // No --frames is given and a 10 ms budget is set, so only frame 0 is expected, cut off
        // with status 3.
        EXPECT_EQ(Run({"render", Module(look.module), "--input", Path("checkerboard.pam"), "--output", Path("out.pam"),
                       "--preset", preset, "--abort-after", "10", "--timing"}),
                  3);
        EXPECT_NE(errors.find("fxhost: frame 0: the render was cancelled after "), std::string::npos) << errors;
        EXPECT_EQ(errors.find("warning"), std::string::npos) << errors;
        EXPECT_TRUE(std::regex_match(output, std::regex("frame 0: render [0-9]+\\.[0-9]{2} ms \\(cancelled\\)\n")))
            << output;
        EXPECT_FALSE(std::filesystem::exists(Path("out.pam")));
    }
}

TEST_F(CancelAndTiming, OptionsThatDoNotFitAreRefused) {
    const std::string layer = WriteLayer("layer.pam", 8, 8);
    // A negative budget is refused with status 1, and the message must name the option.
    EXPECT_EQ(Run({"render", Module("TervoVirur64"), "--input", layer, "--output", Path("o.pam"), "--abort-after",
                   "-5"}),
              1);
    EXPECT_NE(errors.find("--abort-after"), std::string::npos) << errors;
    EXPECT_EQ(Run({"render", Module("TervoVirur64"), "--input", layer, "--output", Path("o.pam"), "--abort-after",
                   "soon"}),
              1);
    // A value that is not a number gets its own message, which says a whole number is needed.
    EXPECT_NE(errors.find("--abort-after takes a whole number"), std::string::npos) << errors;
}

}  // namespace
