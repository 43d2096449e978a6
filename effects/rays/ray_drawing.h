// All rays of one frame: emission point, orientation, size, opacity and colour per ray slot,
// drawn as ray polygons. The order of the random draws is part of the picture.
#pragma once

#include <cstdint>

#include "render/glint_params.h"
#include "render/ray_polygon.h"

struct CEmitterPath;
struct CGlintRenderer;
struct CPaint;
struct RaysSettings;

// What the frame's settings make of the paint every ray is drawn with: the hue shift of "Color
// rainbow", the fall-off of "Fading" and the blend code of "Add mode" (a value no choice names
// keeps the code the previous frame left).
void SetRaysPaint(CPaint& paint, const RaysSettings& settings);

typedef void (*FxRayGlintDrawer)(CGlintRenderer& renderer, EGlintType type, float centerX, float centerY, float length,
                                 float width, float angleDeg, float rays, int32_t r, int32_t g, int32_t b,
                                 float opacity);

// Every ray of the frame from the emitter's prepared path, with the frame's paint (SetRaysPaint); a
// pixel emitter leaves out the slots on a zero of the brightness map (null: none left out). The
// generator must be seeded. Every ray goes through `draw` (the polygon renderer unless a test
// records the calls).
void DrawRays(CGlintRenderer& renderer, const RaysSettings& settings, const CEmitterPath& path,
              const float* brightnessMap, FxRayGlintDrawer draw = DrawRayGlint);

// A place on the path wrapped into [0, 1] as stepping by whole turns would: 1 stays 1,
// 2 and 3 give 1, -1 gives 0. Bounded time for any value.
float WrapUnit(float u);
// A coordinate wrapped into [0, span) by whole spans (exact for |x| below 2^24).
float WrapSpan(float x, float span);
// The jitter integer of a place: the sum R + t x 121341.1233423, INT_MIN outside int32.
int32_t JitterInt(int r, float t);
// Ray angle in degrees pointing from the centre through (x, y), turned by -90; 0 at the centre.
float CentripetalAngle(float x, float y, float cx, float cy);
