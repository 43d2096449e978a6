// The parameter list the lens-flare effect declares and the interface rules a refresh applies.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "effects/flare/lens_flare_params.h"
#include "render/renderer.h"
#include "tests/flare/flare_test_host.h"
#include "tests/support/param_listing.h"

namespace {

// The list as the effect panel shows it: index|name|type|default|valid range|slider range, with
// popups as default, choice count and names, points as percent, custom panels as their size.
const char* const kExpectedList = R"(
1|Information|custom|470x125
2|Position of flare|point|30,30
3|Position of center|point|50,50
4|Size|fixed|60|0..1000|10..150
5|Value|fixed|100|-1000..1000|0..150
6|Value jitter|fixed|0|0..1000|0..100
7|Angle|angle|0
8|Halo|group
9|Halo presets|custom|1025x75
10|Type of halo|popup|4|5|None|Type of halo 1|Type of halo 2|Type of halo 3|Type of halo 4
11|Value of halo|fixed|100|0..1000|0..150
12|Size of halo|fixed|105|0..1000|10..150
13|Moire type of halo|popup|1|5|None|Regulare 1|Regulare 2|Pattern 1|Pattern 2
14|Moire value|fixed|25|-10000..10000|-100..100
15|Moire parameter|fixed|50|-10000..10000|0..100
16|Color of halo|colour|255,255,255
17|Rainbow of halo|fixed|0|-10000..10000|-150..150
18|Rotate of halo|angle|0
19||end
20|RAYS|group
21|Rays presets|custom|1025x75
22|Crown of Chaos|group
23|Crown use|checkbox|1
24|Density of crown|fixed|15|0..1000|1..100
25|Value of crown|fixed|25|-1000..1000|0..150
26|Size of crown|fixed|40|0..1000|10..150
27|Width of crown|fixed|50|0..1000|1..150
28|Color of crown|colour|255,255,255
29|Rainbow of crown|fixed|0|-1000..1000|-150..150
30|Random seed of crown|slider|0|0..1000|0..100
31|Size dispersion of crown|fixed|50|0..1000|0..150
32|Value dispersion of crown|fixed|50|0..1000|0..150
33||end
34|Regular rays|group
35|Type of regular rays|popup|2|6|None|Type 1|Type 2|Type 3|Type 4|Type 5
36|Count of regular rays|slider|4|0..1000|0..20
37|Value of regular rays|fixed|75|-1000..1000|0..150
38|Size of regular rays|fixed|50|0..1000|10..150
39|Width 1 of regular rays|fixed|40|0..1000|0..150
40|Width 2 of regular rays|fixed|40|0..1000|0..150
41|Rotate of regular rays|angle|10
42|Color of regular rays|colour|255,255,255
43|Rainbow of regular rays|fixed|50|-10000..10000|-200..200
44|Random seed|slider|0|0..1000|0..100
45|Size dispersion|fixed|5|0..10000|0..100
46|Value dispersion|fixed|5|0..10000|0..100
47||end
48|Chroma rays|group
49|Type of chroma rays|popup|1|3|None|Type 1|Type 2
50|Count of chroma rays|slider|4|0..1000|0..20
51|Value of chroma rays|fixed|75|-1000..1000|0..150
52|Size of chroma rays|fixed|150|0..1000|10..150
53|Radius of chroma rays|fixed|60|0..1000|0..150
54|Width of chroma rays|fixed|40|0..1000|0..150
55|Rotate of chroma rays|angle|45
56|Color of chroma rays|colour|255,255,255
57|Rainbow of chroma rays|fixed|50|-10000..10000|-200..200
58||end
59||end
60|Lens spread (multiflares)|group
61|Lens spread presets|custom|1025x75
62|Type of lens spread|popup|4|13|None|Flares Type 1|Flares Type 2|Flares Type 3|Flares Type 4|Romb Shape Flares|Spot Shape Flares|Polygon Shape Flares|Mix Flares 1|Mix Flares 2|Mix Flares 3|Mix Flares 4|Mix Flares 5
63|Count of lens spread|slider|10|0..200|2..25
64|Scale of lens spread|fixed|100|-1000..1000|10..250
65|Value of lens spread|fixed|50|-1000..1000|0..150
66|Size of lens spread|fixed|40|0..1000|10..150
67|Parameter of lens spread|fixed|30|-1000..1000|0..100
68|Random seed of lens spread|slider|0|0..10000|0..100
69|Dispersion of lens spread|fixed|20|0..1000|0..100
70|Color of lens spread|colour|255,255,255
71|Color dispersion of lens spread|fixed|20|0..1000|0..100
72|Rainbow of lens spread|fixed|3|-1000..1000|-150..150
73||end
74|Chroma hoop|group
75|Chroma hoop presets|custom|1025x75
76|Type of chroma hoop|popup|1|8|None|Chroma hook type 1|Chroma hook type 2|Chroma hook type 3|Chroma hook type 4|Chroma hook type 5|Chroma hook type 6|Chroma hoop fan
77|Density of chroma hoop|fixed|60|0..1000|10..150
78|Value of chroma hoop|fixed|72|-1000..1000|10..150
79|Radius of chroma hoop|fixed|65|-1000..1000|10..150
80|Completeness of chroma hoop|fixed|100|0..1000|0..100
81|Length of chroma hoop|fixed|33|0..1000|10..150
82|Width of chroma hoop|fixed|35|0..1000|10..150
83|Proportion of chroma hoop|fixed|0|-1000..1000|-100..100
84|Rotate of chroma hoop|angle|0
85|Color of chroma hoop|colour|255,255,255
86|Rainbow of chroma hoop|fixed|25|-1000..1000|-150..150
87|Random seed of chroma hoop|slider|0|0..10000|0..100
88|Radius dispersion of hoop|fixed|50|0..1000|0..150
89|Value dispersion of chroma hoop|fixed|10|0..1000|0..150
90||end
91|Miscellaneous|group
92|Miscellaneous presets|custom|1025x75
93|Ring|group
94|Ring use|checkbox|1
95|Value of ring|fixed|25|-1000..1000|0..150
96|Offset of ring|fixed|0|-1000..1000|-150..150
97|Radius of ring|fixed|75|0..1000|10..150
98|Width of ring|fixed|50|0..1000|0..150
99|Moire of ring|fixed|0|-1000..1000|0..150
100|Rainbow of ring|fixed|0|-1000..1000|-150..150
101|Color of ring|colour|255,255,255
102||end
103|Sunshade|group
104|Type of sunshade|popup|2|5|None|Shade|Blind|Electric arc|Electric arc blind
105|Value of sunshade|fixed|45|-1000..1000|0..150
106|Radius of sunshade|fixed|33|0..1000|10..150
107|Offset of sunshade|fixed|0|-1000..1000|-20..150
108|Shunshade add mode|checkbox|0
109||end
110|Aperture gleam|group
111|Aperture gleam use|checkbox|0
112|Value of aperture|fixed|35|-1000..1000|0..150
113|Size of aperture|fixed|50|0..1000|10..150
114|Offset of aperture|fixed|0|-1000..1000|-150..150
115||end
116|Fascia|group
117|Type of fascia|popup|1|3|None|Type 1|Type 2
118|Value of fascia|fixed|75|-1000..1000|0..150
119|Size of fascia|fixed|50|0..1000|10..150
120|Width of fascia|fixed|15|0..1000|0..150
121|Color of fascia|colour|255,0,0
122|Rainbow of fascia|fixed|50|-10000..10000|-200..200
123|Rotate of fascia|angle|45
124||end
125||end
126|Mix with original|popup|1|3|Replace|Normal|Add)";

}  // namespace

