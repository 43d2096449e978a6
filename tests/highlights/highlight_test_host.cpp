#include "tests/highlights/highlight_test_host.h"

#include <algorithm>

#include "effects/highlights/highlight_params.h"
#include "effects/highlights/highlight_render.h"
#include "effects/highlights/single_strip.h"
#include "effects/rays/strip_sequence.h"
#include "platform/platform.h"
#include "render/render_state.h"
#include "tests/support/frame_pixels.h"

PF_Err HighlightTestEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                          PF_LayerDef* output, void* extra) {
    switch (cmd) {
    case PF_Cmd_PARAMS_SETUP: return HighlightParamsSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_SETUP: return SingleStripSequenceSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_SETDOWN: return StripSequenceSetdown(in_data, out_data, params, output);
    case PF_Cmd_RENDER: return HighlightRender(in_data, out_data, params, output);
    case PF_Cmd_USER_CHANGED_PARAM:
        return HighlightUserChangedParam(in_data, out_data, params, output,
                                         static_cast<PF_UserChangedParamExtra*>(extra)->param_index);
    case PF_Cmd_UPDATE_PARAMS_UI:
        for (A_long i = 2; i < kHighlightParamCount; ++i) HighlightUserChangedParam(in_data, out_data, params, output, i);
        return PF_Err_NONE;
    default: return PF_Err_NONE;
    }
}

CHighlightHost::CHighlightHost(int width, int height, bool deepFrame) : deep(deepFrame) {
    ResetRenderState();
    platform::SetPageAllocFailure(-1);
    MakeFrame(input, width, height, deep);
    MakeFrame(output, width, height, deep);
    host.in.width = width;
    host.in.height = height;
    Call(PF_Cmd_PARAMS_SETUP);
    for (PF_ParamDef& def : host.Params()) SetDefaultValue(def, width, height);
}

CHighlightHost::~CHighlightHost() {
    ResetRenderState();
    platform::SetPageAllocFailure(-1);
}

void CHighlightHost::SetInt(int k, A_long value) {
    PF_ParamDef& def = Param(k);
    switch (def.param_type) {
    case PF_Param_POPUP: def.u.pd.value = value; break;
    case PF_Param_CHECKBOX: def.u.bd.value = value; break;
    default: def.u.sd.value = value; break;
    }
}

PF_Err CHighlightHost::Render(A_long time) {
    host.in.current_time = time;
    std::fill(output.storage.begin(), output.storage.end(), 0xCD);  // the render must clear it
    return host.Render(HighlightTestEntry, &input.layer, &output.layer);
}

void CHighlightHost::SetIn(int x, int y, int a, int r, int g, int b) { SetFramePixel(input, x, y, a, r, g, b); }

void CHighlightHost::FillIn(int a, int r, int g, int b) {
    for (int y = 0; y < input.layer.height; ++y)
        for (int x = 0; x < input.layer.width; ++x) SetIn(x, y, a, r, g, b);
}
