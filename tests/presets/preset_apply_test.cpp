// Applying preset files to the parameters through the host.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/preset_library.h"
#include "tests/presets/preset_test_host.h"

namespace {

// Each constant is a parameter's position in CParams::defs and list, and kN is the count handed to
// the apply and lookup calls, so a new parameter goes before kN.
enum : int { kLayer, kCount, kSize, kAngle, kEnabled, kColor, kStart, kMode, kFading, kStrength, kUntouchedParam, kN };

// One parameter of every type, with declared ranges where the type has them.
struct CParams {
    // defs holds the parameters themselves; list holds pointers into this object's own defs, in
    // the same order, the array shape ApplyPresetValues and FindParamByName take.
    PF_ParamDef defs[kN];
    PF_ParamDef* list[kN];

    // Ranges are set where a clamp test needs them; Enabled starts at 1 and Unchanged at 5 so a
    // test can tell a written value from one left alone.
    CParams() {
        defs[kLayer] = MakeParam("Layer", PF_Param_LAYER);
        defs[kCount] = MakeParam("Count", PF_Param_SLIDER);
        defs[kCount].u.sd.valid_min = 0;
        defs[kCount].u.sd.valid_max = 100;
        defs[kSize] = MakeParam("Size", PF_Param_FIX_SLIDER);
        // 200 << 16 is 200.0 in 16.16 fixed point, 13107200.
        defs[kSize].u.fd.valid_max = 200 << 16;
        defs[kAngle] = MakeParam("Angle", PF_Param_ANGLE);
        defs[kEnabled] = MakeParam("Enabled", PF_Param_CHECKBOX);
        defs[kEnabled].u.bd.value = 1;
        defs[kColor] = MakeParam("Color", PF_Param_COLOR);
        defs[kStart] = MakeParam("Start", PF_Param_POINT);
        defs[kMode] = MakeParam("Mode", PF_Param_POPUP);
        defs[kMode].u.pd.num_choices = 4;
        defs[kFading] = MakeParam("Fading", PF_Param_FLOAT_SLIDER);
        defs[kFading].u.fs_d.valid_max = 100.0;
        defs[kStrength] = MakeParam("Strength", PF_Param_FIX_SLIDER);
        // -(10 << 16) = -655360 is -10.0 in 16.16.
        defs[kStrength].u.fd.valid_min = -(10 << 16);
        defs[kStrength].u.fd.valid_max = 10 << 16;
        defs[kUntouchedParam] = MakeParam("Unchanged", PF_Param_SLIDER);
        defs[kUntouchedParam].u.sd.value = 5;
        for (int i = 0; i < kN; ++i) list[i] = &defs[i];
    }
    // Compares the whole change_flags word with PF_ChangeFlag_CHANGED_VALUE, so the mark counts
    // only when that flag is the only one set.
    bool Changed(int i) const { return defs[i].uu.change_flags == PF_ChangeFlag_CHANGED_VALUE; }
};

// Applies in-memory text without a file; the reader borrows the bytes of text, which the caller's
// string keeps alive through the call.
void ApplyText(CPresetTestHost& host, CParams& params, const std::string& text) {
    CPresetReader reader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ApplyPresetValues(reader, kN, &host.in, &host.out, params.list);
}

TEST(PresetApply, AppliesEveryParameterTypeFromAFile) {
    CPresetTestHost host;
    host.in.width = 1920;
    host.in.height = 1080;
    CParams p;
    ApplyPresetFile(FixturePath("all_types.txt").c_str(), kN, &host.in, &host.out, p.list);

    EXPECT_EQ(p.defs[kCount].u.sd.value, 12);            // 12.7 truncated
    EXPECT_EQ(p.defs[kSize].u.fd.value, 50 * 65536);      // "Size   " names Size
    EXPECT_EQ(p.defs[kAngle].u.ad.value, -2981888);       // "ANGLE" -45.5 x 65536
    EXPECT_EQ(p.defs[kEnabled].u.bd.value, 0);            // 256: low byte 0
    EXPECT_EQ(p.defs[kColor].u.cd.value.alpha, 255);
    EXPECT_EQ(p.defs[kColor].u.cd.value.red, 255);
    EXPECT_EQ(p.defs[kColor].u.cd.value.green, 128);
    EXPECT_EQ(p.defs[kColor].u.cd.value.blue, 0);
    EXPECT_EQ(p.defs[kStart].u.td.x_value, 16384 * 1920); // 480 pixels in 16.16
    EXPECT_EQ(p.defs[kStart].u.td.y_value, 32768 * 1080); // 540 pixels
    EXPECT_EQ(p.defs[kMode].u.pd.value, 3);               // 3.9
    EXPECT_EQ(p.defs[kFading].u.fs_d.value, 5.0);         // ".5" reads as 5
    EXPECT_EQ(p.defs[kStrength].u.fd.value, 65536);       // "1,5" reads as 1
    // Nine parameters must be marked changed; Layer must not be, and Unchanged must keep both its
    // 5 and a clear mark.
    for (int i : {kCount, kSize, kAngle, kEnabled, kColor, kStart, kMode, kFading, kStrength}) EXPECT_TRUE(p.Changed(i)) << i;
    EXPECT_FALSE(p.Changed(kLayer));
    EXPECT_FALSE(p.Changed(kUntouchedParam));
    EXPECT_EQ(p.defs[kUntouchedParam].u.sd.value, 5);
    // A successful apply asks the host to refresh the controls, and Acquired() of 0 means each
    // suite taken during the apply was given back.
    EXPECT_TRUE(host.out.out_flags & PF_OutFlag_REFRESH_UI);
    EXPECT_EQ(host.Acquired(), 0);
}

// The same values must come out of a file with LF line ends whose last line has no line break, so
// reading must not depend on CR or a final newline.
TEST(PresetApply, ReadsLfLinesAndALastLineWithoutLineBreak) {
    CPresetTestHost host;
    CParams p;
    ApplyPresetFile(FixturePath("lf_no_final_newline.txt").c_str(), kN, &host.in, &host.out, p.list);
    EXPECT_EQ(p.defs[kSize].u.fd.value, 163840);  // 2.5 x 65536
    EXPECT_EQ(p.defs[kCount].u.sd.value, 7);
}

// One line per case; changed is whether that parameter must carry the changed mark afterwards.
struct CChangeCase {
    const char* what;
    std::string line;
    int param;
    bool changed;
};

// 'Count\t0.9' truncates to 0, the starting value, and 'Enabled\t257' keeps the low byte 1, so
// both count as equal and stay unmarked.
TEST(PresetApply, MarksChangesByType) {
    // Count starts at 0, Size at 0, Enabled at 1, Angle at 0: equal values leave sliders,
    // fixed sliders and checkboxes unmarked; angles, popups and colours are marked always.
    const CChangeCase cases[] = {
        {"slider same", "Count\t0.9", kCount, false},
        {"slider differs", "Count\t1", kCount, true},
        {"fixed same", "Size\t0", kSize, false},
        {"checkbox same", "Enabled\t1", kEnabled, false},
        {"checkbox 257 is 1", "Enabled\t257", kEnabled, false},
        {"angle same", "Angle\t0", kAngle, true},
        {"popup", "Mode\t0", kMode, true},
    };
    for (const CChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPresetTestHost host;
        CParams p;
        // A fresh host and parameters per case so marks cannot carry over; the header line comes
        // first because text without it applies nothing.
        ApplyText(host, p, "Vantorel parameters\r\n" + c.line + "\r\n");
        EXPECT_EQ(p.Changed(c.param), c.changed);
    }
}

// expected is a double so one field holds an int, a 16.16 value or a float, all compared through
// ValueOf.
struct CClampCase {
    const char* what;
    std::string line;
    int param;
    double expected;
};

// Reads the value member of the parameter's own type; any other type, the checkbox included, falls
// through to the checkbox member, so it suits only the types listed here and checkboxes.
double ValueOf(const CParams& p, int i) {
    switch (p.defs[i].param_type) {
    case PF_Param_SLIDER: return p.defs[i].u.sd.value;
    case PF_Param_FIX_SLIDER: return p.defs[i].u.fd.value;
    case PF_Param_ANGLE: return p.defs[i].u.ad.value;
    case PF_Param_POPUP: return p.defs[i].u.pd.value;
    case PF_Param_FLOAT_SLIDER: return p.defs[i].u.fs_d.value;
    default: return p.defs[i].u.bd.value;
    }
}

// Mode\t258 gives 2 because 258 is 0x102 and only its low byte stays; Strength -40000 x 65536 lies
// outside int32 yet still lands on the declared -10.0; Angle has no range, so 1e9 x 65536 stops at
// the int32 maximum.
TEST(PresetApply, KeepsValuesInsideTheDeclaredRange) {
    const CClampCase cases[] = {
        {"slider above", "Count\t250", kCount, 100},
        {"slider below", "Count\t-3", kCount, 0},
        {"slider far beyond int", "Count\t1e30", kCount, 100},
        {"fixed above", "Size\t1000", kSize, 200 * 65536},
        {"fixed beyond 16.16", "Strength\t-40000", kStrength, -10 * 65536},
        {"float above", "Fading\t1e9", kFading, 100.0},
        {"angle without range saturates", "Angle\t1e9", kAngle, 2147483647.0},
        {"popup keeps its low byte", "Mode\t258", kMode, 2},
        {"checkbox low byte", "Enabled\t-1", kEnabled, 255},
    };
    for (const CClampCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPresetTestHost host;
        CParams p;
        ApplyText(host, p, "Vantorel parameters\r\n" + c.line + "\r\n");
        // ValueOf widens each stored value to double, so the 16.16 expectations are compared as
        // raw integers, 200 x 65536 rather than 200.
        EXPECT_EQ(ValueOf(p, c.param), c.expected);
    }
}

TEST(PresetApply, PointProductsSaturateInsteadOfOverflowing) {
    CPresetTestHost host;
    host.in.width = 1920;
    host.in.height = 1080;
    CParams p;
    // 20 x 65536 x 1920 is beyond int32; -1 x 65536 x 1080 is not.
    ApplyText(host, p, "Vantorel parameters\r\nStart\t20 -1\r\n");
    // 2516582400 does not fit an int; saturation gives 2147483647 instead of a wrapped value.
    EXPECT_EQ(p.defs[kStart].u.td.x_value, 2147483647);
    // -65536 x 1080 = -70778880, well inside int32, so y is stored exactly.
    EXPECT_EQ(p.defs[kStart].u.td.y_value, -65536 * 1080);
}

TEST(PresetApply, RepeatsTheLastNumberForMissingColourComponents) {
    CPresetTestHost host;
    CParams p;
    ApplyText(host, p, "Vantorel parameters\r\nColor\t255 128\r\n");
    EXPECT_EQ(p.defs[kColor].u.cd.value.red, 255);
    EXPECT_EQ(p.defs[kColor].u.cd.value.green, 128);
    EXPECT_EQ(p.defs[kColor].u.cd.value.blue, 128);
    EXPECT_EQ(p.defs[kColor].u.cd.value.alpha, 128);
}

TEST(PresetApply, AMissingNumberRunsIntoTheNextLine) {
    // "Speed" gives the number text "ee", which is 0, and the rest of its line is used up.
    CPresetTestHost host;
    CParams p;
    ApplyText(host, p, "Vantorel parameters\r\nCount\t\r\nSpeed\t9\r\nSize\t3\r\n");
    // Count is still written, with 0; the parameter list has no Speed, so nothing else is touched
    // before Size.
    EXPECT_EQ(p.defs[kCount].u.sd.value, 0);
    // Size is applied because reading resumed at the start of the line after the Speed line.
    EXPECT_EQ(p.defs[kSize].u.fd.value, 3 * 65536);
}

// ModuleLayerSize() is shared state that outlives one apply, so it is cleared first and last to
// keep other tests from seeing it.
TEST(PresetApply, PointsUseTheLastFrameSizeWhenTheHostGivesNone) {
    ModuleLayerSize() = {};
    CPresetTestHost host;
    host.in.width = 100;
    host.in.height = 50;
    CParams p;
    ApplyText(host, p, "Vantorel parameters\r\nStart\t0.5 0.5\r\n");
    EXPECT_EQ(ModuleLayerSize().width, 100);
    EXPECT_EQ(ModuleLayerSize().height, 50);
    host.in.width = 0;
    host.in.height = 0;
    ApplyText(host, p, "Vantorel parameters\r\nStart\t1 1\r\n");
    // With the host's size 0 x 0 the recorded 100 x 50 is used: 1 x 65536 x 100.
    EXPECT_EQ(p.defs[kStart].u.td.x_value, 65536 * 100);
    EXPECT_EQ(p.defs[kStart].u.td.y_value, 65536 * 50);
    ModuleLayerSize() = {};
}

// withheld names the suite the host refuses to give; refreshed is whether the refresh flag must
// still be set.
struct CRefusalCase {
    const char* what;
    std::string text;
    const char* withheld;
    bool refreshed;
};

// The header must match in case and start at the first byte, so the lower-case and byte-order-mark
// texts are refused; those refusals still ask for a refresh, while a missing parameter suite asks
// none.
TEST(PresetApply, AppliesNothingWithoutHeaderOrSuite) {
    const CRefusalCase cases[] = {
        {"header in another case", "vantorel parameters\r\nCount\t9\r\n", "", true},
        {"byte order mark", "\xEF\xBB\xBFVantorel parameters\r\nCount\t9\r\n", "", true},
        {"header only", "Vantorel parameters", "", true},
        {"empty", "", "", true},
        {"no parameter suite", "Vantorel parameters\r\nCount\t9\r\n", kPFParamUtilsSuite, false},
    };
    for (const CRefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPresetTestHost host;
        host.withheld = c.withheld;
        CParams p;
        ApplyText(host, p, c.text);
        EXPECT_EQ(p.defs[kCount].u.sd.value, 0);
        EXPECT_FALSE(p.Changed(kCount));
        EXPECT_EQ((host.out.out_flags & PF_OutFlag_REFRESH_UI) != 0, c.refreshed);
        // Every refusal path must still give back the suites it acquired.
        EXPECT_EQ(host.Acquired(), 0);
    }
}

// A missing file, a directory and an empty path leave out_flags at 0 entirely, unlike the header
// refusals of ApplyPresetValues, which still ask for a refresh.
TEST(PresetApply, AMissingFileOrADirectoryAppliesNothingAndAsksNoRefresh) {
    for (const std::string& path : {FixturePath("no_such_preset.txt"), FixturePath("thumbs"), std::string()}) {
        SCOPED_TRACE(path);
        CPresetTestHost host;
        CParams p;
        ApplyPresetFile(path.c_str(), kN, &host.in, &host.out, p.list);
        EXPECT_EQ(host.out.out_flags, 0);
        EXPECT_FALSE(p.Changed(kCount));
    }
}

// The name match ignores ASCII case but not spaces, so 'size ' finds nothing; a file line 'Size
// ' still works because ReadPresetField drops trailing spaces.
TEST(PresetApply, FindsParametersByNameIgnoringAsciiCase) {
    CParams p;
    int type = -1;
    EXPECT_EQ(FindParamByName(kN, p.list, "SIZE", &type), kSize);
    EXPECT_EQ(type, PF_Param_FIX_SLIDER);
    EXPECT_EQ(FindParamByName(kN, p.list, "size ", &type), -1);
    EXPECT_EQ(FindParamByName(kN, p.list, "", &type), -1);
    EXPECT_EQ(FindParamByName(kN - 1, p.list, "Unchanged", &type), -1);  // only the first N
}

}  // namespace
