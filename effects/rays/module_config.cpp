// The module's row of the per-module table.
#include "effects/rays/identity.h"
#include "effects/rays/rays_params.h"
#include "effects/rays/rays_render.h"
#include "framework/module.h"
#include "framework/panel.h"
#include "framework/strip_sequence.h"

// The count the module gives the host is the table's.
static_assert(kRaysIdentity.paramCount == kRaysParamCount);

extern const CEffectModuleConfig g_moduleConfig = {
    kRaysIdentity,
    kRaysInformation,
    2,
    {{kRaysSourcePresets, kRaysStripSets[0]}, {kRaysRaysPresets, kRaysStripSets[1]}},
    0,
    {},
    GlobalSetup,
    ModuleParamsSetup,
    ModuleStripSequenceSetup,
    StripSequenceSetdown,
    RaysRender,
    RaysUserChangedParam,
    ClickEvent,
    DrawEvent,
    AdjustCursorEvent,
    StripRecordStrips,
    {true, ShadeEdge::kFixed},
    kRaysParams,
};
