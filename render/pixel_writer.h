// The pixel writer every primitive ends in, the final mix with the source layer and the integer
// colour conversions the hue shift relies on.
#pragma once

#include <cstdint>

#include "framework/numeric.h"
#include "render/render_codes.h"
#include "render/render_target.h"

struct CGlintRenderer;

// Records one pixel of the current paint at (x, y); the draw list's raster pass combines it with
// the output pixel under the paint's blend code.
void PlotGlintPixel(CGlintRenderer& renderer, int32_t x, int32_t y, float intensity);

// Combines the drawn light with the input layer, row band by row band, as "Mix with original"
// says ("Normal", "Add"; a pixel left transparent takes the layer's under every mode).
void MixWithOriginal(const CRenderTarget& frame, EMixMode mode);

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

// SetShiftedColor that keeps the colour of the last truncated triple it converted: neighbouring
// pixels of a hue-shifted primitive mostly truncate to the same one.
class CHlsCache {
public:
    template <typename P>
    void SetShiftedColor(P& p, float hue, float lightness, float saturation) {
        const int32_t h = TruncToInt(hue), l = TruncToInt(lightness), s = TruncToInt(saturation);
        if (!valid_ || h != h_ || l != l_ || s != s_) {
            HlsToColor(h, l, s, r_, g_, b_);
            h_ = h;
            l_ = l;
            s_ = s;
            valid_ = true;
        }
        p.colorR = r_;
        p.colorG = g_;
        p.colorB = b_;
    }

private:
    bool valid_ = false;
    int32_t h_ = 0, l_ = 0, s_ = 0, r_ = 0, g_ = 0, b_ = 0;
};

// TakeBaseHls that keeps the base of the last colour it converted.
class CBaseHlsCache {
public:
    template <typename P>
    void TakeBaseHls(P& p) {
        if (!valid_ || p.colorR != r_ || p.colorG != g_ || p.colorB != b_) {
            ColorToHls(p.colorR, p.colorG, p.colorB, h_, l_, s_);
            r_ = p.colorR;
            g_ = p.colorG;
            b_ = p.colorB;
            valid_ = true;
        }
        p.baseHue = h_;
        p.baseLightness = l_;
        p.baseSaturation = s_;
    }

private:
    bool valid_ = false;
    int32_t r_ = 0, g_ = 0, b_ = 0, h_ = 0, l_ = 0, s_ = 0;
};
