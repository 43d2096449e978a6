#include "tests/blink/blink_test_host.h"

#include <algorithm>

#include "effects/blink/blink_params.h"
#include "effects/blink/blink_render.h"
#include "effects/highlights/single_strip.h"
#include "effects/rays/strip_sequence.h"
#include "render/render_state.h"
#include "tests/support/test_module.h"

CBlinkHost::CBlinkHost(int width, int height, bool deep) {
    ResetRenderState();
    BlinkSettings = CBlinkSettings{};
    // The framework's dispatch through the test row, with the blink handlers in it.
    ResetTestHandlers();
    g_testHandlers.paramsSetup = BlinkParamsSetup;
    g_testHandlers.sequenceSetup = SingleStripSequenceSetup;
    g_testHandlers.sequenceSetdown = StripSequenceSetdown;
    g_testHandlers.render = BlinkRender;
    g_testHandlers.userChangedParam = BlinkUserChangedParam;
    MakeFrame(input, width, height, deep);
    MakeFrame(output, width, height, deep);
    host.in.width = width;
    host.in.height = height;
    Call(PF_Cmd_PARAMS_SETUP);
    for (PF_ParamDef& def : host.Params()) SetDefaultValue(def, width, height);
}

CBlinkHost::~CBlinkHost() {
    ResetRenderState();
    ResetTestHandlers();
}

void CBlinkHost::SetPosition(float x, float y) {
    Param(kBlinkParamPosition).u.td.x_value = static_cast<PF_Fixed>(x * 65536.0f);
    Param(kBlinkParamPosition).u.td.y_value = static_cast<PF_Fixed>(y * 65536.0f);
}

PF_Err CBlinkHost::Render() {
    std::fill(output.storage.begin(), output.storage.end(), 0xCD);  // the render must clear it
    return host.Render(EntryPointFunc, &input.layer, &output.layer);
}

void CBlinkHost::FillIn(int a, int r, int g, int b) {
    for (int y = 0; y < input.layer.height; ++y)
        for (int x = 0; x < input.layer.width; ++x) SetFramePixel(input, x, y, a, r, g, b);
}
