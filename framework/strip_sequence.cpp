/*
 * Creates and destroys the per-instance records that the host keeps in handles. Set-up takes a new
 * handle and files a node of instance blocks under it. It then clears the record, points the
 * record at the node and loads the node's strips from named preset sets. Set-down clears the rest
 * of the record and its node pointer, releases the node filed under the handle, and disposes the
 * handle. The CStripSequenceData handlers reach both paths through RecordBlocksOf.
 */
#include "framework/strip_sequence.h"

#include <cstring>
#include <new>

#include "framework/module.h"
#include "framework/preset_library.h"
#include "framework/preset_strip.h"
#include "host/pf_ids.h"

PF_Err SetupStripRecord(PF_InData* in_data, PF_OutData* out_data, size_t recordBytes, FxRecordBlocks blocksOf,
                        const char* const setNames[], int count) {
    PF_Handle handle = in_data->utils->host_new_handle(recordBytes);
    out_data->sequence_data = handle;
    // The output field already holds the null handle here, so a failed allocation leaves the host
    // with no record.
    if (handle == nullptr) return kSequenceHandleFailure;
    void* record = in_data->utils->host_lock_handle(handle);
    // The node is filed only once the record is locked; if the lock fails, no node is filed and
    // nothing needs releasing.
    CInstanceBlocks* blocks = record != nullptr ? FileInstanceBlocks(handle) : nullptr;
    if (blocks == nullptr) {
        if (record != nullptr) in_data->utils->host_unlock_handle(handle);
        in_data->utils->host_dispose_handle(handle);
        // This is cleared so the host is not left holding the disposed handle.
        out_data->sequence_data = nullptr;
        return kSequenceHandleFailure;
    }
    // The record must be cleared before the node pointer is stored, or the clear would wipe that
    // pointer out.
    std::memset(record, 0, recordBytes);
    *blocksOf(record) = blocks;
    // A strip allocation that fails is not reported as an error: the record still sets up, just
    // with no strips loaded.
    blocks->strips = count > 0 ? new (std::nothrow) CPresetStrip[count] : nullptr;
    if (blocks->strips != nullptr) {
        blocks->stripCount = count;
        for (int i = 0; i < count; ++i) LoadPresetSection(blocks->strips[i], setNames[i]);
    }
    in_data->utils->host_unlock_handle(handle);
    out_data->flat_sdata_size = static_cast<A_long>(recordBytes);
    return PF_Err_NONE;
}

PF_Err SetupModuleStripRecord(PF_InData* in_data, PF_OutData* out_data, size_t recordBytes, FxRecordBlocks blocksOf) {
    const char* names[kMaxStripPanels] = {};
    // The count is capped at kMaxStripPanels so `names` is never overrun; a row with more strips
    // loads only the first kMaxStripPanels.
    const int count = g_moduleConfig.stripCount < kMaxStripPanels ? g_moduleConfig.stripCount : kMaxStripPanels;
    for (int i = 0; i < count; ++i) names[i] = g_moduleConfig.strips[i].setName;
    return SetupStripRecord(in_data, out_data, recordBytes, blocksOf, names, count);
}

PF_Err ModuleStripSequenceSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    return SetupModuleRecord<CStripSequenceData>(in_data, out_data);
}

PF_Err SetdownStripRecord(PF_InData* in_data, PF_OutData* out_data, FxRecordBlocks blocksOf,
                          void (*clearRest)(void* record)) {
    // The input record's handle is the instance's; the output field may not have been filled.
    PF_Handle handle = in_data->sequence_data;
    if (handle == nullptr) return PF_Err_NONE;
    void* record = in_data->utils->host_lock_handle(handle);
    if (record != nullptr) {
        // clearRest runs while the record is still whole, before its node pointer is cleared.
        if (clearRest != nullptr) clearRest(record);
        *blocksOf(record) = nullptr;
        in_data->utils->host_unlock_handle(handle);
    }
    // What the instance owned goes with its node, which needs no lock.
    ReleaseInstanceBlocks(handle);
    in_data->utils->host_dispose_handle(handle);
    // The input record is the host's: the instance's record is ended through the output field.
    out_data->sequence_data = nullptr;
    return PF_Err_NONE;
}

PF_Err StripSequenceSetdown(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    return SetdownStripRecord(in_data, out_data, RecordBlocksOf<CStripSequenceData>, nullptr);
}

CPresetStrip* StripRecordStrips(void* record, int* count) { return RecordStripsOf<CStripSequenceData>(record, count); }
