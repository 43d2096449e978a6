/*
 * Sets up the lens-flare test host on the shared effect test host, with the module's entry point
 * and a render-state reset applied again on destruction. It can switch every flare element off,
 * and it reads the render settings from the host's current parameter values.
 */
#include "tests/flare/flare_test_host.h"

#include <vector>

#include "effects/flare/lens_flare_params.h"
#include "effects/flare/lens_flare_render.h"
#include "render/renderer.h"

CFlareHost::CFlareHost(int width, int height, bool deep)
    : CEffectTestHost(FlareTestEntry, ResetRenderState, width, height, deep) {}

CFlareHost::~CFlareHost() { ResetRenderState(); }

void CFlareHost::AllElementsOff() {
    // Choice 1 of each element popup and 0 for each use checkbox leave no element drawn.
    for (int k : {kLfHaloType, kLfRegularType, kLfChromaRaysType, kLfSpreadType, kLfHoopType, kLfSunshadeType,
                  kLfFasciaType})
        SetInt(k, 1);
    for (int k : {kLfCrownUse, kLfRingUse, kLfApertureUse}) SetInt(k, 0);
}

CLensFlareSettings CFlareHost::FillSettings(int width, A_long time) {
    std::vector<PF_ParamDef*> params;
    // Settings are read through pointers into the host's own parameter records.
    for (PF_ParamDef& def : host.Params()) params.push_back(&def);
    return ReadLensFlareSettings(params.data(), width, time);
}
