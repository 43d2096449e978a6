// One simulation step of the particles: removal, emission and motion.
#pragma once

#include "effects/emitter/emitter_state.h"

struct CEmitterPath;
struct CGlintFrame;

// Steps the particles of `work` by the settings, in the renderer's frame, emitting from
// the prepared path; a raster emitter picks pixels where the brightness map is not 0.
void StepStarParticles(const CGlintFrame& frame, const EmitterSettings& settings, CParticleStep& work,
                       const CEmitterPath& path, const float* brightnessMap);
// `step` is the step being simulated, which ages are counted to.
void SpawnStarParticle(const CGlintFrame& frame, const EmitterSettings& settings, float step,
                       const CEmitterPath& path, const float* brightnessMap, CStarParticle* p, float birth);
void MoveStarParticle(const CGlintFrame& frame, const EmitterSettings& settings, float step, CStarParticle* p);
bool IsStarParticleDead(const CGlintFrame& frame, const CStarParticle* p);
