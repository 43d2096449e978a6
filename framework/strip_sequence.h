// The per-instance records of the modules: each holds the instance's preset strips, and the
// emitter's its particles beside them. The host keeps a record in a handle; it is never saved
// with the project: a flatten disposes it and the next re-setup reads the strips from disk again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "host/pf_api.h"

struct CPresetStrip;

// The record of the effects that keep nothing but their preset strips (rays, lens flare,
// highlights, blink). Plain data only: the host may move the handle between locks.
struct CStripSequenceData {
    int32_t stripCount;
    CPresetStrip* strips;  // one array: a single delete[] destroys every strip
};

// Where a record keeps its strips.
struct CStripFields {
    int32_t* count;
    CPresetStrip** strips;
};
template <typename TRecord>
CStripFields StripFieldsOf(void* record) {
    auto* r = static_cast<TRecord*>(record);
    return {&r->stripCount, &r->strips};
}
using FxStripFields = CStripFields (*)(void* record);

// The one per-instance set-up: a cleared record of `recordBytes` in a new handle, its strip i
// loaded from the preset set `setNames[i]`. Returns -108 when the handle cannot be had or locked
// (no record then); a missing set gives an empty strip.
PF_Err SetupStripRecord(PF_InData* in_data, PF_OutData* out_data, size_t recordBytes, FxStripFields fields,
                        const char* const setNames[], int count);
// The same with one strip per strip panel of g_moduleConfig, in row order.
PF_Err SetupModuleStripRecord(PF_InData* in_data, PF_OutData* out_data, size_t recordBytes, FxStripFields fields);

template <typename TRecord>
PF_Err SetupModuleRecord(PF_InData* in_data, PF_OutData* out_data) {
    static_assert(std::is_trivially_copyable_v<TRecord>, "the host may move the record between locks");
    return SetupModuleStripRecord(in_data, out_data, sizeof(TRecord), StripFieldsOf<TRecord>);
}

// Set-up handler for the module row: a strip record with one strip per strip panel of the row.
PF_Err ModuleStripSequenceSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// The one set-down: `releaseRest` (null: nothing) frees what the record holds besides its strips,
// then the strips go and the handle is disposed. Without a record it does nothing; always 0.
PF_Err SetdownStripRecord(PF_InData* in_data, PF_OutData* out_data, FxStripFields fields,
                          void (*releaseRest)(void* record));

// Answers both flatten and set-down of a strip record.
PF_Err StripSequenceSetdown(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// The strips of a locked record, for the effect-panel handlers (null record: none).
template <typename TRecord>
CPresetStrip* RecordStripsOf(void* record, int* count) {
    auto* data = static_cast<TRecord*>(record);
    *count = data != nullptr ? data->stripCount : 0;
    return data != nullptr ? data->strips : nullptr;
}
CPresetStrip* StripRecordStrips(void* record, int* count);
