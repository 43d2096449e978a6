// The per-instance record of the effects that keep nothing but their preset strips (rays,
// lens flare, highlights, blink). The host keeps it in a handle; it is never saved with the
// project: a flatten disposes it and the next re-setup reads the strips from disk again.
#pragma once

#include <cstdint>

#include "host/pf_api.h"

struct CPresetStrip;

// Plain data only: the host may move the handle between locks.
struct CStripSequenceData {
    int32_t stripCount;
    CPresetStrip* strips;  // one array: a single delete[] destroys every strip
};

// Makes a record of `count` strips, strip i loaded from the preset set `setNames[i]`.
// Returns -108 when the handle cannot be had (no record then); a missing set gives an empty strip.
PF_Err StripSequenceSetup(PF_InData* in_data, PF_OutData* out_data, const char* const setNames[], int count);

// Set-up handler for the module row: one strip per strip panel of g_moduleConfig, in row order.
PF_Err ModuleStripSequenceSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// The rays effect's record: "Emmiter" and "Geometry".
PF_Err RaysSequenceSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// Answers both flatten and set-down. Without a record it does nothing; always returns 0.
PF_Err StripSequenceSetdown(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// The strips of a locked record, for the effect-panel handlers (null record: none).
CPresetStrip* StripRecordStrips(void* record, int* count);
