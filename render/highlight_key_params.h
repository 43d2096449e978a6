// Settings of the highlight keying, filled by the highlights render from its "Mask" parameters.
#pragma once

#include <cstdint>

struct CHighlightKeyParams {
    uint8_t maskType = 0;  // 1 Whole, 2 Color, 3 Lighting, 4 HLS Range, 5 Contour; others key as Whole
    uint8_t showMask = 0;  // preview the map instead of drawing glints
    int32_t maskColorR = 0;
    int32_t maskColorG = 0;
    int32_t maskColorB = 0;
    float colorTension = 0.0f;  // 1 = the full range of one channel
    float hueTension = 0.0f;    // 1 = 240 HLS units
    float lightingTension = 0.0f;
    float saturationTension = 0.0f;
    float hueMin = 0.0f;  // HLS units 0 .. 240
    float hueMax = 0.0f;
    float lightingMin = 0.0f;
    float lightingMax = 0.0f;
    float saturationMin = 0.0f;
    float saturationMax = 0.0f;
    float maskFade = 0.0f;  // 0: every accepted pixel scores 1
};
