// The rays effect's own per-frame settings, beside the glint render state and the emitter path.
// Every render rewrites them before the drawing reads them.
#pragma once

#include <cstdint>

struct RaysSettings {
    int32_t frameIndex = 0;
    float frameTime = 0;  // the time of every animated term
    float density = 0;    // number of rays
    float motionSpeed = 0;
    float motionDirection = 0;  // radians; 0 degrees of the slider points down the frame
    uint8_t addMotionType = 0;  // 1 None, 2 Swing, 3 Swing 1, 4 Rotation, 5 unnamed
    float motionAmplitude = 0;
    float motionFrequency = 0;
    float jittering = 0;
    float centripetalX = 0, centripetalY = 0;  // whole pixels
    uint8_t angleOscillation = 0;              // 1 .. 5
    float angleAmplitude = 0;                  // degrees
    float angleFrequency = 0;
    float angleJittering = 0;       // degrees
    uint8_t sizeOscillationType = 0;  // 1 None, 2 Swing, 3 Wave, 4 Wave of chaos, 5 unnamed
    float sizeAmplitude = 0;
    float sizeFrequency = 0;
    float sizeJittering = 0;
    float valueAmplitude = 0;
    float valueFrequency = 0;
    float colorAmplitude = 0;  // colour units
    float colorFrequency = 0;
    uint8_t* alphaMask = nullptr;  // kind 8 only, valid during the render that built it
};

extern RaysSettings g_raysSettings;
