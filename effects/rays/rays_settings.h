// The rays effect's settings of one frame: every parameter, read once at the start of the render
// and scaled as the drawing uses it. The drawing takes them as an argument.
#pragma once

#include <cstdint>

#include "geometry/emitter_path.h"
#include "render/glint_params.h"
#include "render/render_codes.h"

// "Orientation"; 11 is declared without a name and draws as "Custom".
enum class ERaysOrientation : uint8_t {
    kCustom = 1,
    kCustomSymmetry = 2,
    kPerpendicularly = 3,
    kPerpendicularlyOpposite = 4,
    kPerpendicularlyRandom = 5,
    kPerpendicularlySymmetry = 6,
    kAlong = 7,
    kAlongSymmetry = 8,
    kRandom = 9,
    kCentripetal = 10,
    kUnnamed = 11,
};

// "Add motion type"; 5 is declared without a name.
enum class EAddMotion : uint8_t { kNone = 1, kSwing = 2, kSwing1 = 3, kRotation = 4 };

// "Size oscillation type"; 5 is declared without a name.
enum class ESizeOscillation : uint8_t { kNone = 1, kSwing = 2, kWave = 3, kWaveOfChaos = 4 };

// The rays' "Type": five polygon shapes, or one of them per ray ("Random", numbered 6 where the
// other effects have their star).
constexpr EGlintType kRandomRayShape = static_cast<EGlintType>(6);

struct RaysSettings {
    CEmitterPath emitter;  // the path's parameters; each frame prepares its own copy
    CGlintParams glint;
    ERaysOrientation orientation{};
    float fading = 0;  // fall-off of the ray polygons
    uint32_t seed = 0;  // of the frame's random sequence
    EMixMode mix{};

    int64_t frameIndex = 0;  // 64 bits: the most negative time over a step of -1 has no 32-bit quotient
    float frameTime = 0;  // the time of every animated term
    float density = 0;    // number of rays
    float motionSpeed = 0;
    float motionDirection = 0;  // radians; 0 degrees of the slider points down the frame
    EAddMotion addMotionType{};
    float motionAmplitude = 0;
    float motionFrequency = 0;
    float jittering = 0;
    float centripetalX = 0, centripetalY = 0;  // whole pixels
    EOscillation angleOscillation{};
    float angleAmplitude = 0;  // degrees
    float angleFrequency = 0;
    float angleJittering = 0;  // degrees
    ESizeOscillation sizeOscillationType{};
    float sizeAmplitude = 0;
    float sizeFrequency = 0;
    float sizeJittering = 0;
    float valueAmplitude = 0;
    float valueFrequency = 0;
    float colorAmplitude = 0;  // colour units
    float colorFrequency = 0;
};
