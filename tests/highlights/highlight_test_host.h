// The highlights handlers driven in this process through the reference host's records.
#pragma once

#include "tests/support/effect_test_host.h"

// The highlights commands as its module dispatches them (the refresh covers indices 2 to 67).
PF_Err HighlightTestEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                          PF_LayerDef* output, void* extra);

class CHighlightHost : public CEffectTestHost {
public:
    // Parameter set-up and defaults for a layer of this size; the layer starts transparent.
    CHighlightHost(int width = 32, int height = 24, bool deep = false);
    ~CHighlightHost();

    bool OutputEqualsInput() const { return output.storage == input.storage; }
};
