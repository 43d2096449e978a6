// The per-instance record of preset strips: set-up, flatten, re-setup and set-down.
#include <gtest/gtest.h>

#include <string>

#include "framework/preset_strip.h"
#include "framework/strip_sequence.h"
#include "tests/rays/rays_test_host.h"
#include "tools/fxhost/module_loader.h"

namespace {

// Copies the record out between a lock and an unlock so no lock stays held; a missing handle gives
// a zeroed record. The copy is shallow, so blocks still points into the handle's memory and is
// usable only before set-down.
CStripSequenceData RecordOf(CHostSim& host) {
    CStripSequenceData copy{};
    PF_Handle handle = host.in.sequence_data;
    if (handle == nullptr) return copy;
    copy = *static_cast<CStripSequenceData*>(host.in.utils->host_lock_handle(handle));
    host.in.utils->host_unlock_handle(handle);
    return copy;
}

}  // namespace

// Set-up declares one record's flat size and two strips, reachable through the record and through
// StripRecordStrips on the locked pointer; after set-down no handle remains, and a null record
// gives no strips and a count of 0.
TEST(StripSequence, SetUpHoldsTheTwoStripsOfTheRays) {
    ResetRaysGlobals();
    CHostSim host;
    ASSERT_EQ(host.Call(RaysTestEntry, PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
    EXPECT_EQ(host.out.flat_sdata_size, sizeof(CStripSequenceData));
    const CStripSequenceData record = RecordOf(host);
    EXPECT_EQ(record.blocks->stripCount, 2);
    ASSERT_NE(record.blocks->strips, nullptr);
    int count = 0;
    void* locked = host.in.utils->host_lock_handle(host.in.sequence_data);
    EXPECT_NE(StripRecordStrips(locked, &count), nullptr);
    host.in.utils->host_unlock_handle(host.in.sequence_data);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(host.Call(RaysTestEntry, PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
    EXPECT_EQ(host.HandlesOutstanding(), 0);
    EXPECT_EQ(StripRecordStrips(nullptr, &count), nullptr);
    EXPECT_EQ(count, 0);
}

// Set-up returns -108 when its handle cannot be had, sets no record and leaks nothing.
TEST(StripSequence, AHandleThatCannotBeHadLeavesNoRecord) {
    ResetRaysGlobals();
    CHostSim host;
    host.FailNextHandle();
    EXPECT_EQ(host.Call(RaysTestEntry, PF_Cmd_SEQUENCE_SETUP), -108);
    EXPECT_EQ(host.out.sequence_data, nullptr);
    EXPECT_EQ(host.HandlesOutstanding(), 0);
}

TEST(StripSequence, FlattenDropsTheRecordAndReSetupBuildsAFreshOne) {
    ResetRaysGlobals();
    CHostSim host;
    ASSERT_EQ(host.Call(RaysTestEntry, PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
    auto* record = static_cast<CStripSequenceData*>(host.in.utils->host_lock_handle(host.in.sequence_data));
    // The mark on strip 1 shows whether a later step keeps this record or builds another.
    record->blocks->strips[1].first = 3;
    host.in.utils->host_unlock_handle(host.in.sequence_data);
    // A re-setup with the record present keeps it.
    ASSERT_EQ(host.Call(RaysTestEntry, PF_Cmd_SEQUENCE_RESETUP), PF_Err_NONE);
    EXPECT_EQ(RecordOf(host).blocks->strips[1].first, 3);

    // Flatten frees the handle and clears in.sequence_data.
    ASSERT_EQ(host.Call(RaysTestEntry, PF_Cmd_SEQUENCE_FLATTEN), PF_Err_NONE);
    EXPECT_EQ(host.in.sequence_data, nullptr);
    EXPECT_EQ(host.HandlesOutstanding(), 0);
    // Between a flatten and the re-setup a render still works: it never reads the record.
    CFrame input, output;
    MakeFrame(input, 16, 16, false);
    MakeFrame(output, 16, 16, false);
    // The render needs declared parameters with values, set here for a 16 by 16 layer.
    ASSERT_EQ(host.Call(RaysTestEntry, PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
    for (PF_ParamDef& def : host.Params()) SetDefaultValue(def, 16, 16);
    EXPECT_EQ(host.Render(RaysTestEntry, &input.layer, &output.layer), PF_Err_NONE);
    // Set-down without a record does nothing.
    EXPECT_EQ(host.Call(RaysTestEntry, PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);

    // With no record held, re-setup builds a fresh one, so the mark is gone; a second set-down
    // after the first must still succeed and free nothing twice.
    ASSERT_EQ(host.Call(RaysTestEntry, PF_Cmd_SEQUENCE_RESETUP), PF_Err_NONE);
    const CStripSequenceData fresh = RecordOf(host);
    EXPECT_EQ(fresh.blocks->stripCount, 2);
    EXPECT_EQ(fresh.blocks->strips[1].first, 0);
    EXPECT_EQ(host.Call(RaysTestEntry, PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
    EXPECT_EQ(host.Call(RaysTestEntry, PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
    EXPECT_EQ(host.HandlesOutstanding(), 0);
}

// One strip per set name, for 0, 1 and 5 names; the direct call writes only out.sequence_data, so
// in is pointed at it before the record is read.
TEST(StripSequence, AnyNumberOfStripsFromSetNames) {
    ResetRaysGlobals();
    CHostSim host;
    host.Call(RaysTestEntry, PF_Cmd_PARAMS_SETUP);  // the host records need one command first
    const char* const sets[5] = {"A", "B", "C", "D", "E"};
    for (int n : {0, 1, 5}) {
        ASSERT_EQ(SetupStripRecord(&host.in, &host.out, sizeof(CStripSequenceData), RecordBlocksOf<CStripSequenceData>,
                                   sets, n),
                  PF_Err_NONE)
            << n;
        host.in.sequence_data = host.out.sequence_data;
        EXPECT_EQ(RecordOf(host).blocks->stripCount, n);
        EXPECT_EQ(StripSequenceSetdown(&host.in, &host.out, nullptr, nullptr), PF_Err_NONE);
        EXPECT_EQ(host.HandlesOutstanding(), 0) << n;
    }
}

// Loads the built module from disk, where an empty string from Load means success, and drives its
// whole life cycle through the entry point alone.
TEST(RaysModule, TheBuiltModuleSetsUpRefreshesRendersAndCleansUp) {
    CLoadedModule module;
    ASSERT_EQ(module.Load(std::string(FX_PLUGIN_DIR) + "/TervoRays64.AEX"), "");
    const PF_EntryPointFunc entry = module.Entry();
    CHostSim host;
    ASSERT_EQ(host.Call(entry, PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
    ASSERT_EQ(host.Call(entry, PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
    ASSERT_EQ(host.Params().size(), 59u);
    for (PF_ParamDef& def : host.Params()) SetDefaultValue(def, 64, 48);
    host.Params()[58].u.pd.value = 2;  // "Normal"
    host.in.width = 64;
    host.in.height = 48;
    ASSERT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
    ASSERT_EQ(host.Call(entry, PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
    // After the refresh row 24 Motion direction is folded and row 22 Shift of path greyed, as in
    // the default states of the interface rules.
    EXPECT_NE(host.Params()[24].flags & PF_ParamFlag_COLLAPSE_TWIRLY, 0);
    EXPECT_NE(host.Params()[22].ui_flags & PF_PUI_DISABLED, 0);

    CFrame input, output;
    MakeFrame(input, 64, 48, false);
    for (size_t i = 0; i < input.storage.size(); i += 4) input.storage[i] = 255;  // opaque black
    std::vector<std::vector<uint8_t>> frames;
    // Times 0, 4, 0: the first frame must differ from the input, time 4 must change it, and time 0
    // again must reproduce it byte for byte.
    for (A_long time : {0, 4, 0}) {
        MakeFrame(output, 64, 48, false);
        host.in.current_time = time;
        ASSERT_EQ(host.Render(entry, &input.layer, &output.layer), PF_Err_NONE);
        frames.push_back(output.storage);
    }
    EXPECT_NE(frames[0], input.storage);
    EXPECT_NE(frames[1], frames[0]);
    EXPECT_EQ(frames[2], frames[0]);

    // A render between flatten and re-setup must succeed, and after global set-down no handle or
    // suite may remain.
    ASSERT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_FLATTEN), PF_Err_NONE);
    ASSERT_EQ(host.Render(entry, &input.layer, &output.layer), PF_Err_NONE);
    ASSERT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_RESETUP), PF_Err_NONE);
    ASSERT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
    ASSERT_EQ(host.Call(entry, PF_Cmd_GLOBAL_SETDOWN), PF_Err_NONE);
    EXPECT_EQ(host.HandlesOutstanding(), 0);
    EXPECT_EQ(host.SuitesHeld(), 0);
}
