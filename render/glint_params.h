// Settings of one effect's glints, read from its parameters by the particle, rays and highlights
// renders into their settings of the frame.
#pragma once

#include <cstdint>

// "Color schema": the glints' colour from the settings or from the layer.
enum class EColorSchema : uint8_t { kSolid = 1, kSource = 2 };

// "Type of highlights". Values beyond these draw no glint but keep their halo and blink elements.
enum class EHighlightType : uint8_t {
    kRays1 = 1,  // 1 to 5: ray glints of the ray polygons' five looks
    kRays5 = 5,
    kStar = 6,         // four-pointed star
    kTwistedStar = 7,  // the same with twisted-ray modulation
    kGlow1 = 8,        // spectral glow disks, wide and narrow
    kGlow2 = 9,
    kBlics = 10,  // a thin ring
    kRandom = 11,  // one of 1 to 10 per glint
};

// "Place jitter"; 0 and 1 move nothing, values beyond 5 add the offsets without moving.
enum class EPlaceJitter : uint8_t { kNone = 1, kMoving = 2, kSwing1 = 3, kSwing2 = 4, kRotate = 5 };
// "Angle jitter"; any value but 2 and 3 turns nothing.
enum class EAngleJitter : uint8_t { kNone = 1, kSwing = 2, kRotate = 3 };

// Choices of the popups the glint settings and the effects around them share, by the numbers the
// parameters give them. The settings keep each popup's byte as it comes, a value no choice names
// included; readers compare it with these.
enum class EAddMode : uint8_t { kMode1 = 1, kMode2 = 2, kMode3 = 3 };
// "None|Swing|Swing synchronous|Round|Round synchronous": the particles' motion, the particles'
// and the rays' angle.
enum class EOscillation : uint8_t {
    kNone = 1,
    kSwing = 2,
    kSwingSynchronous = 3,
    kRound = 4,
    kRoundSynchronous = 5,
};

struct CGlintParams {
    uint8_t type = 0;                 // glint look
    float size = 0.0f;                // pixels
    float width = 0.0f;               // pixels
    int32_t raysCount = 0;
    float raysCountDispersion = 0.0f;
    float angle = 0.0f;               // degrees
    float angleDispersion = 0.0f;
    float sizeDispersion = 0.0f;
    float sizeDependOnSource = 0.0f;
    float value = 0.0f;               // glint opacity
    float valueDispersion = 0.0f;
    uint8_t colorSchema = 0;          // 1 "Solid", 2 "Source"
    float colority = 0.0f;
    float colorityRest = 0.0f;        // 1 - colority
    float colorDispersion = 0.0f;
    float colorRainbow = 0.0f;
    int32_t colorR = 0;
    int32_t colorG = 0;
    int32_t colorB = 0;
    uint8_t addMode = 0;              // "Add mode" 1 .. 3
    uint8_t typeOfHalo = 0;           // 1 "None", 2 "Simple", 3 "Normal", 4 "Star", 5 "Random"
    float volumeOfHalo = 0.0f;
    float sizeOfHalo = 0.0f;
    uint8_t typeOfBlink = 0;          // 1 "None", 2 "Ring", 3 "Blink", 4 "Rainbow", 5 "Random"
    float volumeOfBlink = 0.0f;
    float sizeOfBlink = 0.0f;
    float volumeDispersionOfElements = 0.0f;
    float sizeDispersionOfElements = 0.0f;
    float colorDispersionOfElements = 0.0f;
    // Highlights effect only.
    float highlightsDensity = 0.0f;
    float frameTime = 0.0f;
    EPlaceJitter placeJitter{};
    float placeJitterAmplitude = 0.0f;
    float placeJitterFrequency = 0.0f;
    float sizeJitterAmplitude = 0.0f;
    float sizeJitterFrequency = 0.0f;
    EAngleJitter angleJitter{};
    float angleJitterAmplitude = 0.0f;
    float angleJitterFrequency = 0.0f;
    float valueJitterAmplitude = 0.0f;
    float valueJitterFrequency = 0.0f;
    float colorJitterAmplitude = 0.0f;
    float colorJitterFrequency = 0.0f;
};
