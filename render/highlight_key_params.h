// Settings of the highlight keying, filled by the highlights render from its "Mask" parameters.
#pragma once

#include <cstdint>

// "Mask type"; any other value keys as kWhole.
enum class EHighlightMaskType : uint8_t { kWhole = 1, kColor = 2, kLighting = 3, kHlsRange = 4, kContour = 5 };

struct CHighlightKeyParams {
    EHighlightMaskType maskType{};
    bool showMask = false;  // preview the map instead of drawing glints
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
