// The module's row of the per-module table.
#include "effects/rays/identity.h"
#include "framework/module.h"
#include "framework/panel.h"

extern const CEffectModuleConfig g_moduleConfig = {
    kRaysIdentity,
    1,
    2,
    {{3, "Emmiter"}, {31, "Geometry"}},
    0,
    {},
    GlobalSetup,
    NoCommand,
    NoCommand,
    NoCommand,
    NoCommand,
    NoParamChanged,
    ClickEvent,
    DrawEvent,
    AdjustCursorEvent,
    nullptr,
    {true, ShadeEdge::kFixed},
};
