// The module row of the test programs: its identity is the rays module's, and its handlers
// forward to functions a test may swap.
#pragma once

#include <iterator>

#include "framework/module.h"
#include "framework/param_table.h"

struct CTestHandlers {
    FxCommandHandler globalSetup;
    FxCommandHandler paramsSetup;
    FxCommandHandler sequenceSetup;
    FxCommandHandler sequenceSetdown;
    FxCommandHandler render;
    FxParamChangedHandler userChangedParam;
    FxEventHandler clickEvent;
    FxEventHandler drawEvent;
    FxEventHandler adjustCursorEvent;
    FxRecordStrips recordStrips;
};

// Handlers that answer success and do nothing: the test row's defaults.
PF_Err NoCommand(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*);
PF_Err NoParamChanged(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, A_long);
PF_Err NoEvent(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, PF_EventExtra*);

// Reset to the defaults (GlobalSetup, the rest answering success) by ResetTestHandlers.
extern CTestHandlers g_testHandlers;
void ResetTestHandlers();

// The parameter set-up of the effect whose table is `Table`, for the test programs, whose own row
// declares none.
template <const auto& Table>
PF_Err ParamsSetupOf(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    return SetupEffectParams(in_data, out_data, Table, static_cast<int>(std::size(Table)));
}
