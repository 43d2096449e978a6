// Parameter tables as data: one row per parameter, and the one adapter that turns a row into the
// host's definition record. Values are in the units the effect panel shows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/pf_api.h"

enum class EParamKind : uint8_t {
    kLayer,        // the input layer, which the host adds itself
    kCustom,       // no data; drawn by the module in a panel of uiWidth x uiHeight
    kGroupStart,
    kGroupEnd,
    kMaskPath,
    kPopup,        // dephault is the 1-based choice
    kPoint,        // percent of the layer
    kAngle,        // degrees
    kFixedSlider,  // 16.16 at the host, precision 2
    kSlider,       // integer
    kCheckbox,
    kColor,
};

struct CParamRow {
    EParamKind kind;
    const char* name;
    double dephault = 0;
    double validMin = 0, validMax = 0;
    double sliderMin = 0, sliderMax = 0;
    const char* choices = nullptr;  // popup names separated by '|'
    int16_t choiceCount = 0;        // what the host is told, which may exceed the names
    int16_t uiWidth = 0, uiHeight = 0;
    float pointX = 0, pointY = 0;            // point default
    float pointValueX = 0, pointValueY = 0;  // point initial value
    uint8_t red = 0, green = 0, blue = 0;
    A_long flags = 0;  // the definition's parameter flags
};

// Row builders, so a table reads as one line per parameter.
constexpr CParamRow CustomParam(const char* name, int16_t width, int16_t height) {
    CParamRow s{EParamKind::kCustom, name};
    s.uiWidth = width;
    s.uiHeight = height;
    return s;
}
constexpr CParamRow LayerParam() { return CParamRow{EParamKind::kLayer, ""}; }
constexpr CParamRow GroupStart(const char* name) { return CParamRow{EParamKind::kGroupStart, name}; }
constexpr CParamRow GroupEnd() { return CParamRow{EParamKind::kGroupEnd, ""}; }
constexpr CParamRow MaskPathParam(const char* name) { return CParamRow{EParamKind::kMaskPath, name}; }
constexpr CParamRow PopupParam(const char* name, int dephault, int16_t declared, const char* choices) {
    CParamRow s{EParamKind::kPopup, name, static_cast<double>(dephault)};
    s.choiceCount = declared;
    s.choices = choices;
    return s;
}
constexpr CParamRow PointParam(const char* name, float x, float y, float valueX, float valueY) {
    CParamRow s{EParamKind::kPoint, name};
    s.pointX = x;
    s.pointY = y;
    s.pointValueX = valueX;
    s.pointValueY = valueY;
    return s;
}
constexpr CParamRow PointParam(const char* name, float x, float y) { return PointParam(name, x, y, x, y); }
constexpr CParamRow AngleParam(const char* name, double degrees) {
    return CParamRow{EParamKind::kAngle, name, degrees};
}
constexpr CParamRow FixedSlider(const char* name, double dephault, double validMin, double validMax,
                                 double sliderMin, double sliderMax) {
    return CParamRow{EParamKind::kFixedSlider, name, dephault, validMin, validMax, sliderMin, sliderMax};
}
constexpr CParamRow IntSlider(const char* name, double dephault, double validMin, double validMax,
                               double sliderMin, double sliderMax) {
    return CParamRow{EParamKind::kSlider, name, dephault, validMin, validMax, sliderMin, sliderMax};
}
constexpr CParamRow CheckboxParam(const char* name, bool on) {
    return CParamRow{EParamKind::kCheckbox, name, on ? 1.0 : 0.0};
}
// A row whose definition carries these parameter flags.
constexpr CParamRow WithParamFlags(CParamRow row, A_long flags) {
    row.flags = flags;
    return row;
}
constexpr CParamRow ColorParam(const char* name, uint8_t red, uint8_t green, uint8_t blue) {
    CParamRow s{EParamKind::kColor, name};
    s.red = red;
    s.green = green;
    s.blue = blue;
    return s;
}

