// The lens-flare module's per-instance record of five preset strips and its panel handlers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "effects/flare/lens_flare_module.h"
#include "framework/module.h"
#include "framework/preset_strip.h"
#include "framework/strip_sequence.h"
#include "render/render_state.h"
#include "tests/flare/flare_test_host.h"

namespace {

// The environment variable FX_SOURCE_DIR overrides the compile-time root. The trailing backslash
// is kept because entry paths are this prefix plus a file name, as the crown.txt check expects.
std::string FixtureFolder() {
    const char* root = std::getenv("FX_SOURCE_DIR");
    return std::string(root != nullptr ? root : FX_SOURCE_DIR) + "/tests/flare/fixtures\\";
}

}  // namespace

TEST(FlareSequenceSetup, LoadsTheFiveStripsFromTheirSections) {
    // The global paths must be set before sequence setup, which reads the index and folder from
    // them.
    std::strcpy(g_pluginPaths.effectFolder, FixtureFolder().c_str());
    std::strcpy(g_pluginPaths.presetIndexPath, (FixtureFolder() + "lensflare.prs").c_str());
    CFlareHost h;
    ASSERT_EQ(h.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
    EXPECT_EQ(h.host.out.flat_sdata_size, sizeof(CStripSequenceData));
    auto* record = static_cast<CStripSequenceData*>(h.host.in.utils->host_lock_handle(h.host.in.sequence_data));
    ASSERT_EQ(record->blocks->stripCount, 5);
    // "Galo", "Rays", "Spread", "Hoop", "Misc": the last answers "[Miscellaneous]" by its prefix.
    const int expected[5] = {1, 2, 0, 0, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(record->blocks->strips[i].entryCount, expected[i]) << i;
    EXPECT_EQ(std::string(record->blocks->strips[1].entries[1].path), FixtureFolder() + "crown.txt");
    h.host.in.utils->host_unlock_handle(h.host.in.sequence_data);
    EXPECT_EQ(h.Call(PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
    // Setdown must release every handle that setup took.
    EXPECT_EQ(h.host.HandlesOutstanding(), 0);
    // Clears the fixture paths so that later tests start from empty globals.
    g_pluginPaths = CPluginPaths{};
}

TEST(FlareSequenceSetup, AHandleThatCannotBeHadLeavesNoRecord) {
    CFlareHost h;
    // The record's handle request fails. The call returns the host's error and leaves
    // `sequence_data` null, with nothing held.
    h.host.FailNextHandle();
    EXPECT_EQ(h.Call(PF_Cmd_SEQUENCE_SETUP), -108);
    EXPECT_EQ(h.host.out.sequence_data, nullptr);
    EXPECT_EQ(h.host.HandlesOutstanding(), 0);
}

namespace {

// An effect-panel event of this kind on parameter `index`, over a strip-sized control area.
PF_EventExtra PanelEvent(PF_ContextH window, A_long kind, A_long index) {
    PF_EventExtra event{};
    event.contextH = window;
    event.e_type = kind;
    event.effect_win.index = index;
    event.effect_win.area = PF_EA_CONTROL;
    // The control area is 1025 × 75, the size the preset panels declare, with its left edge at 10.
    event.effect_win.current_frame = PF_Rect{10, 20, 10 + 1025, 20 + 75};
    if (kind == PF_Event_DRAW) event.u.draw.update_rect = event.effect_win.current_frame;
    return event;
}

std::vector<PF_ParamDef*> Pointers(CFlareHost& h) {
    std::vector<PF_ParamDef*> p;
    for (PF_ParamDef& def : h.host.Params()) p.push_back(&def);
    return p;
}

}  // namespace

TEST(FlarePanelEvents, DrawEventsReachTheStripOfTheirParameterOnly) {
    const struct {
        A_long index;
        int strip;  // -1: none
    } cases[] = {{9, 0}, {21, 1}, {61, 2}, {75, 3}, {92, 4}, {10, -1}, {1, -1}, {126, -1}};
    for (const auto& c : cases) {
        CFlareHost h;
        ASSERT_EQ(h.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
        PF_EventExtra event = PanelEvent(h.host.EffectWindow(), PF_Event_DRAW, c.index);
        EXPECT_EQ(FlareDrawEvent(&h.host.in, &h.host.out, Pointers(h).data(), nullptr, &event), PF_Err_NONE);
        auto* record = static_cast<CStripSequenceData*>(h.host.in.utils->host_lock_handle(h.host.in.sequence_data));
        // Only the drawn strip takes the frame's left edge of 10. Every other strip keeps 0.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(record->blocks->strips[i].left, i == c.strip ? 10 : 0) << c.index << " strip " << i;
        h.host.in.utils->host_unlock_handle(h.host.in.sequence_data);
        EXPECT_EQ(h.Call(PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
    }
}

TEST(FlarePanelEvents, AnInstanceWithoutARecordIgnoresEveryEvent) {
    CFlareHost h;
    // No sequence setup was called, so the handlers find no record to use.
    ASSERT_EQ(h.host.in.sequence_data, nullptr);
    const PF_ContextH window = h.host.EffectWindow();
    auto params = Pointers(h);
    for (A_long index : {1, 9, 92}) {
        PF_EventExtra draw = PanelEvent(window, PF_Event_DRAW, index);
        PF_EventExtra click = PanelEvent(window, PF_Event_DO_CLICK, index);
        PF_EventExtra cursor = PanelEvent(window, PF_Event_ADJUST_CURSOR, index);
        EXPECT_EQ(FlareDrawEvent(&h.host.in, &h.host.out, params.data(), nullptr, &draw), PF_Err_NONE) << index;
        EXPECT_EQ(FlareClickEvent(&h.host.in, &h.host.out, params.data(), nullptr, &click), PF_Err_NONE) << index;
        EXPECT_EQ(FlareAdjustCursorEvent(&h.host.in, &h.host.out, params.data(), nullptr, &cursor), PF_Err_NONE)
            << index;
    }
    // Handling the events without a record takes no handles.
    EXPECT_EQ(h.host.HandlesOutstanding(), 0);
}
