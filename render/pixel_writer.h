// The pixel writer every primitive ends in, the final mix with the source layer and the integer
// colour conversions the hue shift relies on.
#pragma once

#include <cstdint>

// Combines the current colour with output pixel (x, y) under the current blend code.
void PlotGlintPixel(int32_t x, int32_t y, float intensity);

// Combines the drawn light with the input layer; mode is "Mix with original" (2 "Normal", 3 "Add").
void MixWithOriginal(uint8_t mode);

// Integer hue-lightness-saturation on the scale 240, red-green-blue on the scale 255.
void ColorToHls(int32_t r, int32_t g, int32_t b, int32_t& h, int32_t& l, int32_t& s);
void HlsToColor(int32_t h, int32_t l, int32_t s, int32_t& r, int32_t& g, int32_t& b);
int32_t HueToValue(int32_t lo, int32_t hi, int32_t hue);

// Full scale M of the current frame: 255, or 32768 at 16 bits per channel.
float FullScale();

// Hue-shift helpers of the primitives: the current colour into the base HLS, and a shifted
// colour (each argument truncated toward zero) into the current colour.
void TakeBaseHls();
void SetShiftedColor(float hue, float lightness, float saturation);

// Where an element is drawn decides which blend code each "Add mode" value selects.
enum class DrawingSite : uint8_t {
    kParticle,         // every particle type but the two glows
    kParticleGlow,     // "Type glow1" and "Type glow2"
    kRay,              // rays effect
    kHaloSimple,
    kHaloNormalOrStar,
    kBlinkRingOrRainbow,
    kBlinkBlink,
    kHighlightLow,     // highlight types 1 to 5
    kHighlightHigh,    // highlight types 6 to 10
    kBlinkEffect,
};

// Value 1 takes the first blend code of the site, 2 the second, any other value the third.
uint8_t BlendForAddMode(DrawingSite site, uint8_t addMode);
