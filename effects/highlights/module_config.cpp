// The module's row of the per-module table.
#include "effects/highlights/highlight_params.h"
#include "effects/highlights/highlight_render.h"
#include "effects/highlights/identity.h"
#include "framework/module.h"
#include "framework/panel.h"
#include "framework/single_strip.h"
#include "framework/strip_sequence.h"

// The count the module gives the host is the table's.
static_assert(kHighlightsIdentity.paramCount == kHighlightParamCount);

extern const CEffectModuleConfig g_moduleConfig = {
    kHighlightsIdentity,
    kHlParamInformation,
    1,
    {{kHlParamPresets, "HighLight"}},
    1,
    {{&g_modulationTexture, 999, 30, 30}},
    GlobalSetup,
    ModuleParamsSetup,
    ModuleStripSequenceSetup,
    StripSequenceSetdown,
    HighlightRender,
    HighlightUserChangedParam,
    ClickEvent,
    SingleStripDrawEvent,
    AdjustCursorEvent,
    StripRecordStrips,
    {false, ShadeEdge::kRandom},
    kHighlightParams,
};
