// The built lens-flare module, loaded as the host loads it and driven through its entry point.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/preset_strip.h"
#include "framework/strip_sequence.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/module_session.h"
#include "tools/fxhost/image_io.h"

namespace {

class FlareModuleTest : public CModuleSession {
protected:
    void SetUp() override { Open("TervoLensFlare64.AEX", 40, 30); }
};

}  // namespace

TEST_F(FlareModuleTest, AnswersGlobalSetUpAndKeepsFiveStrips) {
    EXPECT_EQ(host.out.my_version, 0x100001);
    EXPECT_EQ(host.out.out_flags, 0x06008454);
    EXPECT_EQ(host.out.out_flags2, 8);
    EXPECT_EQ(host.out.num_params, 127);
    auto* record = static_cast<CStripSequenceData*>(host.in.utils->host_lock_handle(host.in.sequence_data));
    EXPECT_EQ(record->blocks->stripCount, 5);
    host.in.utils->host_unlock_handle(host.in.sequence_data);
}

// The shipped library: every strip offers at least six presets, each with a strip-sized thumbnail
// of its own (no two alike).
TEST_F(FlareModuleTest, EachStripOffersAtLeastSixShippedPresetsWithThumbnailsOfTheirOwn) {
    auto* record = static_cast<CStripSequenceData*>(host.in.utils->host_lock_handle(host.in.sequence_data));
    for (int s = 0; s < record->blocks->stripCount; ++s) {
        const CPresetStrip& strip = record->blocks->strips[s];
        EXPECT_GE(strip.entryCount, 6) << s;
        for (int i = 0; i < strip.entryCount; ++i) {
            const CPresetEntry& e = strip.entries[i];
            ASSERT_NE(e.pixels, nullptr) << e.path;
            EXPECT_EQ(e.width, 88) << e.path;
            EXPECT_EQ(e.height, 66) << e.path;
            for (int j = 0; j < i; ++j)
                EXPECT_NE(std::memcmp(e.pixels, strip.entries[j].pixels, 88 * 66 * 3), 0) << e.path << strip.entries[j].path;
        }
    }
    host.in.utils->host_unlock_handle(host.in.sequence_data);
}

TEST_F(FlareModuleTest, RendersTheDefaultFlareAtBothDepthsAndMixesByTheMixPopup) {
    ASSERT_EQ(host.Call(entry, PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
    EXPECT_NE(host.Params()[74].flags & PF_ParamFlag_COLLAPSE_TWIRLY, 0);  // chroma hoop None folds
    for (const bool deep : {false, true}) {
        CFrame input, output;
        MakeFrame(input, 40, 30, deep);
        MakeFrame(output, 40, 30, deep);
        const int full = deep ? 32768 : 255;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) SetFramePixel(input, x, y, full, full / 4, full / 2, full / 3);
        host.Params()[126].u.pd.value = 1;  // Replace: the flare alone
        ASSERT_EQ(host.Render(entry, &input.layer, &output.layer), PF_Err_NONE);
        const std::vector<uint8_t> flare = output.storage;
        EXPECT_NE(flare, std::vector<uint8_t>(flare.size(), 0)) << deep;
        host.Params()[126].u.pd.value = 3;  // Add: the flare over the layer
        ASSERT_EQ(host.Render(entry, &input.layer, &output.layer), PF_Err_NONE);
        EXPECT_NE(output.storage, flare) << deep;
        EXPECT_NE(output.storage, input.storage) << deep;
        // Channels only grow when light is added.
        for (int c = 1; c < 4; ++c) EXPECT_GE(FrameChannel(output, 12, 9, c), FrameChannel(input, 12, 9, c)) << deep;
    }
}
