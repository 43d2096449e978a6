#include "tests/flare/flare_test_host.h"

#include <algorithm>
#include <vector>

#include "effects/flare/lens_flare_params.h"
#include "effects/flare/lens_flare_render.h"
#include "render/render_state.h"

CFlareHost::CFlareHost(int width, int height, bool deep) {
    ResetRenderState();
    MakeFrame(input, width, height, deep);
    MakeFrame(output, width, height, deep);
    host.in.width = width;
    host.in.height = height;
    Call(PF_Cmd_PARAMS_SETUP);
    for (PF_ParamDef& def : host.Params()) SetDefaultValue(def, width, height);
}

CFlareHost::~CFlareHost() { ResetRenderState(); }

void CFlareHost::AllElementsOff() {
    for (int k : {kLfHaloType, kLfRegularType, kLfChromaRaysType, kLfSpreadType, kLfHoopType, kLfSunshadeType,
                  kLfFasciaType})
        SetInt(k, 1);
    for (int k : {kLfCrownUse, kLfRingUse, kLfApertureUse}) SetInt(k, 0);
}

PF_Err CFlareHost::Render(A_long time) {
    host.in.current_time = time;
    std::fill(output.storage.begin(), output.storage.end(), 0xCD);  // the render must clear it
    return host.Render(FlareTestEntry, &input.layer, &output.layer);
}

void CFlareHost::FillSettings(int width, A_long time) {
    std::vector<PF_ParamDef*> params;
    for (PF_ParamDef& def : host.Params()) params.push_back(&def);
    host.in.current_time = time;
    g_renderState.width = width;
    FillLensFlareSettings(&host.in, params.data());
}
