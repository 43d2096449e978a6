// What the plain and the lane raster loops of the sprites share: the texture of a variant, the
// texel offsets that may reach the frame and the pixel rows of a texel row, from which the drawing
// takes the rows a sprite reaches too.
#pragma once

#include <algorithm>
#include <cstdint>

#include "framework/numeric.h"
#include "framework/texture.h"
#include "render/kernels/raster_math.h"
#include "render/kernels/render_target.h"
#include "render/kernels/shapes.h"

inline const CGlintTexture& SpriteTexture(ESpriteVariant variant) {
    return variant == ESpriteVariant::kLarge ? g_largeSprite
           : variant == ESpriteVariant::kMedium ? g_mediumSprite
                                                : g_smallSprite;
}

// Texel offsets 0 .. n - 1 whose pixel (or its mirror) may reach the frame.
inline void ClipSprite(const CSpriteShape& sprite, float center, int32_t limit, int32_t& first, int32_t& last) {
    const int32_t n = sprite.n;
    if (sprite.variant == ESpriteVariant::kLarge) {
        first = 0;
        last = n - 1;
        ClipOffsets(center - static_cast<float>(n / 2), limit, first, last);
        return;
    }
    int32_t f1 = 0, l1 = n - 1, f2 = 0, l2 = n - 1;
    ClipOffsets(center, limit, f1, l1);
    ClipOffsets(static_cast<float>(limit) - 1.0f - center, limit, f2, l2);  // pixels (int)(center - x)
    const bool any1 = f1 <= l1, any2 = f2 <= l2;
    first = any1 && any2 ? std::min(f1, f2) : any1 ? f1 : f2;
    last = any1 && any2 ? std::max(l1, l2) : any1 ? l1 : any2 ? l2 : -1;
}

// Pixel rows of texel row y: the row itself (shifted by half the extent for the large sprite)
// and, for the mirrored sprites, its mirror.
inline int32_t SpriteRowDown(const CSpriteShape& sprite, int32_t y) {
    const float fy = static_cast<float>(y);
    if (sprite.variant == ESpriteVariant::kLarge)
        return TruncToInt(sprite.centerY + fy - static_cast<float>(sprite.n / 2));
    return TruncToInt(sprite.centerY + fy);
}
inline int32_t SpriteRowUp(const CSpriteShape& sprite, int32_t y) {
    return TruncToInt(sprite.centerY - static_cast<float>(y));
}

// The texels a raster pass over a target visits: columns firstX .. lastX of the texel rows
// downFirst .. downLast, drawn at their own rows, and upFirst .. upLast, drawn at their mirror
// rows (each range empty when its first exceeds its last).
struct CSpriteTexels {
    int32_t firstX, lastX, downFirst, downLast, upFirst, upLast;

    bool AnyDown() const { return downFirst <= downLast; }
    bool AnyUp() const { return upFirst <= upLast; }
    bool Down(int32_t y) const { return AnyDown() && y >= downFirst && y <= downLast; }
    bool Up(int32_t y) const { return AnyUp() && y >= upFirst && y <= upLast; }
    // The texel rows of both ranges, in rising order, as the whole sprite visits them: every row
    // from `From` to `To`, skipping from the end of the earlier range to the start of the later.
    int32_t From() const {
        return AnyDown() && AnyUp() ? std::min(downFirst, upFirst) : AnyDown() ? downFirst : upFirst;
    }
    int32_t To() const { return AnyDown() && AnyUp() ? std::max(downLast, upLast) : AnyDown() ? downLast : upLast; }
    int32_t NextRange(int32_t y) const { return AnyDown() && y < downFirst ? downFirst : upFirst; }
};

inline CSpriteTexels SpriteTexels(const CRenderTarget& t, const CSpriteShape& sprite) {
    const bool large = sprite.variant == ESpriteVariant::kLarge;
    CSpriteTexels s{};
    int32_t firstY = 0, lastY = 0;
    ClipSprite(sprite, sprite.centerX, t.width, s.firstX, s.lastX);
    ClipSprite(sprite, sprite.centerY, t.height, firstY, lastY);
    s.downFirst = firstY;
    s.downLast = lastY;
    NarrowToRows(s.downFirst, s.downLast, t.rowBegin, t.rowEnd,
                 [&sprite](int32_t y) { return SpriteRowDown(sprite, y); });
    s.upFirst = std::max(firstY, 1);
    s.upLast = large ? -1 : lastY;
    NarrowToRows(s.upFirst, s.upLast, 1 - static_cast<int64_t>(t.rowEnd), 1 - static_cast<int64_t>(t.rowBegin),
                 [&sprite](int32_t y) { return -static_cast<int64_t>(SpriteRowUp(sprite, y)); });
    return s;
}
