// The module's row of the per-module table.
#include "effects/flare/identity.h"
#include "effects/flare/lens_flare_module.h"
#include "effects/flare/lens_flare_params.h"
#include "effects/flare/lens_flare_render.h"
#include "framework/module.h"
#include "framework/strip_sequence.h"

// The count the module gives the host is the table's.
static_assert(kFlareIdentity.paramCount == kLensFlareParamCount);

// The number before each list gives that list's length: five preset groups, each paired with a
// strip label, and four images, each with three further numbers. The entries after them are the
// module's host callbacks, in the order the table's type fixes, with FlareRender as the render and
// the flare's own setup and event handlers where the other modules use shared ones.
extern const CEffectModuleConfig g_moduleConfig = {
    kFlareIdentity,
    kLfInformation,
    5,
    {{kLfHaloPresets, "Galo"}, {kLfRaysPresets, "Rays"}, {kLfSpreadPresets, "Spread"}, {kLfHoopPresets, "Hoop"},
     {kLfMiscPresets, "Misc"}},
    4,
    {{&g_modulationTexture, 999, 30, 30}, {&g_smallSprite, 9991, 100, 100}, {&g_mediumSprite, 9992, 100, 100}, {&g_largeSprite, 9993, 200, 200}},
    FlareGlobalSetup,
    ModuleParamsSetup,
    ModuleStripSequenceSetup,
    StripSequenceSetdown,
    FlareRender,
    FlareUserChangedParam,
    FlareClickEvent,
    FlareDrawEvent,
    FlareAdjustCursorEvent,
    StripRecordStrips,
    {false, ShadeEdge::kRandom},
    kLensFlareParams,
};
