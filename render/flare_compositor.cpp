#include "render/flare_compositor.h"

#include "render/flare_elements.h"
#include "render/flare_params.h"
#include "render/flare_support.h"
#include "render/radial.h"
#include "render/ray_polygon.h"
#include "render/renderer.h"

namespace {

// What the flare's settings make of the paint before its first element: what the radial primitives
// read from the paint rather than from their arguments. The ring's moire changes the modulation
// type for the rest of the frame, so the whole group is set before the first element.
void SetFlarePaint(CPaint& paint, const CLensFlareParams& f) {
    paint.SetSpectralScale(f.spectralScale);
    paint.SetModType(f.modType);
    paint.SetModParam(f.modParam);
    paint.SetSpriteContrast(f.spriteContrast);
}

void DrawHalo(CGlintRenderer& renderer, const CLensFlareParams& f) {
    CPaint& paint = renderer.state.paint;
    if (f.typeOfHalo < EHaloType::kSimpleDisk) return;
    if (!AllDrawable({f.flareX, f.flareY, f.flareSize, f.spectralScale, f.valueOfHalo, f.moireValueOfHalo,
                      f.rainbowOfHalo, f.rotateOfHalo}))
        return;
    paint.SetBlend(EBlend::kLighten);
    paint.SetHueShift(f.rainbowOfHalo);
    paint.SetModMix(f.moireValueOfHalo);
    const float size = f.spectralScale * f.flareSize;
    if (f.typeOfHalo == EHaloType::kStar) {
        // The star's angle is converted in double precision.
        const float angle = static_cast<float>(static_cast<double>(f.rotateOfHalo) * 3.141592 / 180.0);
        DrawFourPointStar(renderer, size, f.flareX, f.flareY, angle, f.colorOfHaloR, f.colorOfHaloG, f.colorOfHaloB,
                          f.valueOfHalo);
    } else {
        // The halo's popup value is its glow profile (a value past the star, from a preset, is a
        // profile the disk draws soft); its moire type modulates the disk.
        DrawGlowDisk(renderer, f.flareX, f.flareY, size, f.colorOfHaloR, f.colorOfHaloG, f.colorOfHaloB, f.valueOfHalo,
                     f.modType, static_cast<EGlowProfile>(f.typeOfHalo));
    }
}

void DrawSunshade(CGlintRenderer& renderer, const CLensFlareParams& f) {
    CPaint& paint = renderer.state.paint;
    // Types past the electric arc blind have no colour; they draw nothing.
    if (f.typeOfSunshade < ESunshadeType::kShade || f.typeOfSunshade > ESunshadeType::kElectricArcBlind) return;
    if (!AllDrawable({f.flareX, f.flareY, f.centerX, f.centerY, f.valueOfSunshade, f.radiusOfSunshade,
                      f.offsetOfSunshade}))
        return;
    paint.SetHueShiftOn(true);
    paint.SetModMix(0.0f);
    paint.SetBlend(BlendForAddMode(EDrawingSite::kSunshade, static_cast<EAddMode>(f.sunshadeAddMode), paint.blend));
    const CAxisPoint p = AlongAxis(f.flareX, f.flareY, f.centerX, f.centerY, f.offsetOfSunshade);
    float diameter = f.radiusOfSunshade;
    if (f.typeOfSunshade == ESunshadeType::kBlind) diameter = diameter * 1.5f;
    const bool arc = f.typeOfSunshade >= ESunshadeType::kElectricArc;
    // Each type has the ring type three above its number (kShadeRim to kArcHalves); those set their
    // own hue shift and do not use the thickness.
    const auto ringType = static_cast<ERingType>(static_cast<int>(f.typeOfSunshade) + 3);
    DrawHaloRing(renderer, p.x, p.y, diameter, arc ? 135 : 255, arc ? 135 : 240, arc ? 255 : 100, f.valueOfSunshade,
                 ringType, 0.0f);
}

void DrawApertureGleam(CGlintRenderer& renderer, const CLensFlareParams& f) {
    CPaint& paint = renderer.state.paint;
    if (f.apertureGleamUse == 0) return;
    if (!AllDrawable({f.flareX, f.flareY, f.centerX, f.centerY, f.valueOfAperture, f.sizeOfAperture,
                      f.offsetOfAperture}))
        return;
    paint.SetHueShiftOn(true);
    paint.SetModMix(0.0f);
    paint.SetBlend(EBlend::kAdd);
    paint.SetHueShift(-50.0f);
    // Measured from the centre end of the axis.
    const CAxisPoint p = AlongAxis(f.centerX, f.centerY, f.flareX, f.flareY, f.offsetOfAperture);
    DrawHaloRing(renderer, p.x, p.y, f.sizeOfAperture, 255, 240, 200, f.valueOfAperture, ERingType::kBandRainbow,
                 0.05f);
}

// "On" (1) is the band; a larger byte from a preset picks the ring type two above it, in the ring
// primitive's byte.
ERingType RingTypeOfUse(uint8_t ringUse) { return static_cast<ERingType>(static_cast<uint8_t>(ringUse + 2)); }

}  // namespace

