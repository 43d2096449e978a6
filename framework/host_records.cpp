// What the entry point checks of the host's records before any handler reads them.
#include "framework/module.h"
#include "framework/param_table.h"

bool HostInterfaceSupported(const PF_InData* in_data) {
    if (in_data == nullptr) return false;
    const PF_SpecVersion& v = in_data->version;
    return v.major > kModuleSpecVersionMajor ||
           (v.major == kModuleSpecVersionMajor && v.minor >= kModuleSpecVersionMinor);
}

bool HostHandlesUsable(const PF_InData* in_data) {
    const PF_UtilCallbacks* utils = in_data->utils;
    return utils != nullptr && utils->host_new_handle != nullptr && utils->host_lock_handle != nullptr &&
           utils->host_unlock_handle != nullptr && utils->host_dispose_handle != nullptr;
}

bool ParamListMatches(const PF_InData* in_data, PF_ParamDef* params[], bool everyEntry) {
    const CEffectModuleConfig& config = g_moduleConfig;
    if (config.paramTable == nullptr) return true;
    if (params == nullptr) return !everyEntry;
    // The list is as long as the host says; every index below is one the module declared.
    const int count = config.identity.paramCount;
    if (in_data->num_params < count) return false;
    for (int i = 0; i < count; ++i) {
        if (params[i] == nullptr) {
            if (everyEntry) return false;
            continue;
        }
        if (params[i]->param_type != ParamTypeOf(config.paramTable[i].kind)) return false;
    }
    return true;
}
