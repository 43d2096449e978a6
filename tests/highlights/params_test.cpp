// The parameter list the highlights effect declares and the interface rules a refresh applies.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "effects/highlights/highlight_params.h"
#include "render/renderer.h"
#include "tests/highlights/highlight_test_host.h"
#include "tests/support/param_listing.h"

namespace {

// The list as the effect panel shows it: index|name|type|default|valid range|slider range, with
// popups as declared count and names, custom panels as their size.
const char* const kExpectedList = R"(1|Information|custom|470x125
2|Highlights density|fixed|50|0..100|0..100
3|Mask|group
4|Show mask|checkbox|0
5|Mask fade|fixed|25|0..1000|0..150
6|Mask type|popup|2|5|Whole|Color|Lighting|HLS Range|Contour
7|Mask color|colour|255,255,255
8|Color tension|fixed|25|0..1000|0..150
9|Hue tension|fixed|25|0..1000|0..150
10|Lighting tension|fixed|25|0..1000|0..150
11|Saturation tension|fixed|25|0..1000|0..150
12|Hue minimum|fixed|80|0..1000|0..100
13|Hue maximum|fixed|100|0..1000|0..100
14|Lighting minimum|fixed|80|0..1000|0..100
15|Lighting maximum|fixed|100|0..1000|0..100
16|Saturation minimum|fixed|80|0..1000|0..100
17|Saturation maximum|fixed|100|0..1000|0..100
18||end
19|HighLights presets|custom|1025x75
20|HighLights geometry|group
21|Type of highlights|popup|1|11|Type1|Type2|Type3|Type4|Type5|Type 6|Type 7|Type glow1|Type glow2|Type blics|Random
22|Size of highlights|fixed|18|0..1000|0..150
23|Size depend on source|checkbox|0
24|Size dispersion|fixed|5|0..1000|0..150
25|Width of highlights|fixed|50|0..1000|0..150
26|Rays of highlights|slider|7|0..1000|0..25
27|Rays count dispersion|fixed|0|0..1000|0..150
28|Angle of highlights|angle|30
29|Angle dispersion|fixed|5|0..1000|0..150
30|Additional elements|group
31|Type of halo|popup|1|6|None|Simple|Normal|Star|Random
32|Volume of halo|fixed|75|0..1000|0..150
33|Size of halo|fixed|50|0..1000|0..100
34|Type of blink|popup|1|6|None|Ring|Blink|Rainbow|Random
35|Volume of blink|fixed|75|0..1000|0..150
36|Size of blink|fixed|50|0..1000|0..100
37|Volume dispersion of elements|fixed|25|0..1000|0..100
38|Size dispersion of elements|fixed|25|0..1000|0..100
39|Color dispersion of elements|fixed|25|0..1000|0..100
40||end
41||end
42|HighLights color|group
43|Value of highlights|fixed|50|-1000..1000|0..150
44|Value dispersion|fixed|15|0..1000|0..100
45|Color schema|popup|1|2|Solid|Source
46|Color dispersion|fixed|15|0..1000|0..100
47|Color rainbow|fixed|-60|-10000..10000|-350..350
48|Colority|fixed|100|0..1000|0..250
49|Color|colour|255,255,255
50||end
51|Jitters|group
52|Random seed|slider|0|0..1000|0..100
53|Place jitter|popup|3|5|None|Moving|Swing1|Swing2|Rotate
54|Place amplitude jitter|fixed|0|-1000..1000|-100..100
55|Place frequency jitter|fixed|15|-1000..1000|0..100
56|Size amplitude jitter|fixed|0|-1000..1000|0..100
57|Size frequency jitter|fixed|15|-1000..1000|0..100
58|Angle jitter|popup|2|3|None|Swing|Rotate
59|Angle amplitude jitter|fixed|0|-1000..1000|-100..100
60|Angle frequency jitter|fixed|15|-1000..1000|0..100
61|Value amplitude jitter|fixed|0|-1000..1000|0..100
62|Value frequency jitter|fixed|15|-1000..1000|0..100
63|Color amplitude jitter|fixed|0|-1000..1000|0..100
64|Color frequency jitter|fixed|15|-1000..1000|0..100
65||end
66|Highlights add mode|popup|2|3|Mode#1|Mode#2|Mode#3
67|Mix with original|popup|3|3|Replace|Normal|Add)";


}  // namespace

