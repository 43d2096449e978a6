// The plain loop of the sprites, texel by texel as the element is defined: the reference row of the
// kernel table, which every other row must match bit for bit.
#include <cmath>
#include <cstdint>

#include "framework/numeric.h"
#include "framework/texture.h"
#include "render/kernels/pixel_plot.h"
#include "render/kernels/radial_parts.h"
#include "render/kernels/reference_loops.h"
#include "render/kernels/sprite_parts.h"

namespace {

template <typename T>
void SpriteLoop(const CRenderTarget& t, CPaint& p, const CSpriteShape& sprite) {
    const bool large = sprite.variant == ESpriteVariant::kLarge;
    const CGlintTexture& texture = SpriteTexture(sprite.variant);
    const int32_t n = sprite.n;
    const float centerX = sprite.centerX, opacity = sprite.opacity;
    constexpr float M = TCDepth<T>::kMax;
    const float texelScale = large ? 200.0f : 100.0f;
    const float contrast = std::fabs(p.spriteContrast + 0.75f);

    // Texel rows whose row, or whose mirror row, lies in the target's rows.
    const CSpriteTexels texels = SpriteTexels(t, sprite);
    if (!texels.AnyDown() && !texels.AnyUp()) return;

    auto plot = [&](int32_t x, int32_t y, bool down, bool up) {
        const float fxn = static_cast<float>(x);
        const float fyn = static_cast<float>(y);
        const float v = SampleTexture(texture, fxn * texelScale / static_cast<float>(n),
                                      fyn * texelScale / static_cast<float>(n), 0.0f) /
                        255.0f;
        if (v == 0.0f) return;
        const float c = std::fabs((v - 0.5f) * contrast + 0.5f);
        const float intensity = M * opacity * v * c;
        if (p.hueShiftOn) ShiftRingColor(p, (1.0f - v * c) * 1.5f);
        if (large) {
            const float half = static_cast<float>(n / 2);
            PlotPixel<T>(t, p, TruncToInt(centerX + fxn - half), SpriteRowDown(sprite, y), intensity);
            return;
        }
        const int32_t right = TruncToInt(centerX + fxn);
        const int32_t leftX = TruncToInt(centerX - fxn);
        if (down) {
            const int32_t row = SpriteRowDown(sprite, y);
            PlotPixel<T>(t, p, right, row, intensity);
            if (x > 0) PlotPixel<T>(t, p, leftX, row, intensity);
        }
        if (up) {
            const int32_t row = SpriteRowUp(sprite, y);
            PlotPixel<T>(t, p, right, row, intensity);
            if (x > 0) PlotPixel<T>(t, p, leftX, row, intensity);
        }
    };

    for (int32_t y = texels.From(); y <= texels.To(); ++y) {
        const bool down = texels.Down(y);
        const bool up = texels.Up(y);
        if (!down && !up) {
            // Between two ranges: on to the start of the later one.
            y = texels.NextRange(y) - 1;
            continue;
        }
        for (int32_t x = texels.firstX; x <= texels.lastX; ++x) plot(x, y, down, up);
    }
}

}  // namespace

void RasterSpritePlain(const CRenderTarget& target, CPaint paint, const CSpriteShape& sprite) {
    AtTargetDepth(target, [&]<typename T>() { SpriteLoop<T>(target, paint, sprite); });
}
