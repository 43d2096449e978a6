// The glint renderer's record: the frame being drawn, the current paint and the shape and
// modulation settings that the drawing sets per element and carries between elements and frames.
// The module owns one (CGlintRenderer); the drawing is handed it by reference.
#pragma once

#include <cstdint>

#include "framework/module.h"
#include "host/pf_api.h"
#include "render/render_codes.h"
#include "render/render_target.h"

struct CGlintRenderState {
    // Frame group: written by SetupRenderFrame on every render.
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

    // Paint group: carries over between elements and frames until a writer changes it.
    int32_t colorR = 0;
    int32_t colorG = 0;
    int32_t colorB = 0;
    int32_t baseHue = 0;
    int32_t baseLightness = 0;
    int32_t baseSaturation = 0;
    float hueShift = 0.0f;
    uint8_t hueShiftOn = 1;
    EBlend blendMode = EBlend::kCover;
    float opacity = 1.0f;
    uint8_t maskBySource = 0;
    uint8_t antiAlias = 1;

    // Shape group of the ray polygons.
    EShadeRule shadeType = EShadeRule::kSpike;
    float shadeCenterX = 0.0f;
    float shadeCenterY = 0.0f;
    float shadePhase = 0.0f;
    float shadeFading = 0.8f;

    // Modulation group of the radial primitives.
    EModulation modType{};
    float modParam = 0.0f;
    float modMix = 0.0f;
    float spriteContrast = 0.0f;
    float spectralScale = 0.0f;
    float arcCenter = 0.0f;
    float arcHalfSpan = 0.0f;
    float arcSolidHalfSpan = 0.0f;

    // The module's renderer settings, copied from its row at every frame set-up.
    CRendererSettings renderer = {false, ShadeEdge::kByPhase};
};

// The frame set-up every render performs before it draws: frame group, resolution scale,
// quality, depth, and an output cleared to transparent black (padding included), row band by row
// band. A missing or malformed world gives an empty frame, so nothing is drawn.
void SetupRenderFrame(CGlintRenderState& state, const PF_InData* in_data, const PF_LayerDef* input,
                      PF_LayerDef* output);

// The whole frame of the frame group as a raster target.
CRenderTarget FrameTarget(const CGlintRenderState& state);
