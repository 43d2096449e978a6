// The parameter list the blink effect declares and the rule on "Type of blink".
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "effects/blink/blink_params.h"
#include "tests/blink/blink_test_host.h"

namespace {

// Whole units in 16.16 fixed point, the form the slider, point and angle records hold: Fix(50) is
// 3276800.
constexpr PF_Fixed Fix(int v) { return v * 65536; }

}  // namespace

TEST(BlinkParamsSetup, DeclaresSixteenParametersInTheirOrder) {
    CBlinkHost h;
    // Index 0 is the input layer, so sixteen declared parameters make seventeen entries, and
    // num_params counts them all.
    ASSERT_EQ(h.host.Params().size(), 17u);
    EXPECT_EQ(h.host.out.num_params, 17);
    ASSERT_TRUE(h.host.uiRegistered);
    EXPECT_EQ(h.host.registeredUI.events, 7);

    const struct {
        int index;
        const char* name;
        A_long type;
    } kinds[] = {
        {1, "Information", PF_Param_NO_DATA},  {2, "Virur presets", PF_Param_NO_DATA},
        {3, "Position", PF_Param_POINT},       {4, "Type of blink", PF_Param_POPUP},
        {5, "Size", PF_Param_FIX_SLIDER},      {6, "Size 2", PF_Param_FIX_SLIDER},
        {7, "Width", PF_Param_FIX_SLIDER},     {8, "Custom rays count", PF_Param_SLIDER},
        {9, "Dispersion", PF_Param_FIX_SLIDER}, {10, "Angle", PF_Param_ANGLE},
        {11, "Value", PF_Param_FIX_SLIDER},    {12, "Color", PF_Param_COLOR},
        {13, "Rainbow", PF_Param_FIX_SLIDER},  {14, "Highlight add mode", PF_Param_POPUP},
        {15, "Cut alpha", PF_Param_CHECKBOX},  {16, "Mix with original", PF_Param_POPUP},
    };
    // Each parameter's name and kind are checked by index, so any reordering of the declarations
    // fails here.
    for (const auto& k : kinds) {
        const PF_ParamDef& d = h.Param(k.index);
        EXPECT_STREQ(d.name, k.name) << k.index;
        EXPECT_EQ(d.param_type, k.type) << k.index;
        // Only the two panels are custom controls; only "Cut alpha" carries parameter flags.
        EXPECT_EQ(d.ui_flags, k.type == PF_Param_NO_DATA ? PF_PUI_CONTROL : 0) << k.index;
        EXPECT_EQ(d.flags, k.index == kBlinkParamCutAlpha ? 1 : 0) << k.index;
    }
    EXPECT_EQ(h.Param(1).ui_width, 470);
    EXPECT_EQ(h.Param(1).ui_height, 125);
    EXPECT_EQ(h.Param(2).ui_width, 1025);
    EXPECT_EQ(h.Param(2).ui_height, 75);

    const struct {
        int index;
        int dephault, validMin, validMax, sliderMin, sliderMax;
    } fixed[] = {
        {5, 50, 0, 1000, 0, 150},   {6, 50, 0, 1000, 10, 150},   {7, 50, 0, 1000, 0, 150},
        {9, 0, 0, 1000, 0, 150},    {11, 60, 0, 1000, 0, 150},   {13, 50, -1000, 1000, -150, 150},
    };
    // Fixed sliders are compared through Fix, so a default of 50 means 3276800 in both dephault
    // and value; all six show two decimals.
    for (const auto& f : fixed) {
        const PF_FixedSliderDef& d = h.Param(f.index).u.fd;
        EXPECT_EQ(d.dephault, Fix(f.dephault)) << f.index;
        EXPECT_EQ(d.value, Fix(f.dephault)) << f.index;
        EXPECT_EQ(d.valid_min, Fix(f.validMin)) << f.index;
        EXPECT_EQ(d.valid_max, Fix(f.validMax)) << f.index;
        EXPECT_EQ(d.slider_min, Fix(f.sliderMin)) << f.index;
        EXPECT_EQ(d.slider_max, Fix(f.sliderMax)) << f.index;
        EXPECT_EQ(d.precision, 2) << f.index;
        EXPECT_EQ(d.display_flags, 0) << f.index;
    }
    // The rays count is a plain integer slider whose valid range of 1 to 1000, the same range the
    // render clamps to, is wider than its slider range of 2 to 25.
    const PF_SliderDef& rays = h.Param(kBlinkParamRaysCount).u.sd;
    EXPECT_EQ(rays.dephault, 5);
    EXPECT_EQ(rays.valid_min, 1);
    EXPECT_EQ(rays.valid_max, 1000);
    EXPECT_EQ(rays.slider_min, 2);
    EXPECT_EQ(rays.slider_max, 25);

    const struct {
        int index;
        int dephault, count;
        const char* names;
    } popups[] = {
        {4, 3, 11, "Type1|Type2|Type3|Cross 1|Cross 2|Cross 3|Custom1|Custom2|Custom 3|Round|Arch"},
        {14, 2, 3, "Mode#1|Mode#2|Mode#3"},
        {16, 3, 3, "Replace|Normal|Add"},
    };
    // Popup defaults count from 1 into the names list: 3 picks "Type3" for the type, 2 picks
    // "Mode#2" and 3 picks "Add" for the mix.
    for (const auto& p : popups) {
        const PF_PopupDef& d = h.Param(p.index).u.pd;
        EXPECT_EQ(d.dephault, p.dephault) << p.index;
        EXPECT_EQ(d.num_choices, p.count) << p.index;
        EXPECT_STREQ(d.namesptr, p.names) << p.index;
    }

    const PF_PointDef& position = h.Param(kBlinkParamPosition).u.td;
    EXPECT_EQ(position.x_dephault, Fix(50));
    EXPECT_EQ(position.y_dephault, Fix(50));
    EXPECT_EQ(position.restrict_bounds, 0);
    EXPECT_EQ(h.Param(kBlinkParamAngle).u.ad.dephault, Fix(15));
    // PF_Pixel holds alpha first; only red, green and blue are compared, so the colour's default
    // alpha is not checked.
    const PF_Pixel white{0, 255, 255, 255};
    EXPECT_EQ(h.Param(kBlinkParamColor).u.cd.dephault.red, white.red);
    EXPECT_EQ(h.Param(kBlinkParamColor).u.cd.dephault.green, white.green);
    EXPECT_EQ(h.Param(kBlinkParamColor).u.cd.dephault.blue, white.blue);
    EXPECT_EQ(h.Param(kBlinkParamCutAlpha).u.bd.dephault, 1);
}

