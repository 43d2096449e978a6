// Module-level state and the one table of per-module constants.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/texture.h"
#include "host/pf_api.h"
#include "platform/platform.h"

struct CPresetStrip;
struct CParamRow;

typedef PF_Err (*FxCommandHandler)(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                                   PF_LayerDef* output);
typedef PF_Err (*FxParamChangedHandler)(PF_InData* in_data, PF_OutData* out_data,
                                        PF_ParamDef* params[], PF_LayerDef* output, A_long index);
typedef PF_Err (*FxEventHandler)(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                                 PF_LayerDef* output, PF_EventExtra* event);
// The strips of a locked per-instance record, and how many there are.
typedef CPresetStrip* (*FxRecordStrips)(void* record, int* count);

// What identifies a module: the same constants build its property list.
struct CModuleIdentity {
    const char* moduleFileName;  // must equal the installed file name
    const char* displayName;
    const char* matchName;
    const char* effectFolder;    // begins and ends with a backslash
    const char* presetIndexFile;
    int paramCount;              // num_params, including the input layer
};

struct CStripPanel {
    int paramIndex;
    const char* setName;
};

struct CTextureLoad {
    CGlintTexture* texture;
    int resourceId;
    int width;
    int height;
};

// How the glint renderer shades the ray polygons of this module.
enum class ShadeEdge : uint8_t {
    kByPhase,  // rule-3 quads shade the edge the particle phase picks
    kFixed,    // always the edge through corners 2 and 3
    kRandom,   // one draw of the random generator per rule-3 quad
};
struct CRendererSettings {
    // The module's render sets the shading factor from its "Fading" slider, which then also
    // scales the base-line distance of shading rules 1 and 3.
    bool fadingFromSlider;
    ShadeEdge shadeEdge;
};

constexpr int kMaxStripPanels = 5;
constexpr int kMaxTextureLoads = 4;

struct CEffectModuleConfig {
    CModuleIdentity identity;
    int infoParam;
    int stripCount;
    CStripPanel strips[kMaxStripPanels];
    int textureCount;
    CTextureLoad textures[kMaxTextureLoads];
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
    CRendererSettings renderer;
    // The parameter table the module declares (identity.paramCount rows); the host's parameter
    // list is checked against it before a handler reads it. Null: not checked.
    const CParamRow* paramTable;
};

// Defined by each module (and by test programs) with its own row.
extern const CEffectModuleConfig g_moduleConfig;

constexpr size_t kModulePathCapacity = 1024;
constexpr size_t kFolderCapacity = 256;

struct CPluginPaths {
    char modulePath[kModulePathCapacity];
    char pluginFolder[kFolderCapacity];
    char familyName[kFolderCapacity];
    char familyFolder[kFolderCapacity];
    char effectFolder[kFolderCapacity];
    char presetIndexPath[kFolderCapacity];
};

extern CPluginPaths g_pluginPaths;
extern platform::WindowHandle g_hostMainWindow;

constexpr const char* kFamilyName = "Kelvane";

// Builds every folder from the module's full path. A path shorter than the file name, or a
// folder that would not fit its buffer, leaves the derived folders empty (presets unreadable).
void BuildPluginPaths(CPluginPaths& paths, const char* modulePath, const CModuleIdentity& identity);

// Whether the host's records can be read: an input record of the interface version the module
// declares or later, and a parameter list of the declared length whose definitions have the
// declared types (null entries pass, except for a render, which reads them all).
bool HostInterfaceSupported(const PF_InData* in_data);
// Whether the input record carries the utility table with the host's handle functions.
bool HostHandlesUsable(const PF_InData* in_data);
bool ParamListMatches(const PF_InData* in_data, PF_ParamDef* params[], bool everyEntry);

// Asks the host for its main window and keeps it.
void FetchHostMainWindow(PF_InData* in_data);

void AcquireHostSuite(PF_InData* in_data, const char* name, int32_t version, const void** suite);
void ReleaseHostSuite(PF_InData* in_data, const char* name, int32_t version, const void* suite);

template <typename T>
const T* AcquireSuite(PF_InData* in_data, const char* name, int32_t version) {
    const void* suite = nullptr;
    AcquireHostSuite(in_data, name, version, &suite);
    return static_cast<const T*>(suite);
}

PF_Err GlobalSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
PF_Err GlobalSetdown(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
PF_Err SequenceResetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

extern "C" PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                 PF_ParamDef* params[], PF_LayerDef* output, void* extra);
