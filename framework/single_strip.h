// The effect-panel drawing of the modules with one preset strip (highlights and blink); the
// strip's parameter and preset set come from the module's row.
#pragma once

#include "host/pf_api.h"

// The Information panel and the strip of the row.
PF_Err SingleStripDrawEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                            PF_EventExtra* event);
