// The lens-flare elements that loop over many pieces: lens spread (multiflares), crown of chaos,
// chroma rays, regular rays and chroma hoop. Each reads its settings from the render state's
// `flare` record; the seeded ones reseed the random generator, so they look the same on every
// frame whatever was drawn before them.
#pragma once

#include <cstdint>

struct CGlintRenderer;
struct CLensFlareParams;

void DrawLensSpread(CGlintRenderer& renderer);
void DrawCrown(CGlintRenderer& renderer);
void DrawChromaRays(CGlintRenderer& renderer);
void DrawRegularRays(CGlintRenderer& renderer);
void DrawChromaHoop(CGlintRenderer& renderer);

// The streaks of the chroma hoop: types 2 to 7 and any other value lay hooks, 8 a fan.
void DrawStreakFan(CGlintRenderer& renderer, uint8_t type, int32_t count, float cx, float cy, float length,
                   float radius, float width, float rotateDeg, int32_t r, int32_t g, int32_t b, float value);
// One streak: two triangles with their bases at a point of the ellipse around (cx, cy) and
// their tips length / 2 away on either side.
void DrawBar(CGlintRenderer& renderer, float cx, float cy, float length, float halfWidth, float angleDeg, float radius,
             int32_t r, int32_t g, int32_t b, float value, float yScale);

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
