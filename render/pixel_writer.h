// The pixel writer every primitive ends in, the final mix with the source layer and the integer
// colour conversions the hue shift relies on.
#pragma once

#include <cstdint>

#include "framework/numeric.h"
#include "render/kernels/render_target.h"
#include "render/render_codes.h"

struct CGlintRenderer;
struct CLaneKernels;

// Records one pixel of the current paint at (x, y); the draw list's raster pass combines it with
// the output pixel under the paint's blend code.
void PlotGlintPixel(CGlintRenderer& renderer, int32_t x, int32_t y, float intensity);

// Combines the drawn light with the input layer, row band by row band, as "Mix with original"
// says ("Normal", "Add"; a pixel left transparent takes the layer's under every mode), with the
// active path's kernels or a given row of the kernel table.
void MixWithOriginal(const CRenderTarget& frame, EMixMode mode);
void MixWithOriginal(const CRenderTarget& frame, EMixMode mode, const CLaneKernels& kernels);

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
