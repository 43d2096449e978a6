// The module's row of the per-module table.
#include "effects/blink/blink_params.h"
#include "effects/blink/blink_render.h"
#include "effects/blink/identity.h"
#include "framework/module.h"
#include "framework/panel.h"
#include "framework/single_strip.h"
#include "framework/strip_sequence.h"

// The count the module gives the host is the table's.
static_assert(kBlinkIdentity.paramCount == kBlinkParamCount);

extern const CEffectModuleConfig g_moduleConfig = {
    kBlinkIdentity,
    kBlinkParamInformation,
    1,
    {{kBlinkParamPresets, "Virur"}},
    0,
    {},
    GlobalSetup,
    ModuleParamsSetup,
    ModuleStripSequenceSetup,
    StripSequenceSetdown,
    BlinkRender,
    BlinkUserChangedParam,
    ClickEvent,
    SingleStripDrawEvent,
    AdjustCursorEvent,
    StripRecordStrips,
    {false, ShadeEdge::kRandom},
    kBlinkParams,
};
