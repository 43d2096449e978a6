// The one export: every host command arrives here and goes to its handler.
#include "framework/entry.h"

#include <new>

#include "framework/module.h"

PF_Err UpdateParamsUI(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output) {
    for (A_long i = 2; i < g_moduleConfig.identity.paramCount; ++i)
        g_moduleConfig.userChangedParam(in_data, out_data, params, output, i);
    return PF_Err_NONE;
}

PF_Err HandleEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                   PF_EventExtra* event) {
    if (event == nullptr) return PF_Err_NONE;
    switch (event->e_type) {
    case PF_Event_DO_CLICK: g_moduleConfig.clickEvent(in_data, out_data, params, output, event); break;
    case PF_Event_DRAW: g_moduleConfig.drawEvent(in_data, out_data, params, output, event); break;
    case PF_Event_ADJUST_CURSOR: g_moduleConfig.adjustCursorEvent(in_data, out_data, params, output, event); break;
    default: break;
    }
    return PF_Err_NONE;
}

namespace {

// Whether a command reads the parameter list, and whether it reads every entry of it.
bool ReadsParams(PF_Cmd cmd, bool* everyEntry) {
    *everyEntry = cmd == PF_Cmd_RENDER;
    return cmd == PF_Cmd_RENDER || cmd == PF_Cmd_USER_CHANGED_PARAM || cmd == PF_Cmd_UPDATE_PARAMS_UI ||
           cmd == PF_Cmd_EVENT;
}

// The commands whose handlers read the host's records. Global set-down reads none, so it always
// runs and the module's own resources are released whatever the host.
bool ReadsRecords(PF_Cmd cmd) {
    return cmd >= PF_Cmd_ABOUT && cmd <= PF_Cmd_EVENT && cmd != PF_Cmd_UNUSED_0 && cmd != PF_Cmd_GLOBAL_SETDOWN &&
           cmd != PF_Cmd_DO_DIALOG && cmd != PF_Cmd_FRAME_SETUP && cmd != PF_Cmd_FRAME_SETDOWN;
}

// The commands whose handlers may reach the instance's record through the host's handle
// functions: the per-instance set-ups and set-downs, and the render (the particle emitter steps
// its simulation in the record).
bool ReadsInstanceRecord(PF_Cmd cmd) {
    return cmd == PF_Cmd_SEQUENCE_SETUP || cmd == PF_Cmd_SEQUENCE_RESETUP || cmd == PF_Cmd_SEQUENCE_FLATTEN ||
           cmd == PF_Cmd_SEQUENCE_SETDOWN || cmd == PF_Cmd_RENDER;
}

// Records a module cannot read safely are refused at the door: an input record older than the
// interface the module declares or, for a command that reaches the instance's record, without
// the handle functions; a parameter list not of the declared length and types.
bool RecordsUsable(PF_Cmd cmd, const PF_InData* in_data, PF_ParamDef* params[]) {
    if (!HostInterfaceSupported(in_data)) return false;
    if (ReadsInstanceRecord(cmd) && !HostHandlesUsable(in_data)) return false;
    bool everyEntry = false;
    return !ReadsParams(cmd, &everyEntry) || ParamListMatches(in_data, params, everyEntry);
}

PF_Err Dispatch(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                PF_LayerDef* output, void* extra) {
    const CEffectModuleConfig& config = g_moduleConfig;
    if (ReadsRecords(cmd) && !RecordsUsable(cmd, in_data, params)) return PF_Err_INTERNAL_STRUCT_DAMAGED;
    switch (static_cast<A_u_long>(cmd)) {
    case PF_Cmd_ABOUT: return About(in_data, out_data, params, output);
    case PF_Cmd_GLOBAL_SETUP:
        FetchHostMainWindow(in_data);
        return config.globalSetup(in_data, out_data, params, output);
    case PF_Cmd_GLOBAL_SETDOWN: return GlobalSetdown(in_data, out_data, params, output);
    case PF_Cmd_PARAMS_SETUP: return config.paramsSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_SETUP: return config.sequenceSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_RESETUP: return SequenceResetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_FLATTEN:
    case PF_Cmd_SEQUENCE_SETDOWN: return config.sequenceSetdown(in_data, out_data, params, output);
    case PF_Cmd_RENDER: return config.render(in_data, out_data, params, output);
    case PF_Cmd_USER_CHANGED_PARAM:
        // A host that sends no extra record names no parameter.
        if (extra == nullptr) return PF_Err_NONE;
        return config.userChangedParam(in_data, out_data, params, output,
                                       static_cast<const PF_UserChangedParamExtra*>(extra)->param_index);
    case PF_Cmd_UPDATE_PARAMS_UI: return UpdateParamsUI(in_data, out_data, params, output);
    case PF_Cmd_EVENT: return HandleEvent(in_data, out_data, params, output, static_cast<PF_EventExtra*>(extra));
    default: return PF_Err_NONE;
    }
}

}  // namespace

extern "C" FX_EXPORT PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                           PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
    // No C++ exception may cross into the host.
    try {
        return Dispatch(cmd, in_data, out_data, params, output, extra);
    } catch (const std::bad_alloc&) {
        return PF_Err_OUT_OF_MEMORY;
    } catch (...) {
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
}
