// The integer colour conversions the hue shift relies on, and a paint's hue shift through them.
#pragma once

#include <cstdint>

#include "framework/numeric.h"

// Integer hue-lightness-saturation on the scale 240, red-green-blue on the scale 255.
void ColorToHls(int32_t r, int32_t g, int32_t b, int32_t& h, int32_t& l, int32_t& s);
void HlsToColor(int32_t h, int32_t l, int32_t s, int32_t& r, int32_t& g, int32_t& b);
int32_t HueToValue(int32_t lo, int32_t hi, int32_t hue);

// Hue-shift helpers for a paint: the colour into the base HLS, and a shifted
// colour (each argument truncated toward zero) into the colour.
template <typename P>
void TakeBaseHls(P& p) {
    ColorToHls(p.colorR, p.colorG, p.colorB, p.baseHue, p.baseLightness, p.baseSaturation);
}
template <typename P>
void SetShiftedColor(P& p, float hue, float lightness, float saturation) {
    HlsToColor(TruncToInt(hue), TruncToInt(lightness), TruncToInt(saturation), p.colorR, p.colorG, p.colorB);
}

// The hue, lightness and saturation a hue shift asks for, before they are truncated.
struct CShiftedHls {
    float hue, lightness, saturation;
};
