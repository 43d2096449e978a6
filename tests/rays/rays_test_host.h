// The rays effect's handlers driven in this process through the reference host's records.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/fxhost/host_sim.h"
#include "tools/fxhost/image_io.h"

// The rays commands as the module dispatches them (the refresh covers indices 2 to 58).
PF_Err RaysTestEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                     PF_LayerDef* output, void* extra);

// Module-level state back to load time.
void ResetRaysGlobals();

class CRaysHost {
public:
    // Parameter set-up, defaults for a layer of this size, per-instance set-up.
    CRaysHost(int width = 64, int height = 48, bool deep = false);
    ~CRaysHost();

    PF_ParamDef& Param(int k) { return host.Params()[static_cast<size_t>(k)]; }
    PF_ParamDef** ParamList() { return pointers.data(); }
    void SetFixed(int k, double value) { Param(k).u.fd.value = static_cast<PF_Fixed>(value * 65536.0); }
    void SetAngle(int k, double degrees) { Param(k).u.ad.value = static_cast<PF_Fixed>(degrees * 65536.0); }
    void SetInt(int k, A_long value);  // slider, popup or mask path
    void SetPoint(int k, int x, int y);
    void SetColor(int k, uint8_t r, uint8_t g, uint8_t b) { Param(k).u.cd.value = PF_Pixel{0, r, g, b}; }

    PF_Err Render(A_long time);
    PF_Err Call(PF_Cmd cmd) { return host.Call(RaysTestEntry, cmd); }

    int32_t Out(int x, int y, int c) const { return Channel(output, x, y, c); }
    void FillIn(int a, int r, int g, int b);
    bool OutputEmpty() const;

    CHostSim host;
    CFrame input, output;
    bool deep;
    std::vector<PF_ParamDef*> pointers;

private:
    static int32_t Channel(const CFrame& frame, int x, int y, int c);
};
