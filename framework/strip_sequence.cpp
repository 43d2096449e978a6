#include "framework/strip_sequence.h"

#include <new>

#include "framework/module.h"
#include "framework/preset_library.h"
#include "framework/preset_strip.h"
#include "host/pf_ids.h"

namespace {

constexpr const char* kRaysStripSets[2] = {"Emmiter", "Geometry"};

}  // namespace

PF_Err StripSequenceSetup(PF_InData* in_data, PF_OutData* out_data, const char* const setNames[], int count) {
    PF_Handle handle = in_data->utils->host_new_handle(sizeof(CStripSequenceData));
    out_data->sequence_data = handle;
    if (handle == nullptr) return kSequenceHandleFailure;
    auto* record = static_cast<CStripSequenceData*>(in_data->utils->host_lock_handle(handle));
    if (record == nullptr) {
        in_data->utils->host_dispose_handle(handle);
        out_data->sequence_data = nullptr;
        return kSequenceHandleFailure;
    }
    record->stripCount = 0;
    record->strips = count > 0 ? new (std::nothrow) CPresetStrip[count] : nullptr;
    if (record->strips != nullptr) {
        record->stripCount = count;
        for (int i = 0; i < count; ++i) LoadPresetSection(record->strips[i], setNames[i]);
    }
    in_data->utils->host_unlock_handle(handle);
    out_data->flat_sdata_size = sizeof(CStripSequenceData);
    return PF_Err_NONE;
}

PF_Err ModuleStripSequenceSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    const char* names[kMaxStripPanels] = {};
    const int count = g_moduleConfig.stripCount < kMaxStripPanels ? g_moduleConfig.stripCount : kMaxStripPanels;
    for (int i = 0; i < count; ++i) names[i] = g_moduleConfig.strips[i].setName;
    return StripSequenceSetup(in_data, out_data, names, count);
}

PF_Err RaysSequenceSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    return StripSequenceSetup(in_data, out_data, kRaysStripSets, 2);
}

PF_Err StripSequenceSetdown(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    // The input record's handle is the instance's; the output field may not have been filled.
    PF_Handle handle = in_data->sequence_data;
    if (handle == nullptr) return PF_Err_NONE;
    auto* record = static_cast<CStripSequenceData*>(in_data->utils->host_lock_handle(handle));
    if (record != nullptr) {
        delete[] record->strips;
        record->strips = nullptr;
        record->stripCount = 0;
        in_data->utils->host_unlock_handle(handle);
    }
    in_data->utils->host_dispose_handle(handle);
    // The input record is the host's: the instance's record is ended through the output field.
    out_data->sequence_data = nullptr;
    return PF_Err_NONE;
}

CPresetStrip* StripRecordStrips(void* record, int* count) {
    auto* data = static_cast<CStripSequenceData*>(record);
    *count = data != nullptr ? data->stripCount : 0;
    return data != nullptr ? data->strips : nullptr;
}
