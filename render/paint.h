// Everything a primitive's pixel loop reads besides the frame and its own shape: colour and its
// base hue, lightness and saturation, hue shift, blend code, opacity, the shading and modulation
// settings and the module's renderer settings. A value: the per-pixel hue shift of a primitive
// changes only its own copy.
#pragma once

#include <cstdint>

#include "render/render_codes.h"

struct CGlintRenderState;

struct CPaint {
    int32_t colorR = 0, colorG = 0, colorB = 0;
    int32_t baseHue = 0, baseLightness = 0, baseSaturation = 0;
    float hueShift = 0.0f;
    float opacity = 1.0f;
    float shadeFading = 0.8f;
    float modParam = 0.0f;
    float modMix = 0.0f;
    float spriteContrast = 0.0f;
    float spectralScale = 0.0f;
    EBlend blend = EBlend::kCover;
    EShadeRule shadeRule = EShadeRule::kSpike;
    EModulation modType{};
    uint8_t hueShiftOn = 1;
    uint8_t maskBySource = 0;
    uint8_t antiAlias = 1;
    uint8_t fadingFromSlider = 0;  // the module's renderer setting
    uint8_t reserved = 0;          // keeps the record free of padding, so paints compare by bytes
};

// The paint the render state holds now.
CPaint PaintOf(const CGlintRenderState& state);

// Byte for byte, so -0 and 0 or two NaNs of different bits count as different paints.
bool SamePaint(const CPaint& a, const CPaint& b);
