// One simulation step of the particles: removal, emission and motion.
#pragma once

#include "effects/emitter/emitter_state.h"

struct CEmitterPath;
struct CGlintRenderState;

// Works on the working fields of g_particleSettings, in the frame of the render state, emitting
// from the prepared path; a raster emitter picks pixels where the brightness map is not 0.
void StepStarParticles(const CGlintRenderState& state, const CEmitterPath& path, const float* brightnessMap);
void SpawnStarParticle(const CGlintRenderState& state, const CEmitterPath& path, const float* brightnessMap,
                       CStarParticle* p, float birth);
void MoveStarParticle(const CGlintRenderState& state, CStarParticle* p);
bool IsStarParticleDead(const CGlintRenderState& state, const CStarParticle* p);
