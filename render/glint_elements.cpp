/*
 * Draws a glint's optional halo and blink, varied per glint by an integer seed. ElementVariation
 * turns the seed into colour, volume and size offsets and into the types that "Random" resolves
 * to, by multiplying it with fixed factors wrapped to 32 bits. It uses no random generator, so one
 * seed always gives the same look. DrawGlintElements sets the renderer's shared paint before each
 * primitive and leaves it changed for whatever is drawn next.
 */
#include "render/glint_elements.h"

#include <algorithm>

#include "framework/numeric.h"
#include "render/glint_params.h"
#include "render/radial.h"
#include "render/render_math.h"
#include "render/renderer.h"

namespace {

// The 32-bit product of the seed, wrapping as the original integer arithmetic did.
int32_t SeedProduct(int32_t seed, uint32_t factor) {
    // The multiply is done unsigned, so overflow wraps mod 2^32 instead of being undefined; the
    // cast back reads those bits as signed, so the product can be negative.
    return static_cast<int32_t>(static_cast<uint32_t>(seed) * factor);
}

// Offset from -1000 up to 999 for a non-negative product; the remainder keeps the sign.
float SeedOffset(int32_t seed, uint32_t factor) {
    // Example: seed 1 with factor 45134 gives 45134 % 2000 = 1134, so the offset is 134.
    return static_cast<float>(SeedProduct(seed, factor) % 2000 - 1000);
}

}  // namespace

CElementVariation ElementVariation(const CGlintParams& glint, int32_t seed, float r, float g, float b, float opacity,
                                   float size) {
    const float colorSpread = glint.colorDispersionOfElements;
    CElementVariation v{};
    // Each channel moves by up to about ±255 times the colour dispersion, which is the offset's
    // ±1000 times 0.255. Each channel uses its own factor, so the three channels move
    // independently.
    v.r = std::clamp(r + SeedOffset(seed, 1234) * 0.255f * colorSpread, 0.0f, 255.0f);
    v.g = std::clamp(g + SeedOffset(seed, 3234) * 0.255f * colorSpread, 0.0f, 255.0f);
    v.b = std::clamp(b + SeedOffset(seed, 12234) * 0.255f * colorSpread, 0.0f, 255.0f);
    // Volume and size scale by 1 plus the offset / 1000 times their dispersion. For seed 1 at
    // dispersion 1, volume gets offset +134 (factor 1.134). Size gets 34334 % 2000 - 1000 = -666
    // (factor 0.334).
    v.volume = opacity * (1.0f + SeedOffset(seed, 45134) / 1000.0f * glint.volumeDispersionOfElements);
    v.size = size * (1.0f + SeedOffset(seed, 34334) / 1000.0f * glint.sizeDispersionOfElements);
    // For seed 1, 67443 % 3 is 0, giving type 2 (simple halo), and 343457 % 3 is 2, giving type 4
    // (rainbow blink). A negative product leaves a remainder of -2 to 0, giving types 0 to 2.
    v.randomHaloType = SeedProduct(seed, 67443) % 3 + 2;
    v.randomBlinkType = SeedProduct(seed, 343457) % 3 + 2;
    return v;
}

void DrawGlintElements(CGlintRenderer& renderer, const CGlintParams& glint, float centerX, float centerY, float size,
                       float /*width*/, float angleDeg, float r, float g, float b, float opacity, int32_t seed) {
    CPaint& p = renderer.state.paint;
    const CElementVariation v = ElementVariation(glint, seed, r, g, b, opacity, size);
    // NaN colours become 0 here rather than reaching an integer conversion undefined.
    const int32_t red = std::max(0, TruncToInt(v.r));
    const int32_t green = std::max(0, TruncToInt(v.g));
    const int32_t blue = std::max(0, TruncToInt(v.b));

    // Any value above kNone passes. kRandom is resolved just below; unnamed higher values and a
    // resolved 0 or 1 fall to the default case and draw nothing.
    if (glint.typeOfHalo > EGlintHalo::kNone) {
        p.SetHueShift(glint.colorRainbow);
        p.SetModMix(0.0f);
        // "Random" resolves to 2 to 4, or to 0 and 1 (nothing) for a negative seed.
        const EGlintHalo type = glint.typeOfHalo == EGlintHalo::kRandom ? static_cast<EGlintHalo>(v.randomHaloType)
                                                                        : glint.typeOfHalo;
        const float haloSize = glint.sizeOfHalo * v.size;
        const float haloVolume = v.volume * glint.volumeOfHalo;
        switch (type) {
            case EGlintHalo::kSimple:
                p.SetBlend(BlendForAddMode(EDrawingSite::kHaloSimple, glint.addMode, p.blend));
                DrawGlowDisk(renderer, centerX, centerY, haloSize, red, green, blue, haloVolume, EModulation::kNone,
                             EGlowProfile::kSimple);
                break;
            case EGlintHalo::kNormal:
                p.SetBlend(BlendForAddMode(EDrawingSite::kHaloNormalOrStar, glint.addMode, p.blend));
                p.SetSpectralScale(1.25f);
                DrawGlowDisk(renderer, centerX, centerY, haloSize, red, green, blue, haloVolume, EModulation::kNone,
                             EGlowProfile::kSpectral);
                break;
            case EGlintHalo::kStar:
                p.SetBlend(BlendForAddMode(EDrawingSite::kHaloNormalOrStar, glint.addMode, p.blend));
                // The star takes its angle in radians with the glint angle negated.
                DrawFourPointStar(renderer, haloSize, centerX, centerY, -angleDeg * kRenderPi / 180.0f, red, green,
                                  blue, haloVolume);
                break;
            default:
                break;
        }
    }

    if (glint.typeOfBlink > EGlintBlink::kNone) {
        const EGlintBlink type = glint.typeOfBlink == EGlintBlink::kRandom ? static_cast<EGlintBlink>(v.randomBlinkType)
                                                                           : glint.typeOfBlink;
        // One row per blink type: its blend site, hue shift, whether sprite contrast is set to 0,
        // and ring type. The types are distinct, so the loop draws at most one ring. A type no row
        // names draws nothing, including 0 and 1 from Random.
        struct CBlinkLook {
            EGlintBlink type;
            EDrawingSite site;
            float hueShift;
            bool flatContrast;
            ERingType ringType;
        };
        static constexpr CBlinkLook kLooks[] = {
            {EGlintBlink::kRing, EDrawingSite::kBlinkRingOrRainbow, -250.0f, false, ERingType::kBandRainbow},
            {EGlintBlink::kBlink, EDrawingSite::kBlinkBlink, -50.0f, true, ERingType::kBlink},
            {EGlintBlink::kRainbow, EDrawingSite::kBlinkRingOrRainbow, -250.0f, true, ERingType::kBlink},
        };
        for (const CBlinkLook& look : kLooks) {
            if (look.type != type) continue;
            p.SetHueShiftOn(true);
            p.SetModMix(0.0f);
            p.SetBlend(BlendForAddMode(look.site, glint.addMode, p.blend));
            p.SetHueShift(look.hueShift);
            if (look.flatContrast) p.SetSpriteContrast(0.0f);
            // Size and volume scale the seed-varied size and volume; all three looks draw the ring
            // at width 0.1.
            DrawHaloRing(renderer, centerX, centerY, glint.sizeOfBlink * v.size, red, green, blue,
                         v.volume * glint.volumeOfBlink, look.ringType, 0.1f);
        }
    }
}
