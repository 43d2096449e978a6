// The module's row of the per-module table.
#include "effects/highlights/identity.h"
#include "framework/module.h"
#include "framework/panel.h"

extern const CEffectModuleConfig g_moduleConfig = {
    kHighlightsIdentity,
    1,
    1,
    {{19, "HighLight"}},
    1,
    {{&g_modulationTexture, 999, 30, 30}},
    GlobalSetup,
    NoCommand,
    NoCommand,
    NoCommand,
    NoCommand,
    NoParamChanged,
    ClickEvent,
    NoEvent,
    AdjustCursorEvent,
    nullptr,
    {false, ShadeEdge::kRandom},
};
