// The parameter list the emitter declares and the interface rules a refresh applies.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "effects/emitter/emitter_params.h"
#include "framework/param_rules.h"
#include "tests/emitter/emitter_test_host.h"

namespace {

// The cast to unsigned char keeps tolower defined for bytes above 127; the result lets names that
// differ only in case count as duplicates.
std::string Lower(const char* s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Gives the host parameter type the setup must declare for each table kind; a custom row is
// declared as PF_Param_NO_DATA. The -1 after the switch matches no host type, so a row of any
// other kind would fail the type check in the setup test.
A_long HostType(EParamKind kind) {
    switch (kind) {
    case EParamKind::kLayer: return PF_Param_LAYER;
    case EParamKind::kCustom: return PF_Param_NO_DATA;
    case EParamKind::kGroupStart: return PF_Param_GROUP_START;
    case EParamKind::kGroupEnd: return PF_Param_GROUP_END;
    case EParamKind::kMaskPath: return PF_Param_PATH;
    case EParamKind::kPopup: return PF_Param_POPUP;
    case EParamKind::kPoint: return PF_Param_POINT;
    case EParamKind::kAngle: return PF_Param_ANGLE;
    case EParamKind::kFixedSlider: return PF_Param_FIX_SLIDER;
    case EParamKind::kSlider: return PF_Param_SLIDER;
    case EParamKind::kCheckbox: return PF_Param_CHECKBOX;
    case EParamKind::kColor: return PF_Param_COLOR;
    }
    return -1;
}

}  // namespace

TEST(EmitterParamTable, CountsKindsGroupsAndNamesHold) {
    std::map<EParamKind, int> kinds;
    std::set<std::string> names;
    int depth = 0;
    // The loop starts at 1, so row 0 of the table is never checked.
    for (int i = 1; i < kEmitterParamCount; ++i) {
        const CParamRow& p = kEmitterParams[i];
        ++kinds[p.kind];
        EXPECT_LT(std::strlen(p.name), 32u) << i;
        // depth counts open groups; an end with no open start drives it below zero, and the check
        // after the loop needs every group closed.
        if (p.kind == EParamKind::kGroupStart) ++depth;
        if (p.kind == EParamKind::kGroupEnd) {
            EXPECT_STREQ(p.name, "") << i;
            --depth;
            EXPECT_GE(depth, 0) << i;
        } else {
            // insert reports false for a name already seen in lower case; group ends are left out
            // because every one of them must be empty.
            EXPECT_TRUE(names.insert(Lower(p.name)).second) << "name twice, case ignored: " << p.name;
        }
        // The default must lie inside both the valid range and the slider range; row 14, for
        // example, has valid 0 to 10000, slider 1 to 100 and default 5.
        if (p.kind == EParamKind::kFixedSlider || p.kind == EParamKind::kSlider) {
            EXPECT_LE(p.validMin, p.dephault) << p.name;
            EXPECT_LE(p.dephault, p.validMax) << p.name;
            EXPECT_LE(p.sliderMin, p.dephault) << p.name;
            EXPECT_LE(p.dephault, p.sliderMax) << p.name;
        }
        if (p.kind == EParamKind::kPopup) {
            // Choices are counted as one more than the '|' separators, so "Mode#1|Mode#2|Mode#3"
            // gives 3; choiceCount may exceed that count but not fall below it, and the 1-based
            // default must name one of them.
            int named = 1;
            for (const char* c = p.choices; *c; ++c) named += *c == '|';
            EXPECT_GE(p.choiceCount, named) << p.name;
            EXPECT_GE(p.dephault, 1) << p.name;
            EXPECT_LE(p.dephault, named) << p.name;
        }
    }
    EXPECT_EQ(depth, 0);
    // These counts add up to 81, every row from 1 on, so none of those rows is a layer.
    EXPECT_EQ(kinds[EParamKind::kFixedSlider], 40);
    EXPECT_EQ(kinds[EParamKind::kPopup], 12);
    EXPECT_EQ(kinds[EParamKind::kGroupStart], 6);
    EXPECT_EQ(kinds[EParamKind::kGroupEnd], 6);
    EXPECT_EQ(kinds[EParamKind::kPoint], 4);
    EXPECT_EQ(kinds[EParamKind::kAngle], 4);
    EXPECT_EQ(kinds[EParamKind::kCustom], 3);
    EXPECT_EQ(kinds[EParamKind::kSlider], 2);
    EXPECT_EQ(kinds[EParamKind::kColor], 2);
    EXPECT_EQ(kinds[EParamKind::kCheckbox], 1);
    EXPECT_EQ(kinds[EParamKind::kMaskPath], 1);
}

TEST(EmitterParamTable, QuirkySpellingsStayAsTheHostKnowsThem) {
    // Names are compared byte for byte, so any change to these spellings in the table fails here.
    const std::map<int, const char*> expected = {
        {2, "Emmiter"},       {3, "Emmiter presets"},   {24, "Time life"},
        {38, "Stars presets"}, {72, "Colority"},         {63, "Volume dispersion of elements"},
        {53, "Angle amplitude of oscillation"},
    };
    for (const auto& [index, name] : expected) EXPECT_STREQ(kEmitterParams[index].name, name) << index;
    // find matches a substring, so only these choices are pinned, not the whole list.
    EXPECT_NE(std::string(kEmitterParams[kParamTerminateType].choices).find("|Mixt"), std::string::npos);
    EXPECT_NE(std::string(kEmitterParams[kParamType].choices).find("|Type5|Type 6|Type 7|Type glow1|Type glow2|Type blics|"),
              std::string::npos);
    EXPECT_STREQ(kEmitterParams[kParamAddMode].choices, "Mode#1|Mode#2|Mode#3");
}

TEST(EmitterParamsSetup, DeclaresEveryRowInOrderAndRegistersThePanel) {
    // Clears the module's globals so that nothing set by an earlier test carries into this setup.
    ResetEmitterGlobals();
    CHostSim host;
    ASSERT_EQ(host.Call(EmitterTestEntry, PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
    const std::vector<PF_ParamDef>& params = host.Params();
    ASSERT_EQ(params.size(), 82u);
    EXPECT_EQ(host.out.num_params, 82);
    for (int i = 1; i < kEmitterParamCount; ++i) {
        EXPECT_STREQ(params[i].name, kEmitterParams[i].name) << i;
        EXPECT_EQ(params[i].param_type, HostType(kEmitterParams[i].kind)) << i;
        // Every row is declared with flags 0; fold flags appear only once a refresh applies the
        // rules.
        EXPECT_EQ(params[i].flags, 0) << i;
    }
    ASSERT_TRUE(host.uiRegistered);
    EXPECT_EQ(host.registeredUI.events, 7);
    EXPECT_EQ(host.registeredUI.comp_ui_width, 0);

    const PF_ParamDef& info = params[1];
    EXPECT_EQ(info.ui_flags, PF_PUI_CONTROL);
    EXPECT_EQ(info.ui_width, 470);
    EXPECT_EQ(info.ui_height, 125);
    EXPECT_EQ(params[38].ui_width, 1025);
    EXPECT_EQ(params[38].ui_height, 75);

    const PF_PopupDef& standardPath = params[5].u.pd;
    // Popup values are 1-based; row 5 starts at its default 2 and offers 8 choices.
    EXPECT_EQ(standardPath.value, 2);
    EXPECT_EQ(standardPath.dephault, 2);
    EXPECT_EQ(standardPath.num_choices, 8);
    EXPECT_EQ(params[12].u.pd.num_choices, 10);
    EXPECT_EQ(params[57].u.pd.num_choices, 6);
    EXPECT_EQ(params[60].u.pd.num_choices, 6);
    EXPECT_STREQ(params[81].u.pd.namesptr, "Replace|Normal|Add");
    // The mix row starts at 1, "Replace"; the end-to-end test moves it to 2, "Normal".
    EXPECT_EQ(params[81].u.pd.value, 1);

    // "End" starts at (65%, 35%) though its default is (63%, 35%).
    const PF_PointDef& end = params[8].u.td;
    EXPECT_EQ(end.x_value, 65 * 65536);
    EXPECT_EQ(end.y_value, 35 * 65536);
    EXPECT_EQ(end.x_dephault, 63 * 65536);
    EXPECT_EQ(end.y_dephault, 35 * 65536);
    EXPECT_EQ(end.restrict_bounds, 0);

    const PF_FixedSliderDef& dispersion = params[14].u.fd;
    // 5 * 65536 is 5.0 in 16.16 form, shown with two decimals; row 15 below allows negative values
    // where row 14 stops at 0.
    EXPECT_EQ(dispersion.value, 5 * 65536);
    EXPECT_EQ(dispersion.dephault, 5 * 65536);
    EXPECT_EQ(dispersion.valid_min, 0);
    EXPECT_EQ(dispersion.valid_max, 10000 * 65536);
    EXPECT_EQ(dispersion.slider_min, 1 * 65536);
    EXPECT_EQ(dispersion.slider_max, 100 * 65536);
    EXPECT_EQ(dispersion.precision, 2);
    EXPECT_EQ(params[15].u.fd.valid_min, -10000 * 65536);

    const PF_SliderDef& stars = params[18].u.sd;
    EXPECT_EQ(stars.value, 300);
    EXPECT_EQ(stars.valid_min, 0);
    EXPECT_EQ(stars.valid_max, 30000);
    EXPECT_EQ(stars.slider_min, 10);
    EXPECT_EQ(stars.slider_max, 500);

    // The angle value is also 16.16, so this is 90 degrees.
    EXPECT_EQ(params[33].u.ad.value, 90 * 65536);
    const PF_ColorDef& terminate = params[29].u.cd;
    EXPECT_EQ(terminate.value.red, 255);
    EXPECT_EQ(terminate.value.blue, 255);
    EXPECT_EQ(terminate.value.alpha, 0);
    EXPECT_EQ(params[42].u.bd.value, 0);
    ASSERT_NE(params[42].u.bd.u.nameptr, nullptr);
    // The checkbox label pointer must be set, and to an empty string rather than left null.
    EXPECT_STREQ(params[42].u.bd.u.nameptr, "");
    EXPECT_EQ(params[4].u.path_d.path_id, 0);
}

TEST(EmitterParamsSetup, AFailedAddEndsTheDeclarationWithItsError) {
    // The first, a middle and the last add fail in turn; the error comes back unchanged, the
    // failing row is not stored, so the list holds failAt entries, and num_params and the panel
    // registration are never reached.
    for (int failAt : {1, 40, 81}) {
        ResetEmitterGlobals();
        CHostSim host;
        host.FailAddParamAt(failAt, 77);
        EXPECT_EQ(host.Call(EmitterTestEntry, PF_Cmd_PARAMS_SETUP), 77) << failAt;
        EXPECT_EQ(host.Params().size(), static_cast<size_t>(failAt)) << failAt;
        EXPECT_EQ(host.out.num_params, 0) << failAt;
        EXPECT_FALSE(host.uiRegistered) << failAt;
    }
}

// Interface state per row: '.' live, 'g' greyed, 'F' greyed and folded, 'f' folded only.
namespace {

// One character per row from 1 to 81, so character k - 1 belongs to row k; States(h)[55] is row
// 56.
std::string States(CEmitterHost& h) {
    std::string s;
    for (int i = 1; i < kEmitterParamCount; ++i) {
        const bool grey = (h.Param(i).ui_flags & PF_PUI_DISABLED) != 0;
        const bool fold = (h.Param(i).flags & PF_ParamFlag_COLLAPSE_TWIRLY) != 0;
        s += grey ? (fold ? 'F' : 'g') : (fold ? 'f' : '.');
    }
    return s;
}

std::string WithStates(std::string s, const std::map<int, char>& changes) {
    // Indices are 1-based rows, hence the index - 1 when writing into the string.
    for (const auto& [index, state] : changes) s[static_cast<size_t>(index - 1)] = state;
    return s;
}

// Defaults: "Direction" and its dispersion off (Perpendicularly), "Shift of path" greyed (100%),
// "Fade" leaves 27 to 29 off, no oscillation, no elements, "Solid" colour.
const std::string kDefaultStates = WithStates(std::string(81, '.'), {{13, 'F'}, {14, 'F'}, {16, 'g'}, {27, 'F'},
    {28, 'F'}, {29, 'F'}, {35, 'F'}, {36, 'F'}, {53, 'F'}, {54, 'F'}, {56, 'F'}, {58, 'F'}, {59, 'F'}, {61, 'F'},
    {62, 'F'}, {63, 'F'}, {64, 'F'}, {65, 'F'}, {72, 'F'}});

// One full-refresh case: the popup and mask values to set, and only the rows whose state then
// differs from kDefaultStates.
struct CRuleCase {
    const char* what;
    std::map<int, A_long> popups;  // index -> value (popups, the mask path)
    std::map<int, char> changes;    // expected states that differ from the defaults
};

}  // namespace

TEST(EmitterInterfaceRules, AFullRefreshShowsWhatTheValuesAllow) {
    const CRuleCase cases[] = {
        {"defaults", {}, {}},
        {"mask chosen", {{kParamPath, 1}},
         {{5, 'F'}, {6, 'F'}, {7, 'F'}, {8, 'F'}, {9, 'F'}, {10, 'F'}}},
        {"Line", {{kParamStandardPath, 3}}, {{8, 'F'}, {9, 'F'}}},
        {"Circle", {{kParamStandardPath, 5}}, {{8, 'F'}, {10, 'F'}}},
        {"Point, Perpendicularly", {{kParamStandardPath, 1}},
         {{8, 'F'}, {9, 'F'}, {10, 'F'}, {13, '.'}, {14, '.'}, {15, 'F'}}},
        {"Point, Random all directions", {{kParamStandardPath, 1}, {kParamOrientation, 9}},
         {{8, 'F'}, {9, 'F'}, {10, 'F'}, {15, 'F'}}},
        {"Whole field", {{kParamStandardPath, 7}},
         {{6, 'F'}, {7, 'F'}, {8, 'F'}, {9, 'F'}, {10, 'F'}, {15, 'F'}}},
        {"Direct", {{kParamOrientation, 1}}, {{13, '.'}, {14, '.'}}},
        {"Infinity", {{kParamTerminateType, 1}},
         {{22, 'F'}, {24, 'F'}, {25, 'F'}, {26, 'F'}}},
        {"Time limited", {{kParamTerminateType, 2}}, {{26, 'F'}}},
        {"Explode, Initial colour", {{kParamTerminateType, 4}}, {{27, '.'}, {28, '.'}}},
        {"Explode, Custom colour", {{kParamTerminateType, 4}, {kParamTerminateColorSchema, 2}},
         {{27, '.'}, {28, '.'}, {29, '.'}}},
        {"Swing", {{kParamOscillation, 2}}, {{35, '.'}, {36, '.'}}},
        {"Type glow1", {{kParamType, 9}},
         {{47, 'F'}, {48, 'F'}, {49, 'F'}, {50, 'F'}, {51, 'F'}, {52, 'F'}, {55, 'F'}}},
        {"Type 6", {{kParamType, 7}}, {{47, 'F'}, {48, 'F'}, {49, 'F'}}},
        {"angle Swing", {{kParamAngleOscillation, 2}}, {{53, '.'}, {54, '.'}}},
        {"halo Simple", {{kParamHaloType, 2}},
         {{56, '.'}, {58, '.'}, {59, '.'}, {63, '.'}, {64, '.'}, {65, '.'}}},
        {"blink Ring", {{kParamBlinkType, 2}},
         {{56, '.'}, {61, '.'}, {62, '.'}, {63, '.'}, {64, '.'}, {65, '.'}}},
        {"Source colour", {{kParamColorSchema, 2}}, {{72, '.'}, {78, 'F'}}},
    };
    for (const CRuleCase& c : cases) {
        // A new host per case, because a fold left by one refresh persists into the next, as a
        // later test shows.
        CEmitterHost h;
        for (const auto& [index, value] : c.popups) h.SetInt(index, value);
        EXPECT_EQ(h.Call(PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
        EXPECT_EQ(States(h), WithStates(kDefaultStates, c.changes)) << c.what;
        // The refresh must release every suite it acquires.
        EXPECT_EQ(h.host.SuitesHeld(), 0) << c.what;
    }
}

TEST(EmitterInterfaceRules, CompletenessBelowFullUngreysTheShift) {
    CEmitterHost h;
    // At 50, below the full 100 of the default, row 16, "Shift of path", becomes live.
    h.SetFixed(kParamCompleteness, 50);
    h.Call(PF_Cmd_UPDATE_PARAMS_UI);
    EXPECT_EQ(States(h), WithStates(kDefaultStates, {{16, '.'}}));
}

TEST(EmitterInterfaceRules, AGroupTheUserReopensStaysFoldedUntilEnabled) {
    // Row 56 is the first row halo type 2 opens; type 1 then greys and folds it, and type 3
    // ungreys it while the fold remains, giving 'f'.
    CEmitterHost h;
    h.SetInt(kParamHaloType, 2);
    h.Call(PF_Cmd_UPDATE_PARAMS_UI);
    EXPECT_EQ(States(h)[55], '.');
    h.SetInt(kParamHaloType, 1);
    h.Call(PF_Cmd_UPDATE_PARAMS_UI);
    EXPECT_EQ(States(h)[55], 'F');
    // Switched on again: live, but the fold stays as the rules left it.
    h.SetInt(kParamHaloType, 3);
    h.Call(PF_Cmd_UPDATE_PARAMS_UI);
    EXPECT_EQ(States(h)[55], 'f');
}

TEST(EmitterInterfaceRules, WithoutTheSuiteNothingChangesAndSuccessIsReported) {
    CEmitterHost h;
    // With the parameter utilities suite withheld, the refresh sends no update and still reports
    // success; every row keeps its setup state, unfolded and live, not even the default folds.
    h.host.Withhold(kPFParamUtilsSuite);
    h.host.log.clear();
    EXPECT_EQ(h.Call(PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
    EXPECT_TRUE(h.host.log.empty());
    EXPECT_EQ(States(h), std::string(81, '.'));
}

TEST(EmitterInterfaceRules, OnlyIndicesWithRulesUpdateAnything) {
    CEmitterHost h;
    // Changing any of these rows, 41 among them, must send no update at all.
    for (A_long index : {2, 3, 4, 11, 12, 17, 23, 40 + 1, 57, 81}) {
        h.host.log.clear();
        // The changed index is the struct's first member, filled by brace initialisation.
        PF_UserChangedParamExtra extra{index};
        EXPECT_EQ(h.host.Call(EmitterTestEntry, PF_Cmd_USER_CHANGED_PARAM, &extra), PF_Err_NONE);
        EXPECT_TRUE(h.host.log.empty()) << index;
    }
    PF_UserChangedParamExtra extra{kParamStart};
    h.host.log.clear();
    h.host.Call(EmitterTestEntry, PF_Cmd_USER_CHANGED_PARAM, &extra);
    // Bezier: Enable 7, Ungrey 6, Enable 8, 9, 10, in this order.
    EXPECT_EQ(h.host.log, (std::vector<std::string>{"update 7", "update 6", "update 8", "update 9", "update 10"}));
}

// The four operations on one parameter, through a suite that records what it is sent.
namespace {

struct CSentDef {
    A_long index;
    PF_ParamDef def;
};
// Every update the operations send is appended here; each case clears it first.
std::vector<CSentDef> g_sent;
PF_Err RecordSent(PF_ProgPtr, A_long index, const PF_ParamDef* def) {
    g_sent.push_back({index, *def});
    return 5;  // an error the operations do not look at
}
// Only PF_UpdateParamUI is filled in; the other members of the suite stay null.
PF_ParamUtilsSuite2 g_recordingSuite = [] {
    PF_ParamUtilsSuite2 suite{};
    suite.PF_UpdateParamUI = RecordSent;
    return suite;
}();
// Hands out the recording suite for any name and version and reports success with 0.
int32_t AcquireRecording(const char*, int32_t, const void** suite) {
    *suite = &g_recordingSuite;
    return 0;
}
int32_t ReleaseRecording(const char*, int32_t) { return 0; }

}  // namespace

// Enable clears the disabled and fold bits, Disable sets both, Ungrey clears only the disabled bit
// and Grey sets only that bit; CONTROL and RESERVED1 pass through untouched.
TEST(ParamRuleOperations, ChangeOnlyTheirBitsOfACopy) {
    SPBasicSuite basic{};
    basic.AcquireSuite = AcquireRecording;
    basic.ReleaseSuite = ReleaseRecording;
    PF_InData in{};
    in.pica_basicP = &basic;
    struct {
        void (*operation)(const CParamRuleScope&, A_long);
        A_long uiFlags, flags;  // from (0x20 | CONTROL, 0x20 | 0x1) and from (0, 0)
        A_long uiFlagsFromClear, flagsFromClear;
    } const cases[] = {
        {EnableParam, PF_PUI_CONTROL, 0x1, 0, 0},
        {DisableParam, PF_PUI_CONTROL | 0x20, 0x21, 0x20, 0x20},
        {UngreyParam, PF_PUI_CONTROL, 0x21, 0, 0},
        {GreyParam, PF_PUI_CONTROL | 0x20, 0x21, 0x20, 0},
    };
    for (const auto& c : cases) {
        PF_ParamDef set{}, clear{};
        set.ui_flags = PF_PUI_DISABLED | PF_PUI_CONTROL;
        set.flags = PF_ParamFlag_COLLAPSE_TWIRLY | PF_ParamFlag_RESERVED1;
        set.param_type = PF_Param_FIX_SLIDER;
        set.u.fd.value = 1234567;
        std::strcpy(set.name, "Size");
        // Slot 0 is null, so only indices 1 and 2 may be used; slot 2 starts with no flags set.
        PF_ParamDef* params[3] = {nullptr, &set, &clear};
        const PF_ParamDef before = set;
        g_sent.clear();
        {
            const CParamRuleScope rules(&in, params);
            c.operation(rules, 1);
            c.operation(rules, 2);
        }
        ASSERT_EQ(g_sent.size(), 2u);
        EXPECT_EQ(g_sent[0].index, 1);
        EXPECT_EQ(g_sent[0].def.ui_flags, c.uiFlags);
        EXPECT_EQ(g_sent[0].def.flags, c.flags);
        // The value and the name must survive in the copy that is sent, not only the flag bits.
        EXPECT_EQ(g_sent[0].def.u.fd.value, 1234567);
        EXPECT_STREQ(g_sent[0].def.name, "Size");
        EXPECT_EQ(g_sent[1].def.ui_flags, c.uiFlagsFromClear);
        EXPECT_EQ(g_sent[1].def.flags, c.flagsFromClear);
        EXPECT_EQ(std::memcmp(&before, &set, sizeof set), 0) << "the host's own list is not touched";
    }
}