TEST(FlareParamsSetup, DeclaresTheListAsThePanelShowsIt) {
    CFlareHost h;
    // The 126 listed parameters plus index 0 make 127 records.
    ASSERT_EQ(h.host.Params().size(), 127u);
    EXPECT_EQ(h.host.out.num_params, 127);
    std::istringstream expected(kExpectedList);
    std::string line;
    std::getline(expected, line);  // the raw string opens with a line break
    int starts = 0, ends = 0;
    // Index 0 has no line in the list, so the comparison starts at 1.
    for (int i = 1; i < kLensFlareParamCount; ++i) {
        ASSERT_TRUE(std::getline(expected, line));
        const PF_ParamDef& d = h.Param(i);
        EXPECT_EQ(DescribeParamDef(i, d), line);
        // Switches carry bit 0 of the parameter flags, custom panels the control flag; nothing else.
        EXPECT_EQ(d.flags, d.param_type == PF_Param_CHECKBOX ? 1 : 0) << i;
        EXPECT_EQ(d.ui_flags, d.param_type == PF_Param_NO_DATA ? PF_PUI_CONTROL : 0) << i;
        starts += d.param_type == PF_Param_GROUP_START;
        ends += d.param_type == PF_Param_GROUP_END;
    }
    // Each of the twelve groups opens and closes once, and the "||end" rows close them.
    EXPECT_EQ(starts, 12);
    EXPECT_EQ(ends, 12);
    // A precision of 2 shows Size with two decimals. The fascia colour is declared with an alpha
    // of 0.
    EXPECT_EQ(h.Param(kLfSize).u.fd.precision, 2);
    EXPECT_EQ(h.Param(kLfFasciaColor).u.cd.value.alpha, 0);
    ASSERT_TRUE(h.host.uiRegistered);
    EXPECT_EQ(h.host.registeredUI.events, 7);
}

