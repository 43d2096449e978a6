// The particle emitter's data: one particle, the per-instance record the host keeps in a
// handle, and the module-level settings every render fills before the particle code reads them.
#pragma once

#include <cstdint>

struct CPresetStrip;

struct CStarParticle {
    float phase;          // [-1, 1); scales oscillations, orients explosions, seeds the elements
    float sizeFraction;   // of the frame width
    float widthFraction;  // of the frame width
    float angle;          // degrees
    float value;
    int32_t rays;
    int32_t red, green, blue;
    int32_t endRed, endGreen, endBlue;
    uint8_t type;           // 0 "Dots" .. 10 "Type blics"; the drawing may change it
    uint8_t terminateType;  // 1 .. 8
    uint8_t spawnRetries;   // 0 outside a spawn
    float x, y;             // pixels, this step
    float startX, startY;   // fractions of the frame
    float age;              // steps since birth
    float birth;
    float life;             // steps; -1 marks a spawn that found no emitting pixel
    float velocityX, velocityY;  // pixels per step
};

// Plain data only: the host may move the handle between locks.
struct CSequenceData {
    CStarParticle* particles;  // page-allocated; null until the first render
    int32_t capacity;
    int32_t liveCount;  // at the front of the array, oldest first
    int32_t stepCounter;
    float emissionAccumulator;
    int32_t stripCount;
    CPresetStrip* strips;
};

struct EmitterSettings {
    uint8_t orientation;  // "Orientation"
    float emissionRate;
    int32_t maxStars;
    float initialSpeed;  // pixels per step
    float speedDispersion;
    float directionCos, directionSin;
    float directionDispersion;
    float growUp;
    uint8_t terminateType;
    float timeLife;  // steps
    float timeLifeDispersion;
    float timeFade;
    float timeOfExplode;
    uint8_t terminateColorSchema;
    int32_t terminateRed, terminateGreen, terminateBlue;
    float gravity;
    float windX, windY;
    uint8_t oscillation;
    float oscillationAmplitude;
    float oscillationFrequency;
    float sizeOscillationAmplitude;
    float sizeOscillationFrequency;
    float sizeJitter;
    float halfSize;
    uint8_t angleOscillation;
    float angleOscillationAmplitude;  // degrees
    float angleOscillationFrequency;
    float angleJitter;
    float colorOscillationAmplitude;
    float colorOscillationFrequency;
    float colorJitter;
    // Working copies of the record for the length of one render. The capacity bounds emission
    // by what the array really holds, also after a failed reallocation.
    CStarParticle* particles;
    int32_t liveCount;
    float emissionAccumulator;
    int32_t capacity;
    float step;
};

extern EmitterSettings g_particleSettings;
