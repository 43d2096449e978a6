// The module's row of the per-module table.
#include "effects/flare/identity.h"
#include "framework/module.h"

extern const CEffectModuleConfig g_moduleConfig = {
    kFlareIdentity,
    1,
    5,
    {{9, "Galo"}, {21, "Rays"}, {61, "Spread"}, {75, "Hoop"}, {92, "Misc"}},
    4,
    {{&g_modulationTexture, 999, 30, 30}, {&g_smallSprite, 9991, 100, 100}, {&g_mediumSprite, 9992, 100, 100}, {&g_largeSprite, 9993, 200, 200}},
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
    {false, ShadeEdge::kRandom},
};
