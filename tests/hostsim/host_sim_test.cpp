// The reference host's own promises: handles keep their bytes while moving, suites are given by
// name and version and can be withheld, parameters are appended in call order.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/fxhost/host_sim.h"

namespace {

// The input record of the last command MiniModule saw; the suite test reaches the host's suite
// table through it after Call returns.
PF_InData* g_in = nullptr;
// The address each lock of the sequence handle returned, in order. It outlives a test, so a test
// clears it first.
std::vector<void*> g_addresses;

// A module in miniature: each command exercises one host service.
PF_Err MiniModule(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef*[], PF_LayerDef*, void*) {
    g_in = in;
    switch (cmd) {
    case PF_Cmd_SEQUENCE_SETUP: {
        // 16 bytes hold the fifteen letters and the null after them.
        out->sequence_data = in->utils->host_new_handle(16);
        // After FailNextHandle the host returns null here, and the command reports
        // kSequenceHandleFailure, which the first test expects from Call.
        if (out->sequence_data == nullptr) return kSequenceHandleFailure;
        auto* bytes = static_cast<uint8_t*>(in->utils->host_lock_handle(out->sequence_data));
        std::memcpy(bytes, "fifteen letters", 16);
        // Each lock's address is recorded. Render compares the bytes again under a new lock, so
        // the contents must survive the host moving the block.
        g_addresses.push_back(bytes);
        in->utils->host_unlock_handle(out->sequence_data);
        return PF_Err_NONE;
    }
    case PF_Cmd_RENDER: {
        auto* bytes = static_cast<uint8_t*>(in->utils->host_lock_handle(in->sequence_data));
        g_addresses.push_back(bytes);
        const bool same = std::memcmp(bytes, "fifteen letters", 16) == 0;
        in->utils->host_unlock_handle(in->sequence_data);
        // Any non-zero return becomes Render's result, failing the ASSERT_EQ against 0.
        return same ? PF_Err_NONE : 1;
    }
    case PF_Cmd_SEQUENCE_SETDOWN:
        // Disposing brings HandlesOutstanding from 1 to 0. The test expects the null written to
        // out->sequence_data to reach host.in.sequence_data, as after setup it expects the two to
        // match.
        in->utils->host_dispose_handle(in->sequence_data);
        out->sequence_data = nullptr;
        return PF_Err_NONE;
    case PF_Cmd_PARAMS_SETUP: {
        PF_ParamDef def{};
        // Each add passes index -1. The test expects the three to follow the input layer in call
        // order: p0 at 1 up to p2 at 3.
        for (int i = 0; i < 3; ++i) {
            def.param_type = PF_Param_SLIDER;
            std::snprintf(def.name, sizeof def.name, "p%d", i);
            // The first error ends the loop and is returned unchanged, so the host's injected code
            // reaches Call's result.
            if (PF_Err err = in->inter.add_param(in->effect_ref, -1, &def)) return err;
        }
        return PF_Err_NONE;
    }
    default: return PF_Err_NONE;
    }
}

TEST(HostSimTest, HandlesKeepTheirBytesAndMoveAtEachLock) {
    CHostSim host;
    g_addresses.clear();
    // Setup's lock records the first address, and each Render locks once more: three addresses
    // after two renders.
    ASSERT_EQ(host.Call(MiniModule, PF_Cmd_SEQUENCE_SETUP), 0);
    ASSERT_EQ(host.in.sequence_data, host.out.sequence_data);
    PF_LayerDef layer{};
    ASSERT_EQ(host.Render(MiniModule, &layer, &layer), 0);
    ASSERT_EQ(host.Render(MiniModule, &layer, &layer), 0);
    ASSERT_EQ(g_addresses.size(), 3u);
    // Neighbouring locks must give different addresses, so the host moves the block at each lock
    // and a module cannot keep a pointer across an unlock.
    EXPECT_NE(g_addresses[0], g_addresses[1]);
    EXPECT_NE(g_addresses[1], g_addresses[2]);
    EXPECT_EQ(host.HandlesOutstanding(), 1);
    host.Call(MiniModule, PF_Cmd_SEQUENCE_SETDOWN);
    EXPECT_EQ(host.HandlesOutstanding(), 0);
    EXPECT_EQ(host.in.sequence_data, nullptr);
    // Only the next host_new_handle fails. MiniModule turns the null it gets into
    // kSequenceHandleFailure.
    host.FailNextHandle();
    EXPECT_EQ(host.Call(MiniModule, PF_Cmd_SEQUENCE_SETUP), kSequenceHandleFailure);
}

TEST(HostSimTest, SuitesByNameAndVersionAndWithheld) {
    CHostSim host;
    // MiniModule does nothing at ABOUT but store g_in, which opens the host's suite table to the
    // lines below.
    host.Call(MiniModule, PF_Cmd_ABOUT);
    const void* suite = nullptr;
    EXPECT_EQ(g_in->pica_basicP->AcquireSuite(kPFParamUtilsSuite, 2, &suite), 0);
    EXPECT_NE(suite, nullptr);
    g_in->pica_basicP->ReleaseSuite(kPFParamUtilsSuite, 2);
    // Version 2 is given and released. Version 1 of the same suite is refused, and the out pointer
    // is set back to null.
    EXPECT_NE(g_in->pica_basicP->AcquireSuite(kPFParamUtilsSuite, 1, &suite), 0);
    EXPECT_EQ(suite, nullptr);
    // Withholding refuses even the version that was given before. SuitesHeld is then 0 because the
    // one acquire that succeeded was released and refusals count nothing.
    host.Withhold(kPFParamUtilsSuite);
    EXPECT_NE(g_in->pica_basicP->AcquireSuite(kPFParamUtilsSuite, 2, &suite), 0);
    EXPECT_EQ(suite, nullptr);
    EXPECT_EQ(host.SuitesHeld(), 0);
}

TEST(HostSimTest, ParametersAppendInOrderAndAFailureIsPassedOn) {
    CHostSim host;
    ASSERT_EQ(host.Call(MiniModule, PF_Cmd_PARAMS_SETUP), 0);
    // Four entries: the input layer at index 0, then the three sliders.
    ASSERT_EQ(host.Params().size(), 4u);
    EXPECT_STREQ(host.Params()[1].name, "p0");
    EXPECT_STREQ(host.Params()[3].name, "p2");
    // FindParam counts the input layer, so p1 is at 2, not 1.
    EXPECT_EQ(host.FindParam("p1"), 2);
    CHostSim failing;
    // The add that would fill index 2 returns 33. p0 is kept, p1 never lands, and MiniModule
    // passes 33 on, leaving two entries.
    failing.FailAddParamAt(2, 33);
    EXPECT_EQ(failing.Call(MiniModule, PF_Cmd_PARAMS_SETUP), 33);
    EXPECT_EQ(failing.Params().size(), 2u);
}

// What a module sees of the host at a render: the whole input record filled, the layers
// completed, the callbacks of the interaction table in their slots.
struct CSeen {
    // Copies rather than pointers, so they can still be checked after Render returns.
    PF_InData in;
    PF_LayerDef input, output;
    PF_Err abortResult, progressResult;
    A_long windowType;
};
CSeen g_seen;

PF_Err Observer(PF_Cmd cmd, PF_InData* in, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
    if (cmd == PF_Cmd_RENDER) {
        g_seen.in = *in;
        g_seen.input = params[0]->u.ld;
        g_seen.output = *output;
        // Both callbacks are called from inside the render, where the test needs each to answer 0.
        g_seen.abortResult = in->inter.abort(in->effect_ref);
        g_seen.progressResult = in->inter.progress(in->effect_ref, 1, 2);
    }
    // The context handle is dereferenced once to reach the window record, so the handle must come
    // from host.EffectWindow.
    if (cmd == PF_Cmd_EVENT) g_seen.windowType = (*static_cast<PF_EventExtra*>(extra)->contextH)->w_type;
    return PF_Err_NONE;
}

TEST(HostSimTest, FillsTheRecordsAsTheHostDoes) {
    CHostSim host;
    // The record must then show total_time 5, one step of time_step 1 past the frame rendered.
    host.in.current_time = 4;
    PF_LayerDef input{}, output{};
    input.width = output.width = 20;
    input.height = output.height = 10;
    ASSERT_EQ(host.Render(Observer, &input, &output), 0);
    const PF_InData& in = g_seen.in;
    EXPECT_EQ(in.version.major, 13);
    EXPECT_EQ(in.version.minor, 20);
    EXPECT_EQ(in.quality, PF_Quality_HI);
    EXPECT_EQ(in.width, 20);
    EXPECT_EQ(in.height, 10);
    // Only the input layer is counted, since no parameters were added to this host.
    EXPECT_EQ(in.num_params, 1);
    EXPECT_EQ(in.time_step, 1);
    EXPECT_EQ(in.local_time_step, 1);
    EXPECT_EQ(in.time_scale, 1u);
    EXPECT_EQ(in.total_time, 5);
    for (const PF_RationalScale& scale : {in.downsample_x, in.downsample_y, in.pixel_aspect_ratio}) {
        EXPECT_EQ(scale.num, 1);
        EXPECT_EQ(scale.den, 1u);
    }
    EXPECT_EQ(in.extent_hint.right, 20);
    EXPECT_EQ(in.extent_hint.bottom, 10);
    EXPECT_NE(in.utils->get_platform_data, nullptr);
    EXPECT_NE(in.inter.add_param, nullptr);
    EXPECT_NE(in.inter.register_ui, nullptr);
    // checkout_param is expected to stay null while add_param and register_ui are filled.
    EXPECT_EQ(in.inter.checkout_param, nullptr);
    EXPECT_EQ(g_seen.abortResult, 0);
    EXPECT_EQ(g_seen.progressResult, 0);
    for (const PF_LayerDef* layer : {&g_seen.input, &g_seen.output}) {
        EXPECT_EQ(layer->extent_hint.right, 20);
        EXPECT_EQ(layer->extent_hint.bottom, 10);
        EXPECT_EQ(layer->pix_aspect_ratio.num, 1);
        EXPECT_EQ(layer->pix_aspect_ratio.den, 1u);
    }
    PF_EventExtra event{};
    event.contextH = host.EffectWindow();
    // -1 beforehand shows that the value read came from this event and not from an earlier one.
    g_seen.windowType = -1;
    host.Call(Observer, PF_Cmd_EVENT, &event);
    EXPECT_EQ(g_seen.windowType, PF_Window_EFFECT);
}

// A module that lays a record out longer than the host does writes past its end.
PF_Err Overrunner(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef*, void* extra) {
    switch (cmd) {
    // Each command writes one byte at or just past the end of a different record: the input
    // record, 7 bytes past the output record, parameter 0 and 63 bytes past the event record.
    case PF_Cmd_ABOUT: reinterpret_cast<uint8_t*>(in)[sizeof(PF_InData)] = 0; break;
    case PF_Cmd_GLOBAL_SETUP: reinterpret_cast<uint8_t*>(out)[sizeof(PF_OutData) + 7] = 1; break;
    case PF_Cmd_RENDER: reinterpret_cast<uint8_t*>(params[0])[sizeof(PF_ParamDef)] = 2; break;
    case PF_Cmd_EVENT: reinterpret_cast<uint8_t*>(extra)[sizeof(PF_EventExtra) + 63] = 3; break;
    default: break;
    }
    return PF_Err_NONE;
}

TEST(HostSimDeathTest, AWriteBeyondARecordStopsTheHostAndNamesTheRecord) {
    const struct {
        PF_Cmd cmd;
        const char* named;
    } cases[] = {{PF_Cmd_ABOUT, "the input record"},
                 {PF_Cmd_GLOBAL_SETUP, "the output record"},
                 {PF_Cmd_RENDER, "parameter 0"},
                 {PF_Cmd_EVENT, "the event record"}};
    for (const auto& c : cases) {
        // The block runs in a child process, and the host must die naming the command number and
        // the record.
        EXPECT_DEATH(
            {
                CHostSim host;
                PF_LayerDef layer{};
                PF_EventExtra event{};
                if (c.cmd == PF_Cmd_RENDER)
                    host.Render(Overrunner, &layer, &layer);
                else
                    host.Call(Overrunner, c.cmd, &event);
            },
            std::string("command ") + std::to_string(c.cmd) + " wrote past the end of: " + c.named);
    }
    // Writes inside the records are the module's to make.
    CHostSim host;
    // A module that writes only inside the records runs to 0 on a fresh host.
    EXPECT_EQ(host.Call(MiniModule, PF_Cmd_PARAMS_SETUP), 0);
}

// A module that writes the host's own records: each command plants one kind of write.
PF_Err Trespasser(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef*, void*) {
    // params[1] is the slider each death case pushes; the reference is taken before the switch for
    // every command.
    PF_SliderDef& slider = params[1]->u.sd;
    switch (cmd) {
    case PF_Cmd_ABOUT: in->inter.add_param = nullptr; break;
    // Between total_sampL (344 to 347) and src_snd (from 352).
    case PF_Cmd_GLOBAL_SETUP: reinterpret_cast<uint8_t*>(in)[349] = reinterpret_cast<uint8_t*>(in)[350] = 1; break;
    case PF_Cmd_SEQUENCE_SETDOWN:
        // Ending the instance's record in the input record as well as in the output record.
        in->sequence_data = nullptr;
        out->sequence_data = nullptr;
        break;
    // The layer's width is the host's to set, so this is expected to be named "parameter 0's
    // u.ld.width".
    case PF_Cmd_RENDER: params[0]->u.ld.width = 1; break;
    // Greying out by writing the definition instead of through the host's update callback.
    case PF_Cmd_UPDATE_PARAMS_UI: params[1]->ui_flags |= PF_PUI_DISABLED; break;
    // A value the host takes back only with the change flag.
    case PF_Cmd_EVENT: slider.value = 5; break;
    case PF_Cmd_USER_CHANGED_PARAM:
        slider.value = 5;
        params[1]->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
        // Here the value comes with its change flag and is let through, so only valid_max is
        // reported.
        slider.valid_max = 9;
        break;
    // A value at a command where the host takes none back.
    case PF_Cmd_SEQUENCE_RESETUP:
        // At SEQUENCE_RESETUP no value is taken back, so the flag and the value are both reported,
        // the flag first.
        slider.value = 5;
        params[1]->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
        break;
    default: break;
    }
    return PF_Err_NONE;
}

TEST(HostSimDeathTest, AWriteIntoTheHostsRecordsStopsTheHostAndNamesTheField) {
    const struct {
        PF_Cmd cmd;
        const char* named;
    } cases[] = {
        {PF_Cmd_ABOUT, "the input record's inter.add_param"},
        {PF_Cmd_GLOBAL_SETUP, "the input record's byte 349"},
        {PF_Cmd_SEQUENCE_SETDOWN, "the input record's sequence_data"},
        {PF_Cmd_RENDER, "parameter 0's u.ld.width"},
        {PF_Cmd_UPDATE_PARAMS_UI, "parameter 1's ui_flags"},
        {PF_Cmd_EVENT, "parameter 1's u.sd.value without PF_ChangeFlag_CHANGED_VALUE"},
        {PF_Cmd_USER_CHANGED_PARAM, "parameter 1's u.sd.valid_max"},
        {PF_Cmd_SEQUENCE_RESETUP, "parameter 1's uu.change_flags, parameter 1's u.sd.value"},
    };
    // Each case builds a fresh host with a slider at index 1 and a non-null sequence_data, so the
    // setdown case has something to clear. The trailing newline in the message means no further
    // field may follow the ones named.
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                CHostSim host;
                PF_ParamDef slider{};
                slider.param_type = PF_Param_SLIDER;
                slider.u.sd.valid_max = 10;
                host.Params().push_back(slider);
                host.in.sequence_data = reinterpret_cast<PF_Handle>(&host);
                PF_LayerDef layer{};
                PF_EventExtra event{};
                PF_UserChangedParamExtra changed{1};
                if (c.cmd == PF_Cmd_RENDER)
                    host.Render(Trespasser, &layer, &layer);
                else
                    host.Call(Trespasser, c.cmd, c.cmd == PF_Cmd_EVENT ? static_cast<void*>(&event) : &changed);
            },
            std::string("command ") + std::to_string(c.cmd) + " wrote what only the host writes: " + c.named + "\n");
    }
}

