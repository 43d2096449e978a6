#include "tests/emitter/emitter_test_host.h"

#include <algorithm>

#include "effects/emitter/emitter_params.h"
#include "effects/emitter/emitter_render.h"
#include "geometry/emitter_path.h"
#include "platform/platform.h"
#include "render/render_state.h"

PF_Err EmitterTestEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                        PF_LayerDef* output, void* extra) {
    switch (cmd) {
    case PF_Cmd_PARAMS_SETUP: return EmitterParamsSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_SETUP: return EmitterSequenceSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_RESETUP:
        return in_data->sequence_data == nullptr ? EmitterSequenceSetup(in_data, out_data, params, output)
                                                 : PF_Err_NONE;
    case PF_Cmd_SEQUENCE_FLATTEN:
    case PF_Cmd_SEQUENCE_SETDOWN: return EmitterSequenceSetdown(in_data, out_data, params, output);
    case PF_Cmd_RENDER: return EmitterRender(in_data, out_data, params, output);
    case PF_Cmd_USER_CHANGED_PARAM:
        return EmitterUserChangedParam(in_data, out_data, params, output,
                                       static_cast<PF_UserChangedParamExtra*>(extra)->param_index);
    case PF_Cmd_UPDATE_PARAMS_UI:
        for (A_long i = 2; i < kEmitterParamCount; ++i) EmitterUserChangedParam(in_data, out_data, params, output, i);
        return PF_Err_NONE;
    default: return PF_Err_NONE;
    }
}

void ResetEmitterGlobals() {
    ResetRenderState();
    ResetEmitterPath();
    g_particleSettings = EmitterSettings{};
    platform::SetPageAllocFailure(-1);
}

CEmitterHost::CEmitterHost(int width, int height, bool deepFrame) : deep(deepFrame) {
    ResetEmitterGlobals();
    MakeFrame(input, width, height, deep);
    MakeFrame(output, width, height, deep);
    host.in.width = width;
    host.in.height = height;
    Call(PF_Cmd_PARAMS_SETUP);
    for (PF_ParamDef& def : host.Params()) SetDefaultValue(def, width, height);
    Call(PF_Cmd_SEQUENCE_SETUP);
}

CEmitterHost::~CEmitterHost() {
    Call(PF_Cmd_SEQUENCE_SETDOWN);
    ResetEmitterGlobals();
}

void CEmitterHost::SetInt(int k, A_long value) {
    PF_ParamDef& def = Param(k);
    switch (def.param_type) {
    case PF_Param_POPUP: def.u.pd.value = value; break;
    case PF_Param_CHECKBOX: def.u.bd.value = value; break;
    case PF_Param_PATH: def.u.path_d.path_id = value; break;
    default: def.u.sd.value = value; break;
    }
}

void CEmitterHost::SetPoint(int k, int x, int y) {
    Param(k).u.td.x_value = x << 16;
    Param(k).u.td.y_value = y << 16;
}

PF_Err CEmitterHost::Render(A_long time) {
    host.in.current_time = time;
    std::fill(output.storage.begin(), output.storage.end(), 0xCD);  // the render must clear it
    return host.Render(EmitterTestEntry, &input.layer, &output.layer);
}

CSequenceData CEmitterHost::Record(std::vector<CStarParticle>* particles) {
    CSequenceData copy{};
    PF_Handle handle = host.in.sequence_data;
    if (handle == nullptr) return copy;
    copy = *static_cast<CSequenceData*>(host.in.utils->host_lock_handle(handle));
    host.in.utils->host_unlock_handle(handle);
    if (particles != nullptr && copy.particles != nullptr)
        particles->assign(copy.particles, copy.particles + copy.liveCount);
    return copy;
}

int32_t CEmitterHost::Channel(const CFrame& frame, int x, int y, int c) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(frame.layer.rowbytes);
    if (frame.layer.world_flags & PF_WorldFlag_DEEP) {
        const auto* p = reinterpret_cast<const uint16_t*>(frame.storage.data() + row);
        return p[static_cast<size_t>(x) * 4 + static_cast<size_t>(c)];
    }
    return frame.storage[row + static_cast<size_t>(x) * 4 + static_cast<size_t>(c)];
}

void CEmitterHost::SetIn(int x, int y, int a, int r, int g, int b) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(input.layer.rowbytes);
    const int v[4] = {a, r, g, b};
    for (int c = 0; c < 4; ++c) {
        if (deep)
            reinterpret_cast<uint16_t*>(input.storage.data() + row)[x * 4 + c] = static_cast<uint16_t>(v[c]);
        else
            input.storage[row + static_cast<size_t>(x) * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>(v[c]);
    }
}

void CEmitterHost::FillIn(int x0, int y0, int x1, int y1, int a, int r, int g, int b) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) SetIn(x, y, a, r, g, b);
}

bool CEmitterHost::OutputEmpty() const {
    for (int y = 0; y < output.layer.height; ++y)
        for (int x = 0; x < output.layer.width; ++x)
            for (int c = 0; c < 4; ++c)
                if (Out(x, y, c) != 0) return false;
    return true;
}
