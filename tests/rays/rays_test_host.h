// The rays effect's handlers driven in this process through the reference host's records.
#pragma once

#include "tests/support/effect_test_host.h"

// The rays commands as the module dispatches them (the refresh covers indices 2 to 58).
PF_Err RaysTestEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                     PF_LayerDef* output, void* extra);

// Module-level state back to load time.
void ResetRaysGlobals();

class CRaysHost : public CEffectTestHost {
public:
    // Parameter set-up, defaults for a layer of this size, per-instance set-up.
    CRaysHost(int width = 64, int height = 48, bool deep = false);
    ~CRaysHost();
};
