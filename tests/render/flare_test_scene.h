// Lens-flare settings for the flare tests: each element alone with moderate values, on a frame
// where the light sits at (60, 50) and the axis runs right to (140, 50).
#pragma once

#include <cstdint>

#include "framework/module.h"
#include "render/flare_params.h"
#include "render/render_state.h"

// One value per element that EnableFlareElement can switch on; with uint8_t underneath, the
// enumerators run from 0 to 9 in this order.
enum class FlareElement : uint8_t {
    kHalo,
    kFascia,
    kSunshade,
    kAperture,
    kRing,
    kLensSpread,
    kCrown,
    kChromaRays,
    kRegularRays,
    kHoop,
};
// Lists each of the ten elements once, in declaration order, so a test can loop over them and
// enable one at a time.
constexpr FlareElement kAllFlareElements[] = {
    FlareElement::kHalo,       FlareElement::kFascia, FlareElement::kSunshade,   FlareElement::kAperture,
    FlareElement::kRing,       FlareElement::kLensSpread, FlareElement::kCrown, FlareElement::kChromaRays,
    FlareElement::kRegularRays, FlareElement::kHoop,
};

// The flare module's renderer settings, which a flare scene's frame is made with.
constexpr CRendererSettings kFlareShading = {false, ShadeEdge::kRandom};

// A flare with the light and axis and every element off. The renderer's modulation group starts
// as the flare's, as the compositor would set it, for the tests that draw one element alone.
inline CLensFlareParams SetUpFlareScene(CGlintRenderState& s) {
    // Starts from the default parameters, where each element's type, use flag and count is 0 and
    // the hoop type is 1.
    CLensFlareParams f;
    f.flareX = 60.0f;
    f.flareY = 50.0f;
    f.centerX = 140.0f;
    f.centerY = 50.0f;
    f.flareSize = 40.0f;
    f.spectralScale = 1.0f;
    f.modType = EModulation::kNone;
    // The paint state copies these two values only after f holds them; changing f's spectral scale
    // or modulation type afterwards does not update the renderer.
    s.paint.SetSpectralScale(f.spectralScale);
    s.paint.SetModType(f.modType);
    return f;
}

