// Everything a primitive's pixel loop reads besides the frame and its own shape: colour and its
// base hue, lightness and saturation, hue shift, blend code, opacity, the shading and modulation
// settings and the module's renderer settings. A value: the renderer carries one from element to
// element, each primitive records a copy, and the per-pixel hue shift changes only its own copy.
// The raster loops read the fields; the drawing changes a carried paint through the setters.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "render/kernels/kernel_codes.h"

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

    void SetColor(int32_t r, int32_t g, int32_t b) {
        colorR = r;
        colorG = g;
        colorB = b;
    }
    void SetHueShift(float shift) { hueShift = shift; }
    void SetHueShiftOn(bool on) { hueShiftOn = on ? 1 : 0; }
    // An element's rainbow: the hue shift, switched on when it is not 0.
    void SetRainbow(float shift) {
        hueShift = shift;
        hueShiftOn = shift != 0.0f ? 1 : 0;
    }
    void SetBlend(EBlend code) { blend = code; }
    void SetOpacity(float value) { opacity = value; }
    void SetMaskBySource(bool on) { maskBySource = on ? 1 : 0; }
    void SetAntiAlias(bool on) { antiAlias = on ? 1 : 0; }
    void SetShadeFading(float fading) { shadeFading = fading; }
    void SetShadeRule(EShadeRule rule) { shadeRule = rule; }
    void SetModulation(EModulation type, float param, float mix) {
        modType = type;
        modParam = param;
        modMix = mix;
    }
    void SetModType(EModulation type) { modType = type; }
    void SetModParam(float param) { modParam = param; }
    void SetModMix(float mix) { modMix = mix; }
    void SetSpriteContrast(float contrast) { spriteContrast = contrast; }
    void SetSpectralScale(float scale) { spectralScale = scale; }
};

// Byte for byte, so -0 and 0 or two NaNs of different bits count as different paints.
bool SamePaint(const CPaint& a, const CPaint& b);

// Keeps one field of a carried paint and puts it back when it goes, whatever the drawing in
// between set; the rest of the paint carries on as that drawing left it:
//   const TCPaintScope<&CPaint::blend> keepBlend(paint);
template <auto Field>
class TCPaintScope {
public:
    explicit TCPaintScope(CPaint& paint) : paint_(paint), kept_(paint.*Field) {}
    ~TCPaintScope() { paint_.*Field = kept_; }
    TCPaintScope(const TCPaintScope&) = delete;
    TCPaintScope& operator=(const TCPaintScope&) = delete;

private:
    CPaint& paint_;
    std::remove_cvref_t<decltype(std::declval<CPaint&>().*Field)> kept_;
};
