// The parameter list the rays effect declares and the interface rules a refresh applies.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "effects/rays/rays_params.h"
#include "tests/rays/rays_test_host.h"

namespace {

// The list as the host and the preset files know it, written out apart from the table.
const char* const kNames[] = {"Information", "Source of rays", "Source presets", "Density", "Path", "Standard path",
    "Control points", "Start", "End", "Control start", "Control end", "", "Orientation", "Center for centripetal",
    "Angle", "Angle dispersion", "Angle oscillation", "Angle amplitude of oscillation",
    "Angle frequency of oscillation", "Angle jittering", "Completeness of path", "Shift of path", "Motion speed",
    "Motion direction", "Add motion type", "Amplitude of oscillation", "Frequency of oscillation", "Jittering",
    "Random seed", "", "Rays presets", "Geometry", "Type", "Size", "Size depend on source", "Size dispersion",
    "Size oscillation type", "Size amplitude of oscillation", "Size frequency of oscillation", "Size jittering",
    "Width", "", "Color", "Value", "Value dispersion", "Value amplitude of oscillation",
    "Value frequency of oscillation", "Fading", "Color schema", "Colority", "Color dispersion", "Color rainbow",
    "Color amplitude of oscillation", "Color frequency of oscillation", "Color of rays", "", "Add mode",
    "Mix with original"};

// Host types by index: C custom, G group start, E group end, S slider, X fixed slider, A angle,
// T point, P popup, K colour, M mask path.
const char kTypes[] = "CGCSMPGTTTTEPTAXPXXXXAXAPXXXSECGPXXXPXXXXEGXXXXXPXXXXXKEPP";

// Turns one letter of kTypes into the host's parameter-type constant, following the legend above;
// a letter outside the legend yields -1.
A_long HostType(char c) {
    switch (c) {
    case 'C': return PF_Param_NO_DATA;
    case 'G': return PF_Param_GROUP_START;
    case 'E': return PF_Param_GROUP_END;
    case 'S': return PF_Param_SLIDER;
    case 'X': return PF_Param_FIX_SLIDER;
    case 'A': return PF_Param_ANGLE;
    case 'T': return PF_Param_POINT;
    case 'P': return PF_Param_POPUP;
    case 'K': return PF_Param_COLOR;
    case 'M': return PF_Param_PATH;
    }
    return -1;
}

}  // namespace