// What a module may write: its output record, the event's answer, a value with its change flag at
// an event, and a definition's interface state through the host's update callback.
PF_Err Keeper(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef*, void* extra) {
    // The output record is the module's own, so these writes at any command are not reported.
    out->out_flags = PF_OutFlag_REFRESH_UI;
    out->sequence_data = nullptr;
    if (cmd == PF_Cmd_EVENT) {
        // The event's answer, which the host copies back into the caller's event.
        static_cast<PF_EventExtra*>(extra)->evt_out_flags = PF_EO_HANDLED_EVENT;
        params[1]->u.sd.value = 7;
        // With the change flag set, the value is taken back as 7. Without it, the host dies, as
        // the Trespasser event case shows.
        params[1]->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
    }
    if (cmd == PF_Cmd_UPDATE_PARAMS_UI) {
        const void* suite = nullptr;
        in->pica_basicP->AcquireSuite(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion2, &suite);
        // A copy is changed and handed to PF_UpdateParamUI. Writing params[1] directly is what the
        // Trespasser case at UPDATE_PARAMS_UI dies on.
        PF_ParamDef copy = *params[1];
        copy.ui_flags |= PF_PUI_DISABLED;
        static_cast<const PF_ParamUtilsSuite2*>(suite)->PF_UpdateParamUI(in->effect_ref, 1, &copy);
        in->pica_basicP->ReleaseSuite(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion2);
    }
    return PF_Err_NONE;
}

