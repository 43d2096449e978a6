// An effect's handlers driven in this process through the reference host's records: an input and
// an output frame, values set as the effect panel holds them, renders into a marked output.
// Header-only: the effect test programs link the reference host, the support library does not.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/support/frame_pixels.h"
#include "tools/fxhost/host_sim.h"
#include "tools/fxhost/image_io.h"

class CEffectTestHost {
public:
    PF_ParamDef& Param(int k) { return host.Params()[static_cast<size_t>(k)]; }
    // The parameter list as a command hands it, for the settings readers called between commands.
    PF_ParamDef** ParamList() { return paramList.data(); }
    void SetFixed(int k, double value) { Param(k).u.fd.value = static_cast<PF_Fixed>(value * 65536.0); }
    void SetAngle(int k, double degrees) { Param(k).u.ad.value = static_cast<PF_Fixed>(degrees * 65536.0); }
    // Slider, popup, checkbox or mask path, by the parameter's type.
    void SetInt(int k, A_long value) {
        PF_ParamDef& def = Param(k);
        switch (def.param_type) {
        case PF_Param_POPUP: def.u.pd.value = value; break;
        case PF_Param_CHECKBOX: def.u.bd.value = value; break;
        case PF_Param_PATH: def.u.path_d.path_id = value; break;
        default: def.u.sd.value = value; break;
        }
    }
    void SetPoint(int k, int x, int y) {
        Param(k).u.td.x_value = x << 16;
        Param(k).u.td.y_value = y << 16;
    }
    void SetColor(int k, uint8_t r, uint8_t g, uint8_t b) { Param(k).u.cd.value = PF_Pixel{0, r, g, b}; }

    // A render at this time; the output is marked first, so the render must clear it.
    PF_Err Render(A_long time = 0) {
        host.in.current_time = time;
        return RenderFrame();
    }
    PF_Err Call(PF_Cmd cmd, void* extra = nullptr) { return host.Call(entry, cmd, extra); }

    // Channel c (0 alpha .. 3 blue) of output or input pixel (x, y).
    int32_t Out(int x, int y, int c) const { return FrameChannel(output, x, y, c); }
    int32_t In(int x, int y, int c) const { return FrameChannel(input, x, y, c); }
    void SetIn(int x, int y, int a, int r, int g, int b) { SetFramePixel(input, x, y, a, r, g, b); }
    // Every input pixel.
    void FillIn(int a, int r, int g, int b) {
        for (int y = 0; y < input.layer.height; ++y)
            for (int x = 0; x < input.layer.width; ++x) SetIn(x, y, a, r, g, b);
    }
    bool OutputEmpty() const {
        for (int y = 0; y < output.layer.height; ++y)
            for (int x = 0; x < output.layer.width; ++x)
                for (int c = 0; c < 4; ++c)
                    if (Out(x, y, c) != 0) return false;
        return true;
    }

    CHostSim host;
    CFrame input, output;
    bool deep;

protected:
    // `prepare` puts the module-level state the effect needs in place before anything else runs;
    // then the frames, parameter set-up and defaults for a layer of this size.
    CEffectTestHost(PF_EntryPointFunc entryPoint, void (*prepare)(), int width, int height, bool deepFrame)
        : deep(deepFrame), entry(entryPoint) {
        prepare();
        MakeFrame(input, width, height, deep);
        MakeFrame(output, width, height, deep);
        host.in.width = width;
        host.in.height = height;
        Call(PF_Cmd_PARAMS_SETUP);
        for (PF_ParamDef& def : host.Params()) {
            SetDefaultValue(def, width, height);
            paramList.push_back(&def);
        }
    }
    ~CEffectTestHost() = default;
    CEffectTestHost(const CEffectTestHost&) = delete;
    CEffectTestHost& operator=(const CEffectTestHost&) = delete;

    // Marks the output and renders it at the host's current time.
    PF_Err RenderFrame() {
        std::fill(output.storage.begin(), output.storage.end(), marker);
        return host.Render(entry, &input.layer, &output.layer);
    }

    PF_EntryPointFunc entry;
    uint8_t marker = 0xCD;
    std::vector<PF_ParamDef*> paramList;
};
