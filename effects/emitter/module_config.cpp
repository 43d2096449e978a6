// The module's row of the per-module table.
#include "effects/emitter/emitter_params.h"
#include "effects/emitter/emitter_render.h"
#include "effects/emitter/identity.h"
#include "framework/module.h"
#include "framework/panel.h"

// The count the module gives the host is the table's.
static_assert(kEmitterIdentity.paramCount == kEmitterParamCount);

extern const CEffectModuleConfig g_moduleConfig = {
    kEmitterIdentity,
    kParamInformation,
    2,
    {{kParamEmitterPresets, kEmitterStripSets[0]}, {kParamStarsPresets, kEmitterStripSets[1]}},
    1,
    {{&g_modulationTexture, 999, 30, 30}},
    GlobalSetup,
    ModuleParamsSetup,
    EmitterSequenceSetup,
    EmitterSequenceSetdown,
    EmitterRender,
    EmitterUserChangedParam,
    ClickEvent,
    DrawEvent,
    AdjustCursorEvent,
    EmitterRecordStrips,
    {false, ShadeEdge::kByPhase},
    kEmitterParams,
};
