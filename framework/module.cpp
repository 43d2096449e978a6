#include "framework/module.h"

#include <cstring>

CPluginPaths g_pluginPaths;
platform::WindowHandle g_hostMainWindow = nullptr;

namespace {

// Copies `length` characters of `source` and a terminator into `target`; false when they do not fit.
bool CopyBounded(char* target, size_t capacity, const char* source, size_t length) {
    if (length + 1 > capacity) return false;
    std::memcpy(target, source, length);
    target[length] = '\0';
    return true;
}

bool AppendBounded(char* target, size_t capacity, const char* source) {
    const size_t used = std::strlen(target);
    const size_t length = std::strlen(source);
    if (used + length + 1 > capacity) return false;
    std::memcpy(target + used, source, length + 1);
    return true;
}

}  // namespace

void BuildPluginPaths(CPluginPaths& paths, const char* modulePath, const CModuleIdentity& identity) {
    std::memset(&paths, 0, sizeof paths);
    CopyBounded(paths.modulePath, sizeof paths.modulePath, modulePath,
                strnlen(modulePath, sizeof paths.modulePath - 1));
    CopyBounded(paths.familyName, sizeof paths.familyName, kFamilyName, std::strlen(kFamilyName));
    // The folder is found by cutting the file name's length off the path, without comparing it.
    const size_t pathLength = std::strlen(paths.modulePath);
    const size_t nameLength = std::strlen(identity.moduleFileName);
    const bool ok =
        pathLength >= nameLength &&
        CopyBounded(paths.pluginFolder, sizeof paths.pluginFolder, paths.modulePath, pathLength - nameLength) &&
        CopyBounded(paths.modulePath, sizeof paths.modulePath, paths.pluginFolder,
                    std::strlen(paths.pluginFolder)) &&
        CopyBounded(paths.familyFolder, sizeof paths.familyFolder, paths.pluginFolder,
                    std::strlen(paths.pluginFolder)) &&
        AppendBounded(paths.familyFolder, sizeof paths.familyFolder, paths.familyName) &&
        CopyBounded(paths.effectFolder, sizeof paths.effectFolder, paths.familyFolder,
                    std::strlen(paths.familyFolder)) &&
        AppendBounded(paths.effectFolder, sizeof paths.effectFolder, identity.effectFolder) &&
        CopyBounded(paths.presetIndexPath, sizeof paths.presetIndexPath, paths.effectFolder,
                    std::strlen(paths.effectFolder)) &&
        AppendBounded(paths.presetIndexPath, sizeof paths.presetIndexPath, identity.presetIndexFile);
    if (!ok) {
        paths.pluginFolder[0] = '\0';
        paths.familyFolder[0] = '\0';
        paths.effectFolder[0] = '\0';
        paths.presetIndexPath[0] = '\0';
    }
}

void FetchHostMainWindow(PF_InData* in_data) {
    if (in_data == nullptr || in_data->utils == nullptr || in_data->utils->get_platform_data == nullptr) return;
    platform::WindowHandle window = nullptr;
    in_data->utils->get_platform_data(in_data->effect_ref, PF_PlatData_MAIN_WND, &window);
    g_hostMainWindow = window;
}

void AcquireHostSuite(PF_InData* in_data, const char* name, int32_t version, const void** suite) {
    *suite = nullptr;
    if (in_data != nullptr && in_data->pica_basicP != nullptr && in_data->pica_basicP->AcquireSuite != nullptr)
        in_data->pica_basicP->AcquireSuite(name, version, suite);
}

void ReleaseHostSuite(PF_InData* in_data, const char* name, int32_t version, const void* suite) {
    if (suite != nullptr && in_data != nullptr && in_data->pica_basicP != nullptr &&
        in_data->pica_basicP->ReleaseSuite != nullptr)
        in_data->pica_basicP->ReleaseSuite(name, version);
}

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

PF_Err GlobalSetdown(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) { return PF_Err_NONE; }

PF_Err SequenceResetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output) {
    if (in_data->sequence_data == nullptr) return g_moduleConfig.sequenceSetup(in_data, out_data, params, output);
    return PF_Err_NONE;
}

PF_Err NoCommand(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) { return PF_Err_NONE; }
PF_Err NoParamChanged(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, A_long) { return PF_Err_NONE; }
PF_Err NoEvent(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, PF_EventExtra*) { return PF_Err_NONE; }
