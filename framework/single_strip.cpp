/*
 * Passes every argument of a single-strip module's draw event unchanged to DrawEvent and returns
 * its result.
 */
#include "framework/single_strip.h"

#include "framework/panel.h"

PF_Err SingleStripDrawEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                            PF_EventExtra* event) {
    return DrawEvent(in_data, out_data, params, output, event);
}
