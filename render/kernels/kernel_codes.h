// The codes the kernels read: what each blend code does to a pixel (the one table every writer
// reads), the final mix with the layer, the shading rules of the ray polygons, and the
// modulations, glow profiles, ring types and sprite variants of the radial primitives. Their
// values are the numbers the drawing sites, the effects' settings and presets use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// What the pixel writer does with the paint's colour and the pixel's intensity i. What each code is
// beside its formula is its row of kBlendCodes below; a value no code names has no row and writes
// nothing, on every path alike.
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

// True for the values EBlend names. The switch lists every code and has no default, so that a code
// added to EBlend and not here fails the build (-Wswitch), and kBlendCodeCount counts it.
constexpr bool IsBlendCode(EBlend code) {
    switch (code) {
        case EBlend::kCover:
        case EBlend::kAdd:
        case EBlend::kLighten:
        case EBlend::kAddFull:
        case EBlend::kAddFullClamped:
        case EBlend::kAddFullGlow:
        case EBlend::kCoverMasked:
        case EBlend::kLightenMasked:
        case EBlend::kLightenRaise:
        case EBlend::kLightenRaiseMasked:
            return true;
    }
    return false;
}

// How many codes EBlend names: kBlendCodes has a row for each.
inline constexpr size_t kBlendCodeCount = [] {
    size_t count = 0;
    for (int v = 0; v < 256; ++v) count += IsBlendCode(static_cast<EBlend>(v)) ? 1 : 0;
    return count;
}();

// A blend code as every writer reads it. A masked code resolves its intensity first (scaled by the
// source alpha where the paint masks by the source, then limited to full scale) and then blends as
// its unmasked twin.
struct CBlendCode {
    EBlend code;
    EBlend unmasked;        // the twin a masked code blends as; the code itself when it is not masked
    bool darkWritesNothing;  // masked: no write where the resolved i is not above 0 (else i is raised to 0)
};

inline constexpr CBlendCode kBlendCodes[kBlendCodeCount] = {
    {EBlend::kCover, EBlend::kCover, false},
    {EBlend::kAdd, EBlend::kAdd, false},
    {EBlend::kLighten, EBlend::kLighten, false},
    {EBlend::kAddFull, EBlend::kAddFull, false},
    {EBlend::kAddFullClamped, EBlend::kAddFullClamped, false},
    {EBlend::kAddFullGlow, EBlend::kAddFullGlow, false},
    {EBlend::kCoverMasked, EBlend::kCover, true},
    {EBlend::kLightenMasked, EBlend::kLighten, false},
    {EBlend::kLightenRaise, EBlend::kLightenRaise, false},
    {EBlend::kLightenRaiseMasked, EBlend::kLightenRaise, false},
};

// Every code has one row of its own (a row left out leaves a second, empty row of kCover), and a
// masked code's twin is a code that is not masked: the lane paths blend each code by its row, the
// reference by its formula, and only so do they write the same pixels.
constexpr bool EachCodeHasItsRow() {
    for (size_t k = 0; k < kBlendCodeCount; ++k) {
        const CBlendCode& row = kBlendCodes[k];
        if (!IsBlendCode(row.code) || !IsBlendCode(row.unmasked)) return false;
        for (size_t m = 0; m < k; ++m)
            if (kBlendCodes[m].code == row.code) return false;
        for (const CBlendCode& twin : kBlendCodes)
            if (twin.code == row.unmasked && twin.unmasked != twin.code) return false;
    }
    return true;
}
static_assert(EachCodeHasItsRow(), "one row of kBlendCodes for each code of EBlend");

// The row of each code by its value, for the writers' per-pixel look-ups; a value no code names
// is its own unmasked code, so it is not masked and (having no formula) writes nothing.
inline constexpr std::array<CBlendCode, 256> kBlendCodeByValue = [] {
    std::array<CBlendCode, 256> rows{};
    for (int v = 0; v < 256; ++v) rows[v] = {static_cast<EBlend>(v), static_cast<EBlend>(v), false};
    for (const CBlendCode& row : kBlendCodes) rows[static_cast<uint8_t>(row.code)] = row;
    return rows;
}();

constexpr const CBlendCode& BlendCodeOf(EBlend code) { return kBlendCodeByValue[static_cast<uint8_t>(code)]; }
constexpr bool IsMaskedBlend(EBlend code) { return BlendCodeOf(code).unmasked != code; }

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
