// Drawing the live particles into the cleared output frame.
#pragma once

#include <cstdint>

#include "effects/emitter/emitter_state.h"

void DrawStarParticles();
void DrawDotParticle(const CStarParticle* p);
void DrawParticleByAge(CStarParticle* p);
// Sizes in pixels, angle in degrees.
void DrawStarParticle(CStarParticle* p, uint8_t type, float size, float width, float angle, int32_t rays,
                      int32_t red, int32_t green, int32_t blue, float value);
