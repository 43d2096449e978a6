#include "render/glint_elements.h"

#include <algorithm>

#include "framework/numeric.h"
#include "render/pixel_writer.h"
#include "render/radial.h"
#include "render/render_math.h"
#include "render/render_state.h"

namespace {

// The 32-bit product of the seed, wrapping as the original integer arithmetic did.
int32_t SeedProduct(int32_t seed, uint32_t factor) {
    return static_cast<int32_t>(static_cast<uint32_t>(seed) * factor);
}

// Offset from -1000 up to 999 for a non-negative product; the remainder keeps the sign.
float SeedOffset(int32_t seed, uint32_t factor) {
    return static_cast<float>(SeedProduct(seed, factor) % 2000 - 1000);
}

}  // namespace

CElementVariation ElementVariation(int32_t seed, float r, float g, float b, float opacity, float size) {
    const CGlintParams& glint = g_renderState.glint;
    const float colorSpread = glint.colorDispersionOfElements;
    CElementVariation v{};
    v.r = std::clamp(r + SeedOffset(seed, 1234) * 0.255f * colorSpread, 0.0f, 255.0f);
    v.g = std::clamp(g + SeedOffset(seed, 3234) * 0.255f * colorSpread, 0.0f, 255.0f);
    v.b = std::clamp(b + SeedOffset(seed, 12234) * 0.255f * colorSpread, 0.0f, 255.0f);
    v.volume = opacity * (1.0f + SeedOffset(seed, 45134) / 1000.0f * glint.volumeDispersionOfElements);
    v.size = size * (1.0f + SeedOffset(seed, 34334) / 1000.0f * glint.sizeDispersionOfElements);
    v.randomHaloType = SeedProduct(seed, 67443) % 3 + 2;
    v.randomBlinkType = SeedProduct(seed, 343457) % 3 + 2;
    return v;
}

void DrawGlintElements(float centerX, float centerY, float size, float /*width*/, float angleDeg, float r, float g,
                       float b, float opacity, int32_t seed) {
    CGlintRenderState& s = g_renderState;
    const CGlintParams& glint = s.glint;
    const CElementVariation v = ElementVariation(seed, r, g, b, opacity, size);
    // NaN colours become 0 here rather than reaching an integer conversion undefined.
    const int32_t red = std::max(0, TruncToInt(v.r));
    const int32_t green = std::max(0, TruncToInt(v.g));
    const int32_t blue = std::max(0, TruncToInt(v.b));

    if (glint.typeOfHalo > 1) {
        s.hueShift = glint.colorRainbow;
        s.modMix = 0.0f;
        const int32_t type = glint.typeOfHalo == 5 ? v.randomHaloType : glint.typeOfHalo;
        const float haloSize = glint.sizeOfHalo * v.size;
        const float haloVolume = v.volume * glint.volumeOfHalo;
        switch (type) {
            case 2:
                s.blendMode = BlendForAddMode(DrawingSite::kHaloSimple, glint.addMode);
                DrawGlowDisk(centerX, centerY, haloSize, red, green, blue, haloVolume, 1, 2);
                break;
            case 3:
                s.blendMode = BlendForAddMode(DrawingSite::kHaloNormalOrStar, glint.addMode);
                s.spectralScale = 1.25f;
                DrawGlowDisk(centerX, centerY, haloSize, red, green, blue, haloVolume, 1, 4);
                break;
            case 4:
                s.blendMode = BlendForAddMode(DrawingSite::kHaloNormalOrStar, glint.addMode);
                DrawFourPointStar(haloSize, centerX, centerY, -angleDeg * kRenderPi / 180.0f, red, green, blue,
                                  haloVolume);
                break;
            default:
                break;
        }
    }

    if (glint.typeOfBlink > 1) {
        const int32_t type = glint.typeOfBlink == 5 ? v.randomBlinkType : glint.typeOfBlink;
        struct CBlinkLook {
            int32_t type;
            DrawingSite site;
            float hueShift;
            bool flatContrast;
            uint8_t ringType;
        };
        static constexpr CBlinkLook kLooks[] = {
            {2, DrawingSite::kBlinkRingOrRainbow, -250.0f, false, 4},  // "Ring"
            {3, DrawingSite::kBlinkBlink, -50.0f, true, 0},            // "Blink"
            {4, DrawingSite::kBlinkRingOrRainbow, -250.0f, true, 0},   // "Rainbow"
        };
        for (const CBlinkLook& look : kLooks) {
            if (look.type != type) continue;
            s.hueShiftOn = 1;
            s.modMix = 0.0f;
            s.blendMode = BlendForAddMode(look.site, glint.addMode);
            s.hueShift = look.hueShift;
            if (look.flatContrast) s.spriteContrast = 0.0f;
            DrawHaloRing(centerX, centerY, glint.sizeOfBlink * v.size, red, green, blue, v.volume * glint.volumeOfBlink,
                         look.ringType, 0.1f);
        }
    }
}
