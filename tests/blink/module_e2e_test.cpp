// The built blink module, loaded as the host loads it and driven through its entry point.
#include <gtest/gtest.h>

#include "framework/preset_strip.h"
#include "framework/strip_sequence.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/module_session.h"
#include "tools/fxhost/image_io.h"

namespace {

class BlinkModuleTest : public CModuleSession {
protected:
    void SetUp() override { Open("TervoVirur64.AEX", 48, 32); }
};

}  // namespace

TEST_F(BlinkModuleTest, HasOneStripOfTheShippedVirurPresets) {
    EXPECT_EQ(host.out.num_params, 17);
    auto* record = static_cast<CStripSequenceData*>(host.in.utils->host_lock_handle(host.in.sequence_data));
    EXPECT_EQ(record->blocks->stripCount, 1);
    EXPECT_GE(record->blocks->strips[0].entryCount, 5);
    host.in.utils->host_unlock_handle(host.in.sequence_data);
}

TEST_F(BlinkModuleTest, RefreshGreysWhatTheDefaultTypeDoesNotUse) {
    ASSERT_EQ(host.Call(entry, PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
    for (int k = 2; k <= 16; ++k) {
        const bool greyed = (host.Params()[static_cast<size_t>(k)].ui_flags & PF_PUI_DISABLED) != 0;
        EXPECT_EQ(greyed, k == 6 || k == 8) << k;
    }
}

TEST_F(BlinkModuleTest, RendersTheDefaultBlinkOverTheLayerAtBothDepths) {
    for (const bool deep : {false, true}) {
        CFrame input, output;
        MakeFrame(input, 48, 32, deep);
        MakeFrame(output, 48, 32, deep);
        const int full = deep ? 32768 : 255;
        const int grey = full / 4;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x) SetFramePixel(input, x, y, full, grey, grey, grey);
        ASSERT_EQ(host.Render(entry, &input.layer, &output.layer), PF_Err_NONE);
        // Two rays a frame width long from the middle at 15 and 195 degrees, added to the layer:
        // the middle is brighter, a corner far off their axis keeps the layer.
        EXPECT_GT(FrameChannel(output, 24, 16, 1), grey) << deep;
        for (int c = 0; c < 4; ++c) EXPECT_EQ(FrameChannel(output, 47, 0, c), FrameChannel(input, 47, 0, c)) << deep;
    }
}