// PARAMS_SETUP on a bare host simulation must declare 59 definitions; index 0 has no entry in
// kNames or kTypes, so row i is checked against entry i-1 of both tables.
TEST(RaysParamsSetup, DeclaresEveryParameterInOrderWithItsValues) {
    // Module-level state survives between tests, so it goes back to load time before the host is
    // built.
    ResetRaysGlobals();
    CHostSim host;
    ASSERT_EQ(host.Call(RaysTestEntry, PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
    const std::vector<PF_ParamDef>& p = host.Params();
    ASSERT_EQ(p.size(), 59u);
    EXPECT_EQ(host.out.num_params, 59);
    ASSERT_TRUE(host.uiRegistered);
    // The custom-interface registration made during set-up must ask for exactly 7 events.
    EXPECT_EQ(host.registeredUI.events, 7);
    for (int i = 1; i < 59; ++i) {
        EXPECT_STREQ(p[i].name, kNames[i - 1]) << i;
        EXPECT_EQ(p[i].param_type, HostType(kTypes[i - 1])) << i;
        EXPECT_EQ(p[i].flags, 0) << i;
        // Rows 1, 3 and 31 are the 'C' letters of kTypes and the only rows carrying
        // PF_PUI_CONTROL; every other row must have zero ui_flags.
        const bool custom = i == 1 || i == 3 || i == 31;
        EXPECT_EQ(p[i].ui_flags, custom ? PF_PUI_CONTROL : 0) << i;
        // Every fixed slider shows two decimals and starts on its own default.
        if (p[i].param_type == PF_Param_FIX_SLIDER) {
            EXPECT_EQ(p[i].u.fd.precision, 2) << i;
            EXPECT_EQ(p[i].u.fd.value, p[i].u.fd.dephault) << i;
        }
    }
    EXPECT_EQ(p[1].ui_width, 470);
    EXPECT_EQ(p[1].ui_height, 125);
    EXPECT_EQ(p[31].ui_width, 1025);
    EXPECT_EQ(p[3].ui_height, 75);

    struct CPopup {
        int index, declared, dephault;
    };
    // Each entry is row, declared choices, default: row 6 Standard path has 8 choices and starts
    // on 5, row 13 Orientation has 11, rows 57 Add mode and 58 Mix with original have 3 each.
    for (const CPopup& c : {CPopup{6, 8, 5}, {13, 11, 4}, {17, 5, 1}, {25, 5, 2}, {33, 6, 1}, {37, 5, 2}, {49, 2, 1},
                            {57, 3, 2}, {58, 3, 1}}) {
        EXPECT_EQ(p[c.index].u.pd.num_choices, c.declared) << c.index;
        EXPECT_EQ(p[c.index].u.pd.dephault, c.dephault) << c.index;
        EXPECT_EQ(p[c.index].u.pd.value, c.dephault) << c.index;
    }
    // One '|'-joined string holds six names, matching the six choices declared for row 33.
    EXPECT_STREQ(p[33].u.pd.namesptr, "Type1|Type2|Type3|Type4|Type5|Random");

    struct CPoint {
        int index, x, y;
    };
    // Point defaults are held in 16.16 fixed, so 20 becomes 1310720; rows 8 to 11 are Start, End,
    // Control start and Control end, row 14 is Center for centripetal.
    for (const CPoint& c : {CPoint{8, 20, 50}, {9, 80, 50}, {10, 35, 35}, {11, 65, 35}, {14, 50, 50}}) {
        EXPECT_EQ(p[c.index].u.td.x_dephault, c.x * 65536) << c.index;
        EXPECT_EQ(p[c.index].u.td.y_dephault, c.y * 65536) << c.index;
        EXPECT_EQ(p[c.index].u.td.x_value, c.x * 65536) << c.index;
        EXPECT_EQ(p[c.index].u.td.y_value, c.y * 65536) << c.index;
    }
    // Density accepts up to 10000 while its slider stops at 250, so values from preset files may
    // go past the slider.
    EXPECT_EQ(p[4].u.sd.valid_max, 10000);
    EXPECT_EQ(p[4].u.sd.slider_max, 250);
    EXPECT_EQ(p[4].u.sd.value, 100);
    EXPECT_EQ(p[29].u.sd.value, 0);
    // Row 47 is Value frequency of oscillation and row 48 Fading; fixed limits compare in 16.16,
    // so 25 * 65536 means 25.00.
    EXPECT_EQ(p[47].u.fd.slider_min, 25 * 65536);
    EXPECT_EQ(p[48].u.fd.slider_min, 50 * 65536);
    EXPECT_EQ(p[48].u.fd.valid_min, -1000 * 65536);
    EXPECT_EQ(p[48].u.fd.value, 80 * 65536);
    // Completeness of path (row 21) may go down to -10000; Color rainbow (row 52) may go up to
    // 10000.
    EXPECT_EQ(p[21].u.fd.valid_min, -10000 * 65536);
    EXPECT_EQ(p[52].u.fd.valid_max, 10000 * 65536);
    EXPECT_EQ(p[41].u.fd.value, 150 * 65536);
    EXPECT_EQ(p[41].u.fd.slider_max, 200 * 65536);
    EXPECT_EQ(p[24].u.ad.value, 135 * 65536);
    // PF_Pixel holds alpha, red, green, blue in that order; green of Color of rays (row 55) is not
    // compared.
    const PF_Pixel white{0, 255, 255, 255};
    EXPECT_EQ(p[55].u.cd.value.alpha, white.alpha);
    EXPECT_EQ(p[55].u.cd.value.red, 255);
    EXPECT_EQ(p[55].u.cd.value.blue, 255);
}

// For a failing add at 1, 30 or 58 the error 77 comes back unchanged, failAt definitions stay
// recorded, num_params stays 0 and no interface is registered, so both happen only after the last
// add.
TEST(RaysParamsSetup, AFailedAddEndsTheDeclarationWithItsError) {
    for (int failAt : {1, 30, 58}) {
        ResetRaysGlobals();
        CHostSim host;
        host.FailAddParamAt(failAt, 77);
        EXPECT_EQ(host.Call(RaysTestEntry, PF_Cmd_PARAMS_SETUP), 77) << failAt;
        EXPECT_EQ(host.Params().size(), static_cast<size_t>(failAt)) << failAt;
        EXPECT_EQ(host.out.num_params, 0) << failAt;
        EXPECT_FALSE(host.uiRegistered) << failAt;
    }
}

// Interface state per row: '.' live, 'g' greyed, 'F' greyed and folded, 'f' folded only.
namespace {

// One character per row from 1 to kRaysParamCount - 1, so character i - 1 describes row i;
// PF_PUI_DISABLED marks greyed and PF_ParamFlag_COLLAPSE_TWIRLY marks folded.
std::string States(CRaysHost& h) {
    std::string s;
    for (int i = 1; i < kRaysParamCount; ++i) {
        const bool grey = (h.Param(i).ui_flags & PF_PUI_DISABLED) != 0;
        const bool fold = (h.Param(i).flags & PF_ParamFlag_COLLAPSE_TWIRLY) != 0;
        s += grey ? (fold ? 'F' : 'g') : (fold ? 'f' : '.');
    }
    return s;
}

// Only the listed 1-based rows are overwritten, so each case states just how it differs from its
// base.
std::string WithStates(std::string s, const std::map<int, char>& changes) {
    for (const auto& [index, state] : changes) s[static_cast<size_t>(index - 1)] = state;
    return s;
}

// Defaults: Circle uses "Start" and "Control start"; no centripetal point, no angle
// oscillation, no field motion, completeness 100 greys the shift, "Solid" colour.
const std::string kDefaultStates = WithStates(std::string(58, '.'),
    {{9, 'F'}, {11, 'F'}, {14, 'F'}, {18, 'F'}, {19, 'F'}, {22, 'g'}, {24, 'F'}, {50, 'F'}});

// values are set with SetInt before the refresh; changes lists rows whose state then differs from
// kDefaultStates.
struct CRuleCase {
    const char* what;
    std::map<int, A_long> values;  // popups, the mask path
    std::map<int, char> changes;
};

// rfind from position 0 makes this a prefix test for "update ".
size_t Updates(const CHostSim& host) {
    size_t n = 0;
    for (const std::string& line : host.log) n += line.rfind("update ", 0) == 0;
    return n;
}

}  // namespace

// Each case builds a fresh host so no value leaks between cases. Point (Standard path 1) greys and
// folds rows 10, 21 and 23; choosing a mask does so for rows 6 to 11. The last choice of
// Orientation and of the two five-choice popups leaves the defaults, and every suite taken must be
// released.
TEST(RaysInterfaceRules, AFullRefreshShowsWhatTheValuesAllow) {
    const CRuleCase cases[] = {
        {"defaults", {}, {}},
        {"mask chosen", {{kRaysPath, 1}},
         {{6, 'F'}, {7, 'F'}, {8, 'F'}, {9, 'F'}, {10, 'F'}, {11, 'F'}}},
        {"Point", {{kRaysStandardPath, 1}}, {{10, 'F'}, {21, 'F'}, {23, 'F'}}},
        {"Bezier", {{kRaysStandardPath, 2}}, {{9, '.'}, {11, '.'}}},
        {"Line", {{kRaysStandardPath, 3}}, {{10, 'F'}, {11, '.'}}},
        {"Polyline", {{kRaysStandardPath, 4}}, {{9, '.'}, {11, '.'}}},
        {"Source as raster mask", {{kRaysStandardPath, 6}},
         {{7, 'F'}, {8, 'F'}, {10, 'F'}, {21, 'F'}, {24, '.'}}},
        {"Whole field", {{kRaysStandardPath, 7}},
         {{7, 'F'}, {8, 'F'}, {10, 'F'}, {21, 'F'}, {24, '.'}}},
        {"Contour", {{kRaysStandardPath, 8}}, {{7, 'F'}, {8, 'F'}, {10, 'F'}}},
        {"mask on Point", {{kRaysPath, 3}, {kRaysStandardPath, 1}},
         {{6, 'F'}, {7, 'F'}, {8, 'F'}, {10, 'F'}, {23, 'F'}}},
        {"Centripetal", {{kRaysOrientation, 10}}, {{14, '.'}}},
        {"unnamed orientation", {{kRaysOrientation, 11}}, {}},
        {"angle Swing", {{kRaysAngleOscillation, 2}}, {{18, '.'}, {19, '.'}}},
        {"no added motion", {{kRaysAddMotionType, 1}}, {{26, 'F'}, {27, 'F'}}},
        {"unnamed added motion", {{kRaysAddMotionType, 5}}, {}},
        {"no size oscillation", {{kRaysSizeOscillationType, 1}}, {{38, 'F'}, {39, 'F'}}},
        {"unnamed size oscillation", {{kRaysSizeOscillationType, 5}}, {}},
        {"Source colour", {{kRaysColorSchema, 2}}, {{50, '.'}, {55, 'F'}}},
    };
    for (const CRuleCase& c : cases) {
        CRaysHost h;
        for (const auto& [index, value] : c.values) h.SetInt(index, value);
        h.host.log.clear();
        EXPECT_EQ(h.Call(PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
        EXPECT_EQ(States(h), WithStates(kDefaultStates, c.changes)) << c.what;
        EXPECT_EQ(h.host.SuitesHeld(), 0) << c.what;
    }
}

// A rule that sends an extra update, or one fewer, changes this count.
TEST(RaysInterfaceRules, ARefreshOfTheDefaultsSendsFortySevenUpdates) {
    CRaysHost h;
    h.host.log.clear();
    h.Call(PF_Cmd_UPDATE_PARAMS_UI);
    EXPECT_EQ(Updates(h.host), 47u);
}

// Completeness is set raw in 16.16: 6553600 is 100 * 65536; one unit either side, 200 or 0 leave
// Shift of path live, and the completeness row itself stays live throughout.
TEST(RaysInterfaceRules, OnlyExactlyFullCompletenessGreysTheShift) {
    struct CCase {
        PF_Fixed raw;
        char shift;
    };
    for (const CCase& c : {CCase{6553600, 'g'}, {6553599, '.'}, {6553601, '.'}, {13107200, '.'}, {0, '.'}}) {
        CRaysHost h;
        h.Param(kRaysCompleteness).u.fd.value = c.raw;
        h.Call(PF_Cmd_UPDATE_PARAMS_UI);
        EXPECT_EQ(States(h)[kRaysShift - 1], c.shift) << c.raw;
        EXPECT_EQ(States(h)[kRaysCompleteness - 1], '.') << c.raw;
    }
}

// Returning Path to 0 ungreys the Control points group but leaves it folded ('f'), while Start
// comes back fully live.
TEST(RaysInterfaceRules, ControlPointsComeBackLiveButStayFolded) {
    CRaysHost h;
    h.SetInt(kRaysPath, 1);
    h.Call(PF_Cmd_UPDATE_PARAMS_UI);
    EXPECT_EQ(States(h)[kRaysControlGroup - 1], 'F');
    h.SetInt(kRaysPath, 0);
    h.Call(PF_Cmd_UPDATE_PARAMS_UI);
    EXPECT_EQ(States(h)[kRaysControlGroup - 1], 'f');
    EXPECT_EQ(States(h)[kRaysStart - 1], '.');
}

// Without the param-utils suite the refresh still reports success, sends nothing, and even the
// default rows keep zero flags.
TEST(RaysInterfaceRules, WithoutTheSuiteNothingChangesAndSuccessIsReported) {
    CRaysHost h;
    h.host.Withhold(kPFParamUtilsSuite);
    h.host.log.clear();
    EXPECT_EQ(h.Call(PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
    EXPECT_EQ(Updates(h.host), 0u);
    EXPECT_EQ(States(h), std::string(58, '.'));
}

TEST(RaysInterfaceRules, IndicesWithoutARuleUpdateNothing) {
    CRaysHost h;
    for (A_long index : {2, 3, 5, 7, 12, 13, 15, 16, 17, 20, 25, 28, 29, 33, 37, 41, 49, 56, 57, 58}) {
        h.host.log.clear();
        PF_UserChangedParamExtra extra{index};
        EXPECT_EQ(h.host.Call(RaysTestEntry, PF_Cmd_USER_CHANGED_PARAM, &extra), PF_Err_NONE);
        EXPECT_EQ(Updates(h.host), 0u) << index;
    }
    // Line: Enable 8, Ungrey 7, then Disable 10, Disable 9, Enable 11, in this order.
    h.SetInt(kRaysStandardPath, 3);
    // The brace initialiser sets param_index to End, row 9.
    PF_UserChangedParamExtra extra{kRaysEnd};
    h.host.log.clear();
    h.host.Call(RaysTestEntry, PF_Cmd_USER_CHANGED_PARAM, &extra);
    // The whole log is compared, so an extra line, a missing one or a changed order all fail.
    EXPECT_EQ(h.host.log, (std::vector<std::string>{"update 8", "update 7", "update 10", "update 9", "update 11"}));
}
