// Settings of the lens flare, filled by the lens-flare render and its interface rules: the light,
// the flare axis and the settings of its ten elements. Positions and lengths are output pixels,
// angles degrees, values intensity factors (1 full), colours channel values 0 to 255, rainbows
// hue-shift strengths; offsets run along the axis from the light (0) to the centre position (1)
// unless said otherwise.
#pragma once

#include <cstdint>

struct CLensFlareParams {
    // Light and axis.
    float flareX = 0.0f;
    float flareY = 0.0f;
    float centerX = 0.0f;
    float centerY = 0.0f;
    float flareSize = 0.0f;
    float flareAngle = 0.0f;  // already added into the element rotations; read directly by the crown

    // Halo: 1 none, 2 to 4 glow disk of that profile, 5 four-pointed star. Its size factor,
    // modulation type and parameter live in the render state's modulation group.
    uint8_t typeOfHalo = 0;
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

    // Regular rays: 1 none, 2 triangles, 3 quads shaded 2, 4 quads shaded 3, 5 a random one of
    // those three per ray, 6 clusters of three thin triangles.
    uint8_t typeOfRegularRays = 0;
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

    // Chroma rays: 1 none, 2 triangle pairs, 3 quad pairs, laid on a circle around the light.
    uint8_t typeOfChromaRays = 0;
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

    // Lens spread (multiflares): 1 none, 2 to 13 the reflection patterns. Its sprite contrast
    // lives in the render state's modulation group.
    uint8_t typeOfLensSpread = 0;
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

    // Chroma hoop: 1 none, 2 to 7 hook types 1 to 6, 8 fan.
    uint8_t hoopType = 1;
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

    // Sunshade: 1 none, 2 shade, 3 blind, 4 electric arc, 5 electric arc blind.
    uint8_t typeOfSunshade = 0;
    float valueOfSunshade = 0.0f;
    float radiusOfSunshade = 0.0f;  // drawn as the ring's diameter
    float offsetOfSunshade = 0.0f;
    uint8_t sunshadeAddMode = 0;  // 1 adds light, anything else blend code 2

    // Aperture gleam.
    uint8_t apertureGleamUse = 0;
    float valueOfAperture = 0.0f;
    float sizeOfAperture = 0.0f;
    float offsetOfAperture = 0.0f;  // measured from the other end: 0 centre, 1 light

    // Fascia: 1 none, 2 two triangles, 3 and above two quads. The blink module uses these
    // fields for its own glints, with its own meaning of the type.
    uint8_t typeOfFascia = 0;
    float valueOfFascia = 0.0f;
    float sizeOfFascia = 0.0f;
    float widthOfFascia = 0.0f;
    int32_t colorOfFasciaR = 0;
    int32_t colorOfFasciaG = 0;
    int32_t colorOfFasciaB = 0;
    float rainbowOfFascia = 0.0f;
    float rotateOfFascia = 0.0f;
};
