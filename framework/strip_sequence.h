// The per-instance records of the modules: each holds the instance's preset strips, and the
// emitter's its particles beside them. The host keeps a record in a handle; it is never saved
// with the project: a flatten disposes it and the next re-setup reads the strips from disk again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "framework/instance_blocks.h"
#include "host/pf_api.h"

struct CPresetStrip;

// The record of the effects that keep nothing but their preset strips (rays, lens flare,
// highlights, blink). Plain data only: the host may move the handle between locks.
struct CStripSequenceData {
    int32_t stripCount;
    CPresetStrip* strips;      // one array: a single delete[] destroys every strip
    CInstanceBlocks* blocks;   // the module's own note of what the record owns
};

// Where a record keeps its strips and its note of what it owns.
struct CStripFields {
    int32_t* count;
    CPresetStrip** strips;
    CInstanceBlocks** blocks;
};
template <typename TRecord>
CStripFields StripFieldsOf(void* record) {
    auto* r = static_cast<TRecord*>(record);
    return {&r->stripCount, &r->strips, &r->blocks};
}
using FxStripFields = CStripFields (*)(void* record);

// The one per-instance set-up: a cleared record of `recordBytes` in a new handle, its strip i
// loaded from the preset set `setNames[i]`, and what it owns filed under the handle. Returns -108
// when the handle cannot be had or locked, or the note cannot be filed (no record then); a missing
// set gives an empty strip.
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

// The one set-down: `clearRest` (null: nothing) clears what the record holds besides its strips,
// the record's strips and note are cleared, and what it owned is freed from the note filed under
// the handle, so also when the host refuses to lock the record; then the handle is disposed.
// Without a record it does nothing; always 0.
PF_Err SetdownStripRecord(PF_InData* in_data, PF_OutData* out_data, FxStripFields fields,
                          void (*clearRest)(void* record));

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