// One home per parameter: a table is the list of its rows, and the index of a parameter is the
// position of the row of its name, found while compiling. A name that no row or two rows carry,
// or a table that does not start with the input layer, stops the build.
constexpr bool SameParamName(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}
template <size_t N>
consteval int ParamIndex(const CParamRow (&table)[N], const char* name) {
    if (N == 0 || table[0].kind != EParamKind::kLayer) throw "a parameter table starts with the input layer";
    if (*name == '\0') throw "a parameter is found by a name";
    int found = -1;
    for (size_t i = 0; i < N; ++i) {
        if (!SameParamName(table[i].name, name)) continue;
        if (found >= 0) throw "two rows carry this name";
        found = static_cast<int>(i);
    }
    if (found < 0) throw "no row carries this name";
    return found;
}
// The number of rows, the input layer included: the host's num_params.
template <size_t N>
consteval int ParamCount(const CParamRow (&)[N]) {
    return static_cast<int>(N);
}

// 16.16 fixed point of a plain value.
PF_Fixed FixedFromValue(double value);

// The host's parameter type of a row.
PF_ParamType ParamTypeOf(EParamKind kind);

// The host's definition of one row, starting from a cleared record.
void MakeParamDef(const CParamRow& row, PF_ParamDef* def);

// Adds rows 1..count-1 of the table (row 0 stands for the input layer) in order, appended.
// The first error of the host ends the declaration and is returned.
PF_Err DeclareParams(PF_InData* in_data, const CParamRow* table, int count);

// The whole parameter set-up of an effect: the host's main window kept, the table declared,
// num_params set and the effect panel's custom interface registered (events 7).
PF_Err SetupEffectParams(PF_InData* in_data, PF_OutData* out_data, const CParamRow* table, int count);
// Parameter set-up handler for the module row: its table, its count of parameters.
PF_Err ModuleParamsSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// Values of the host's parameter list as the renders read them: sliders and angles in panel
// units (divided by 65536 in double, kept in single precision), popups and checkboxes by their
// low byte.
inline float FixedParamValue(PF_ParamDef* params[], int k) {
    return static_cast<float>(static_cast<double>(params[k]->u.fd.value) / 65536.0);
}
inline float AngleParamValue(PF_ParamDef* params[], int k) {
    return static_cast<float>(static_cast<double>(params[k]->u.ad.value) / 65536.0);
}
inline uint8_t PopupParamValue(PF_ParamDef* params[], int k) { return static_cast<uint8_t>(params[k]->u.pd.value); }
inline uint8_t CheckboxParamValue(PF_ParamDef* params[], int k) { return static_cast<uint8_t>(params[k]->u.bd.value); }
inline int32_t SliderParamValue(PF_ParamDef* params[], int k) { return params[k]->u.sd.value; }
// A popup's low byte as the effect's enum of its choices; a value past the choices stays as it is.
template <typename E>
E PopupParamChoice(PF_ParamDef* params[], int k) {
    return static_cast<E>(PopupParamValue(params, k));
}
// A fixed slider in double precision, for readers that scale it further before keeping it.
inline double FixedParamPrecise(PF_ParamDef* params[], int k) {
    return static_cast<double>(params[k]->u.fd.value) / 65536.0;
}
// A fixed slider times `multiplier` over `divisor`, worked out in double and kept in single precision.
inline float ScaledParamValue(PF_ParamDef* params[], int k, double multiplier, double divisor) {
    return static_cast<float>(FixedParamPrecise(params, k) * multiplier / divisor);
}
// A point in pixels with their fractions, divided in single precision.
struct CParamPoint {
    float x, y;
};
inline CParamPoint PointParamValue(PF_ParamDef* params[], int k) {
    const PF_PointDef& p = params[k]->u.td;
    return {static_cast<float>(p.x_value) / 65536.0f, static_cast<float>(p.y_value) / 65536.0f};
}
inline double AngleParamDouble(PF_ParamDef* params[], int k) {
    return static_cast<double>(params[k]->u.ad.value) / 65536.0;
}
// A point's coordinates in whole pixels: the 16.16 value shifted right, so -5.5 gives -6.
inline float PointParamX(PF_ParamDef* params[], int k) { return static_cast<float>(params[k]->u.td.x_value >> 16); }
inline float PointParamY(PF_ParamDef* params[], int k) { return static_cast<float>(params[k]->u.td.y_value >> 16); }
inline PF_Pixel ColorParamValue(PF_ParamDef* params[], int k) { return params[k]->u.cd.value; }

// An integer slider's value limited to the row's valid range, for readers that must not trust
// the value the host hands them.
int32_t ClampToValidRange(const CParamRow& row, int32_t value);
