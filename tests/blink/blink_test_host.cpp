/*
 * Builds a test host that runs the blink handlers in this process. PrepareBlinkRow clears carried
 * render state and fills the framework's test handler row, and the base host takes the framework
 * entry point together with that function. The destructor clears both again, so no later host sees
 * blink's handlers or state.
 */
#include "tests/blink/blink_test_host.h"

#include "effects/blink/blink_params.h"
#include "effects/blink/blink_render.h"
#include "framework/module.h"
#include "framework/strip_sequence.h"
#include "render/renderer.h"
#include "tests/support/test_module.h"

namespace {

// The blink handlers in the test row.
void PrepareBlinkRow() {
    ResetRenderState();
    // The framework's dispatch through the test row, with the blink handlers in it.
    ResetTestHandlers();
    g_testHandlers.paramsSetup = ParamsSetupOf<kBlinkParams>;
    g_testHandlers.sequenceSetup = ModuleStripSequenceSetup;
    g_testHandlers.sequenceSetdown = StripSequenceSetdown;
    g_testHandlers.render = BlinkRender;
    g_testHandlers.userChangedParam = BlinkUserChangedParam;
}

}  // namespace

CBlinkHost::CBlinkHost(int width, int height, bool deep)
    : CEffectTestHost(EntryPointFunc, PrepareBlinkRow, width, height, deep) {}

CBlinkHost::~CBlinkHost() {
    ResetRenderState();
    ResetTestHandlers();
}

void CBlinkHost::SetPosition(float x, float y) {
    // The position is stored in 16.16 fixed point: 12.5 becomes 819200.
    Param(kBlinkParamPosition).u.td.x_value = static_cast<PF_Fixed>(x * 65536.0f);
    Param(kBlinkParamPosition).u.td.y_value = static_cast<PF_Fixed>(y * 65536.0f);
}
