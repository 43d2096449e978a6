// The glint renderer's record in its three parts. The module owns one (CGlintRenderer); the
// drawing is handed it by reference.
#pragma once

#include <cstdint>

#include "framework/module.h"
#include "host/pf_api.h"
#include "render/kernels/paint.h"
#include "render/kernels/render_target.h"
#include "render/render_codes.h"

// The frame being drawn: written by the frame set-up (SetupRenderFrame) only.
struct CGlintFrame {
    int32_t width = 0;
    int32_t height = 0;
    int32_t outRowStride = 0;  // in channel units of the view `deep` selects
    int32_t inRowStride = 0;
    int32_t pixelStride = 4;
    uint8_t* outPixels8 = nullptr;
    uint8_t* inPixels8 = nullptr;
    uint16_t* outPixels16 = nullptr;  // set only for 16-bit frames, left as it was otherwise
    uint16_t* inPixels16 = nullptr;
    uint8_t deep = 0;
    float resolutionScale = 1.0f;
    float* sourceMap = nullptr;  // width x height, owned by the render that built it
    // Size of the input layer; readers of the input stay inside it when it is smaller.
    int32_t inWidth = 0;
    int32_t inHeight = 0;
};

// What the set-up of a ray polygon and of an arc reads besides the paint: the shading centre and
// phase, and the arc of a halo ring. Carried between elements and frames like the paint.
struct CShapeSettings {
    float shadeCenterX = 0.0f;
    float shadeCenterY = 0.0f;
    float shadePhase = 0.0f;
    float arcCenter = 0.0f;
    float arcHalfSpan = 0.0f;
    float arcSolidHalfSpan = 0.0f;
};

// The glint renderer's record: the frame, the carried paint, and the shape settings. The paint and
// the shape settings carry over from one element, frame and instance to the next until a writer
// changes them.
struct CGlintRenderState {
    CGlintFrame frame;
    CPaint paint;
    CShapeSettings shape;
};

// The record as a module starts it: the paint shades its polygons as the module's settings say.
CGlintRenderState InitialRenderState(const CRendererSettings& settings);

// The frame set-up every render performs before it draws: frame group, resolution scale,
// quality, depth, and an output cleared to transparent black (padding included), row band by row
// band. A missing or malformed world gives an empty frame, so nothing is drawn.
void SetupRenderFrame(CGlintRenderState& state, const PF_InData* in_data, const PF_LayerDef* input,
                      PF_LayerDef* output);

// The whole frame as a raster target.
CRenderTarget FrameTarget(const CGlintFrame& frame);
