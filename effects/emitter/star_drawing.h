// Drawing the live particles into the cleared output frame.
#pragma once

#include <cstdint>

#include "effects/emitter/emitter_state.h"

struct CGlintRenderer;
struct CPaint;

// What the frame's settings make of the paint the particles start from: the hue shift of "Color
// rainbow" (their halo and blink change it on the way, and it carries on into the looks after them).
void SetEmitterPaint(CPaint& paint, const EmitterSettings& settings);

// Each records its particles in the renderer's draw list, as the frame's settings make them look;
// DrawStarParticles starts from the frame's paint (SetEmitterPaint).
// The drawing may change a particle's type for good (a late flash or explosion).
void DrawStarParticles(CGlintRenderer& renderer, const EmitterSettings& settings, CStarParticle* particles,
                       int32_t count);
void DrawDotParticle(CGlintRenderer& renderer, const CStarParticle* p);
void DrawParticleByAge(CGlintRenderer& renderer, const EmitterSettings& settings, CStarParticle* p);
// Sizes in pixels, angle in degrees.
void DrawStarParticle(CGlintRenderer& renderer, const EmitterSettings& settings, CStarParticle* p, EGlintType type,
                      float size, float width, float angle, int32_t rays, int32_t red, int32_t green, int32_t blue,
                      float value);
