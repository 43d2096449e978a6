// The codes the glint renderer compares: blend codes of the pixel writer, shading rules of the
// ray polygons, modulations, glow profiles and ring types of the radial primitives, and the final
// mix with the layer. Their values
// are the numbers the drawing sites, the effects' settings and presets use.
#pragma once

#include <cstdint>

// What the pixel writer does with the paint's colour and the pixel's intensity i; any other value
// writes nothing.
enum class EBlend : uint8_t {
    kCover = 0,         // the colour laid over the pixel by i; alpha raised to i
    kAdd = 1,           // the colour times i added; i added to alpha
    kLighten = 2,       // each channel the larger of itself and the colour times i; alpha the largest channel
    kAddFull = 3,       // the whole colour added, whatever i; i added to alpha
    kAddFullClamped = 4,  // the same with i limited to full scale before it reaches alpha
    kAddFullGlow = 5,   // the whole colour added; alpha raised to the largest channel
    kCoverMasked = 10,  // kCover with i scaled by the source alpha ("Cut alpha"); nothing where that is 0
    kLightenMasked = 20,  // kLighten with i scaled by the source alpha
    kLightenRaise = 21,   // kLighten with alpha raised to i and to the largest channel
    kLightenRaiseMasked = 31,  // kLightenRaise with i scaled by the source alpha
};

// "Mix with original": what the final mix does with the drawn frame and the layer.
enum class EMixMode : uint8_t {
    kReplace = 1,  // the drawing alone
    kNormal = 2,
    kAdd = 3,
};

// How a ray polygon shades its pixels; 0 and 1 are drawn on triangles, the others on quads. Any
// other value gives no light.
enum class EShadeRule : uint8_t {
    kSpike = 0,           // fades across the axis and toward the tip
    kBar = 1,             // bright on the axis; hue from the line through the shading centre
    kAxis = 2,            // a square-root fall-off from the axis
    kSideEdge = 3,        // bright along one side edge
    kAxisFromCenter = 4,  // as kAxis, hue from the line through the shading centre
    kAxisRoot = 20,       // the square root of the distance from the axis
    kSideRoot = 21,       // as kAxisRoot, hue from one side edge
};

// Modulation of the radial primitives' intensity. 0, the value at load, modulates like no named
// value: the intensity is mixed with a constant.
enum class EModulation : uint8_t {
    kNone = 1,
    kRays = 2,         // thin rays curving with the distance
    kTwistedRays = 3,  // the same, their curve scaled by the modulation parameter
    kTexture = 4,      // the modulation texture along a spiral
    kRings = 5,        // concentric rings
};

// Fall-off of the glow disk.
enum class EGlowProfile : uint8_t {
    kSoft = 1,
    kSimple = 2,    // the same soft disk
    kHalfRing = 3,  // a ring at half the radius
    kSpectral = 4,  // red, green and blue fading from different radii around a white core
};

// Looks of the halo ring; values not named here fall off linearly.
enum class ERingType : uint8_t {
    kBlink = 0,            // a sharp rim, soft inside
    kLinear = 1,
    kSoft = 2,             // a square-root fall-off
    kBand = 3,             // a band of the given thickness at the rim
    kBandRainbow = 4,      // the same, its hue shifting across the band
    kShadeRim = 5,         // hue shifted down at the rim (the sunshade)
    kShadeHalves = 6,      // hue shifted down, more inside half the radius
    kArcRim = 7,           // as kShadeRim shifted up (the electric arc)
    kArcHalves = 8,        // as kShadeHalves shifted up
    kArc = 30,             // kBand along an arc of the circle
};

enum class ESpriteVariant : uint8_t { kLarge, kMedium, kSmall };
