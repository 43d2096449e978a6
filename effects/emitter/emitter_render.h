// The particle emitter's per-instance record with its set-up and set-down, and its render.
#pragma once

#include "effects/emitter/emitter_state.h"
#include "host/pf_api.h"

struct CEmitterPath;
struct CGlintFrame;
struct CPresetStrip;

// The preset sets of the two strips, in strip order.
constexpr const char* kEmitterStripSets[2] = {"Emmiter", "Geometry"};

PF_Err EmitterSequenceSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
PF_Err EmitterSequenceSetdown(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                              PF_LayerDef* output);
PF_Err EmitterRender(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
// The strips of a locked record, for the effect-panel handlers.
CPresetStrip* EmitterRecordStrips(void* record, int* count);

// The settings of the frame from the parameters, sized for the frame the renderer is set up for.
// `path` gets the emitter's shape, direction and completeness, which the emission rate depends on;
// an emitter that cannot emit is the render's to stop.
EmitterSettings ReadEmitterSettings(PF_ParamDef* params[], const CGlintFrame& frame, CEmitterPath& path);

// The parts of one render in order; a render can report the end of each (for measurements).
enum class EEmitterRenderPart { kClear, kSettings, kSimulation, kDrawing, kMix };
typedef void (*FxRenderPartDone)(EEmitterRenderPart part, void* context);
PF_Err RenderEmitterFrame(PF_InData* in_data, PF_ParamDef* params[], PF_LayerDef* output, FxRenderPartDone done,
                          void* context);
