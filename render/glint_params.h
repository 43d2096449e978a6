// Settings of one effect's glints, read from its parameters by the particle, rays and highlights
// renders into their settings of the frame.
#pragma once

#include <cstdint>

// "Color schema": the glints' colour from the settings or from the layer.
enum class EColorSchema : uint8_t { kSolid = 1, kSource = 2 };

// The glints' look: the highlights' "Type of highlights", the particles' "Type" (whose "Dots" is
// 0 here) and the rays' "Type" (whose "Random" is 6, kRandomRayShape). Values beyond these draw no
// glint but keep their halo and blink elements.
enum class EGlintType : uint8_t {
    kDots = 0,   // single pixels, no look of the glint drawing
    kRays1 = 1,  // 1 to 5: ray glints of the ray polygons' five looks
    kRays2 = 2,
    kRays3 = 3,
    kRays4 = 4,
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
// "Type of halo"; its declared count has one more, unnamed, value.
enum class EGlintHalo : uint8_t { kNone = 1, kSimple = 2, kNormal = 3, kStar = 4, kRandom = 5 };
// "Type of blink"; likewise.
enum class EGlintBlink : uint8_t { kNone = 1, kRing = 2, kBlink = 3, kRainbow = 4, kRandom = 5 };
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
    EGlintType type{};                // glint look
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
    EColorSchema colorSchema{};
    float colority = 0.0f;
    float colorityRest = 0.0f;        // 1 - colority
    float colorDispersion = 0.0f;
    float colorRainbow = 0.0f;
    int32_t colorR = 0;
    int32_t colorG = 0;
    int32_t colorB = 0;
    EAddMode addMode{};               // "Add mode"
    EGlintHalo typeOfHalo{};
    float volumeOfHalo = 0.0f;
    float sizeOfHalo = 0.0f;
    EGlintBlink typeOfBlink{};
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
