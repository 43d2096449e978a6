// Pictures do not depend on how many threads draw them. Each built module, loaded as the host
// loads it, renders its defaults and two busy looks at both depths with FX_THREADS 1, 2, 3 and 8
// (the pool is started again after each global set-down), several frames where the state carries
// from frame to frame; every frame must be the same, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/fxhost/downsample.h"
#include "tools/fxhost/host_sim.h"
#include "tools/fxhost/image_io.h"
#include "tools/fxhost/instance_setup.h"
#include "tools/fxhost/module_loader.h"

namespace {

struct CLook {
    const char* module;
    const char* preset;  // in the shipped family folder; null for the defaults
    const char* name;    // one more setting ("Name" = value), or null
    const char* value;
    int frames;
};

const CLook kLooks[] = {
    {"TervoWaterFall64.AEX", nullptr, "Intensity", "60", 5},
    {"TervoWaterFall64.AEX", "Waterfall/rainbow_mix.txt", "Intensity", "150", 4},
    {"TervoWaterFall64.AEX", "Waterfall/blics_rings.txt", "Intensity", "150", 4},
    {"TervoRays64.AEX", nullptr, nullptr, nullptr, 5},
    {"TervoRays64.AEX", "Rays/rainbow_spray.txt", nullptr, nullptr, 3},
    {"TervoRays64.AEX", "Rays/mixed_types.txt", nullptr, nullptr, 3},
    {"TervoLensFlare64.AEX", nullptr, nullptr, nullptr, 1},
    {"TervoLensFlare64.AEX", "LensFlare/mixed_sprites.txt", "Ring use", "1", 1},
    {"TervoLensFlare64.AEX", "LensFlare/rainbow_hoop.txt", "Type of fascia", "3", 1},
    {"TervoHiLight64.AEX", nullptr, nullptr, nullptr, 1},
    {"TervoHiLight64.AEX", "HighLight/rainbow_blinks.txt", nullptr, nullptr, 1},
    {"TervoHiLight64.AEX", "HighLight/halo_glints.txt", nullptr, nullptr, 1},
    {"TervoVirur64.AEX", nullptr, nullptr, nullptr, 1},
    {"TervoVirur64.AEX", "Virur/golden_arch.txt", nullptr, nullptr, 1},
    {"TervoVirur64.AEX", "Virur/spiky_burst.txt", nullptr, nullptr, 1},
};

const char* const kThreadCounts[] = {"1", "2", "3", "8"};

// The shipped sample frame at a size the tests render quickly.
CPicture SampleFrame(int factor) {
    CPicture full;
    EXPECT_EQ(ReadPicture(std::string(FX_SOURCE_DIR) + "/samples/sample_1920x1080.png", full), "");
    return DownsamplePicture(full, factor);
}

// A picture of the given size cut from the top left of another.
CPicture Cut(const CPicture& picture, int width, int height) {
    CPicture cut;
    cut.width = width;
    cut.height = height;
    cut.bits = picture.bits;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 4; ++x) cut.rgba.push_back(picture.rgba[static_cast<size_t>(y) * picture.width * 4 + x]);
    return cut;
}

// The frames of a look, each as the module left it, drawn with `threads` threads.
std::vector<std::vector<uint8_t>> Render(const CLook& look, const CPicture& picture, bool deep, const char* threads) {
    setenv("FX_THREADS", threads, 1);
    std::vector<std::vector<uint8_t>> frames;
    CLoadedModule module;
    EXPECT_EQ(module.Load(std::string(FX_PLUGIN_DIR) + "/" + look.module), "");
    if (module.Entry() == nullptr) return frames;
    CHostSim host;
    CInstanceSettings settings;
    if (look.preset != nullptr) settings.preset = std::string(FX_SOURCE_DIR) + "/presets/Kelvane/" + look.preset;
    if (look.name != nullptr) settings.sets.emplace_back(look.name, look.value);
    settings.sets.emplace_back("Mix with original", "Normal");  // the mix runs by rows too
    EXPECT_EQ(SetUpInstance(host, module.Entry(), settings, picture.width, picture.height), "");
    CFrame input;
    PictureToFrame(picture, input, deep);
    for (int frame = 0; frame < look.frames; ++frame) {
        host.in.current_time = frame;
        CFrame output;
        MakeFrame(output, picture.width, picture.height, deep);
        EXPECT_EQ(host.Render(module.Entry(), &input.layer, &output.layer), PF_Err_NONE);
        frames.push_back(output.storage);
    }
    EXPECT_EQ(TearDownInstance(host, module.Entry()), "");
    unsetenv("FX_THREADS");
    return frames;
}

std::string Describe(const CLook& look, bool deep, const char* threads) {
    return std::string(look.module) + " " + (look.preset != nullptr ? look.preset : "defaults") + (deep ? " 16" : " 8") +
           " bits, " + threads + " threads";
}

// A frame that lights nothing would prove nothing: the one-thread pictures must differ from the
// input (every look mixes its light with the layer).
void ExpectLit(const std::vector<std::vector<uint8_t>>& frames, const CPicture& picture, bool deep,
               const std::string& what) {
    CFrame input;
    PictureToFrame(picture, input, deep);
    ASSERT_FALSE(frames.empty()) << what;
    EXPECT_NE(frames.back(), input.storage) << what;
}

TEST(ThreadIdentity, EveryLookIsTheSameAtEveryThreadCount) {
    const CPicture picture = SampleFrame(6);  // 320 x 180: bands of 1 to 45 rows
    for (const CLook& look : kLooks)
        for (bool deep : {false, true}) {
            const std::vector<std::vector<uint8_t>> one = Render(look, picture, deep, "1");
            ExpectLit(one, picture, deep, Describe(look, deep, "1"));
            for (const char* threads : kThreadCounts) {
                if (std::string(threads) == "1") continue;
                EXPECT_TRUE(Render(look, picture, deep, threads) == one) << Describe(look, deep, threads);
            }
        }
}

// Frames of one and three rows give every thread a band of one row or none.
TEST(ThreadIdentity, FramesOfFewerRowsThanThreads) {
    const CPicture sample = SampleFrame(6);
    for (int rows : {1, 3}) {
        const CPicture picture = Cut(sample, 50, rows);
        for (const CLook& look : kLooks) {
            if (look.preset != nullptr) continue;
            for (bool deep : {false, true}) {
                const std::vector<std::vector<uint8_t>> one = Render(look, picture, deep, "1");
                for (const char* threads : {"8", "3"})
                    EXPECT_TRUE(Render(look, picture, deep, threads) == one)
                        << Describe(look, deep, threads) << ", " << rows << " rows";
            }
        }
    }
}

}  // namespace
