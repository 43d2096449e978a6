// The lens-flare elements that loop over many pieces: lens spread (multiflares), crown of chaos,
// chroma rays, regular rays and chroma hoop. Each reads its settings from the render state's
// `flare` record; the seeded ones reseed the random generator, so they look the same on every
// frame whatever was drawn before them.
#pragma once

#include <cstdint>

void DrawLensSpread();
void DrawCrown();
void DrawChromaRays();
void DrawRegularRays();
void DrawChromaHoop();

// The streaks of the chroma hoop: types 2 to 7 and any other value lay hooks, 8 a fan.
void DrawStreakFan(uint8_t type, int32_t count, float cx, float cy, float length, float radius, float width,
                   float rotateDeg, int32_t r, int32_t g, int32_t b, float value);
// One streak: two triangles with their bases at a point of the ellipse around (cx, cy) and
// their tips length / 2 away on either side.
void DrawBar(float cx, float cy, float length, float halfWidth, float angleDeg, float radius, int32_t r, int32_t g,
             int32_t b, float value, float yScale);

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
    CLensSpreadWalk();
    CSpreadReflection Next(int32_t i);

private:
    int32_t count_;
    float step_;
    float t_;
};
