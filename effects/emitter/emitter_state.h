// The particle emitter's data: one particle, the per-instance record the host keeps in a handle,
// the settings a render reads from the parameters and the working copies of one step.
#pragma once

#include <cstdint>

#include "render/glint_params.h"
#include "render/render_codes.h"

struct CInstanceBlocks;

// "Terminate type"; a particle keeps 1 to 8, "Mixt" picks one of 2 to 8 per particle.
enum class ETerminateType : uint8_t {
    kInfinity = 1,
    kTimeLimited = 2,
    kFade = 3,
    kExplode = 4,
    kExplodeGlow = 5,
    kExplodeSparks = 6,
    kFlash = 7,
    kFlashGlow = 8,
    kMixed = 9,
};

struct CStarParticle {
    float phase;          // [-1, 1); scales oscillations, orients explosions, seeds the elements
    float sizeFraction;   // of the frame width
    float widthFraction;  // of the frame width
    float angle;          // degrees
    float value;
    int32_t rays;
    int32_t red, green, blue;
    int32_t endRed, endGreen, endBlue;
    EGlintType type;               // "Dots" to "Type blics"; the drawing may change it
    ETerminateType terminateType;  // "Infinity" to "Flash glow", or a value no choice names
    uint8_t spawnRetries;   // 0 outside a spawn
    float x, y;             // pixels, this step
    float startX, startY;   // fractions of the frame
    float age;              // steps since birth
    float birth;
    float life;             // steps; -1 marks a spawn that found no emitting pixel
    float velocityX, velocityY;  // pixels per step
};

// Plain data only: the host may move the handle between locks. The particle array and the strips
// are held by the node the record names.
struct CSequenceData {
    CInstanceBlocks* blocks;  // its pages: the particle array (null until the first render)
    int32_t capacity;
    int32_t liveCount;  // at the front of the array, oldest first
    int32_t stepCounter;
    float emissionAccumulator;
};

// "Orientation" of a particle's first velocity. 10 is declared without a name and leaves the
// velocity as the emitter placed it, as "Along" does.
enum class EEmitterOrientation : uint8_t {
    kDirect = 1,
    kCentripetal = 2,
    kPerpendicularly = 3,
    kPerpendicularlyOpposite = 4,
    kPerpendicularlyRandom = 5,
    kAlong = 6,
    kAlongOpposite = 7,
    kAddAngle = 8,
    kRandomAllDirections = 9,
};

// "Terminate color schema": the colour a particle ends in; other values leave it as it was.
enum class ETerminateColorSchema : uint8_t { kInitial = 1, kCustom = 2, kRandom = 3 };

// The emitter's settings of one frame: every parameter the particles read, scaled as they use it,
// read once at the start of the render. The simulation and the drawing take them as an argument.
struct EmitterSettings {
    CGlintParams glint;  // the particles' look; "Type" 1 "Dots" is 0 here, the other looks 1 to 11
    EEmitterOrientation orientation{};
    float emissionRate = 0;  // particles a step
    int32_t maxStars = 0;
    float initialSpeed = 0;  // pixels per step
    float speedDispersion = 0;
    float directionCos = 0, directionSin = 0;
    float directionDispersion = 0;
    float growUp = 0;
    ETerminateType terminateType{};
    float timeLife = 0;  // steps
    float timeLifeDispersion = 0;
    float timeFade = 0;
    float timeOfExplode = 0;
    ETerminateColorSchema terminateColorSchema{};
    int32_t terminateRed = 0, terminateGreen = 0, terminateBlue = 0;
    float gravity = 0;
    float windX = 0, windY = 0;
    EOscillation oscillation{};
    float oscillationAmplitude = 0;
    float oscillationFrequency = 0;
    float sizeOscillationAmplitude = 0;
    float sizeOscillationFrequency = 0;
    float sizeJitter = 0;
    float halfSize = 0;
    EOscillation angleOscillation{};
    float angleOscillationAmplitude = 0;  // degrees
    float angleOscillationFrequency = 0;
    float angleJitter = 0;
    float colorOscillationAmplitude = 0;
    float colorOscillationFrequency = 0;
    float colorJitter = 0;
    EMixMode mix{};
};

// One render's working copies of the particle record, taken from it before the step and given
// back after. The capacity bounds emission by what the array really holds, also after a failed
// reallocation.
struct CParticleStep {
    CStarParticle* particles = nullptr;
    int32_t liveCount = 0;
    float emissionAccumulator = 0;
    int32_t capacity = 0;
    float step = 0;  // the record's step counter at the start of the render
};