TEST(HighlightParamsSetup, DeclaresTheListAsThePanelShowsIt) {
    CHighlightHost h;
    ASSERT_EQ(h.host.Params().size(), 68u);
    EXPECT_EQ(h.host.out.num_params, 68);
    std::istringstream expected(kExpectedList);
    std::string line;
    for (int i = 1; i < kHighlightParamCount; ++i) {
        ASSERT_TRUE(std::getline(expected, line));
        EXPECT_EQ(DescribeParamDef(i, h.Param(i)), line);
        // Only the custom panels carry interface flags; no row carries parameter flags.
        EXPECT_EQ(h.Param(i).flags, 0) << i;
        EXPECT_EQ(h.Param(i).ui_flags, h.Param(i).param_type == PF_Param_NO_DATA ? PF_PUI_CONTROL : 0) << i;
    }
    const PF_FixedSliderDef& fade = h.Param(kHlParamMaskFade).u.fd;
    EXPECT_EQ(fade.value, fade.dephault);
    EXPECT_EQ(fade.precision, 2);
    EXPECT_EQ(h.Param(kHlParamAngle).u.ad.value, 30 * 65536);
    EXPECT_EQ(h.Param(kHlParamColor).u.cd.value.alpha, 0);
    ASSERT_TRUE(h.host.uiRegistered);
    EXPECT_EQ(h.host.registeredUI.events, 7);
}

TEST(HighlightParamsSetup, AFailedAddEndsTheDeclarationWithItsError) {
    for (int failAt : {1, 34, 67}) {
        ResetRenderState();
        CHostSim host;
        host.FailAddParamAt(failAt, 77);
        EXPECT_EQ(host.Call(HighlightTestEntry, PF_Cmd_PARAMS_SETUP), 77) << failAt;
        EXPECT_EQ(host.Params().size(), static_cast<size_t>(failAt)) << failAt;
        EXPECT_EQ(host.out.num_params, 0) << failAt;
        EXPECT_FALSE(host.uiRegistered) << failAt;
    }
}

