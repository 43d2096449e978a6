// Drawing the live particles into the cleared output frame.
#pragma once

#include <cstdint>

#include "effects/emitter/emitter_state.h"

struct CGlintRenderer;

// Each records its particles in the renderer's draw list.
void DrawStarParticles(CGlintRenderer& renderer);
void DrawDotParticle(CGlintRenderer& renderer, const CStarParticle* p);
void DrawParticleByAge(CGlintRenderer& renderer, CStarParticle* p);
// Sizes in pixels, angle in degrees.
void DrawStarParticle(CGlintRenderer& renderer, CStarParticle* p, uint8_t type, float size, float width, float angle,
                      int32_t rays, int32_t red, int32_t green, int32_t blue, float value);
