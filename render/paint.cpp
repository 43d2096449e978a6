/*
 * Copies the render state's drawing settings into a CPaint and compares two paints byte by byte,
 * which holds only while the record has no padding.
 */
#include "render/paint.h"

#include <cstring>

#include "render/render_state.h"

// Any added or resized field must keep this total exact, or memcmp in SamePaint would read padding
// bytes.
static_assert(sizeof(CPaint) == 13 * 4 + 8, "CPaint must have no padding: paints compare by bytes");

CPaint PaintOf(const CGlintRenderState& s) {
    CPaint p;
    p.colorR = s.colorR;
    p.colorG = s.colorG;
    p.colorB = s.colorB;
    p.baseHue = s.baseHue;
    p.baseLightness = s.baseLightness;
    p.baseSaturation = s.baseSaturation;
    p.hueShift = s.hueShift;
    p.opacity = s.opacity;
    p.shadeFading = s.shadeFading;
    p.modParam = s.modParam;
    p.modMix = s.modMix;
    p.spriteContrast = s.spriteContrast;
    p.spectralScale = s.spectralScale;
    p.blend = s.blendMode;
    p.shadeRule = s.shadeType;
    p.modType = s.modType;
    p.hueShiftOn = s.hueShiftOn;
    p.maskBySource = s.maskBySource;
    p.antiAlias = s.antiAlias;
    // Stored as exactly 0 or 1, so equal settings give equal bytes.
    p.fadingFromSlider = s.renderer.fadingFromSlider ? 1 : 0;
    return p;
}

bool SamePaint(const CPaint& a, const CPaint& b) { return std::memcmp(&a, &b, sizeof(CPaint)) == 0; }
