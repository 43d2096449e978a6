/*
 * Fills the module row that test programs load: the row's identity is the rays module's, and each
 * handler slot holds a small forwarder that calls through the global g_testHandlers table on every
 * call. A test swaps one handler by assigning to that table, and the swap takes effect on the next
 * command without reloading anything. ResetTestHandlers puts the defaults back, and a static
 * object runs it at start-up. A null recordStrips is answered as zero strips.
 */
#include "tests/support/test_module.h"

#include "effects/rays/identity.h"

CTestHandlers g_testHandlers;

PF_Err NoCommand(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) { return PF_Err_NONE; }
PF_Err NoParamChanged(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, A_long) { return PF_Err_NONE; }
PF_Err NoEvent(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, PF_EventExtra*) { return PF_Err_NONE; }

void ResetTestHandlers() {
    // Only globalSetup keeps a real handler. paramsSetup defaults to NoCommand, so the row
    // declares no parameters until a test installs one, for example ParamsSetupOf.
    g_testHandlers = CTestHandlers{GlobalSetup, NoCommand, NoCommand, NoCommand, NoCommand,
                                   NoParamChanged, NoEvent, NoEvent, NoEvent, nullptr};
}

namespace {

// Its constructor runs during static initialisation, after g_testHandlers, which is defined
// earlier in this file. That fills the table before the host can send any command through the
// forwarders below.
struct CResetAtStart {
    CResetAtStart() { ResetTestHandlers(); }
} g_resetAtStart;

PF_Err GlobalSetupForward(PF_InData* i, PF_OutData* o, PF_ParamDef* p[], PF_LayerDef* l) {
    return g_testHandlers.globalSetup(i, o, p, l);
}
PF_Err ParamsSetupForward(PF_InData* i, PF_OutData* o, PF_ParamDef* p[], PF_LayerDef* l) {
    return g_testHandlers.paramsSetup(i, o, p, l);
}
PF_Err SequenceSetupForward(PF_InData* i, PF_OutData* o, PF_ParamDef* p[], PF_LayerDef* l) {
    return g_testHandlers.sequenceSetup(i, o, p, l);
}
PF_Err SequenceSetdownForward(PF_InData* i, PF_OutData* o, PF_ParamDef* p[], PF_LayerDef* l) {
    return g_testHandlers.sequenceSetdown(i, o, p, l);
}
PF_Err RenderForward(PF_InData* i, PF_OutData* o, PF_ParamDef* p[], PF_LayerDef* l) {
    return g_testHandlers.render(i, o, p, l);
}
PF_Err ParamChangedForward(PF_InData* i, PF_OutData* o, PF_ParamDef* p[], PF_LayerDef* l, A_long k) {
    return g_testHandlers.userChangedParam(i, o, p, l, k);
}
PF_Err ClickForward(PF_InData* i, PF_OutData* o, PF_ParamDef* p[], PF_LayerDef* l, PF_EventExtra* e) {
    return g_testHandlers.clickEvent(i, o, p, l, e);
}
PF_Err DrawForward(PF_InData* i, PF_OutData* o, PF_ParamDef* p[], PF_LayerDef* l, PF_EventExtra* e) {
    return g_testHandlers.drawEvent(i, o, p, l, e);
}
PF_Err CursorForward(PF_InData* i, PF_OutData* o, PF_ParamDef* p[], PF_LayerDef* l, PF_EventExtra* e) {
    return g_testHandlers.adjustCursorEvent(i, o, p, l, e);
}
CPresetStrip* StripsForward(void* record, int* count) {
    // No strip recorder installed: the count is set to 0 and null is returned, so the caller still
    // gets a defined answer.
    if (g_testHandlers.recordStrips == nullptr) {
        *count = 0;
        return nullptr;
    }
    return g_testHandlers.recordStrips(record, count);
}

}  // namespace

// The extern gives this namespace-scope const object external linkage, which it would otherwise
// lack, so code outside this file can refer to it by name.
extern const CEffectModuleConfig g_moduleConfig = {
    kRaysIdentity,
    1,
    2,
    {{3, "Emmiter"}, {31, "Geometry"}},
    4,
    {{&g_modulationTexture, 999, 30, 30},
     {&g_smallSprite, 9991, 100, 100},
     {&g_mediumSprite, 9992, 100, 100},
     {&g_largeSprite, 9993, 200, 200}},
    GlobalSetupForward,
    ParamsSetupForward,
    SequenceSetupForward,
    SequenceSetdownForward,
    RenderForward,
    ParamChangedForward,
    ClickForward,
    DrawForward,
    CursorForward,
    StripsForward,
    {true, ShadeEdge::kFixed},
    nullptr,
};