// The failAt-th add answers error 77, and the set-up returns it unchanged without setting
// num_params or registering the interface. The entries added before it remain, so failAt 8 leaves
// the layer plus seven parameters, eight entries in all.
TEST(BlinkParamsSetup, AFailedAddEndsTheDeclarationWithItsError) {
    for (int failAt : {1, 8, 16}) {
        CBlinkHost h;
        CHostSim& host = h.host;
        // The constructor has already run the set-up, so the host is put back to its state before
        // it.
        host.Params().resize(1);  // the layer alone, as before the set-up
        host.out.num_params = 0;
        host.uiRegistered = false;
        host.FailAddParamAt(failAt, 77);
        EXPECT_EQ(h.Call(PF_Cmd_PARAMS_SETUP), 77) << failAt;
        EXPECT_EQ(host.Params().size(), static_cast<size_t>(failAt)) << failAt;
        EXPECT_EQ(host.out.num_params, 0) << failAt;
        EXPECT_FALSE(host.uiRegistered) << failAt;
    }
}

namespace {

// The host log lines an interface refresh writes, one "update k" per index, in the given order.
std::vector<std::string> Updates(std::initializer_list<int> indices) {
    std::vector<std::string> v;
    for (int k : indices) v.push_back("update " + std::to_string(k));
    return v;
}

// Greyed rows among 2..16, as "Size 2" etc. indices.
std::vector<int> Greyed(CBlinkHost& h) {
    // Index 0 is the layer and 1 the information panel, so only 2 up to kBlinkParamCount - 1 are
    // read.
    std::vector<int> v;
    for (int i = 2; i < kBlinkParamCount; ++i)
        if (h.Param(i).ui_flags & PF_PUI_DISABLED) v.push_back(i);
    return v;
}

}  // namespace

