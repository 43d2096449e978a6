/*
 * Reports which parts of the host's input record or of a parameter definition a module changed
 * during a call. It compares a copy taken before the call with the record after it. Tables list
 * each field as a name, byte offset and size, plus who may write it. A CRecordDiff marks the bytes
 * the tables cover, collects the fields whose bytes differ, and names any differing byte outside
 * every field. For a definition, the common fields are checked first, then the payload fields
 * chosen by the parameter type.
 */
#include "tools/fxhost/record_fields.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

namespace {

// Who may write a field of a definition during an event or a changed parameter.
enum class EWriter { kHost, kModuleValue, kModuleChangeFlags };

// One named byte range of a record; `writer` defaults to the host, meaning any change to it by a
// module is reported.
struct CField {
    const char* name;
    size_t offset;
    size_t size;
    EWriter writer = EWriter::kHost;
};

// The name is the member path as written, and declval gives the member's size without needing an
// object. FX_VALUE marks the field as a value the module may write back.
#define FX_FIELD(record, path) CField{#path, offsetof(record, path), sizeof(std::declval<record&>().path)}
#define FX_VALUE(record, path) \
    CField{#path, offsetof(record, path), sizeof(std::declval<record&>().path), EWriter::kModuleValue}

// Every input field is host-written, so any change to one is reported by name.
const CField kInputFields[] = {
    FX_FIELD(PF_InData, inter.checkout_param),
    FX_FIELD(PF_InData, inter.checkin_param),
    FX_FIELD(PF_InData, inter.add_param),
    FX_FIELD(PF_InData, inter.abort),
    FX_FIELD(PF_InData, inter.progress),
    FX_FIELD(PF_InData, inter.register_ui),
    FX_FIELD(PF_InData, inter.unlisted_members),
    FX_FIELD(PF_InData, utils),
    FX_FIELD(PF_InData, effect_ref),
    FX_FIELD(PF_InData, quality),
    FX_FIELD(PF_InData, version),
    FX_FIELD(PF_InData, serial_num),
    FX_FIELD(PF_InData, appl_id),
    FX_FIELD(PF_InData, num_params),
    FX_FIELD(PF_InData, reserved),
    FX_FIELD(PF_InData, what_cpu),
    FX_FIELD(PF_InData, what_fpu),
    FX_FIELD(PF_InData, current_time),
    FX_FIELD(PF_InData, time_step),
    FX_FIELD(PF_InData, total_time),
    FX_FIELD(PF_InData, local_time_step),
    FX_FIELD(PF_InData, time_scale),
    FX_FIELD(PF_InData, field),
    FX_FIELD(PF_InData, shutter_angle),
    FX_FIELD(PF_InData, width),
    FX_FIELD(PF_InData, height),
    FX_FIELD(PF_InData, extent_hint),
    FX_FIELD(PF_InData, output_origin_x),
    FX_FIELD(PF_InData, output_origin_y),
    FX_FIELD(PF_InData, downsample_x),
    FX_FIELD(PF_InData, downsample_y),
    FX_FIELD(PF_InData, pixel_aspect_ratio),
    FX_FIELD(PF_InData, in_flags),
    FX_FIELD(PF_InData, global_data),
    FX_FIELD(PF_InData, sequence_data),
    FX_FIELD(PF_InData, frame_data),
    FX_FIELD(PF_InData, start_sampL),
    FX_FIELD(PF_InData, dur_sampL),
    FX_FIELD(PF_InData, total_sampL),
    FX_FIELD(PF_InData, src_snd),
    FX_FIELD(PF_InData, pica_basicP),
    FX_FIELD(PF_InData, pre_effect_source_origin_x),
    FX_FIELD(PF_InData, pre_effect_source_origin_y),
    FX_FIELD(PF_InData, shutter_phase),
};

// The fields every definition has; the payload in `u` follows by type.
const CField kParamFields[] = {
    CField{"uu.change_flags", offsetof(PF_ParamDef, uu), sizeof(PF_ParamDef::uu), EWriter::kModuleChangeFlags},
    FX_FIELD(PF_ParamDef, ui_flags),
    FX_FIELD(PF_ParamDef, ui_width),
    FX_FIELD(PF_ParamDef, ui_height),
    FX_FIELD(PF_ParamDef, param_type),
    FX_FIELD(PF_ParamDef, name),
    FX_FIELD(PF_ParamDef, flags),
    FX_FIELD(PF_ParamDef, unused),
};

// No member of a layer payload is module-writable, so any change to one is reported.
const CField kLayerFields[] = {
    FX_FIELD(PF_ParamDef, u.ld.reserved0),      FX_FIELD(PF_ParamDef, u.ld.reserved1),
    FX_FIELD(PF_ParamDef, u.ld.world_flags),    FX_FIELD(PF_ParamDef, u.ld.data),
    FX_FIELD(PF_ParamDef, u.ld.rowbytes),       FX_FIELD(PF_ParamDef, u.ld.width),
    FX_FIELD(PF_ParamDef, u.ld.height),         FX_FIELD(PF_ParamDef, u.ld.extent_hint),
    FX_FIELD(PF_ParamDef, u.ld.platform_ref),   FX_FIELD(PF_ParamDef, u.ld.reserved_long1),
    FX_FIELD(PF_ParamDef, u.ld.reserved_long4), FX_FIELD(PF_ParamDef, u.ld.pix_aspect_ratio),
    FX_FIELD(PF_ParamDef, u.ld.reserved_long2), FX_FIELD(PF_ParamDef, u.ld.origin_x),
    FX_FIELD(PF_ParamDef, u.ld.origin_y),       FX_FIELD(PF_ParamDef, u.ld.reserved_long3),
    FX_FIELD(PF_ParamDef, u.ld.dephault),
};
const CField kSliderFields[] = {
    FX_VALUE(PF_ParamDef, u.sd.value),      FX_FIELD(PF_ParamDef, u.sd.value_str),
    FX_FIELD(PF_ParamDef, u.sd.value_desc), FX_FIELD(PF_ParamDef, u.sd.valid_min),
    FX_FIELD(PF_ParamDef, u.sd.valid_max),  FX_FIELD(PF_ParamDef, u.sd.slider_min),
    FX_FIELD(PF_ParamDef, u.sd.slider_max), FX_FIELD(PF_ParamDef, u.sd.dephault),
};
const CField kFixedSliderFields[] = {
    FX_VALUE(PF_ParamDef, u.fd.value),      FX_FIELD(PF_ParamDef, u.fd.value_str),
    FX_FIELD(PF_ParamDef, u.fd.value_desc), FX_FIELD(PF_ParamDef, u.fd.valid_min),
    FX_FIELD(PF_ParamDef, u.fd.valid_max),  FX_FIELD(PF_ParamDef, u.fd.slider_min),
    FX_FIELD(PF_ParamDef, u.fd.slider_max), FX_FIELD(PF_ParamDef, u.fd.dephault),
    FX_FIELD(PF_ParamDef, u.fd.precision),  FX_FIELD(PF_ParamDef, u.fd.display_flags),
};
const CField kFloatSliderFields[] = {
    FX_VALUE(PF_ParamDef, u.fs_d.value),         FX_FIELD(PF_ParamDef, u.fs_d.phase),
    FX_FIELD(PF_ParamDef, u.fs_d.value_desc),    FX_FIELD(PF_ParamDef, u.fs_d.valid_min),
    FX_FIELD(PF_ParamDef, u.fs_d.valid_max),     FX_FIELD(PF_ParamDef, u.fs_d.slider_min),
    FX_FIELD(PF_ParamDef, u.fs_d.slider_max),    FX_FIELD(PF_ParamDef, u.fs_d.dephault),
    FX_FIELD(PF_ParamDef, u.fs_d.precision),     FX_FIELD(PF_ParamDef, u.fs_d.display_flags),
    FX_FIELD(PF_ParamDef, u.fs_d.fs_flags),      FX_FIELD(PF_ParamDef, u.fs_d.curve_tolerance),
    FX_FIELD(PF_ParamDef, u.fs_d.useExponent),   FX_FIELD(PF_ParamDef, u.fs_d.exponent),
};
const CField kAngleFields[] = {
    FX_VALUE(PF_ParamDef, u.ad.value),     FX_FIELD(PF_ParamDef, u.ad.dephault),
    FX_FIELD(PF_ParamDef, u.ad.valid_min), FX_FIELD(PF_ParamDef, u.ad.valid_max),
};
const CField kCheckboxFields[] = {
    FX_VALUE(PF_ParamDef, u.bd.value),     FX_FIELD(PF_ParamDef, u.bd.dephault),
    FX_FIELD(PF_ParamDef, u.bd.reserved),  FX_FIELD(PF_ParamDef, u.bd.reserved1),
    FX_FIELD(PF_ParamDef, u.bd.u.nameptr),
};
const CField kColorFields[] = {FX_VALUE(PF_ParamDef, u.cd.value), FX_FIELD(PF_ParamDef, u.cd.dephault)};
// Both coordinates are values, and each is reported on its own.
const CField kPointFields[] = {
    FX_VALUE(PF_ParamDef, u.td.x_value),    FX_VALUE(PF_ParamDef, u.td.y_value),
    FX_FIELD(PF_ParamDef, u.td.reserved),   FX_FIELD(PF_ParamDef, u.td.restrict_bounds),
    FX_FIELD(PF_ParamDef, u.td.x_dephault), FX_FIELD(PF_ParamDef, u.td.y_dephault),
};
const CField kPopupFields[] = {
    FX_VALUE(PF_ParamDef, u.pd.value),    FX_FIELD(PF_ParamDef, u.pd.num_choices),
    FX_FIELD(PF_ParamDef, u.pd.dephault), FX_FIELD(PF_ParamDef, u.pd.namesptr),
};
// Only the path ID is a value the module may write.
const CField kPathFields[] = {
    FX_VALUE(PF_ParamDef, u.path_d.path_id),
    FX_FIELD(PF_ParamDef, u.path_d.reserved0),
    FX_FIELD(PF_ParamDef, u.path_d.dephault),
};

#undef FX_VALUE
#undef FX_FIELD

// The payload fields of a type; a type without a payload has none, and every byte of its `u` is
// named by its offset.
std::span<const CField> PayloadFields(A_long type) {
    // Example: a checkbox selects kCheckboxFields. A type not listed gets an empty span, so any
    // changed byte of its `u` shows up as a loose byte.
    switch (type) {
    case PF_Param_LAYER: return kLayerFields;
    case PF_Param_SLIDER: return kSliderFields;
    case PF_Param_FIX_SLIDER: return kFixedSliderFields;
    case PF_Param_FLOAT_SLIDER: return kFloatSliderFields;
    case PF_Param_ANGLE: return kAngleFields;
    case PF_Param_CHECKBOX: return kCheckboxFields;
    case PF_Param_COLOR: return kColorFields;
    case PF_Param_POINT: return kPointFields;
    case PF_Param_POPUP: return kPopupFields;
    case PF_Param_PATH: return kPathFields;
    default: return {};
    }
}

// Compares the bytes of two copies of a record field by field: the changed fields, and `covered`
// marks the bytes that belong to a field.
class CRecordDiff {
public:
    // covered_ has one entry per byte of the record and starts all false.
    CRecordDiff(const void* before, const void* after, size_t size)
        : before_(static_cast<const uint8_t*>(before)), after_(static_cast<const uint8_t*>(after)), covered_(size) {}

    // Fields must lie inside the record, which the offsetof-based tables ensure. Coverage must be
    // marked before LooseBytes runs, or every byte of a field would also be reported as loose.
    // Changed fields are added in table order.
    void Fields(std::span<const CField> fields, std::vector<const CField*>& changed) {
        for (const CField& field : fields) {
            for (size_t i = 0; i < field.size; ++i) covered_[field.offset + i] = true;
            if (std::memcmp(before_ + field.offset, after_ + field.offset, field.size) != 0) changed.push_back(&field);
        }
    }

    // Changed bytes outside every field (padding, or a payload its type does not have), each run
    // named by its first byte.
    void LooseBytes(std::vector<std::string>& names) const {
        // Example: if uncovered bytes 5, 6 and 7 changed, only "byte 5" is added, since 6 and 7
        // continue its run; changes at bytes 5 and 7 alone would give two names.
        for (size_t i = 0; i < covered_.size(); ++i) {
            if (covered_[i] || before_[i] == after_[i]) continue;
            if (i > 0 && !covered_[i - 1] && before_[i - 1] != after_[i - 1]) continue;
            names.push_back("byte " + std::to_string(i));
        }
    }

private:
    const uint8_t* before_;
    const uint8_t* after_;
    std::vector<bool> covered_;
};

}  // namespace

// Every byte is either covered by a field or checked as a loose byte, so an empty result means no
// byte of the record differs.
std::vector<std::string> ChangedInputFields(const PF_InData& before, const PF_InData& after) {
    CRecordDiff diff(&before, &after, sizeof(PF_InData));
    std::vector<const CField*> changed;
    diff.Fields(kInputFields, changed);
    std::vector<std::string> names;
    for (const CField* field : changed) names.emplace_back(field->name);
    diff.LooseBytes(names);
    return names;
}

std::vector<std::string> ChangedParamFields(const PF_ParamDef& before, const PF_ParamDef& after, bool valuesWritable) {
    CRecordDiff diff(&before, &after, sizeof(PF_ParamDef));
    std::vector<const CField*> changed;
    diff.Fields(kParamFields, changed);
    // The payload table follows the type before the call. A module that rewrites param_type
    // therefore has that field reported, while its payload is still compared by the original type.
    diff.Fields(PayloadFields(before.param_type), changed);
    // The host takes a value back only when the module says it changed it.
    const bool flagged = (after.uu.change_flags & PF_ChangeFlag_CHANGED_VALUE) != 0;
    std::vector<std::string> names;
    for (const CField* field : changed) {
        // With valuesWritable, the whole `uu` union, entered as change_flags, may change freely;
        // without it, even that change is reported.
        if (valuesWritable && field->writer == EWriter::kModuleChangeFlags) continue;
        if (valuesWritable && field->writer == EWriter::kModuleValue) {
            // Example: a slider whose u.sd.value changed without the flag yields "u.sd.value
            // without PF_ChangeFlag_CHANGED_VALUE"; with the flag it yields nothing.
            if (!flagged) names.push_back(std::string(field->name) + " without PF_ChangeFlag_CHANGED_VALUE");
            continue;
        }
        names.emplace_back(field->name);
    }
    // Loose bytes are appended after the named fields.
    diff.LooseBytes(names);
    return names;
}
