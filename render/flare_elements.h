// The lens-flare elements that loop over many pieces: lens spread (multiflares), crown of chaos,
// chroma rays, regular rays and chroma hoop. Each draws from the flare's settings record; the
// seeded ones reseed the random generator, so they look the same on every frame whatever was
// drawn before them.
#pragma once

#include <cstdint>

#include "render/flare_params.h"

struct CGlintRenderer;

void DrawLensSpread(CGlintRenderer& renderer, const CLensFlareParams& flare);
void DrawCrown(CGlintRenderer& renderer, const CLensFlareParams& flare);
void DrawChromaRays(CGlintRenderer& renderer, const CLensFlareParams& flare);
void DrawRegularRays(CGlintRenderer& renderer, const CLensFlareParams& flare);
void DrawChromaHoop(CGlintRenderer& renderer, const CLensFlareParams& flare);

// The streaks of the chroma hoop: every type but the fan lays hooks. The hoop's completeness,
// proportion, dispersions and type (for the shading centre) come from `flare`.
void DrawStreakFan(CGlintRenderer& renderer, const CLensFlareParams& flare, EHoopType type, int32_t count, float cx,
                   float cy, float length, float radius, float width, float rotateDeg, int32_t r, int32_t g, int32_t b,
                   float value);
// One streak: two triangles with their bases at a point of the ellipse around (cx, cy) and
// their tips length / 2 away on either side. Hook type 1 and the fan shade from the hoop's centre.
void DrawBar(CGlintRenderer& renderer, EHoopType hoopType, float cx, float cy, float length, float halfWidth,
             float angleDeg, float radius, int32_t r, int32_t g, int32_t b, float value, float yScale);

// One reflection of the lens spread: its main position P0, its secondary position P1 (a third
// of its advance back toward the light), size, value and dispersed colour.
struct CSpreadReflection {
    float x0, y0, x1, y1;
    float size, value;
    int32_t r, g, b;
};

// Walks the reflections along the flare axis in order; each Next takes exactly four draws
// from the random generator.
class CLensSpreadWalk {
public:
    explicit CLensSpreadWalk(const CLensFlareParams& flare);
    CSpreadReflection Next(int32_t i);

private:
    const CLensFlareParams& flare_;
    int32_t count_;
    float step_;
    float t_;
};
