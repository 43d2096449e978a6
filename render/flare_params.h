// Settings of one lens flare, read from the effect's parameters at the start of a frame: the
// light, the flare axis and the settings of its ten elements. Positions and lengths are output
// pixels, angles degrees, values intensity factors (1 full), colours channel values 0 to 255,
// rainbows hue-shift strengths; offsets run along the axis from the light (0) to the centre
// position (1) unless said otherwise.
#pragma once

#include <cstdint>

#include "render/render_codes.h"

// The elements' menu choices by their numbers; 1 is "None" in each. A value past the choices (a
// preset can hold one) draws nothing, except where its comment says otherwise.
enum class EHaloType : uint8_t {
    kNone = 1,
    kSimpleDisk = 2,  // a glow disk of the glow profile of the same number
    kHalfRingDisk = 3,
    kSpectralDisk = 4,
    kStar = 5,  // a four-pointed star
};
enum class ERegularRaysType : uint8_t {
    kNone = 1,
    kTriangles = 2,
    kQuads = 3,      // shaded from the axis
    kEdgeQuads = 4,  // shaded from a side edge
    kMixed = 5,      // one of the three above per ray, drawn at random
    kClusters = 6,   // three thin triangles per ray
};
enum class EChromaRaysType : uint8_t { kNone = 1, kTrianglePairs = 2, kQuadPairs = 3 };
enum class ELensSpreadType : uint8_t {
    kNone = 1,
    kRings1 = 2,  // "Flares Type 1" to "Flares Type 4": rings, the last two shrinking toward the light
    kRings2 = 3,
    kShrinkingRings1 = 4,
    kShrinkingRings2 = 5,
    kRombSprites = 6,
    kSpotSprites = 7,
    kPolygonSprites = 8,
    kMix1 = 9,  // "Mix Flares 1" to "Mix Flares 5": sprites, and ring pairs in the last two
    kMix2 = 10,
    kMix3 = 11,
    kMix4 = 12,
    kMix5 = 13,
};
// Hook types 1 to 6, then the fan; any value past the fan lays hooks of a look of its own.
enum class EHoopType : uint8_t {
    kNone = 1,
    kHook1 = 2,
    kHook2 = 3,
    kHook3 = 4,
    kHook4 = 5,
    kHook5 = 6,
    kHook6 = 7,
    kFan = 8,
};
enum class ESunshadeType : uint8_t { kNone = 1, kShade = 2, kBlind = 3, kElectricArc = 4, kElectricArcBlind = 5 };
// Any value past the quads draws quads too.
enum class EFasciaType : uint8_t { kNone = 1, kTriangles = 2, kQuads = 3 };

struct CLensFlareParams {
    // Light and axis.
    float flareX = 0.0f;
    float flareY = 0.0f;
    float centerX = 0.0f;
    float centerY = 0.0f;
    float flareSize = 0.0f;
    float flareAngle = 0.0f;  // already added into the element rotations; read directly by the crown

    // Halo. The radial primitives read its size factor (also the glow disk's spectral radius
    // factor), modulation type and parameter, and the lens spread's sprite contrast, from the
    // renderer's modulation group; the compositor sets that group from these four at the start
    // of a flare.
    EHaloType typeOfHalo{};
    float spectralScale = 0.0f;
    EModulation modType{};
    float modParam = 0.0f;
    float spriteContrast = 0.0f;
    float valueOfHalo = 0.0f;
    float moireValueOfHalo = 0.0f;
    int32_t colorOfHaloR = 0;
    int32_t colorOfHaloG = 0;
    int32_t colorOfHaloB = 0;
    float rainbowOfHalo = 0.0f;
    float rotateOfHalo = 0.0f;

    // Crown of chaos.
    uint8_t crownUse = 0;
    float densityOfCrown = 0.0f;  // ten rays per unit, at least 5
    float valueOfCrown = 0.0f;
    float sizeOfCrown = 0.0f;
    float widthOfCrown = 0.0f;
    int32_t colorOfCrownR = 0;
    int32_t colorOfCrownG = 0;
    int32_t colorOfCrownB = 0;
    float rainbowOfCrown = 0.0f;
    int32_t seedOfCrown = 0;
    float sizeDispersionOfCrown = 0.0f;
    float valueDispersionOfCrown = 0.0f;

