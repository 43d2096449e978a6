/*
 * Turns the data rows of a parameter table into the host's definition records and declares them.
 * MakeParamDef fills one record from a row and converts panel values to 16.16 through
 * FixedFromValue. DeclareParams appends rows from index 1 on. SetupEffectParams wraps that with
 * the window fetch, num_params and the custom interface registration, and ModuleParamsSetup runs
 * it on the module's own table.
 */
#include "framework/param_table.h"

#include <cmath>
#include <cstring>

#include "framework/module.h"

PF_Fixed FixedFromValue(double value) {
    // Rounds half away from zero and saturates. 1.5 gives 98304 and 0.25 gives 16384, while NaN
    // fails both tests and gives INT32_MIN.
    const double fixed = std::round(value * 65536.0);
    if (!(fixed > -2147483648.0)) return INT32_MIN;
    if (!(fixed < 2147483647.0)) return INT32_MAX;
    return static_cast<PF_Fixed>(fixed);
}

PF_ParamType ParamTypeOf(EParamKind kind) {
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
    // Reached only for a value outside the enumerators.
    return PF_Param_NO_DATA;
}

void MakeParamDef(const CParamRow& row, PF_ParamDef* def) {
    // Clearing first leaves every unset field zero and keeps a terminating zero after a name cut
    // to size - 1 characters.
    std::memset(def, 0, sizeof *def);
    std::strncpy(def->name, row.name, sizeof def->name - 1);
    def->flags = row.flags;
    def->param_type = ParamTypeOf(row.kind);
    // Value strings, descriptions and reserved fields stay empty.
    PF_ParamDefUnion& u = def->u;
    switch (row.kind) {
    case EParamKind::kLayer:
    case EParamKind::kGroupStart:
    case EParamKind::kGroupEnd:
    case EParamKind::kMaskPath: break;
    case EParamKind::kCustom:
        def->ui_flags = PF_PUI_CONTROL;
        def->ui_width = row.uiWidth;
        def->ui_height = row.uiHeight;
        break;
    case EParamKind::kPopup:
        // The 1-based default is the starting value, and it is narrowed to short for the default.
        u.pd.value = static_cast<A_long>(row.dephault);
        u.pd.dephault = static_cast<A_short>(row.dephault);
        u.pd.num_choices = row.choiceCount;
        u.pd.namesptr = row.choices;
        break;
    case EParamKind::kPoint:
        // Points keep a separate starting value and default, both in 16.16.
        u.td.x_value = FixedFromValue(row.pointValueX);
        u.td.y_value = FixedFromValue(row.pointValueY);
        u.td.x_dephault = FixedFromValue(row.pointX);
        u.td.y_dephault = FixedFromValue(row.pointY);
        u.td.restrict_bounds = 0;
        break;
    case EParamKind::kAngle:
        u.ad.value = u.ad.dephault = FixedFromValue(row.dephault);
        break;
    case EParamKind::kFixedSlider:
        u.fd.value = u.fd.dephault = FixedFromValue(row.dephault);
        u.fd.valid_min = FixedFromValue(row.validMin);
        u.fd.valid_max = FixedFromValue(row.validMax);
        u.fd.slider_min = FixedFromValue(row.sliderMin);
        u.fd.slider_max = FixedFromValue(row.sliderMax);
        u.fd.precision = 2;
        u.fd.display_flags = 0;
        break;
    case EParamKind::kSlider:
        // Integer sliders convert by truncation toward zero, so a default of 2.9 becomes 2.
        u.sd.value = u.sd.dephault = static_cast<A_long>(row.dephault);
        u.sd.valid_min = static_cast<A_long>(row.validMin);
        u.sd.valid_max = static_cast<A_long>(row.validMax);
        u.sd.slider_min = static_cast<A_long>(row.sliderMin);
        u.sd.slider_max = static_cast<A_long>(row.sliderMax);
        break;
    case EParamKind::kCheckbox:
        u.bd.value = static_cast<A_long>(row.dephault);
        u.bd.dephault = static_cast<PF_Boolean>(row.dephault);
        u.bd.u.nameptr = "";  // no text beside the box
        break;
    case EParamKind::kColor:
        // PF_Pixel's first member, alpha, is left at 0.
        u.cd.value = u.cd.dephault = PF_Pixel{0, row.red, row.green, row.blue};
        break;
    }
}

PF_Err DeclareParams(PF_InData* in_data, const CParamRow* table, int count) {
    // Starts at row 1 because row 0 is the input layer the host adds; index -1 appends. Rows added
    // before an error stay declared.
    for (int i = 1; i < count; ++i) {
        PF_ParamDef def;
        MakeParamDef(table[i], &def);
        const PF_Err err = in_data->inter.add_param(in_data->effect_ref, -1, &def);
        if (err != PF_Err_NONE) return err;
    }
    return PF_Err_NONE;
}

PF_Err SetupEffectParams(PF_InData* in_data, PF_OutData* out_data, const CParamRow* table, int count) {
    FetchHostMainWindow(in_data);
    const PF_Err err = DeclareParams(in_data, table, count);
    if (err != PF_Err_NONE) return err;
    // num_params is set only after every row was accepted.
    out_data->num_params = count;
    PF_CustomUIInfo ui{};
    // Registers for composition, layer and effect window events.
    ui.events = PF_CustomEFlag_COMP | PF_CustomEFlag_LAYER | PF_CustomEFlag_EFFECT;
    return in_data->inter.register_ui(in_data->effect_ref, &ui);
}

PF_Err ModuleParamsSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    return SetupEffectParams(in_data, out_data, g_moduleConfig.paramTable, g_moduleConfig.identity.paramCount);
}

int32_t ClampToValidRange(const CParamRow& row, int32_t value) {
    // Compares in double: with a valid range of 0..100, 250 gives 100 and -3 gives 0. A fractional
    // bound is truncated on return.
    if (value < row.validMin) return static_cast<int32_t>(row.validMin);
    if (value > row.validMax) return static_cast<int32_t>(row.validMax);
    return value;
}
