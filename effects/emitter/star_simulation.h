// One simulation step of the particles: removal, emission and motion.
#pragma once

#include "effects/emitter/emitter_state.h"

struct CGlintRenderState;

// Works on the working fields of g_particleSettings, in the frame of the render state.
void StepStarParticles(const CGlintRenderState& state);
void SpawnStarParticle(const CGlintRenderState& state, CStarParticle* p, float birth);
void MoveStarParticle(const CGlintRenderState& state, CStarParticle* p);
bool IsStarParticleDead(const CGlintRenderState& state, const CStarParticle* p);
