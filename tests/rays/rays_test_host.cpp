#include "tests/rays/rays_test_host.h"

#include <algorithm>

#include "effects/rays/rays_params.h"
#include "effects/rays/rays_render.h"
#include "effects/rays/rays_settings.h"
#include "effects/rays/strip_sequence.h"
#include "framework/module.h"
#include "geometry/emitter_path.h"
#include "platform/platform.h"
#include "render/render_state.h"

PF_Err RaysTestEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                     PF_LayerDef* output, void* extra) {
    switch (cmd) {
    case PF_Cmd_PARAMS_SETUP: return RaysParamsSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_SETUP: return RaysSequenceSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_RESETUP:
        return in_data->sequence_data == nullptr ? RaysSequenceSetup(in_data, out_data, params, output) : PF_Err_NONE;
    case PF_Cmd_SEQUENCE_FLATTEN:
    case PF_Cmd_SEQUENCE_SETDOWN: return StripSequenceSetdown(in_data, out_data, params, output);
    case PF_Cmd_RENDER: return RaysRender(in_data, out_data, params, output);
    case PF_Cmd_USER_CHANGED_PARAM:
        return RaysUserChangedParam(in_data, out_data, params, output,
                                    static_cast<PF_UserChangedParamExtra*>(extra)->param_index);
    case PF_Cmd_UPDATE_PARAMS_UI:
        for (A_long i = 2; i < kRaysParamCount; ++i) RaysUserChangedParam(in_data, out_data, params, output, i);
        return PF_Err_NONE;
    default: return PF_Err_NONE;
    }
}

void ResetRaysGlobals() {
    ResetRenderState();
    ResetEmitterPath();
    g_raysSettings = RaysSettings{};
    platform::SetPageAllocFailure(-1);
}

CRaysHost::CRaysHost(int width, int height, bool deepFrame) : deep(deepFrame) {
    ResetRaysGlobals();
    MakeFrame(input, width, height, deep);
    MakeFrame(output, width, height, deep);
    host.in.width = width;
    host.in.height = height;
    Call(PF_Cmd_PARAMS_SETUP);
    for (PF_ParamDef& def : host.Params()) SetDefaultValue(def, width, height);
    Param(kRaysInput).u.ld = input.layer;
    for (PF_ParamDef& def : host.Params()) pointers.push_back(&def);
    Call(PF_Cmd_SEQUENCE_SETUP);
}

CRaysHost::~CRaysHost() {
    Call(PF_Cmd_SEQUENCE_SETDOWN);
    ResetRaysGlobals();
}

void CRaysHost::SetInt(int k, A_long value) {
    PF_ParamDef& def = Param(k);
    switch (def.param_type) {
    case PF_Param_POPUP: def.u.pd.value = value; break;
    case PF_Param_PATH: def.u.path_d.path_id = value; break;
    default: def.u.sd.value = value; break;
    }
}

void CRaysHost::SetPoint(int k, int x, int y) {
    Param(k).u.td.x_value = x << 16;
    Param(k).u.td.y_value = y << 16;
}

PF_Err CRaysHost::Render(A_long time) {
    host.in.current_time = time;
    std::fill(output.storage.begin(), output.storage.end(), 0xAB);  // the render must clear it
    return host.Render(RaysTestEntry, &input.layer, &output.layer);
}

int32_t CRaysHost::Channel(const CFrame& frame, int x, int y, int c) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(frame.layer.rowbytes);
    if (frame.layer.world_flags & PF_WorldFlag_DEEP) {
        const auto* p = reinterpret_cast<const uint16_t*>(frame.storage.data() + row);
        return p[static_cast<size_t>(x) * 4 + static_cast<size_t>(c)];
    }
    return frame.storage[row + static_cast<size_t>(x) * 4 + static_cast<size_t>(c)];
}

void CRaysHost::FillIn(int a, int r, int g, int b) {
    const int v[4] = {a, r, g, b};
    for (int y = 0; y < input.layer.height; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(input.layer.rowbytes);
        for (int x = 0; x < input.layer.width; ++x)
            for (int c = 0; c < 4; ++c) {
                if (deep)
                    reinterpret_cast<uint16_t*>(input.storage.data() + row)[x * 4 + c] = static_cast<uint16_t>(v[c]);
                else
                    input.storage[row + static_cast<size_t>(x) * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>(v[c]);
            }
    }
}

bool CRaysHost::OutputEmpty() const {
    for (int y = 0; y < output.layer.height; ++y)
        for (int x = 0; x < output.layer.width; ++x)
            for (int c = 0; c < 4; ++c)
                if (Out(x, y, c) != 0) return false;
    return true;
}
