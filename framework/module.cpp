#include "framework/module.h"

#include <cstring>

#include "framework/instance_blocks.h"
#include "framework/thread_pool.h"
#include "platform/thread_block.h"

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

namespace {

// A host may unload the module without a global set-down (a purge, a project that failed, a render
// worker that recycles its plug-ins), and even without setting its instances down. What the module
// holds for the process then goes at its unload, when its static objects are destroyed (dlclose,
// FreeLibrary, the process's end): after the workers, whose last frees may land in the page
// allocator, the blocks of every instance no set-down came for (their strips and particle arrays),
// then the blocks the page allocator keeps for the next frame, theirs among them, and last the
// threads' blocks and the C++ runtime's reserve (on Windows; the host's thread outlives the unload).
// The layer's maps and contour that the renderer keeps go with the renderer's own static. On POSIX
// the workers hold no reference on the module, so they must be joined before it is unmapped. Not on
// Windows: there the workers keep the module loaded until they leave, so this only runs with no
// worker left (at process exit, or after a set-down), and waiting for one would never end; what it
// frees needs no other thread.
struct CModuleUnload {
    ~CModuleUnload() {
#ifndef _WIN32
        ShutdownModuleThreadPool();
#endif
        ReleaseEveryInstanceBlocks();
        platform::PageTrim();
        platform::ReleaseEveryThreadBlock();
        platform::ReleaseRuntimeReserve();
    }
} g_moduleUnload;

}  // namespace

PF_Err SequenceResetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output) {
    if (in_data->sequence_data == nullptr) return g_moduleConfig.sequenceSetup(in_data, out_data, params, output);
    return PF_Err_NONE;
}

