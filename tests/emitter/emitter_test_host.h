// The emitter's handlers driven in this process through the reference host's records: values
// set as the effect panel holds them, the record read back from its handle.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/emitter/emitter_state.h"
#include "tools/fxhost/host_sim.h"
#include "tools/fxhost/image_io.h"

// The emitter's commands as its module dispatches them (the refresh covers indices 2 to 81).
PF_Err EmitterTestEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                        PF_LayerDef* output, void* extra);

// Module-level state back to load time.
void ResetEmitterGlobals();

class CEmitterHost {
public:
    // Parameter set-up, defaults for a layer of this size, per-instance set-up.
    CEmitterHost(int width = 64, int height = 48, bool deep = false);
    ~CEmitterHost();

    PF_ParamDef& Param(int k) { return host.Params()[static_cast<size_t>(k)]; }
    void SetFixed(int k, double value) { Param(k).u.fd.value = static_cast<PF_Fixed>(value * 65536.0); }
    void SetAngle(int k, double degrees) { Param(k).u.ad.value = static_cast<PF_Fixed>(degrees * 65536.0); }
    void SetInt(int k, A_long value);  // slider, popup or checkbox
    void SetPoint(int k, int x, int y);
    void SetColor(int k, uint8_t r, uint8_t g, uint8_t b) { Param(k).u.cd.value = PF_Pixel{0, r, g, b}; }

    PF_Err Render(A_long time);
    PF_Err Call(PF_Cmd cmd) { return host.Call(EmitterTestEntry, cmd); }
    // A copy of the record; the particles are copied too.
    CSequenceData Record(std::vector<CStarParticle>* particles = nullptr);

    // Channel c (0 alpha .. 3 blue) of output or input pixel (x, y).
    int32_t Out(int x, int y, int c) const { return Channel(output, x, y, c); }
    void SetIn(int x, int y, int a, int r, int g, int b);
    // Input pixels x0..x1-1 of rows y0..y1-1.
    void FillIn(int x0, int y0, int x1, int y1, int a, int r, int g, int b);
    std::vector<uint8_t> OutputBytes() const { return output.storage; }
    bool OutputEmpty() const;

    CHostSim host;
    CFrame input, output;
    bool deep;

private:
    static int32_t Channel(const CFrame& frame, int x, int y, int c);
};
