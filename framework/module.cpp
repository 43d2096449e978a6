#include "framework/module.h"

#include <cstring>

#include "framework/thread_pool.h"

PF_Err GlobalSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    const CEffectModuleConfig& config = g_moduleConfig;
    char modulePath[kModulePathCapacity] = {};
    platform::ModuleFileName(platform::ThisModule(), modulePath, sizeof modulePath);
    BuildPluginPaths(g_pluginPaths, modulePath, config.identity);
    for (int i = 0; i < config.textureCount && i < kMaxTextureLoads; ++i) {
        const CTextureLoad& load = config.textures[i];
        LoadTextureFromBitmap(*load.texture, platform::ThisModule(), load.resourceId, load.width, load.height,
                              1.0f);
    }
    FetchHostMainWindow(in_data);
    out_data->my_version = kModuleVersion;
    out_data->out_flags = kModuleOutFlags;
    out_data->out_flags2 = kModuleOutFlags2;
    return PF_Err_NONE;
}

PF_Err GlobalSetdown(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) {
    ShutdownModuleThreadPool();
    platform::PageTrim();
    return PF_Err_NONE;
}

PF_Err SequenceResetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output) {
    if (in_data->sequence_data == nullptr) return g_moduleConfig.sequenceSetup(in_data, out_data, params, output);
    return PF_Err_NONE;
}