TEST(HostSimTest, WhatAModuleMayWriteComesBack) {
    CHostSim host;
    PF_ParamDef slider{};
    slider.param_type = PF_Param_SLIDER;
    slider.u.sd.valid_max = 10;
    host.Params().push_back(slider);
    PF_EventExtra event{};
    ASSERT_EQ(host.Call(Keeper, PF_Cmd_EVENT, &event), 0);
    EXPECT_EQ(event.evt_out_flags, PF_EO_HANDLED_EVENT);
    EXPECT_EQ(host.Params()[1].u.sd.value, 7);
    ASSERT_EQ(host.Call(Keeper, PF_Cmd_UPDATE_PARAMS_UI), 0);
    // Exactly PF_PUI_DISABLED arrives through the callback, and the value set at the event is
    // still 7 after the update.
    EXPECT_EQ(host.Params()[1].ui_flags, PF_PUI_DISABLED);
    EXPECT_EQ(host.Params()[1].u.sd.value, 7);
}

// A popup takes a choice name or its 1-based number up to num_choices; 4 of 3 is refused. Points
// and fixed sliders become 16.16: 10.5 is 10 << 16 plus 32768, and 12.25 adds 16384. A fixed value
// is refused above valid_max (101 over 100) or when it overflows (1e999). Colour channels run from
// 0 to 255.
TEST(HostSimTest, ValuesAreTakenInTheUnitsOfTheEffectPanel) {
    PF_ParamDef popup{};
    popup.param_type = PF_Param_POPUP;
    popup.u.pd.num_choices = 3;
    popup.u.pd.namesptr = "Replace|Normal|Add";
    EXPECT_EQ(SetParamFromText(popup, "Add"), "");
    EXPECT_EQ(popup.u.pd.value, 3);
    EXPECT_EQ(SetParamFromText(popup, "2"), "");
    EXPECT_EQ(popup.u.pd.value, 2);
    EXPECT_NE(SetParamFromText(popup, "4"), "");
    PF_ParamDef point{};
    point.param_type = PF_Param_POINT;
    EXPECT_EQ(SetParamFromText(point, "10.5,-3"), "");
    EXPECT_EQ(point.u.td.x_value, 10 * 65536 + 32768);
    EXPECT_EQ(point.u.td.y_value, -3 * 65536);
    PF_ParamDef fixed{};
    fixed.param_type = PF_Param_FIX_SLIDER;
    fixed.u.fd.valid_min = 0;
    fixed.u.fd.valid_max = 100 << 16;
    EXPECT_EQ(SetParamFromText(fixed, "12.25"), "");
    EXPECT_EQ(fixed.u.fd.value, 12 * 65536 + 16384);
    EXPECT_NE(SetParamFromText(fixed, "101"), "");
    EXPECT_NE(SetParamFromText(fixed, "1e999"), "");
    PF_ParamDef colour{};
    colour.param_type = PF_Param_COLOR;
    EXPECT_EQ(SetParamFromText(colour, "255,128,0"), "");
    EXPECT_EQ(colour.u.cd.value.green, 128);
    EXPECT_NE(SetParamFromText(colour, "256,0,0"), "");
    // A point default in percent of the layer becomes pixels.
    PF_ParamDef start{};
    start.param_type = PF_Param_POINT;
    start.u.td.x_dephault = 20 << 16;
    start.u.td.y_dephault = 50 << 16;
    // The dephaults are percents of the layer in 16.16: 20% of 1920 is 384 and 50% of 1080 is 540,
    // stored back in 16.16 as pixels.
    SetDefaultValue(start, 1920, 1080);
    EXPECT_EQ(start.u.td.x_value, 384 << 16);
    EXPECT_EQ(start.u.td.y_value, 540 << 16);
}