namespace {

// Interface state per row: '.' live, 'g' greyed, 'F' greyed and folded, 'f' folded only.
std::string States(CHighlightHost& h) { return ParamStates(h.host.Params()); }

std::string WithStates(std::string s, const std::vector<int>& indices, char state) {
    for (int index : indices) s[static_cast<size_t>(index - 1)] = state;
    return s;
}

std::vector<int> Span(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

// Defaults: Color keying (9 to 17 off), no halo or blink, Solid colour (Colority off).
const std::string kDefaultStates = WithStates(
    WithStates(std::string(67, '.'), Span(9, 17), 'F'), {30, 32, 33, 35, 36, 37, 38, 39, 48}, 'F');

}  // namespace

TEST(HighlightInterfaceRules, ADefaultRefreshSendsTheRulesInOrder) {
    CHighlightHost h;
    h.host.log.clear();
    EXPECT_EQ(h.Call(PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
    const std::vector<int> order = {
        2,                                                               // rule 2
        20, 21, 22, 25, 26, 27, 28, 29, 23, 24, 31, 34, 30, 32, 33, 35, 36, 37, 38, 39,  // rule 4
        42, 43, 45, 46, 47, 44, 49, 51, 52, 53, 56, 57, 58, 61, 62, 63, 64, 66, 67,
        5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,  // rule 6
        32, 33, 30, 37, 38, 39,                      // rule 31
        35, 36, 30, 37, 38, 39,                      // rule 34
        48, 54, 55, 59, 60,                          // rules 45, 53, 58
    };
    std::vector<std::string> expected;
    for (int k : order) expected.push_back("update " + std::to_string(k));
    EXPECT_EQ(h.host.log, expected);
    EXPECT_EQ(States(h), kDefaultStates);
    EXPECT_EQ(h.host.SuitesHeld(), 0);
}

TEST(HighlightInterfaceRules, AFullRefreshShowsWhatTheValuesAllow) {
    const struct {
        const char* what;
        std::map<int, A_long> values;
        std::vector<int> off, live;  // differences from the defaults
    } cases[] = {
        {"defaults", {}, {}, {}},
        {"Show mask on", {{kHlParamShowMask, 1}},
         [] {
             std::vector<int> v = Span(20, 39);
             for (int k : Span(42, 49)) v.push_back(k);
             for (int k : Span(51, 64)) v.push_back(k);
             v.push_back(66);
             v.push_back(67);
             return v;
         }(),
         {}},
        {"Type 6", {{kHlParamType, 6}}, {25, 26, 27}, {}},
        {"Type glow1 (no angle, so no angle jitter)", {{kHlParamType, 8}}, {25, 26, 27, 28, 29, 59, 60}, {}},
        {"Random type", {{kHlParamType, 11}}, {}, {}},
        {"Type glow2 with angle Swing", {{kHlParamType, 9}}, {25, 26, 27, 28, 29, 59, 60}, {}},
        // A value past the choices: the ray rule compares the whole value, the angle rules its low
        // byte (8, Type glow1, and 11, Random), the type the render would draw.
        {"type 264", {{kHlParamType, 264}}, {25, 26, 27, 28, 29, 59, 60}, {}},
        {"type 267", {{kHlParamType, 267}}, {25, 26, 27}, {}},
        {"unnamed sixth halo", {{kHlParamHaloType, 6}}, {}, {30, 32, 33, 37, 38, 39}},
        // The other rules compare the whole value: past the list's byte a halo or a blink is chosen,
        // and a mask type is none of the five.
        {"halo 0x100", {{kHlParamHaloType, 0x100}}, {}, {30, 32, 33, 37, 38, 39}},
        {"blink 0x101", {{kHlParamBlinkType, 0x101}}, {}, {30, 35, 36, 37, 38, 39}},
        {"mask type 0x101", {{kHlParamMaskType, 0x101}}, {}, Span(9, 17)},
        {"blink Ring", {{kHlParamBlinkType, 2}}, {}, {30, 35, 36, 37, 38, 39}},
        {"mask Whole", {{kHlParamMaskType, 1}}, {7, 8}, {}},
        {"mask Lighting", {{kHlParamMaskType, 3}}, {8}, {9, 10, 11}},
        {"mask HLS Range", {{kHlParamMaskType, 4}}, {7, 8}, Span(12, 17)},
        {"mask Contour", {{kHlParamMaskType, 5}}, {5, 7, 8}, {}},
        {"mask type out of range", {{kHlParamMaskType, 7}}, {}, Span(9, 17)},
        {"Source colour", {{kHlParamColorSchema, 2}}, {}, {48}},
        {"no place jitter", {{kHlParamPlaceJitter, 1}}, {54, 55}, {}},
        {"no angle jitter", {{kHlParamAngleJitter, 1}}, {59, 60}, {}},
    };
    for (const auto& c : cases) {
        CHighlightHost h;
        for (const auto& [index, value] : c.values) h.SetInt(index, value);
        EXPECT_EQ(h.Call(PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
        EXPECT_EQ(States(h), WithStates(WithStates(kDefaultStates, c.off, 'F'), c.live, '.')) << c.what;
    }
}

TEST(HighlightInterfaceRules, ShowMaskOffAgainRestoresTheSettingsWithGroupsStillFolded) {
    CHighlightHost h;
    h.SetInt(kHlParamShowMask, 1);
    h.Call(PF_Cmd_UPDATE_PARAMS_UI);
    h.SetInt(kHlParamShowMask, 0);
    h.Call(PF_Cmd_UPDATE_PARAMS_UI);
    // The three groups are only ungreyed; the elements group is disabled again, as before.
    EXPECT_EQ(States(h), WithStates(kDefaultStates, {20, 42, 51}, 'f'));
}

TEST(HighlightInterfaceRules, RuleFiftyEightAloneFollowsTheGlintTypeOfTheList) {
    // Run alone, as a host that sends the changed parameter's rule does; the angle jitter's
    // amplitude and frequency are live only for types with an angle.
    const struct {
        A_long type;
        bool live;
    } cases[] = {{1, true}, {7, true}, {8, false}, {9, false}, {10, false}, {11, true}, {264, false}, {267, true}};
    for (const auto& c : cases) {
        CHighlightHost h;
        h.SetInt(kHlParamType, c.type);
        PF_UserChangedParamExtra extra{kHlParamAngleJitter};
        h.host.Call(HighlightTestEntry, PF_Cmd_USER_CHANGED_PARAM, &extra);
        for (int k : {59, 60}) EXPECT_EQ((h.Param(k).ui_flags & PF_PUI_DISABLED) == 0, c.live) << c.type << " " << k;
    }
}

TEST(HighlightInterfaceRules, NoRenderOrEarlierRuleChangesWhatRuleFiftyEightSees) {
    // A render and a refresh with Type glow2 (no angle), then the list says Type1: the rule alone
    // makes the angle jitter live, whatever the module's renderer last drew.
    CHighlightHost h(8, 6);
    h.SetInt(kHlParamType, 9);
    h.Call(PF_Cmd_UPDATE_PARAMS_UI);
    ASSERT_EQ(h.Render(), PF_Err_NONE);
    EXPECT_NE(h.Param(59).ui_flags & PF_PUI_DISABLED, 0);
    h.SetInt(kHlParamType, 1);
    PF_UserChangedParamExtra extra{kHlParamAngleJitter};
    h.host.Call(HighlightTestEntry, PF_Cmd_USER_CHANGED_PARAM, &extra);
    EXPECT_EQ(h.Param(59).ui_flags & PF_PUI_DISABLED, 0);
    EXPECT_EQ(h.Param(60).ui_flags & PF_PUI_DISABLED, 0);
}

TEST(HighlightInterfaceRules, WithoutTheSuiteNothingChangesAndSuccessIsReported) {
    CHighlightHost h;
    h.host.Withhold(kPFParamUtilsSuite);
    h.host.log.clear();
    EXPECT_EQ(h.Call(PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
    EXPECT_TRUE(h.host.log.empty());
    EXPECT_EQ(States(h), std::string(67, '.'));
}