void DrawFascia(CGlintRenderer& renderer, const CLensFlareParams& f) {
    CPaint& paint = renderer.state.paint;
    CShapeSettings& shape = renderer.state.shape;
    if (f.typeOfFascia < EFasciaType::kTriangles) return;
    if (!AllDrawable({f.flareX, f.flareY, f.valueOfFascia, f.sizeOfFascia, f.widthOfFascia, f.rainbowOfFascia,
                      f.rotateOfFascia}))
        return;
    paint.SetBlend(EBlend::kLightenRaise);
    paint.SetRainbow(f.rainbowOfFascia);
    shape.shadeCenterX = f.flareX;
    shape.shadeCenterY = f.flareY;
    paint.SetOpacity(f.valueOfFascia);
    CRayPolygon polygon;
    for (const float angle : {f.rotateOfFascia, f.rotateOfFascia + 180.0f}) {
        if (f.typeOfFascia == EFasciaType::kTriangles) {
            paint.SetShadeRule(EShadeRule::kSpike);
            polygon.SetTriangle(renderer, f.sizeOfFascia, f.widthOfFascia, angle, f.flareX, f.flareY);
        } else {
            paint.SetShadeRule(EShadeRule::kAxis);
            polygon.SetQuad(renderer, f.sizeOfFascia, f.widthOfFascia, f.widthOfFascia, angle, f.flareX, f.flareY);
        }
        polygon.Fill(renderer, f.colorOfFasciaR, f.colorOfFasciaG, f.colorOfFasciaB);
    }
}

void DrawRing(CGlintRenderer& renderer, const CLensFlareParams& f) {
    CPaint& paint = renderer.state.paint;
    if (f.ringUse == 0) return;
    if (!AllDrawable({f.flareX, f.flareY, f.centerX, f.centerY, f.valueOfRing, f.offsetOfRing, f.radiusOfRing,
                      f.widthOfRing, f.moireOfRing, f.rainbowOfRing}))
        return;
    paint.SetBlend(EBlend::kAdd);
    const CAxisPoint p = AlongAxis(f.flareX, f.flareY, f.centerX, f.centerY, f.offsetOfRing);
    paint.SetModMix(f.moireOfRing);
    paint.SetRainbow(f.rainbowOfRing);
    DrawHaloRing(renderer, p.x, p.y, 2.0f * f.radiusOfRing, f.colorOfRingR, f.colorOfRingG, f.colorOfRingB,
                 f.valueOfRing, RingTypeOfUse(f.ringUse), f.widthOfRing / 100.0f);
}

void DrawLensFlare(CGlintRenderer& renderer, const CLensFlareParams& flare) {
    SetFlarePaint(renderer.state.paint, flare);
    DrawHalo(renderer, flare);
    DrawFascia(renderer, flare);
    DrawSunshade(renderer, flare);
    DrawApertureGleam(renderer, flare);
    DrawRing(renderer, flare);
    DrawLensSpread(renderer, flare);
    DrawCrown(renderer, flare);
    DrawChromaRays(renderer, flare);
    DrawRegularRays(renderer, flare);
    DrawChromaHoop(renderer, flare);
}
