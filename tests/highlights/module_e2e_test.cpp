// The built highlights module, loaded as the host loads it and driven through its entry point.
#include <gtest/gtest.h>

#include <vector>

#include "framework/preset_strip.h"
#include "framework/strip_sequence.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/module_session.h"
#include "tools/fxhost/image_io.h"

namespace {

class HighlightModuleTest : public CModuleSession {
protected:
    void SetUp() override { Open("TervoHiLight64.AEX", 48, 32); }

    struct CStripView {
        int32_t stripCount, entryCount, left, bottom;
    };
    // What the record holds of its first strip.
    CStripView Strip() {
        auto* record = static_cast<CStripSequenceData*>(host.in.utils->host_lock_handle(host.in.sequence_data));
        const CPresetStrip& strip = record->blocks->strips[0];
        const CStripView view{record->blocks->stripCount, strip.entryCount, strip.left, strip.bottom};
        host.in.utils->host_unlock_handle(host.in.sequence_data);
        return view;
    }

    PF_Err Draw(A_long index) {
        PF_EventExtra event{};
        event.contextH = host.EffectWindow();
        event.e_type = PF_Event_DRAW;
        event.effect_win.index = index;
        event.effect_win.area = PF_EA_CONTROL;
        event.effect_win.current_frame = PF_Rect{10, 20, 10 + 1025, 20 + 75};
        event.u.draw.update_rect = event.effect_win.current_frame;
        return host.Call(entry, PF_Cmd_EVENT, &event);
    }
};

}  // namespace

TEST_F(HighlightModuleTest, HasOneStripWithTheShippedPresets) {
    EXPECT_EQ(host.out.num_params, 68);
    const CStripView strip = Strip();
    EXPECT_EQ(strip.stripCount, 1);
    // The "HighLight" section of the shipped highlight.prs names eight presets.
    EXPECT_EQ(strip.entryCount, 8);
}

TEST_F(HighlightModuleTest, DrawsItsStripOnParameterNineteenOnly) {
    // Parameter 2 is a slider here: its draw events leave the strip where it was.
    ASSERT_EQ(Draw(2), PF_Err_NONE);
    EXPECT_EQ(Strip().left, 0);
    ASSERT_EQ(Draw(19), PF_Err_NONE);
    const CStripView strip = Strip();
    EXPECT_EQ(strip.left, 10);
    EXPECT_EQ(strip.bottom, 95);
}

TEST_F(HighlightModuleTest, RendersGlintsOnTheBrightPartAtBothDepths) {
    ASSERT_EQ(host.Call(entry, PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
    EXPECT_NE(host.Params()[9].flags & PF_ParamFlag_COLLAPSE_TWIRLY, 0);
    for (const bool deep : {false, true}) {
        CFrame input, output;
        MakeFrame(input, 48, 32, deep);
        MakeFrame(output, 48, 32, deep);
        // A white square in the middle of opaque black.
        const int full = deep ? 32768 : 255;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x) {
                const int v = x >= 16 && x < 32 && y >= 8 && y < 24 ? full : 0;
                SetFramePixel(input, x, y, full, v, v, v);
            }
        ASSERT_EQ(host.Render(entry, &input.layer, &output.layer), PF_Err_NONE);
        EXPECT_NE(output.storage, input.storage) << deep;
        // Far corners are out of every glint's reach and keep the layer (Add).
        EXPECT_EQ(std::vector<uint8_t>(output.storage.begin(), output.storage.begin() + 8),
                  std::vector<uint8_t>(input.storage.begin(), input.storage.begin() + 8));
    }
}

TEST_F(HighlightModuleTest, AFlattenedInstanceGetsAFreshRecordOrReportsAMissingHandle) {
    ASSERT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_FLATTEN), PF_Err_NONE);
    EXPECT_EQ(host.in.sequence_data, nullptr);
    EXPECT_EQ(Draw(19), PF_Err_NONE);  // no record: nothing to draw, still success
    ASSERT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_RESETUP), PF_Err_NONE);
    ASSERT_NE(host.in.sequence_data, nullptr);
    EXPECT_EQ(Strip().stripCount, 1);
    EXPECT_EQ(Strip().left, 0);

    ASSERT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_FLATTEN), PF_Err_NONE);
    host.FailNextHandle();
    EXPECT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_RESETUP), -108);
    EXPECT_EQ(host.in.sequence_data, nullptr);
}
