#include "effects/flare/lens_flare_params.h"

#include <cstdint>
#include <initializer_list>

#include "framework/param_rules.h"

namespace {

// The switches are added with bit 0 of their parameter flags set.
constexpr CParamRow Switch(const char* name, bool on) {
    return WithParamFlags(CheckboxParam(name, on), PF_ParamFlag_RESERVED1);
}

}  // namespace

// Names are an external interface, spelled as the host and the preset files know them.
const CParamRow kLensFlareParams[kLensFlareParamCount] = {
    LayerParam(),
    CustomParam("Information", 470, 125),
    PointParam("Position of flare", 30, 30),
    PointParam("Position of center", 50, 50),
    FixedSlider("Size", 60, 0, 1000, 10, 150),
    FixedSlider("Value", 100, -1000, 1000, 0, 150),
    FixedSlider("Value jitter", 0, 0, 1000, 0, 100),
    AngleParam("Angle", 0),
    GroupStart("Halo"),
    CustomParam("Halo presets", 1025, 75),
    PopupParam("Type of halo", 4, 5, "None|Type of halo 1|Type of halo 2|Type of halo 3|Type of halo 4"),
    FixedSlider("Value of halo", 100, 0, 1000, 0, 150),
    FixedSlider("Size of halo", 105, 0, 1000, 10, 150),
    PopupParam("Moire type of halo", 1, 5, "None|Regulare 1|Regulare 2|Pattern 1|Pattern 2"),
    FixedSlider("Moire value", 25, -10000, 10000, -100, 100),
    FixedSlider("Moire parameter", 50, -10000, 10000, 0, 100),
    ColorParam("Color of halo", 255, 255, 255),
    FixedSlider("Rainbow of halo", 0, -10000, 10000, -150, 150),
    AngleParam("Rotate of halo", 0),
    GroupEnd(),
    GroupStart("RAYS"),
    CustomParam("Rays presets", 1025, 75),
    GroupStart("Crown of Chaos"),
    Switch("Crown use", true),
    FixedSlider("Density of crown", 15, 0, 1000, 1, 100),
    FixedSlider("Value of crown", 25, -1000, 1000, 0, 150),
    FixedSlider("Size of crown", 40, 0, 1000, 10, 150),
    FixedSlider("Width of crown", 50, 0, 1000, 1, 150),
    ColorParam("Color of crown", 255, 255, 255),
    FixedSlider("Rainbow of crown", 0, -1000, 1000, -150, 150),
    IntSlider("Random seed of crown", 0, 0, 1000, 0, 100),
    FixedSlider("Size dispersion of crown", 50, 0, 1000, 0, 150),
    FixedSlider("Value dispersion of crown", 50, 0, 1000, 0, 150),
    GroupEnd(),
    GroupStart("Regular rays"),
    PopupParam("Type of regular rays", 2, 6, "None|Type 1|Type 2|Type 3|Type 4|Type 5"),
    IntSlider("Count of regular rays", 4, 0, 1000, 0, 20),
    FixedSlider("Value of regular rays", 75, -1000, 1000, 0, 150),
    FixedSlider("Size of regular rays", 50, 0, 1000, 10, 150),
    FixedSlider("Width 1 of regular rays", 40, 0, 1000, 0, 150),
    FixedSlider("Width 2 of regular rays", 40, 0, 1000, 0, 150),
    AngleParam("Rotate of regular rays", 10),
    ColorParam("Color of regular rays", 255, 255, 255),
    FixedSlider("Rainbow of regular rays", 50, -10000, 10000, -200, 200),
    IntSlider("Random seed", 0, 0, 1000, 0, 100),
    FixedSlider("Size dispersion", 5, 0, 10000, 0, 100),
    FixedSlider("Value dispersion", 5, 0, 10000, 0, 100),
    GroupEnd(),
    GroupStart("Chroma rays"),
    PopupParam("Type of chroma rays", 1, 3, "None|Type 1|Type 2"),
    IntSlider("Count of chroma rays", 4, 0, 1000, 0, 20),
    FixedSlider("Value of chroma rays", 75, -1000, 1000, 0, 150),
    FixedSlider("Size of chroma rays", 150, 0, 1000, 10, 150),
    FixedSlider("Radius of chroma rays", 60, 0, 1000, 0, 150),
    FixedSlider("Width of chroma rays", 40, 0, 1000, 0, 150),
    AngleParam("Rotate of chroma rays", 45),
    ColorParam("Color of chroma rays", 255, 255, 255),
    FixedSlider("Rainbow of chroma rays", 50, -10000, 10000, -200, 200),
    GroupEnd(),
    GroupEnd(),
    GroupStart("Lens spread (multiflares)"),
    CustomParam("Lens spread presets", 1025, 75),
    PopupParam("Type of lens spread", 4, 13,
               "None|Flares Type 1|Flares Type 2|Flares Type 3|Flares Type 4|Romb Shape Flares|Spot Shape Flares|"
               "Polygon Shape Flares|Mix Flares 1|Mix Flares 2|Mix Flares 3|Mix Flares 4|Mix Flares 5"),
    IntSlider("Count of lens spread", 10, 0, 200, 2, 25),
    FixedSlider("Scale of lens spread", 100, -1000, 1000, 10, 250),
    FixedSlider("Value of lens spread", 50, -1000, 1000, 0, 150),
    FixedSlider("Size of lens spread", 40, 0, 1000, 10, 150),
    FixedSlider("Parameter of lens spread", 30, -1000, 1000, 0, 100),
    IntSlider("Random seed of lens spread", 0, 0, 10000, 0, 100),
    FixedSlider("Dispersion of lens spread", 20, 0, 1000, 0, 100),
    ColorParam("Color of lens spread", 255, 255, 255),
    FixedSlider("Color dispersion of lens spread", 20, 0, 1000, 0, 100),
    FixedSlider("Rainbow of lens spread", 3, -1000, 1000, -150, 150),
    GroupEnd(),
    GroupStart("Chroma hoop"),
    CustomParam("Chroma hoop presets", 1025, 75),
    PopupParam("Type of chroma hoop", 1, 8,
               "None|Chroma hook type 1|Chroma hook type 2|Chroma hook type 3|Chroma hook type 4|"
               "Chroma hook type 5|Chroma hook type 6|Chroma hoop fan"),
    FixedSlider("Density of chroma hoop", 60, 0, 1000, 10, 150),
    FixedSlider("Value of chroma hoop", 72, -1000, 1000, 10, 150),
    FixedSlider("Radius of chroma hoop", 65, -1000, 1000, 10, 150),
    FixedSlider("Completeness of chroma hoop", 100, 0, 1000, 0, 100),
    FixedSlider("Length of chroma hoop", 33, 0, 1000, 10, 150),
    FixedSlider("Width of chroma hoop", 35, 0, 1000, 10, 150),
    FixedSlider("Proportion of chroma hoop", 0, -1000, 1000, -100, 100),
    AngleParam("Rotate of chroma hoop", 0),
    ColorParam("Color of chroma hoop", 255, 255, 255),
    FixedSlider("Rainbow of chroma hoop", 25, -1000, 1000, -150, 150),
    IntSlider("Random seed of chroma hoop", 0, 0, 10000, 0, 100),
    FixedSlider("Radius dispersion of hoop", 50, 0, 1000, 0, 150),
    FixedSlider("Value dispersion of chroma hoop", 10, 0, 1000, 0, 150),
    GroupEnd(),
    GroupStart("Miscellaneous"),
    CustomParam("Miscellaneous presets", 1025, 75),
    GroupStart("Ring"),
    Switch("Ring use", true),
    FixedSlider("Value of ring", 25, -1000, 1000, 0, 150),
    FixedSlider("Offset of ring", 0, -1000, 1000, -150, 150),
    FixedSlider("Radius of ring", 75, 0, 1000, 10, 150),
    FixedSlider("Width of ring", 50, 0, 1000, 0, 150),
    FixedSlider("Moire of ring", 0, -1000, 1000, 0, 150),
    FixedSlider("Rainbow of ring", 0, -1000, 1000, -150, 150),
    ColorParam("Color of ring", 255, 255, 255),
    GroupEnd(),
    GroupStart("Sunshade"),
    PopupParam("Type of sunshade", 2, 5, "None|Shade|Blind|Electric arc|Electric arc blind"),
    FixedSlider("Value of sunshade", 45, -1000, 1000, 0, 150),
    FixedSlider("Radius of sunshade", 33, 0, 1000, 10, 150),
    FixedSlider("Offset of sunshade", 0, -1000, 1000, -20, 150),
    Switch("Shunshade add mode", false),
    GroupEnd(),
    GroupStart("Aperture gleam"),
    Switch("Aperture gleam use", false),
    FixedSlider("Value of aperture", 35, -1000, 1000, 0, 150),
    FixedSlider("Size of aperture", 50, 0, 1000, 10, 150),
    FixedSlider("Offset of aperture", 0, -1000, 1000, -150, 150),
    GroupEnd(),
    GroupStart("Fascia"),
    PopupParam("Type of fascia", 1, 3, "None|Type 1|Type 2"),
    FixedSlider("Value of fascia", 75, -1000, 1000, 0, 150),
    FixedSlider("Size of fascia", 50, 0, 1000, 10, 150),
    FixedSlider("Width of fascia", 15, 0, 1000, 0, 150),
    ColorParam("Color of fascia", 255, 0, 0),
    FixedSlider("Rainbow of fascia", 50, -10000, 10000, -200, 200),
    AngleParam("Rotate of fascia", 45),
    GroupEnd(),
    GroupEnd(),
    PopupParam("Mix with original", 1, 3, "Replace|Normal|Add"),
};

