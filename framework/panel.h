// The effect panel's custom controls: the Information panel (parameter 1) and the preset strips.
#pragma once

#include <cstdint>

#include "host/pf_api.h"

struct CInfoPanelState {
    uint8_t documentation = 0;  // 1 while the pointer is over the button
    uint8_t about = 0;
    uint8_t web = 0;
};
extern CInfoPanelState g_infoPanelState;

PF_Err DrawEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                 PF_EventExtra* event);
PF_Err ClickEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                  PF_EventExtra* event);
PF_Err AdjustCursorEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                         PF_EventExtra* event);
// Draws one bitmap resource at (x, y) inside the event's current frame.
PF_Err DrawResourceBitmap(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                          PF_EventExtra* event, int bitmapId, int width, int height, int x, int y);
// Draws the Information panel: the backdrop, then each button as its hover state says.
void DrawInformationPanel(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                          PF_EventExtra* event);

// Whether an event is for one of the module's panels and may be handled: the effect panel's
// window, a panel parameter of the module, its row not folded. Also yields the strip it is for
// (-1 for the Information panel).
bool PanelEventCounts(PF_ParamDef* params[], const PF_EventExtra* event, int* strip);
// The strip of the locked record, or null.
struct CPresetStrip;
CPresetStrip* RecordStrip(void* record, int strip);
// Asks the host to redraw the panel after a hover change or a click.
void RequestPanelRedraw(PF_InData* in_data, PF_ParamDef* params[], PF_EventExtra* event);
