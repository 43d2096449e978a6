/*
 * Routes each host command to the rays module's handlers. Re-setup builds a record only when none
 * is held, and the parameter refresh calls the user-change handler for every index from 2 to
 * kRaysParamCount - 1, ignoring its errors. CRaysHost wires the input layer into its parameter and
 * runs sequence set-up on construction, then sequence set-down and a global reset on destruction.
 */
#include "tests/rays/rays_test_host.h"

#include "effects/rays/rays_params.h"
#include "effects/rays/rays_render.h"
#include "framework/module.h"
#include "framework/strip_sequence.h"
#include "platform/platform.h"
#include "render/renderer.h"
#include "tests/support/test_module.h"

PF_Err RaysTestEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                     PF_LayerDef* output, void* extra) {
    switch (cmd) {
    case PF_Cmd_PARAMS_SETUP: return ParamsSetupOf<kRaysParams>(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_SETUP: return ModuleStripSequenceSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_RESETUP:
        return in_data->sequence_data == nullptr ? ModuleStripSequenceSetup(in_data, out_data, params, output)
                                                 : PF_Err_NONE;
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
    // -1 switches injected page-allocation failures off; the render tests set 0 to force them.
    platform::SetPageAllocFailure(-1);
}

CRaysHost::CRaysHost(int width, int height, bool deepFrame)
    : CEffectTestHost(RaysTestEntry, ResetRaysGlobals, width, height, deepFrame) {
    marker = 0xAB;
    Param(kRaysInput).u.ld = input.layer;
    Call(PF_Cmd_SEQUENCE_SETUP);
}

CRaysHost::~CRaysHost() {
    Call(PF_Cmd_SEQUENCE_SETDOWN);
    ResetRaysGlobals();
}