namespace {

// When an element counts as switched on: the popups above "None", the switches by their own test.
enum class EOnTest : uint8_t { kAboveOne, kPositive, kNonZero };

// One element's rule: its group start and its controls, in the order they are sent (0 ends them).
struct CElementRule {
    A_long controller;
    EOnTest on;
    A_long group;
    A_long controls[14];
};

const CElementRule kElementRules[] = {
    {kLfHoopType, EOnTest::kAboveOne, kLfHoopGroup, {78, 81, 80, 79, 77, 82, 86, 85, 83, 84, 87, 88, 89}},
    {kLfSpreadType, EOnTest::kAboveOne, kLfSpreadGroup, {65, 63, 64, 66, 67, 68, 69, 70, 71, 72}},
    {kLfCrownUse, EOnTest::kPositive, kLfCrownGroup, {25, 26, 24, 27, 28, 29, 30, 31, 32}},
    // "Width of ring" goes twice.
    {kLfRingUse, EOnTest::kNonZero, kLfRingGroup, {95, 96, 97, 98, 98, 99, 100, 101}},
    {kLfSunshadeType, EOnTest::kAboveOne, kLfSunshadeGroup, {105, 106, 107, 108}},
    {kLfApertureUse, EOnTest::kPositive, kLfApertureGroup, {112, 113, 114}},
    {kLfFasciaType, EOnTest::kAboveOne, kLfFasciaGroup, {118, 119, 120, 121, 122, 123}},
    {kLfRegularType, EOnTest::kAboveOne, kLfRegularGroup, {36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46}},
    {kLfChromaRaysType, EOnTest::kAboveOne, kLfChromaRaysGroup, {50, 51, 52, 54, 53, 55, 56, 57}},
};

bool IsOn(EOnTest test, A_long value) {
    switch (test) {
    case EOnTest::kAboveOne: return value > 1;
    case EOnTest::kPositive: return value > 0;
    default: return value != 0;
    }
}

void EnableEachIf(const CParamRuleScope& rules, std::initializer_list<A_long> indices, bool on) {
    for (A_long k : indices) EnableParamIf(rules, k, on);
}

// On: the group live (its fold kept) and its controls unfolded; off: the group folded too.
void ApplyElementRule(const CParamRuleScope& rules, const CElementRule& rule) {
    const bool on = IsOn(rule.on, rules.Popup(rule.controller));
    if (on)
        UngreyParam(rules, rule.group);
    else
        DisableParam(rules, rule.group);
    for (const A_long k : rule.controls) {
        if (k == 0) break;
        EnableParamIf(rules, k, on);
    }
}

// The halo group is only greyed when off, so it keeps its fold state.
void ApplyHaloRule(const CParamRuleScope& rules) {
    const A_long type = rules.Popup(kLfHaloType);
    if (type <= 1) {
        GreyParam(rules, kLfHaloGroup);
        EnableEachIf(rules, {12, 11, 13, 14, 15, 16, 17, 18}, false);
        return;
    }
    UngreyParam(rules, kLfHaloGroup);
    EnableEachIf(rules, {kLfHaloSize, kLfHaloValue, kLfHaloMoireType}, true);
    const A_long moire = rules.Popup(kLfHaloMoireType);
    EnableEachIf(rules, {kLfHaloMoireValue, kLfHaloMoireParameter}, moire > 1);
    EnableEachIf(rules, {kLfHaloColor, kLfHaloRainbow}, true);
    EnableParamIf(rules, kLfHaloRotate, type == 5);
}

const CElementRule* FindElementRule(A_long index) {
    for (const CElementRule& rule : kElementRules)
        if (rule.controller == index) return &rule;
    return nullptr;
}

}  // namespace

// The rules change the parameters' interface only; the render reads every value itself.
PF_Err FlareUserChangedParam(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*, A_long index) {
    const CElementRule* rule = FindElementRule(index);
    if (rule == nullptr && index != kLfHaloType) return PF_Err_NONE;
    const CParamRuleScope rules(in_data, params);
    if (!rules) return PF_Err_NONE;
    if (rule != nullptr)
        ApplyElementRule(rules, *rule);
    else
        ApplyHaloRule(rules);
    return PF_Err_NONE;
}