TEST(FlareParamsSetup, AFailedAddEndsTheDeclarationWithItsError) {
    // Covers failure on the first add, on one in the middle, and on the last. The error 77 is
    // returned as it is. The params added before the failing one remain, `num_params` stays 0, and
    // no UI registration follows.
    for (int failAt : {1, 60, 126}) {
        ResetRenderState();
        CHostSim host;
        host.FailAddParamAt(failAt, 77);
        EXPECT_EQ(host.Call(FlareTestEntry, PF_Cmd_PARAMS_SETUP), 77) << failAt;
        EXPECT_EQ(host.Params().size(), static_cast<size_t>(failAt)) << failAt;
        EXPECT_EQ(host.out.num_params, 0) << failAt;
        EXPECT_FALSE(host.uiRegistered) << failAt;
    }
}

namespace {

// One character per parameter from index 1, so index k sits at position k − 1.
std::string States(CFlareHost& h) { return ParamStates(h.host.Params()); }

// Picks the characters of the given indices, in the order given.
std::string StatesOf(CFlareHost& h, const std::vector<int>& indices) {
    const std::string all = States(h);
    std::string s;
    for (int k : indices) s += all[static_cast<size_t>(k - 1)];
    return s;
}

// An inclusive range of indices.
std::vector<int> Span(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

std::vector<int> Join(std::vector<std::vector<int>> parts) {
    std::vector<int> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

}  // namespace

// Clears the log so that it holds only this refresh's updates. Within a group the rules may send
// rows out of ascending order, as with 12 before 11, and row 98 is sent twice.
TEST(FlareInterfaceRules, ADefaultRefreshSendsTheRulesInIndexOrder) {
    CFlareHost h;
    h.host.log.clear();
    EXPECT_EQ(h.Call(PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
    const std::vector<int> order = Join({
        {8, 12, 11, 13, 14, 15, 16, 17, 18},                      // halo on, no moire, not a star
        {22, 25, 26, 24, 27, 28, 29, 30, 31, 32},                 // crown on
        {34}, Span(36, 46),                                       // regular rays on
        {48, 50, 51, 52, 54, 53, 55, 56, 57},                     // chroma rays off
        {60, 65, 63, 64, 66, 67, 68, 69, 70, 71, 72},             // lens spread on
        {74, 78, 81, 80, 79, 77, 82, 86, 85, 83, 84, 87, 88, 89},  // chroma hoop off
        {93, 95, 96, 97, 98, 98, 99, 100, 101},                   // ring on
        {103, 105, 106, 107, 108},                                // sunshade on
        {110, 112, 113, 114},                                     // aperture gleam off
        {116, 118, 119, 120, 121, 122, 123},                      // fascia off
    });
    // Guards the expected list itself against a dropped or duplicated row.
    ASSERT_EQ(order.size(), 90u);
    std::vector<std::string> expected;
    for (int k : order) expected.push_back("update " + std::to_string(k));
    EXPECT_EQ(h.host.log, expected);
    // Every suite the refresh acquired has been released again.
    EXPECT_EQ(h.host.SuitesHeld(), 0);

    // After a default refresh, only the rows of the elements that are off, plus halo rows 14, 15
    // and 18, show 'F'.
    std::string states(126, '.');
    for (int k : Join({{14, 15, 18, 48}, Span(50, 57), {74}, Span(77, 89), {110}, Span(112, 114), {116},
                       Span(118, 123)}))
        states[static_cast<size_t>(k - 1)] = 'F';
    EXPECT_EQ(States(h), states);
}

TEST(FlareInterfaceRules, ElementSwitchesGreyAndFoldTheirGroups) {
    const struct {
        const char* what;
        std::vector<std::pair<int, A_long>> values;  // set before each refresh, in turn
        std::vector<int> rows;
        std::string states;
    } cases[] = {
        {"halo None greys its group without folding it", {{kLfHaloType, 1}}, {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
         "g..FFFFFFFF"},
        {"a halo star with moire", {{kLfHaloType, 5}, {kLfHaloMoireType, 2}}, {8, 13, 14, 15, 18}, "....."},
        {"halo off and on again", {{kLfHaloType, 1}, {kLfHaloType, 2}}, {8, 11, 12}, "..."},
        {"crown off and on again keeps its group folded", {{kLfCrownUse, 0}, {kLfCrownUse, 1}},
         Join({{22, 23}, Span(24, 32)}), "f.........."},
        {"ring off", {{kLfRingUse, 0}}, {93, 94, 95, 98, 101}, "F.FFF"},
        {"hoop fan", {{kLfHoopType, 8}}, Join({{74, 75, 76}, Span(77, 89)}), std::string(16, '.')},
        {"a popup value above its choices counts as on", {{kLfFasciaType, 9}}, {116, 118, 123}, "..."},
        // The rules compare the whole value: past the list's byte a popup is past "None", whatever
        // choice its low byte names, and it is no star.
        {"lens spread 0x101 counts as on", {{kLfSpreadType, 0x101}}, {60, 61, 62, 65, 72}, "....."},
        {"halo 0x105 is on but no star", {{kLfHaloType, 0x105}}, {8, 11, 18}, "..F"},
        {"a negative popup value counts as off", {{kLfFasciaType, -3}}, {116, 118, 123}, "FFF"},
        {"lens spread None", {{kLfSpreadType, 1}}, {60, 61, 62, 65, 72}, "F..FF"},
        {"aperture gleam on", {{kLfApertureUse, 1}}, {110, 112, 114}, "..."},
    };
    for (const auto& c : cases) {
        CFlareHost h;
        // Each value is followed by its own refresh, so cases can check what a second refresh
        // keeps or restores.
        for (const auto& [k, v] : c.values) {
            h.SetInt(k, v);
            h.Call(PF_Cmd_UPDATE_PARAMS_UI);
        }
        EXPECT_EQ(StatesOf(h, c.rows), c.states) << c.what;
    }
}

// The rules change the parameters' interface only: the renderer keeps the modulation type it had
// (0 after a reset), and a frame rendered after a refresh is the frame rendered without one.
TEST(FlareInterfaceRules, TheHaloRuleLeavesTheRendererAlone) {
    const struct {
        A_long halo, moire;
    } cases[] = {{5, 3}, {2, 4}, {1, 4}, {0x103, 2}};
    for (const auto& c : cases) {
        std::vector<uint8_t> frames[2];
        // The same settings are rendered once without a refresh and once after one. The two frames
        // must match byte for byte.
        for (const bool refresh : {false, true}) {
            CFlareHost h;
            h.SetInt(kLfHaloType, c.halo);
            h.SetInt(kLfHaloMoireType, c.moire);
            if (refresh) {
                h.Call(PF_Cmd_UPDATE_PARAMS_UI);
                // A refresh leaves the renderer's modulation type at its reset value.
                EXPECT_EQ(static_cast<int>(ModuleRenderer().state.paint.modType), 0) << c.halo;
            }
            ASSERT_EQ(h.Render(), PF_Err_NONE);
            frames[refresh ? 1 : 0] = h.output.storage;
        }
        EXPECT_EQ(frames[1], frames[0]) << c.halo;
    }
}

TEST(FlareInterfaceRules, WithoutTheParamUtilsSuiteNothingChanges) {
    CFlareHost h;
    // With the suite withheld, the refresh still reports no error but sends no updates, and every
    // state stays '.'.
    h.host.Withhold("PF Param Utils Suite");
    h.host.log.clear();
    EXPECT_EQ(h.Call(PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
    EXPECT_TRUE(h.host.log.empty());
    EXPECT_EQ(States(h), std::string(126, '.'));
    EXPECT_EQ(static_cast<int>(ModuleRenderer().state.paint.modType), 0);
}