TEST(BlinkInterfaceRule, TheTypeDecidesWhichSettingsAreLive) {
    // Every refresh sends 5, 11, 13 first, then 10, 6, 8, 9 for the types that have a row.
    const struct {
        A_long type;
        std::vector<int> greyed;
    } cases[] = {
        {0, {}},  {1, {6, 8}},  {2, {6, 8}},   {3, {6, 8}},          {4, {8}},  {5, {8}},  {6, {8}},
        {7, {}},  {8, {}},      {9, {}},       {10, {6, 8, 9, 10}}, {11, {8}}, {12, {}},
    };
    // Types 0 and 12 lie outside the eleven named choices: only 5, 11 and 13 are updated and
    // nothing is greyed, the same as for the Custom types 7 to 9.
    for (const auto& c : cases) {
        CBlinkHost h;
        h.SetPopup(kBlinkParamType, c.type);
        // The constructor's own updates are cleared, so the log holds only this refresh.
        h.host.log.clear();
        EXPECT_EQ(h.Call(PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
        const bool hasRow = c.type >= 1 && c.type <= 11;
        EXPECT_EQ(h.host.log, hasRow ? Updates({5, 11, 13, 10, 6, 8, 9}) : Updates({5, 11, 13})) << c.type;
        EXPECT_EQ(Greyed(h), c.greyed) << c.type;
        // Every suite the refresh acquired has been released.
        EXPECT_EQ(h.host.SuitesHeld(), 0);
    }
}

TEST(BlinkInterfaceRule, RoundBackToType1ReEnablesAngleAndDispersionOnly) {
    CBlinkHost h;
    h.SetPopup(kBlinkParamType, 10);
    h.Call(PF_Cmd_UPDATE_PARAMS_UI);
    // Round greys 6, 8, 9 and 10; the user change back to Type1 then leaves only the Type1 row
    // greyed.
    h.SetPopup(kBlinkParamType, 1);
    PF_UserChangedParamExtra extra{kBlinkParamType};
    EXPECT_EQ(h.Call(PF_Cmd_USER_CHANGED_PARAM, &extra), PF_Err_NONE);
    EXPECT_EQ(Greyed(h), (std::vector<int>{6, 8}));
    // Beyond ui_flags, the angle's parameter flags are also 0 after the change.
    EXPECT_EQ(h.Param(kBlinkParamAngle).flags, 0);
}

TEST(BlinkInterfaceRule, OtherIndicesAndAMissingSuiteChangeNothing) {
    CBlinkHost h;
    h.host.log.clear();
    // A user change on any index other than the type sends no updates.
    for (A_long k = 2; k < kBlinkParamCount; ++k) {
        if (k == kBlinkParamType) continue;
        PF_UserChangedParamExtra extra{k};
        EXPECT_EQ(h.Call(PF_Cmd_USER_CHANGED_PARAM, &extra), PF_Err_NONE);
    }
    EXPECT_TRUE(h.host.log.empty());
    // With the parameter utilities suite withheld, the refresh still answers no error but updates
    // and greys nothing.
    h.host.Withhold(kPFParamUtilsSuite);
    EXPECT_EQ(h.Call(PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
    EXPECT_TRUE(h.host.log.empty());
    EXPECT_TRUE(Greyed(h).empty());
}
