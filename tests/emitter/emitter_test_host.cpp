/*
 * Runs the emitter's command handlers in this process. EmitterTestEntry routes each command to its
 * handler. CEmitterHost sets up the per-instance record when built and sets it down when
 * destroyed. Record copies that record back out of its handle. ResetEmitterGlobals returns render
 * state and the page-allocation failure setting so one test's state does not reach the next.
 */
#include "tests/emitter/emitter_test_host.h"

#include "effects/emitter/emitter_params.h"
#include "effects/emitter/emitter_render.h"
#include "framework/instance_blocks.h"
#include "geometry/emitter_path.h"
#include "platform/platform.h"
#include "render/renderer.h"
#include "tests/support/test_module.h"

PF_Err EmitterTestEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                        PF_LayerDef* output, void* extra) {
    switch (cmd) {
    case PF_Cmd_PARAMS_SETUP: return ParamsSetupOf<kEmitterParams>(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_SETUP: return EmitterSequenceSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_RESETUP:
        // Re-setup builds a record only when none exists; an existing one is kept as it is.
        return in_data->sequence_data == nullptr ? EmitterSequenceSetup(in_data, out_data, params, output)
                                                 : PF_Err_NONE;
    // Flatten runs the same handler as setdown.
    case PF_Cmd_SEQUENCE_FLATTEN:
    case PF_Cmd_SEQUENCE_SETDOWN: return EmitterSequenceSetdown(in_data, out_data, params, output);
    case PF_Cmd_RENDER: return EmitterRender(in_data, out_data, params, output);
    case PF_Cmd_USER_CHANGED_PARAM:
        return EmitterUserChangedParam(in_data, out_data, params, output,
                                       static_cast<PF_UserChangedParamExtra*>(extra)->param_index);
    case PF_Cmd_UPDATE_PARAMS_UI:
        // Every index from 2 up to kEmitterParamCount - 1 is replayed as if it had just changed,
        // so each dependent control is updated; the command then returns no error.
        for (A_long i = 2; i < kEmitterParamCount; ++i) EmitterUserChangedParam(in_data, out_data, params, output, i);
        return PF_Err_NONE;
    default: return PF_Err_NONE;
    }
}

void ResetEmitterGlobals() {
    ResetRenderState();
    platform::SetPageAllocFailure(-1);
}

CEmitterHost::CEmitterHost(int width, int height, bool deepFrame)
    : CEffectTestHost(EmitterTestEntry, ResetEmitterGlobals, width, height, deepFrame) {
    // Set-up runs after the base host has set up the parameters, so the record starts from their
    // defaults.
    Call(PF_Cmd_SEQUENCE_SETUP);
}

CEmitterHost::~CEmitterHost() {
    // Setdown releases the record before the globals are reset, so the next host starts as at load
    // time.
    Call(PF_Cmd_SEQUENCE_SETDOWN);
    ResetEmitterGlobals();
}

CSequenceData CEmitterHost::Record(std::vector<CStarParticle>* particles) {
    CSequenceData copy{};
    PF_Handle handle = host.in.sequence_data;
    if (handle == nullptr) return copy;
    // The record is copied while its handle is locked; with no handle a zeroed record is returned.
    copy = *static_cast<CSequenceData*>(host.in.utils->host_lock_handle(handle));
    host.in.utils->host_unlock_handle(handle);
    const auto* array = copy.blocks != nullptr ? static_cast<const CStarParticle*>(copy.blocks->pages) : nullptr;
    // The particles are read as one array of liveCount entries from blocks->pages. The vector is
    // left untouched when it or the blocks are null.
    if (particles != nullptr && array != nullptr) particles->assign(array, array + copy.liveCount);
    return copy;
}

void CEmitterHost::FillIn(int x0, int y0, int x1, int y1, int a, int r, int g, int b) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) SetIn(x, y, a, r, g, b);
}
