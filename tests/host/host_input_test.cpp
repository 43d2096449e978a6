// What the built modules do with host records they cannot rely on: an input record of an older
// interface or without the utility table, a parameter list whose definitions are not of the
// declared types or that is too short, a suite the host answers with a null table. Each gets a
// defined result, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tools/fxhost/drawbot_soft.h"
#include "tools/fxhost/host_sim.h"
#include "tools/fxhost/image_io.h"
#include "tools/fxhost/mask_paths.h"
#include "tools/fxhost/module_loader.h"

namespace {

// Every session uses this layer size: it is passed to SetDefaultValue and set as the input's width
// and height before the per-instance set-up.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// The output is filled with this byte before each render. If every byte still holds it afterwards,
// the module wrote nothing.
constexpr uint8_t kMarker = 0xCD;

// The five built modules that every interface test loops over.
const char* const kModules[] = {"TervoWaterFall64.AEX", "TervoRays64.AEX", "TervoLensFlare64.AEX",
                                "TervoHiLight64.AEX", "TervoVirur64.AEX"};

// A built module taken through global, parameter and per-instance set-up on a small layer, with
// the soft drawing suites; the set-downs run at the end.
class CSession {
public:
    // Steps run in a fixed order: load, then register the soft drawing, custom UI, app and mask
    // path suites. The caller's prepare runs after these defaults, then global set-up, parameter
    // set-up, defaults, layer size and sequence set-up. The EXPECTs let a failed step report
    // without stopping the session.
    explicit CSession(const std::string& moduleFile, const std::function<void(CHostSim&)>& prepare = nullptr) {
        EXPECT_EQ(module.Load(std::string(FX_PLUGIN_DIR) + "/" + moduleFile), "");
        entry = module.Entry();
        for (const char* name : {kDRAWBOT_DrawSuite, kDRAWBOT_SupplierSuite, kDRAWBOT_SurfaceSuite, kDRAWBOT_PathSuite})
            host.AddSuite(name, kDRAWBOT_SuiteVersion1, SoftDrawbotSuite(name, kDRAWBOT_SuiteVersion1));
        host.AddSuite(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1,
                      SoftDrawbotSuite(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1));
        host.AddSuite(kPFAppSuite, kPFAppSuiteVersion6, SoftDrawbotSuite(kPFAppSuite, kPFAppSuiteVersion6));
        host.AddSuite(kPFPathQuerySuite, kPFPathQuerySuiteVersion1, MaskPathQuerySuite());
        host.AddSuite(kPFPathDataSuite, kPFPathDataSuiteVersion1, MaskPathDataSuite());
        if (prepare) prepare(host);
        EXPECT_EQ(host.Call(entry, PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
        EXPECT_EQ(host.Call(entry, PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
        // Defaults can only be applied after PARAMS_SETUP, because the definitions exist only from
        // then on.
        for (PF_ParamDef& def : host.Params()) SetDefaultValue(def, kWidth, kHeight);
        host.in.width = kWidth;
        host.in.height = kHeight;
        EXPECT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
        MakeFrame(input, kWidth, kHeight, false);
        MakeFrame(output, kWidth, kHeight, false);
        // Draws go to the 470×125 soft panel. Clearing the records first means a test sees only
        // the draws its own commands made.
        SetSoftDrawbotTarget(&panel);
        ResetSoftDrawbotRecords();
    }
    // The current interface version is put back first, so a test that left an older version in the
    // record does not affect the set-downs. Afterwards, no handles or suites may remain held.
    ~CSession() {
        SetSoftDrawbotTarget(nullptr);
        host.in.version = kHostSpecVersion;
        EXPECT_EQ(host.Call(entry, PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
        EXPECT_EQ(host.Call(entry, PF_Cmd_GLOBAL_SETDOWN), PF_Err_NONE);
        EXPECT_EQ(host.HandlesOutstanding(), 0);
        EXPECT_EQ(host.SuitesHeld(), 0);
    }

    // Renders into an output filled with a marker; true when the marker is all still there.
    PF_Err Render(bool* untouched) {
        // Refilling before every render keeps one render's output from masking whether the next
        // one wrote.
        std::fill(output.storage.begin(), output.storage.end(), kMarker);
        const PF_Err err = host.Render(entry, &input.layer, &output.layer);
        *untouched = std::all_of(output.storage.begin(), output.storage.end(), [](uint8_t b) { return b == kMarker; });
        return err;
    }
    // An event of this type on the module's first custom control (the Information panel).
    PF_Err Event(A_long type, PF_EventExtra* event) {
        *event = PF_EventExtra{};
        // The event targets control index 1 in the control area, with a frame of the Information
        // panel's 470×125. A draw updates the whole frame, and the cursor point (10,70) and click
        // point (300,10) both lie inside it.
        event->contextH = host.EffectWindow();
        event->e_type = type;
        event->effect_win.index = 1;
        event->effect_win.area = PF_EA_CONTROL;
        event->effect_win.current_frame = PF_Rect{0, 0, 470, 125};
        if (type == PF_Event_DRAW) event->u.draw.update_rect = event->effect_win.current_frame;
        if (type == PF_Event_ADJUST_CURSOR) event->u.adjust_cursor.screen_point = PF_Point{10, 70};
        if (type == PF_Event_DO_CLICK) event->u.do_click.screen_point = PF_Point{300, 10};
        return host.Call(entry, PF_Cmd_EVENT, event);
    }

    CLoadedModule module;
    CHostSim host;
    PF_EntryPointFunc entry = nullptr;
    CFrame input, output;
    CSoftImage panel{470, 125};
};

TEST(HostInterfaceVersion, HostsOlderThanTheDeclaredInterfaceAreRefusedBeforeAnyRecordIsRead) {
    const struct {
        PF_SpecVersion version;
        bool accepted;
    } cases[] = {{{13, 20}, true},  {{13, 2}, true},   {{14, 0}, true},
                 {{13, 1}, false},  {{12, 30}, false}, {{0, 0}, false}};
    for (const char* file : kModules) {
        CSession s(file);
        for (const auto& c : cases) {
            const std::string what = std::string(file) + " under interface " + std::to_string(c.version.major) + "." +
                                     std::to_string(c.version.minor);
            s.host.in.version = c.version;
            bool untouched = false;
            EXPECT_EQ(s.Render(&untouched), c.accepted ? PF_Err_NONE : PF_Err_INTERNAL_STRUCT_DAMAGED) << what;
            EXPECT_EQ(untouched, !c.accepted) << what;
            const PF_Err refused = c.accepted ? PF_Err_NONE : PF_Err_INTERNAL_STRUCT_DAMAGED;
            // The log is cleared so that its emptiness reflects only this refresh.
            s.host.log.clear();
            EXPECT_EQ(s.host.Call(s.entry, PF_Cmd_UPDATE_PARAMS_UI), refused) << what;
            EXPECT_EQ(s.host.log.empty(), !c.accepted) << what;
            // Commands the modules do not handle answer 0 whatever the version.
            EXPECT_EQ(s.host.Call(s.entry, PF_Cmd_FRAME_SETUP), PF_Err_NONE) << what;
            EXPECT_EQ(s.host.Call(s.entry, PF_Cmd_ABOUT), refused) << what;
        }
    }
}

// A host that hands no utility table: the render (the particle emitter locks its record there) and
// the per-instance set-ups and set-downs are refused; the panel and the interface rules still run.
TEST(HostUtilityTable, WithoutItTheCommandsThatNeedItAreRefused) {
    // With utils cleared, the render and all four sequence commands are refused, and the marker
    // stays whole. The interface refresh and the panel draw still succeed. Restoring the table
    // makes rendering work again in the same session.
    for (const char* file : kModules) {
        CSession s(file);
        PF_UtilCallbacks* const utils = s.host.in.utils;
        s.host.in.utils = nullptr;
        bool untouched = false;
        EXPECT_EQ(s.Render(&untouched), PF_Err_INTERNAL_STRUCT_DAMAGED) << file;
        EXPECT_TRUE(untouched) << file;
        for (PF_Cmd cmd :
             {PF_Cmd_SEQUENCE_SETUP, PF_Cmd_SEQUENCE_RESETUP, PF_Cmd_SEQUENCE_FLATTEN, PF_Cmd_SEQUENCE_SETDOWN})
            EXPECT_EQ(s.host.Call(s.entry, cmd), PF_Err_INTERNAL_STRUCT_DAMAGED) << file << ", command " << cmd;
        EXPECT_EQ(s.host.Call(s.entry, PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE) << file;
        PF_EventExtra event;
        EXPECT_EQ(s.Event(PF_Event_DRAW, &event), PF_Err_NONE) << file;
        s.host.in.utils = utils;
        EXPECT_EQ(s.Render(&untouched), PF_Err_NONE) << file;  // the record is still the instance's
    }
}

// Each case corrupts the list after a normal set-up, either by changing one definition's type or
// by shortening it. Every command that reads the list must then refuse: no output written, no
// interface update sent, no panel drawn, no event flags set.
TEST(HostParamList, ADefinitionOfAnotherTypeOrAShortListIsRefused) {
    const struct {
        const char* module;
        const char* what;
        std::function<void(CHostSim&)> spoil;
    } cases[] = {
        {"TervoWaterFall64.AEX", "a slider where the layer is",
         [](CHostSim& h) { h.Params()[0].param_type = PF_Param_SLIDER; }},
        {"TervoRays64.AEX", "a slider where a popup is",
         [](CHostSim& h) { h.Params()[6].param_type = PF_Param_SLIDER; }},
        {"TervoLensFlare64.AEX", "a popup where a point is",
         [](CHostSim& h) { h.Params()[2].param_type = PF_Param_POPUP; }},
        {"TervoHiLight64.AEX", "a colour where a checkbox is",
         [](CHostSim& h) { h.Params()[4].param_type = PF_Param_COLOR; }},
        {"TervoVirur64.AEX", "a layer where a colour is",
         [](CHostSim& h) { h.Params().back().param_type = PF_Param_LAYER; }},
        {"TervoVirur64.AEX", "a list one parameter short", [](CHostSim& h) { h.Params().pop_back(); }},
        {"TervoRays64.AEX", "a list of the layer alone", [](CHostSim& h) { h.Params().resize(1); }},
    };
    for (const auto& c : cases) {
        CSession s(c.module);
        c.spoil(s.host);
        s.host.log.clear();
        bool untouched = false;
        EXPECT_EQ(s.Render(&untouched), PF_Err_INTERNAL_STRUCT_DAMAGED) << c.what;
        EXPECT_TRUE(untouched) << c.what << ": the render wrote its output";
        PF_UserChangedParamExtra changed{5};
        EXPECT_EQ(s.host.Call(s.entry, PF_Cmd_USER_CHANGED_PARAM, &changed), PF_Err_INTERNAL_STRUCT_DAMAGED) << c.what;
        EXPECT_EQ(s.host.Call(s.entry, PF_Cmd_UPDATE_PARAMS_UI), PF_Err_INTERNAL_STRUCT_DAMAGED) << c.what;
        EXPECT_TRUE(s.host.log.empty()) << c.what << ": interface updates were sent";
        PF_EventExtra event;
        EXPECT_EQ(s.Event(PF_Event_DRAW, &event), PF_Err_INTERNAL_STRUCT_DAMAGED) << c.what;
        EXPECT_EQ(event.evt_out_flags, 0) << c.what;
        EXPECT_TRUE(SoftImageDraws().empty()) << c.what << ": the panel was drawn";
    }
}

// prepare registers the named suite with a null table before global set-up, so every command of
// the session, set-ups included, runs with it.
TEST(HostSuites, ASuiteAnsweredWithANullTableLeavesItsWorkUndone) {
    // The particle emitter uses every suite: the rules, its mask path, the panel's drawing.
    const struct {
        const char* suite;
        int32_t version;
        std::function<void(CSession&)> check;
    } cases[] = {
        {kPFParamUtilsSuite, kPFParamUtilsSuiteVersion2,
         [](CSession& s) {
             // With no parameter utility table, the refresh still succeeds and sends no updates at
             // all.
             EXPECT_EQ(s.host.Call(s.entry, PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
             EXPECT_TRUE(s.host.log.empty());
         }},
        {kPFPathQuerySuite, kPFPathQuerySuiteVersion1,
         [](CSession& s) {
             bool untouched = true;
             EXPECT_EQ(s.Render(&untouched), PF_Err_NONE);
             // Without the path query table, the render still writes its output, and no mask path
             // is left checked out.
             EXPECT_FALSE(untouched);
             EXPECT_EQ(MaskPathsCheckedOut(), 0);
         }},
        {kPFPathDataSuite, kPFPathDataSuiteVersion1,
         [](CSession& s) {
             bool untouched = true;
             EXPECT_EQ(s.Render(&untouched), PF_Err_NONE);
             EXPECT_EQ(MaskPathsCheckedOut(), 0);
         }},
        {kDRAWBOT_SurfaceSuite, kDRAWBOT_SuiteVersion1,
         [](CSession& s) {
             PF_EventExtra event;
             EXPECT_EQ(s.Event(PF_Event_DRAW, &event), PF_Err_NONE);
             EXPECT_TRUE(SoftImageDraws().empty());
             // With the surface or custom UI table null, the draw succeeds, draws nothing and
             // leaves this message with the host.
             EXPECT_EQ(s.host.message, "Not able to acquire AEFX Suite.");
         }},
        {kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1,
         [](CSession& s) {
             PF_EventExtra event;
             EXPECT_EQ(s.Event(PF_Event_DRAW, &event), PF_Err_NONE);
             EXPECT_TRUE(SoftImageDraws().empty());
             EXPECT_EQ(s.host.message, "Not able to acquire AEFX Suite.");
         }},
        {kPFAppSuite, kPFAppSuiteVersion6,
         [](CSession& s) {
             PF_EventExtra event;
             EXPECT_EQ(s.Event(PF_Event_ADJUST_CURSOR, &event), PF_Err_NONE);
             EXPECT_TRUE(SoftInvalidatedRects().empty());
             // With the app table null, the cursor event is still reported as handled and to be
             // updated now, yet no rectangle is invalidated.
             EXPECT_EQ(event.evt_out_flags, PF_EO_HANDLED_EVENT | PF_EO_UPDATE_NOW);
         }},
    };
    // One mask path, id 7, runs from (4,4) to (60,40), inside the 64×48 layer.
    std::vector<CMaskPath> paths(1);
    paths[0].id = 7;
    paths[0].vertices = {PF_PathVertex{4, 4, 4, 4, 4, 4}, PF_PathVertex{60, 40, 60, 40, 60, 40}};
    SetMaskPaths(paths);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suite);
        CSession s("TervoWaterFall64.AEX", [&](CHostSim& h) { h.AddSuite(c.suite, c.version, nullptr); });
        // The mask path is the emitter; every command of the session has run with the null suite.
        const int path = s.host.FindParam("Path");
        ASSERT_GT(path, 0);
        s.host.Params()[static_cast<size_t>(path)].u.path_d.path_id = 7;
        c.check(s);
    }
    // The mask paths are cleared so that later tests start with none.
    SetMaskPaths({});
}

}  // namespace
