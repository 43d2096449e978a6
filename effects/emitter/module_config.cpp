// The module's row of the per-module table.
#include "effects/emitter/identity.h"
#include "framework/module.h"

extern const CEffectModuleConfig g_moduleConfig = {
    kEmitterIdentity,
    1,
    2,
    {{3, "Emmiter"}, {38, "Geometry"}},
    1,
    {{&g_modulationTexture, 999, 30, 30}},
    GlobalSetup,
    NoCommand,
    NoCommand,
    NoCommand,
    NoCommand,
    NoParamChanged,
    NoEvent,
    NoEvent,
    NoEvent,
    nullptr,
    {false, ShadeEdge::kByPhase},
};
