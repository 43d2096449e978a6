// The module's row of the per-module table.
#include "effects/blink/identity.h"
#include "framework/module.h"
#include "framework/panel.h"

extern const CEffectModuleConfig g_moduleConfig = {
    kBlinkIdentity,
    1,
    1,
    {{2, "Virur"}},
    0,
    {},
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