TEST(HostSimTest, APathTakesTheIdOfAMaskOrZero) {
    // A refused value leaves the ID the parameter had (7 here).
    struct Row {
        const char* text;
        bool taken;
        PF_PathID id;
    };
    // Only plain decimal digits up to the 32-bit unsigned maximum are taken. A sign, a fraction,
    // an empty text, a word or an overflow is refused with one message, and ID 7 is kept.
    const Row rows[] = {
        {"0", true, 0},           {"1", true, 1},         {"4294967295", true, 4294967295u},
        {"4294967296", false, 7}, {"-1", false, 7},       {"+1", false, 7},
        {"1.5", false, 7},        {"", false, 7},         {"mask", false, 7},
        {"99999999999999999999999", false, 7},
    };
    for (const Row& row : rows) {
        PF_ParamDef path{};
        path.param_type = PF_Param_PATH;
        path.u.path_d.path_id = 7;
        const std::string expected = SetParamFromText(path, row.text);
        EXPECT_EQ(expected.empty(), row.taken) << row.text;
        if (!row.taken) {
            EXPECT_EQ(expected, "a mask ID: 0 (no mask) or a whole number up to 4294967295") << row.text;
        }
        EXPECT_EQ(path.u.path_d.path_id, row.id) << row.text;
    }
}

