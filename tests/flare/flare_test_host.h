// The lens-flare handlers driven in this process through the reference host's records.
#pragma once

#include "tests/support/frame_pixels.h"
#include "tools/fxhost/host_sim.h"

#include "framework/module.h"

// The test program carries the module's own row, so its entry point dispatches as the module does.
constexpr PF_EntryPointFunc FlareTestEntry = EntryPointFunc;

class CFlareHost {
public:
    // Parameter set-up and defaults for a layer of this size; the layer starts transparent.
    CFlareHost(int width = 16, int height = 12, bool deep = false);
    ~CFlareHost();

    PF_ParamDef& Param(int k) { return host.Params()[static_cast<size_t>(k)]; }
    void SetFixed(int k, double value) { Param(k).u.fd.value = static_cast<PF_Fixed>(value * 65536.0); }
    void SetInt(int k, A_long value) { Param(k).u.pd.value = value; }  // slider, popup or checkbox
    // Every element switched off.
    void AllElementsOff();

    PF_Err Render(A_long time = 0);
    PF_Err Call(PF_Cmd cmd) { return host.Call(FlareTestEntry, cmd); }
    // Fills the render state from the current values, for an output `width` pixels wide.
    void FillSettings(int width, A_long time = 0);

    CHostSim host;
    CFrame input, output;
};
