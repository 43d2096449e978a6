#include "effects/flare/lens_flare_module.h"

#include "framework/module.h"
#include "framework/panel.h"

// The module's row holds the file name, folders, textures, panels and strip sets; the framework
// handlers read them from there.
PF_Err FlareGlobalSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output) {
    return GlobalSetup(in_data, out_data, params, output);
}

PF_Err FlareDrawEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                      PF_EventExtra* event) {
    return DrawEvent(in_data, out_data, params, output, event);
}

PF_Err FlareClickEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                       PF_EventExtra* event) {
    return ClickEvent(in_data, out_data, params, output, event);
}

PF_Err FlareAdjustCursorEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                              PF_EventExtra* event) {
    return AdjustCursorEvent(in_data, out_data, params, output, event);
}