// What a render at reduced resolution hands the module, seen from inside the render.
struct CSeenReduced {
    // width and height come from in (the full layer), while layerWidth is the width of params[0],
    // the reduced frame.
    A_long width = 0, height = 0, layerWidth = 0;
    PF_RationalScale downsampleX{}, downsampleY{};
    PF_Fixed pointX = 0, pointY = 0;
};
CSeenReduced g_reduced;

PF_Err ReducedObserver(PF_Cmd cmd, PF_InData* in, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*, void*) {
    // Recorded only at render; params[1] is the point parameter the test pushed.
    if (cmd == PF_Cmd_RENDER)
        g_reduced = {in->width, in->height, params[0]->u.ld.width, in->downsample_x, in->downsample_y,
                     params[1]->u.td.x_value, params[1]->u.td.y_value};
    return PF_Err_NONE;
}

TEST(HostSimTest, AReducedRenderKeepsTheLayerSizeAndHandsPointsInReducedPixels) {
    // A 320 x 180 layer with a point at (301, -41): at 1/N the point is (301 / N, -41 / N) in
    // 16.16, cut toward zero; 1/2 gives (150.5, -20.5).
    struct Row {
        int factor, frameWidth, frameHeight;
        PF_Fixed x, y;
    };
    // At 1/8, 301 / 8 = 37.625 gives 37 << 16 plus 40960, and -41 / 8 = -5.125 gives -(5 << 16
    // plus 8192). The frame is 40 x 23: 180 / 8 = 22.5 rounds up to 23.
    const Row rows[] = {{1, 320, 180, 301 << 16, -(41 << 16)},
                        {2, 160, 90, 150 * 65536 + 32768, -(20 * 65536 + 32768)},
                        {8, 40, 23, 37 * 65536 + 40960, -(5 * 65536 + 8192)}};
    for (const Row& row : rows) {
        CHostSim host;
        PF_ParamDef point{};
        point.param_type = PF_Param_POINT;
        point.u.td.x_value = 301 << 16;
        point.u.td.y_value = -(41 << 16);
        host.Params().push_back(point);
        // The factor and the full layer size are given here; in->width and height stay 320 x 180
        // whatever the frame's size.
        host.SetDownsample(row.factor, 320, 180);
        PF_LayerDef layer{};
        layer.width = row.frameWidth;
        layer.height = row.frameHeight;
        ASSERT_EQ(host.Render(ReducedObserver, &layer, &layer), 0);
        EXPECT_EQ(g_reduced.width, 320) << row.factor;
        EXPECT_EQ(g_reduced.height, 180) << row.factor;
        EXPECT_EQ(g_reduced.layerWidth, row.frameWidth);
        EXPECT_EQ(g_reduced.downsampleX.num, 1);
        EXPECT_EQ(g_reduced.downsampleX.den, static_cast<A_u_long>(row.factor));
        EXPECT_EQ(g_reduced.downsampleY.num, 1);
        EXPECT_EQ(g_reduced.downsampleY.den, static_cast<A_u_long>(row.factor));
        EXPECT_EQ(g_reduced.pointX, row.x) << row.factor;
        EXPECT_EQ(g_reduced.pointY, row.y) << row.factor;
        // The value the user set stays in pixels of the full layer.
        EXPECT_EQ(host.Params()[1].u.td.x_value, 301 << 16);
        EXPECT_EQ(host.Params()[1].u.td.y_value, -(41 << 16));
    }
}

}  // namespace