// Turns one element on with moderate values by assigning only that element's own fields. Calls for
// several elements on one parameter set therefore add up and leave the light, axis and size
// untouched.
inline void EnableFlareElement(CLensFlareParams& f, FlareElement element) {
    // There is no default case: a value outside the enumeration leaves f unchanged.
    switch (element) {
        case FlareElement::kHalo:
            f.typeOfHalo = EHaloType::kSimpleDisk;
            f.valueOfHalo = 1.0f;
            f.moireValueOfHalo = 0.2f;
            // The comma operator assigns the three colour channels in one statement.
            f.colorOfHaloR = 200, f.colorOfHaloG = 150, f.colorOfHaloB = 100;
            f.rainbowOfHalo = 30.0f;
            break;
        case FlareElement::kFascia:
            f.typeOfFascia = EFasciaType::kQuads;
            f.valueOfFascia = 1.0f;
            f.sizeOfFascia = 30.0f;
            f.widthOfFascia = 3.0f;
            f.colorOfFasciaR = 220, f.colorOfFasciaG = 180, f.colorOfFasciaB = 90;
            f.rainbowOfFascia = 45.0f;
            f.rotateOfFascia = 20.0f;
            break;
        case FlareElement::kSunshade:
            f.typeOfSunshade = ESunshadeType::kShade;
            f.valueOfSunshade = 1.0f;
            f.radiusOfSunshade = 30.0f;
            f.offsetOfSunshade = 0.5f;
            f.sunshadeAddMode = 1;
            break;
        case FlareElement::kAperture:
            f.apertureGleamUse = 1;
            f.valueOfAperture = 1.0f;
            f.sizeOfAperture = 20.0f;
            f.offsetOfAperture = 0.3f;
            break;
        case FlareElement::kRing:
            f.ringUse = 1;
            f.valueOfRing = 1.0f;
            f.offsetOfRing = 0.25f;
            f.radiusOfRing = 15.0f;
            f.widthOfRing = 10.0f;
            f.moireOfRing = 0.3f;
            f.rainbowOfRing = 10.0f;
            f.colorOfRingR = 120, f.colorOfRingG = 200, f.colorOfRingB = 250;
            break;
        case FlareElement::kLensSpread:
            f.typeOfLensSpread = ELensSpreadType::kRings1;
            f.countOfLensSpread = 4;
            f.scaleOfLensSpread = 1.0f;
            f.valueOfLensSpread = 1.0f;
            f.sizeOfLensSpread = 12.0f;
            // Each randomised element gets its own fixed seed: 3 here, 5 for the crown, 7 for the
            // regular rays and 9 for the hoop.
            f.seedOfLensSpread = 3;
            f.dispersionOfLensSpread = 0.2f;
            f.colorOfLensSpreadR = 255, f.colorOfLensSpreadG = 200, f.colorOfLensSpreadB = 120;
            f.colorDispersionOfLensSpread = 17.0f;
            f.rainbowOfLensSpread = 60.0f;
            break;
        case FlareElement::kCrown:
            f.crownUse = 1;
            f.densityOfCrown = 1.0f;
            f.valueOfCrown = 1.0f;
            f.sizeOfCrown = 30.0f;
            f.widthOfCrown = 2.0f;
            f.colorOfCrownR = 255, f.colorOfCrownG = 230, f.colorOfCrownB = 200;
            f.rainbowOfCrown = 20.0f;
            f.seedOfCrown = 5;
            f.sizeDispersionOfCrown = 0.5f;
            f.valueDispersionOfCrown = 0.5f;
            break;
        case FlareElement::kChromaRays:
            f.typeOfChromaRays = EChromaRaysType::kTrianglePairs;
            f.countOfChromaRays = 6;
            f.valueOfChromaRays = 1.0f;
            f.sizeOfChromaRays = 10.0f;
            f.radiusOfChromaRays = 25.0f;
            f.widthOfChromaRays = 2.0f;
            f.colorOfChromaRaysR = 100, f.colorOfChromaRaysG = 200, f.colorOfChromaRaysB = 255;
            f.rainbowOfChromaRays = 25.0f;
            break;
        case FlareElement::kRegularRays:
            f.typeOfRegularRays = ERegularRaysType::kMixed;
            f.countOfRegularRays = 6;
            f.valueOfRegularRays = 1.0f;
            f.sizeOfRegularRays = 40.0f;
            f.width1OfRegularRays = 3.0f;
            f.width2OfRegularRays = 1.0f;
            f.rotateOfRegularRays = 10.0f;
            f.colorOfRegularRaysR = 255, f.colorOfRegularRaysG = 255, f.colorOfRegularRaysB = 200;
            f.rainbowOfRegularRays = 35.0f;
            f.seedOfRegularRays = 7;
            f.sizeDispersionOfRegularRays = 0.3f;
            f.valueDispersionOfRegularRays = 0.3f;
            break;
        case FlareElement::kHoop:
            // The hoop's default type is 1, not 0, so enabling it means choosing another type
            // rather than keeping the default.
            f.hoopType = EHoopType::kHook1;
            f.densityOfHoop = 20.0f;
            f.valueOfHoop = 1.0f;
            f.radiusOfHoop = 30.0f;
            f.completenessOfHoop = 0.6f;
            f.lengthOfHoop = 6.0f;
            f.widthOfHoop = 1.5f;
            f.colorOfHoopR = 255, f.colorOfHoopG = 120, f.colorOfHoopB = 60;
            f.rainbowOfHoop = 75.0f;
            f.seedOfHoop = 9;
            f.radiusDispersionOfHoop = 0.2f;
            f.valueDispersionOfHoop = 0.2f;
            break;
    }
}

// The project's generator modelled on its own: the value the generator gives after `draws`
// draws from `seed`.
inline int32_t RandomAfterDraws(uint32_t seed, int32_t draws) {
    // Advances the recurrence draws + 1 times, since k runs from 0 through draws inclusive. It
    // then keeps bits 16 to 30, a value from 0 to 32767, and unsigned arithmetic wraps modulo
    // 2^32. For seed 0 and draws 0 the single step gives 2531011, and 2531011 >> 16 is 38.
    uint32_t state = seed;
    for (int32_t k = 0; k <= draws; ++k) state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
}
