/*
 * Routes host commands to the highlights handlers so tests can drive the module in-process. The
 * test host hands a reset of render state and page-allocation failure to its base host and calls
 * that reset again when it is destroyed.
 */
#include "tests/highlights/highlight_test_host.h"

#include "effects/highlights/highlight_params.h"
#include "effects/highlights/highlight_render.h"
#include "framework/strip_sequence.h"
#include "platform/platform.h"
#include "render/renderer.h"
#include "tests/support/test_module.h"

PF_Err HighlightTestEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                          PF_LayerDef* output, void* extra) {
    switch (cmd) {
    case PF_Cmd_PARAMS_SETUP: return ParamsSetupOf<kHighlightParams>(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_SETUP: return ModuleStripSequenceSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_SETDOWN: return StripSequenceSetdown(in_data, out_data, params, output);
    case PF_Cmd_RENDER: return HighlightRender(in_data, out_data, params, output);
    case PF_Cmd_USER_CHANGED_PARAM:
        // Only for this command is the extra pointer read as a changed-parameter record, whose
        // index picks the handler's work.
        return HighlightUserChangedParam(in_data, out_data, params, output,
                                         static_cast<PF_UserChangedParamExtra*>(extra)->param_index);
    case PF_Cmd_UPDATE_PARAMS_UI:
        // Replays the change handler for each index from 2 up to kHighlightParamCount - 1; its
        // results are ignored, so this command always succeeds.
        for (A_long i = 2; i < kHighlightParamCount; ++i) HighlightUserChangedParam(in_data, out_data, params, output, i);
        return PF_Err_NONE;
    // Any other command is answered with success and does nothing.
    default: return PF_Err_NONE;
    }
}

namespace {

void ResetHighlightGlobals() {
    ResetRenderState();
    platform::SetPageAllocFailure(-1);
}

}  // namespace

CHighlightHost::CHighlightHost(int width, int height, bool deepFrame)
    : CEffectTestHost(HighlightTestEntry, ResetHighlightGlobals, width, height, deepFrame) {}

CHighlightHost::~CHighlightHost() { ResetHighlightGlobals(); }
