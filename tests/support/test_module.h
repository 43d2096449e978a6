// The module row of the test programs: its identity is the rays module's, and its handlers
// forward to functions a test may swap.
#pragma once

#include "framework/module.h"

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

// Reset to the defaults (GlobalSetup, the rest answering success) by ResetTestHandlers.
extern CTestHandlers g_testHandlers;
void ResetTestHandlers();
