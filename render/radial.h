// Radial primitives centred on a point: glow disk, four-pointed star, halo ring and arc, and the
// sprite stamps, with their ray, texture and ring modulations.
#pragma once

#include <cstdint>

// Direction of the offset (dx, dy) at distance d, in radians from 0 to 2 pi.
float PixelDirection(float dx, float dy, float d);

// Distance (times 0.1) from the direction b (radians) shifted by a (degrees) to the nearest of
// evenly spaced rays whose density `modParam` sets.
float RayAngleDistance(float a, float b);
// Two families of rays curving in opposite senses as the distance d grows.
float TwinRayDistance(float d, float angle);
// Modulation texture sampled along a twisted spiral; `modParam` is the twist.
float SamplePolarTexture(float a, float b);
// Modulation value of selector m (1 none, 2 and 3 rays, 4 polar texture, 5 rings) for a pixel at
// distance d in direction theta, with (polarA, polarB) the texture offsets.
float ModulationValue(int32_t m, float d, float theta, float polarA, float polarB);

// profile: 1 and 2 soft disk, 3 ring at half the radius, 4 spectral disk.
void DrawGlowDisk(float centerX, float centerY, float diameter, int32_t r, int32_t g, int32_t b, float opacity,
                  int32_t modulation, uint8_t profile);
void DrawFourPointStar(float size, float centerX, float centerY, float angleRad, int32_t r, int32_t g, int32_t b,
                       float opacity);
void DrawHaloRing(float centerX, float centerY, float diameter, int32_t r, int32_t g, int32_t b, float opacity,
                  uint8_t type, float thickness);

// Strength of an arc of a ring at direction t (degrees) for the arc from a0 to a1 with its
// full-strength middle from b0 to b1 and fade width f; 0 outside the arc.
float ArcFactor(float t, float a0, float a1, float b0, float b1, float f);

enum class SpriteVariant : uint8_t { kLarge, kMedium, kSmall };
void DrawSpriteElement(SpriteVariant variant, float centerX, float centerY, float size, int32_t r, int32_t g,
                       int32_t b, float opacity);
