// The emitter's handlers driven in this process through the reference host's records: values
// set as the effect panel holds them, the record read back from its handle.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/emitter/emitter_state.h"
#include "tests/support/effect_test_host.h"

// The emitter's commands as its module dispatches them (the refresh covers indices 2 to 81).
PF_Err EmitterTestEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                        PF_LayerDef* output, void* extra);

// Module-level state back to load time.
void ResetEmitterGlobals();

class CEmitterHost : public CEffectTestHost {
public:
    // Parameter set-up, defaults for a layer of this size, per-instance set-up.
    CEmitterHost(int width = 64, int height = 48, bool deep = false);
    ~CEmitterHost();

    // A copy of the record; the particles are copied too.
    CSequenceData Record(std::vector<CStarParticle>* particles = nullptr);

    using CEffectTestHost::FillIn;
    // Input pixels x0..x1-1 of rows y0..y1-1.
    void FillIn(int x0, int y0, int x1, int y1, int a, int r, int g, int b);
    std::vector<uint8_t> OutputBytes() const { return output.storage; }
};
