#include "render/flare_compositor.h"

#include "render/flare_elements.h"
#include "render/flare_support.h"
#include "render/radial.h"
#include "render/ray_polygon.h"
#include "render/renderer.h"

namespace {

void DrawHalo(CGlintRenderer& renderer) {
    CGlintRenderState& s = renderer.state;
    const CLensFlareParams& f = s.flare;
    // Types past the star have no look; like every damaged popup they draw nothing.
    if (f.typeOfHalo < 2 || f.typeOfHalo > 5) return;
    if (!AllDrawable({f.flareX, f.flareY, f.flareSize, s.spectralScale, f.valueOfHalo, f.moireValueOfHalo,
                      f.rainbowOfHalo, f.rotateOfHalo}))
        return;
    s.blendMode = EBlend::kLighten;
    s.hueShift = f.rainbowOfHalo;
    s.modMix = f.moireValueOfHalo;
    const float size = s.spectralScale * f.flareSize;
    if (f.typeOfHalo == 5) {
        // The star's angle is converted in double precision.
        const float angle = static_cast<float>(static_cast<double>(f.rotateOfHalo) * 3.141592 / 180.0);
        DrawFourPointStar(renderer, size, f.flareX, f.flareY, angle, f.colorOfHaloR, f.colorOfHaloG, f.colorOfHaloB,
                          f.valueOfHalo);
    } else {
        // The halo's popup value is its glow profile; its moire type modulates the disk.
        DrawGlowDisk(renderer, f.flareX, f.flareY, size, f.colorOfHaloR, f.colorOfHaloG, f.colorOfHaloB, f.valueOfHalo,
                     s.modType, static_cast<EGlowProfile>(f.typeOfHalo));
    }
}

void DrawSunshade(CGlintRenderer& renderer) {
    CGlintRenderState& s = renderer.state;
    const CLensFlareParams& f = s.flare;
    // Types past the electric arc blind have no colour; they draw nothing.
    if (f.typeOfSunshade < 2 || f.typeOfSunshade > 5) return;
    if (!AllDrawable({f.flareX, f.flareY, f.centerX, f.centerY, f.valueOfSunshade, f.radiusOfSunshade,
                      f.offsetOfSunshade}))
        return;
    s.hueShiftOn = 1;
    s.modMix = 0.0f;
    s.blendMode = f.sunshadeAddMode == 1 ? EBlend::kAdd : EBlend::kLighten;
    const CAxisPoint p = AlongAxis(f.flareX, f.flareY, f.centerX, f.centerY, f.offsetOfSunshade);
    float diameter = f.radiusOfSunshade;
    if (f.typeOfSunshade == 3) diameter = diameter * 1.5f;
    const bool arc = f.typeOfSunshade >= 4;
    // Ring types 5 to 8 set their own hue shift and do not use the thickness.
    DrawHaloRing(renderer, p.x, p.y, diameter, arc ? 135 : 255, arc ? 135 : 240, arc ? 255 : 100, f.valueOfSunshade,
                 static_cast<ERingType>(f.typeOfSunshade + 3), 0.0f);
}

void DrawApertureGleam(CGlintRenderer& renderer) {
    CGlintRenderState& s = renderer.state;
    const CLensFlareParams& f = s.flare;
    if (f.apertureGleamUse == 0) return;
    if (!AllDrawable({f.flareX, f.flareY, f.centerX, f.centerY, f.valueOfAperture, f.sizeOfAperture,
                      f.offsetOfAperture}))
        return;
    s.hueShiftOn = 1;
    s.modMix = 0.0f;
    s.blendMode = EBlend::kAdd;
    s.hueShift = -50.0f;
    // Measured from the centre end of the axis.
    const CAxisPoint p = AlongAxis(f.centerX, f.centerY, f.flareX, f.flareY, f.offsetOfAperture);
    DrawHaloRing(renderer, p.x, p.y, f.sizeOfAperture, 255, 240, 200, f.valueOfAperture, ERingType::kBandRainbow,
                 0.05f);
}

}  // namespace

void DrawFascia(CGlintRenderer& renderer) {
    CGlintRenderState& s = renderer.state;
    const CLensFlareParams& f = s.flare;
    if (f.typeOfFascia < 2) return;
    if (!AllDrawable({f.flareX, f.flareY, f.valueOfFascia, f.sizeOfFascia, f.widthOfFascia, f.rainbowOfFascia,
                      f.rotateOfFascia}))
        return;
    s.blendMode = EBlend::kLightenRaise;
    SetHueShift(s, f.rainbowOfFascia);
    s.shadeCenterX = f.flareX;
    s.shadeCenterY = f.flareY;
    s.opacity = f.valueOfFascia;
    CRayPolygon polygon;
    for (const float angle : {f.rotateOfFascia, f.rotateOfFascia + 180.0f}) {
        if (f.typeOfFascia == 2) {
            s.shadeType = EShadeRule::kSpike;
            polygon.SetTriangle(s, f.sizeOfFascia, f.widthOfFascia, angle, f.flareX, f.flareY);
        } else {
            s.shadeType = EShadeRule::kAxis;
            polygon.SetQuad(s, f.sizeOfFascia, f.widthOfFascia, f.widthOfFascia, angle, f.flareX, f.flareY);
        }
        polygon.Fill(renderer, f.colorOfFasciaR, f.colorOfFasciaG, f.colorOfFasciaB);
    }
}

void DrawRing(CGlintRenderer& renderer) {
    CGlintRenderState& s = renderer.state;
    const CLensFlareParams& f = s.flare;
    // Only the checkbox's "on" maps to a ring type; any other byte would pick an unrelated one.
    if (f.ringUse != 1) return;
    if (!AllDrawable({f.flareX, f.flareY, f.centerX, f.centerY, f.valueOfRing, f.offsetOfRing, f.radiusOfRing,
                      f.widthOfRing, f.moireOfRing, f.rainbowOfRing}))
        return;
    s.blendMode = EBlend::kAdd;
    const CAxisPoint p = AlongAxis(f.flareX, f.flareY, f.centerX, f.centerY, f.offsetOfRing);
    s.modMix = f.moireOfRing;
    SetHueShift(s, f.rainbowOfRing);
    DrawHaloRing(renderer, p.x, p.y, 2.0f * f.radiusOfRing, f.colorOfRingR, f.colorOfRingG, f.colorOfRingB,
                 f.valueOfRing, static_cast<ERingType>(f.ringUse + 2), f.widthOfRing / 100.0f);
}

void DrawLensFlare(CGlintRenderer& renderer) {
    DrawHalo(renderer);
    DrawFascia(renderer);
    DrawSunshade(renderer);
    DrawApertureGleam(renderer);
    DrawRing(renderer);
    DrawLensSpread(renderer);
    DrawCrown(renderer);
    DrawChromaRays(renderer);
    DrawRegularRays(renderer);
    DrawChromaHoop(renderer);
}
