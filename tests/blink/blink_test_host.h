// The blink handlers driven in this process through the reference host's records.
#pragma once

#include <cstdint>

#include "framework/module.h"
#include "tests/support/frame_pixels.h"
#include "tools/fxhost/host_sim.h"

// The blink handlers in the test row while a host lives; the framework's refresh runs the rule
// for the test row's indices, and the rule acts on "Type of blink" alone.
class CBlinkHost {
public:
    // Parameter set-up and defaults for a layer of this size; the layer starts transparent.
    CBlinkHost(int width = 48, int height = 32, bool deep = false);
    ~CBlinkHost();

    PF_ParamDef& Param(int k) { return host.Params()[static_cast<size_t>(k)]; }
    void SetFixed(int k, double value) { Param(k).u.fd.value = static_cast<PF_Fixed>(value * 65536.0); }
    void SetAngle(int k, double degrees) { Param(k).u.ad.value = static_cast<PF_Fixed>(degrees * 65536.0); }
    void SetPopup(int k, A_long value) { Param(k).u.pd.value = value; }
    void SetCheckbox(int k, bool on) { Param(k).u.bd.value = on ? 1 : 0; }
    void SetSlider(int k, A_long value) { Param(k).u.sd.value = value; }
    void SetPosition(float x, float y);

    PF_Err Render();
    PF_Err Call(PF_Cmd cmd, void* extra = nullptr) { return host.Call(EntryPointFunc, cmd, extra); }

    int32_t Out(int x, int y, int c) const { return FrameChannel(output, x, y, c); }
    int32_t In(int x, int y, int c) const { return FrameChannel(input, x, y, c); }
    void FillIn(int a, int r, int g, int b);

    CHostSim host;
    CFrame input, output;
};