    // Regular rays.
    ERegularRaysType typeOfRegularRays{};
    int32_t countOfRegularRays = 0;
    float valueOfRegularRays = 0.0f;
    float sizeOfRegularRays = 0.0f;
    float width1OfRegularRays = 0.0f;  // half width at the light
    float width2OfRegularRays = 0.0f;  // half width at the tip
    float rotateOfRegularRays = 0.0f;
    int32_t colorOfRegularRaysR = 0;
    int32_t colorOfRegularRaysG = 0;
    int32_t colorOfRegularRaysB = 0;
    float rainbowOfRegularRays = 0.0f;
    int32_t seedOfRegularRays = 0;
    float sizeDispersionOfRegularRays = 0.0f;
    float valueDispersionOfRegularRays = 0.0f;

    // Chroma rays, pairs laid on a circle around the light.
    EChromaRaysType typeOfChromaRays{};
    int32_t countOfChromaRays = 0;
    float valueOfChromaRays = 0.0f;
    float sizeOfChromaRays = 0.0f;  // full length of a pair
    float radiusOfChromaRays = 0.0f;
    float widthOfChromaRays = 0.0f;
    float rotateOfChromaRays = 0.0f;
    int32_t colorOfChromaRaysR = 0;
    int32_t colorOfChromaRaysG = 0;
    int32_t colorOfChromaRaysB = 0;
    float rainbowOfChromaRays = 0.0f;

    // Lens spread (multiflares); its sprite contrast is with the halo's modulation.
    ELensSpreadType typeOfLensSpread{};
    int32_t countOfLensSpread = 0;
    float scaleOfLensSpread = 0.0f;  // reach along the axis, as a fraction of it
    float valueOfLensSpread = 0.0f;
    float sizeOfLensSpread = 0.0f;
    int32_t seedOfLensSpread = 0;
    float dispersionOfLensSpread = 0.0f;
    int32_t colorOfLensSpreadR = 0;
    int32_t colorOfLensSpreadG = 0;
    int32_t colorOfLensSpreadB = 0;
    float colorDispersionOfLensSpread = 0.0f;  // in channel units
    float rainbowOfLensSpread = 0.0f;

    // Chroma hoop.
    EHoopType hoopType = EHoopType::kNone;
    float densityOfHoop = 0.0f;  // three streaks per unit, at least 50
    float valueOfHoop = 0.0f;
    float radiusOfHoop = 0.0f;
    float completenessOfHoop = 0.0f;  // share of the full circle
    float lengthOfHoop = 0.0f;
    float widthOfHoop = 0.0f;
    float proportionOfHoop = 0.0f;  // positive squashes the hoop vertically, negative stretches it
    float rotateOfHoop = 0.0f;
    int32_t colorOfHoopR = 0;
    int32_t colorOfHoopG = 0;
    int32_t colorOfHoopB = 0;
    float rainbowOfHoop = 0.0f;
    int32_t seedOfHoop = 0;
    float radiusDispersionOfHoop = 0.0f;
    float valueDispersionOfHoop = 0.0f;

    // Ring.
    uint8_t ringUse = 0;
    float valueOfRing = 0.0f;
    float offsetOfRing = 0.0f;
    float radiusOfRing = 0.0f;
    float widthOfRing = 0.0f;  // the ring primitive gets a hundredth of it
    float moireOfRing = 0.0f;
    float rainbowOfRing = 0.0f;
    int32_t colorOfRingR = 0;
    int32_t colorOfRingG = 0;
    int32_t colorOfRingB = 0;

    // Sunshade.
    ESunshadeType typeOfSunshade{};
    float valueOfSunshade = 0.0f;
    float radiusOfSunshade = 0.0f;  // drawn as the ring's diameter
    float offsetOfSunshade = 0.0f;
    uint8_t sunshadeAddMode = 0;  // on (1) adds light, off lightens: the sunshade's row of kAddModeTable

    // Aperture gleam.
    uint8_t apertureGleamUse = 0;
    float valueOfAperture = 0.0f;
    float sizeOfAperture = 0.0f;
    float offsetOfAperture = 0.0f;  // measured from the other end: 0 centre, 1 light

    // Fascia: two rays through the light.
    EFasciaType typeOfFascia{};
    float valueOfFascia = 0.0f;
    float sizeOfFascia = 0.0f;
    float widthOfFascia = 0.0f;
    int32_t colorOfFasciaR = 0;
    int32_t colorOfFasciaG = 0;
    int32_t colorOfFasciaB = 0;
    float rainbowOfFascia = 0.0f;
    float rotateOfFascia = 0.0f;
};
