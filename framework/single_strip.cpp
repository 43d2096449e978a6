#include "framework/single_strip.h"

#include "framework/module.h"
#include "framework/panel.h"
#include "framework/strip_sequence.h"

PF_Err SingleStripSequenceSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    const char* const setName = g_moduleConfig.strips[0].setName;
    return StripSequenceSetup(in_data, out_data, &setName, 1);
}

PF_Err SingleStripDrawEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                            PF_EventExtra* event) {
    return DrawEvent(in_data, out_data, params, output, event);
}
