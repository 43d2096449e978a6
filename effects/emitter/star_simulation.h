// One simulation step of the particles: removal, emission and motion.
#pragma once

#include "effects/emitter/emitter_state.h"

struct CEmitterPath;
struct CGlintRenderState;

// Steps the particles of `work` by the settings, in the frame of the render state, emitting from
// the prepared path; a raster emitter picks pixels where the brightness map is not 0.
void StepStarParticles(const CGlintRenderState& state, const EmitterSettings& settings, CParticleStep& work,
                       const CEmitterPath& path, const float* brightnessMap);
// `step` is the step being simulated, which ages are counted to.
void SpawnStarParticle(const CGlintRenderState& state, const EmitterSettings& settings, float step,
                       const CEmitterPath& path, const float* brightnessMap, CStarParticle* p, float birth);
void MoveStarParticle(const CGlintRenderState& state, const EmitterSettings& settings, float step, CStarParticle* p);
bool IsStarParticleDead(const CGlintRenderState& state, const CStarParticle* p);
