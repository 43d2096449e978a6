// The highlights handlers driven in this process through the reference host's records.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/frame_pixels.h"
#include "tools/fxhost/host_sim.h"

// The highlights commands as its module dispatches them (the refresh covers indices 2 to 67).
PF_Err HighlightTestEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                          PF_LayerDef* output, void* extra);

class CHighlightHost {
public:
    // Parameter set-up and defaults for a layer of this size; the layer starts transparent.
    CHighlightHost(int width = 32, int height = 24, bool deep = false);
    ~CHighlightHost();

    PF_ParamDef& Param(int k) { return host.Params()[static_cast<size_t>(k)]; }
    void SetFixed(int k, double value) { Param(k).u.fd.value = static_cast<PF_Fixed>(value * 65536.0); }
    void SetInt(int k, A_long value);  // slider, popup or checkbox

    PF_Err Render(A_long time = 0);
    PF_Err Call(PF_Cmd cmd) { return host.Call(HighlightTestEntry, cmd); }

    int32_t Out(int x, int y, int c) const { return FrameChannel(output, x, y, c); }
    void FillIn(int a, int r, int g, int b);
    void SetIn(int x, int y, int a, int r, int g, int b);
    bool OutputEqualsInput() const { return output.storage == input.storage; }

    CHostSim host;
    CFrame input, output;
    bool deep;
};
