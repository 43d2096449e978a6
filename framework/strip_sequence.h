// The per-instance records of the modules: each names the node that holds the instance's preset
// strips, and the emitter's its particles beside them. The host keeps a record in a handle; it is
// never saved with the project: a flatten disposes it and the next re-setup reads the strips from
// disk again.
#pragma once

#include <cstddef>
#include <type_traits>

#include "framework/instance_blocks.h"
#include "host/pf_api.h"

struct CPresetStrip;

// The record of the effects that keep nothing but their preset strips (rays, lens flare,
// highlights, blink): the node that holds them. Plain data only: the host may move the handle
// between locks.
struct CStripSequenceData {
    CInstanceBlocks* blocks;  // the module's node of what the instance owns
};

// Where a record keeps its node; every record has one, named `blocks`.
using FxRecordBlocks = CInstanceBlocks** (*)(void* record);
template <typename TRecord>
CInstanceBlocks** RecordBlocksOf(void* record) {
    return &static_cast<TRecord*>(record)->blocks;
}

// The one per-instance set-up: a cleared record of `recordBytes` in a new handle, naming a node
// filed under the handle whose strip i is loaded from the preset set `setNames[i]`. Returns -108
// when the handle cannot be had or locked, or the node cannot be filed (no record then); a missing
// set gives an empty strip.
PF_Err SetupStripRecord(PF_InData* in_data, PF_OutData* out_data, size_t recordBytes, FxRecordBlocks blocksOf,
                        const char* const setNames[], int count);
// The same with one strip per strip panel of g_moduleConfig, in row order.
PF_Err SetupModuleStripRecord(PF_InData* in_data, PF_OutData* out_data, size_t recordBytes, FxRecordBlocks blocksOf);

template <typename TRecord>
PF_Err SetupModuleRecord(PF_InData* in_data, PF_OutData* out_data) {
    static_assert(std::is_trivially_copyable_v<TRecord>, "the host may move the record between locks");
    return SetupModuleStripRecord(in_data, out_data, sizeof(TRecord), RecordBlocksOf<TRecord>);
}

// Set-up handler for the module row: a strip record with one strip per strip panel of the row.
PF_Err ModuleStripSequenceSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// The one set-down: `clearRest` (null: nothing) clears what the record holds besides its node, the
// record's node is cleared, and what the instance owned is freed from the node filed under the
// handle, so also when the host refuses to lock the record; then the handle is disposed. Without a
// record it does nothing; always 0.
PF_Err SetdownStripRecord(PF_InData* in_data, PF_OutData* out_data, FxRecordBlocks blocksOf,
                          void (*clearRest)(void* record));

// Answers both flatten and set-down of a strip record.
PF_Err StripSequenceSetdown(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// The strips of a locked record, for the effect-panel handlers (null record: none).
template <typename TRecord>
CPresetStrip* RecordStripsOf(void* record, int* count) {
    *count = 0;
    if (record == nullptr) return nullptr;
    // A record names its node from its set-up to its set-down.
    const CInstanceBlocks& blocks = *static_cast<TRecord*>(record)->blocks;
    *count = blocks.stripCount;
    return blocks.strips;
}
CPresetStrip* StripRecordStrips(void* record, int* count);
