// One simulation step of the particles: removal, emission and motion.
#pragma once

#include "effects/emitter/emitter_state.h"

// Works on the working fields of g_particleSettings.
void StepStarParticles();
void SpawnStarParticle(CStarParticle* p, float birth);
void MoveStarParticle(CStarParticle* p);
bool IsStarParticleDead(const CStarParticle* p);
