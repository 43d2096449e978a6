// The blink effect's render: one glint of two, four or a chosen number of rays, a ring or an
// arc at "Position", mixed with the layer.
#pragma once

#include <cstdint>
#include <vector>

#include "render/glint_params.h"
#include "render/render_codes.h"

#include "host/pf_api.h"

struct CGlintRenderer;
struct CPaint;

// "Type of blink" by its choice numbers. Any other value (a preset can hold 0 or 12 and above)
// names no look and draws nothing.
enum class EBlinkType : uint8_t {
    kType1 = 1,  // two rays; a triangle, or a quad with one of two shading rules
    kType2 = 2,
    kType3 = 3,
    kCross1 = 4,  // four rays, the odd arms scaled by "Size 2"
    kCross2 = 5,
    kCross3 = 6,
    kCustom1 = 7,  // "Custom rays count" rays
    kCustom2 = 8,
    kCustom3 = 9,
    kRound = 10,  // a ring
    kArch = 11,   // an arc of a ring
};

// A frame's parameters, read once at the start of its render; positions and lengths in output
// pixels, angles in degrees.
struct CBlinkSettings {
    float x = 0.0f, y = 0.0f;  // "Position"
    EBlinkType type{};
    float value = 0.0f;
    float size = 0.0f;       // ray length, ring diameter
    float halfWidth = 0.0f;  // of a ray
    int32_t colorR = 0, colorG = 0, colorB = 0;
    float rainbow = 0.0f;  // hue shift
    float angle = 0.0f;    // of the first ray
    float size2Factor = 0.0f;    // odd arms of the Cross types, and the arc's span
    float ringThickness = 0.0f;  // a fraction of the ring's radius
    int32_t customRaysCount = 0;
    float dispersion = 0.0f;
    EAddMode addMode{};  // "Highlight add mode"; another value keeps the blend code the last drawing left
    uint8_t cutAlpha = 0;
    EMixMode mix{};
};

PF_Err BlinkRender(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// The parameters of a frame `frameWidth` pixels wide, the unit of the sizes.
CBlinkSettings ReadBlinkSettings(PF_ParamDef* params[], int32_t frameWidth);

// One ray of the glint as the polygon receives it.
struct CBlinkRay {
    EShadeRule shadeType;
    float length, halfWidth, angle;
    uint8_t alternateSide;
};

// The rays of a ray type (1 to 9), each with its one draw of the generator taken in order;
// empty for the other types.
std::vector<CBlinkRay> PlanBlinkRays(const CBlinkSettings& settings);

// What the frame's settings make of the paint: "Cut alpha", the blend code of "Highlight add mode"
// (a value no choice names keeps the code the last drawing left), "Rainbow" and "Value".
void SetBlinkPaint(CPaint& paint, const CBlinkSettings& settings);

// Records the glint in the renderer's draw list, with the frame's paint (SetBlinkPaint) over the
// paint the renderer carries.
void DrawBlink(CGlintRenderer& renderer, const CBlinkSettings& settings);
