// The built module, loaded as the host loads it and driven through its entry point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/fxhost/host_sim.h"
#include "tools/fxhost/image_io.h"
#include "tools/fxhost/module_loader.h"

namespace {

// Joins the FX_PLUGIN_DIR macro, which must expand to a string, with the module's file name.
std::string ModulePath() { return std::string(FX_PLUGIN_DIR) + "/TervoWaterFall64.AEX"; }

}  // namespace

TEST(EmitterModule, SetsUpRefreshesRendersASequenceAndCleansUp) {
    CLoadedModule module;
    // Load returns an empty string on success, so any failure text it returns is printed by the
    // assertion.
    ASSERT_EQ(module.Load(ModulePath()), "");
    const PF_EntryPointFunc entry = module.Entry();
    CHostSim host;
    ASSERT_EQ(host.Call(entry, PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
    ASSERT_EQ(host.Call(entry, PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
    ASSERT_EQ(host.Params().size(), 82u);
    EXPECT_EQ(host.out.num_params, 82);
    // Each definition gets a value before the overrides below; the 64 and 48 match the frame size
    // set on in.width and in.height.
    for (PF_ParamDef& def : host.Params()) SetDefaultValue(def, 64, 48);
    host.Params()[81].u.pd.value = 2;  // "Normal"
    // 10 << 16 is 10.0 in the host's 16.16 fixed-point form.
    host.Params()[17].u.fd.value = 10 << 16;
    host.in.width = 64;
    host.in.height = 48;
    ASSERT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
    ASSERT_EQ(host.Call(entry, PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
    // With these values, the refresh folds row 13 and leaves row 7 live, as kDefaultStates in the
    // parameter tests also expects.
    EXPECT_NE(host.Params()[13].flags & PF_ParamFlag_COLLAPSE_TWIRLY, 0);
    EXPECT_EQ(host.Params()[7].ui_flags & PF_PUI_DISABLED, 0);

    CFrame input, output;
    MakeFrame(input, 64, 48, false);
    for (size_t i = 0; i < input.storage.size(); i += 4) input.storage[i] = 255;  // opaque black
    std::vector<std::vector<uint8_t>> frames;
    // The last time goes back to 0, which restarts the simulation, so frame 3 must match frame 0.
    for (A_long time : {0, 1, 2, 0}) {
        MakeFrame(output, 64, 48, false);
        host.in.current_time = time;
        ASSERT_EQ(host.Render(entry, &input.layer, &output.layer), PF_Err_NONE);
        // The storage is copied because output is rebuilt on the next pass.
        frames.push_back(output.storage);
    }
    EXPECT_NE(frames[0], input.storage);  // particles drawn over the layer
    EXPECT_NE(frames[1], frames[0]);
    EXPECT_NE(frames[2], frames[1]);
    EXPECT_EQ(frames[3], frames[0]);  // back at time 0: the same picture

    // The render after the flatten must still return no error, and the re-setup must succeed,
    // before the teardown.
    ASSERT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_FLATTEN), PF_Err_NONE);
    MakeFrame(output, 64, 48, false);
    EXPECT_EQ(host.Render(entry, &input.layer, &output.layer), PF_Err_NONE);
    ASSERT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_RESETUP), PF_Err_NONE);
    ASSERT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
    ASSERT_EQ(host.Call(entry, PF_Cmd_GLOBAL_SETDOWN), PF_Err_NONE);
    // Every handle and suite handed out must have been returned by the two set-downs.
    EXPECT_EQ(host.HandlesOutstanding(), 0);
    EXPECT_EQ(host.SuitesHeld(), 0);
}
