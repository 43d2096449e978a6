// The optional halo and blink elements of one glint, varied per glint by its seed.
#pragma once

#include <cstdint>

struct CGlintParams;
struct CGlintRenderer;

// The per-glint variation the seed gives: colour, volume and size, and the element types that
// "Random" resolves to (0 and 1 draw nothing).
struct CElementVariation {
    float r, g, b;
    float volume;
    float size;
    int32_t randomHaloType;
    int32_t randomBlinkType;
};
CElementVariation ElementVariation(const CGlintParams& glint, int32_t seed, float r, float g, float b, float opacity,
                                   float size);

// The halo and blink of `glint` around one glint; width is not used.
void DrawGlintElements(CGlintRenderer& renderer, const CGlintParams& glint, float centerX, float centerY, float size,
                       float width, float angleDeg, float r, float g, float b, float opacity, int32_t seed);
