// The sprites' raster loop at the width of the file that includes this (lanes.h): per texel row,
// the light (and the hue-shifted colour) of its texels a group of lanes at a time, then the row and
// its mirrors through the span blender of the same width. Every value comes from the same
// operations in the same order as in the plain loop of reference_sprite.cpp, and a pixel two texels
// reach (the frame's first row and column, where both a sum and its mirror truncate to 0) takes
// them in the plain loop's order.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/kernels/hls_lanes.h"
#include "render/kernels/lanes.h"
#include "render/kernels/radial_lanes.h"
#include "render/kernels/sprite_parts.h"

namespace {

// The texels of a texture row at the given indices.
FX_LANE_INLINE CLaneF GatherTexels(const float* row, CLaneI index) {
#if FX_LANES_X86 && FX_LANES == 8
    return reinterpret_cast<CLaneF>(_mm256_i32gather_ps(row, reinterpret_cast<__m256i>(index), 4));
#else
    CLaneF v;
    for (int k = 0; k < kLanes; ++k) v[k] = row[index[k]];
    return v;
#endif
}

// The lanes in reverse order.
template <typename V>
FX_LANE_INLINE V Reversed(V v) {
#if FX_LANES_X86 && FX_LANES == 8
    return __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0);
#else
    V r;
    for (int k = 0; k < kLanes; ++k) r[k] = v[kLanes - 1 - k];
    return r;
#endif
}

// Consecutive pixel columns of one texel row's pixels: `count` of them from `column` on, whose
// light starts at `first` in the buffers of their run.
struct CSpritePiece {
    size_t first, count;
    int32_t column;
};

// The texels of columns [from, to] drawn at pixel columns column(x), x rising, cut into pieces of
// consecutive columns listed in the order the plain loop reaches their texels. `rising` says the
// columns rise with x; falling ones are listed from the last texel on, so their light is read
// from buffers in that reversed order.
template <typename Column>
std::vector<CSpritePiece> SpritePieces(int32_t from, int32_t to, bool rising, Column column) {
    std::vector<CSpritePiece> pieces;
    if (from > to) return pieces;
    const size_t count = static_cast<size_t>(to - from) + 1;
    auto at = [&](size_t k) { return column(rising ? from + static_cast<int32_t>(k) : to - static_cast<int32_t>(k)); };
    for (size_t k = 0; k < count;) {
        const int32_t start = at(k);
        size_t end = k + 1;
        while (end < count && at(end) == start + static_cast<int32_t>(end - k)) ++end;
        pieces.push_back({k, end - k, start});
        k = end;
    }
    // Two pieces share a column only where the columns repeat (0, twice, for the truncated sums
    // either side of it); the reversed run reaches the later of them first.
    if (!rising) std::reverse(pieces.begin(), pieces.end());
    return pieces;
}

// The columns [first, last] narrowed to those whose pixel column(x) lies in the frame, for a
// column that never falls (rising) or never rises as x grows.
template <typename Column>
void SpriteFrameColumns(int32_t width, bool rising, int32_t& first, int32_t& last, Column column) {
    auto before = [&](int32_t x) { return rising ? column(x) < 0 : column(x) >= width; };
    auto after = [&](int32_t x) { return rising ? column(x) >= width : column(x) < 0; };
    while (first <= last && before(first)) ++first;
    while (first <= last && after(last)) --last;
}

// The sprite's column table: the texel columns a raster pass visits, from the first either side
// draws, those drawn right of the centre (all of the large sprite's) and those mirrored left of it,
// each side narrowed to the columns whose pixels lie in the frame; per column its texture column
// (-1 where the sample reads none, and in the padding), and the pieces of consecutive pixel columns
// each side is written in. No column at all when neither side reaches the frame.
class CSpriteColumns {
public:
    CSpriteColumns(const CRenderTarget& t, const CSpriteShape& sprite, const CSpriteTexels& texels,
                   int32_t textureWidth, float texelScale)
        : sides_(Sides(t, sprite, texels)), count_(sides_.Count()),
          texelColumns_(count_ + kColumnPadding) {
        for (size_t k = 0; k < count_ + kColumnPadding; ++k)
            texelColumns_[k] = k < count_ ? TexelAt(static_cast<float>(sides_.From() + static_cast<int32_t>(k)) *
                                                        texelScale / static_cast<float>(sprite.n),
                                                    textureWidth)
                                          : -1;
        rightPieces_ =
            SpritePieces(sides_.rightFirst, sides_.rightLast, true, [&](int32_t x) { return RightOf(sprite, x); });
        leftPieces_ =
            SpritePieces(sides_.leftFirst, sides_.leftLast, false, [&](int32_t x) { return LeftOf(sprite, x); });
    }

    size_t Count() const { return count_; }
    const int32_t* TexelColumns() { return texelColumns_.Data(); }
    // The right side: its first column, and its pieces.
    size_t RightAt() const { return sides_.AnyRight() ? static_cast<size_t>(sides_.rightFirst - sides_.From()) : 0; }
    const std::vector<CSpritePiece>& RightPieces() const { return rightPieces_; }
    // The mirrored side: one past its last column, its count, and its pieces, read from its last
    // column on.
    size_t LeftEnd() const { return static_cast<size_t>(sides_.leftLast - sides_.From()) + 1; }
    size_t LeftCount() const {
        return sides_.AnyLeft() ? static_cast<size_t>(sides_.leftLast - sides_.leftFirst) + 1 : 0;
    }
    const std::vector<CSpritePiece>& LeftPieces() const { return leftPieces_; }

private:
    struct CSides {
        int32_t rightFirst, rightLast, leftFirst, leftLast;
        bool AnyRight() const { return rightFirst <= rightLast; }
        bool AnyLeft() const { return leftFirst <= leftLast; }
        int32_t From() const {
            return AnyRight() && AnyLeft() ? std::min(rightFirst, leftFirst) : AnyRight() ? rightFirst : leftFirst;
        }
        int32_t To() const {
            return AnyRight() && AnyLeft() ? std::max(rightLast, leftLast) : AnyRight() ? rightLast : leftLast;
        }
        size_t Count() const { return AnyRight() || AnyLeft() ? static_cast<size_t>(To() - From()) + 1 : 0; }
    };

    // The pixel column of texel column x on either side.
    static int32_t RightOf(const CSpriteShape& sprite, int32_t x) {
        const float fx = static_cast<float>(x);
        return sprite.variant == ESpriteVariant::kLarge
                   ? TruncToInt(sprite.centerX + fx - static_cast<float>(sprite.n / 2))
                   : TruncToInt(sprite.centerX + fx);
    }
    static int32_t LeftOf(const CSpriteShape& sprite, int32_t x) {
        return TruncToInt(sprite.centerX - static_cast<float>(x));
    }

    static CSides Sides(const CRenderTarget& t, const CSpriteShape& sprite, const CSpriteTexels& texels) {
        CSides s{texels.firstX, texels.lastX, std::max(texels.firstX, 1),
                 sprite.variant == ESpriteVariant::kLarge ? 0 : texels.lastX};
        SpriteFrameColumns(t.width, true, s.rightFirst, s.rightLast, [&](int32_t x) { return RightOf(sprite, x); });
        SpriteFrameColumns(t.width, false, s.leftFirst, s.leftLast, [&](int32_t x) { return LeftOf(sprite, x); });
        return s;
    }

    CSides sides_;
    size_t count_;
    TCColumnBuffer<int32_t> texelColumns_;
    std::vector<CSpritePiece> rightPieces_, leftPieces_;
};

// A texel row's light and, with the hue shift, its colours: a value per column, with room for a
// group of lanes past the last.
struct CSpriteRowLight {
    CSpriteRowLight(size_t count, bool varying)
        : light(count + kColumnPadding), red(varying ? count + kColumnPadding : 0),
          green(varying ? count + kColumnPadding : 0), blue(varying ? count + kColumnPadding : 0) {}
    CSpanColors ColorsFrom(size_t k) { return {red.Data() + k, green.Data() + k, blue.Data() + k}; }

    TCColumnBuffer<float> light;
    TCColumnBuffer<int32_t> red, green, blue;
};

// The light of the `count` columns of one texel row, a group of lanes at a time: each texel times
// `scale` and its contrast, and with the hue shift its colour. False when no column is lit.
bool LightTexelRow(const CPaint& p, const float* texelRow, const int32_t* texelColumns, size_t count, float scale,
                   CLaneHlsCache& hls, CSpriteRowLight& row) {
    const bool varying = p.hueShiftOn != 0;
    const float contrast = std::fabs(p.spriteContrast + 0.75f);
    bool anyLit = false;
    for (size_t k = 0; k < count; k += kLanes) {
        const CLaneI index = Load(texelColumns + k);
        const CLaneI sampled = index >= SplatI(0);
        const CLaneF v =
            Select(sampled, GatherTexels(texelRow, Max(index, SplatI(0))), Splat(0.0f)) / Splat(255.0f);
        const CLaneI lit = v != Splat(0.0f);
        if (!Any(lit)) {
            Store(row.light.Data() + k, Splat(0.0f));
            continue;
        }
        const CLaneF c = Abs((v - Splat(0.5f)) * Splat(contrast) + Splat(0.5f));
        const CLaneF intensity = Select(lit, Splat(scale) * v * c, Splat(0.0f));
        Store(row.light.Data() + k, intensity);
        if (!Any(intensity > Splat(0.0f))) continue;
        anyLit = true;
        if (varying) {
            const CLaneHls shifted = RingShiftLanes(p, Splat(p.hueShift), (Splat(1.0f) - v * c) * Splat(1.5f));
            CLaneI r, g, b;
            hls.Convert(Trunc(shifted.hue), Trunc(shifted.lightness), Trunc(shifted.saturation), r, g, b);
            Store(row.red.Data() + k, r);
            Store(row.green.Data() + k, g);
            Store(row.blue.Data() + k, b);
        }
    }
    return anyLit;
}

// The mirrored columns of a lit row, the `count` up to `end`, into `mirror` from the last on, so
// that their pixel columns rise: whole groups reversed, then the rest one by one.
void MirrorTexelRow(CSpriteRowLight& row, size_t end, size_t count, bool varying, CSpriteRowLight& mirror) {
    size_t k = 0;
    for (; k + kLanes <= count; k += kLanes) {
        const size_t at = end - k - kLanes;
        Store(mirror.light.Data() + k, Reversed(Load(row.light.Data() + at)));
        if (varying) {
            Store(mirror.red.Data() + k, Reversed(Load(row.red.Data() + at)));
            Store(mirror.green.Data() + k, Reversed(Load(row.green.Data() + at)));
            Store(mirror.blue.Data() + k, Reversed(Load(row.blue.Data() + at)));
        }
    }
    for (; k < count; ++k) {
        const size_t at = end - 1 - k;
        mirror.light[k] = row.light[at];
        if (varying) {
            mirror.red[k] = row.red[at];
            mirror.green[k] = row.green[at];
            mirror.blue[k] = row.blue[at];
        }
    }
}

template <typename T>
void SpriteLoopLanes(const CRenderTarget& t, CPaint& p, const CSpriteShape& sprite) {
    const CGlintTexture& texture = SpriteTexture(sprite.variant);
    // A texture with no texels samples 0 everywhere: nothing is lit.
    if (t.Out<T>() == nullptr || texture.pixels == nullptr || texture.width <= 0 || texture.height <= 0) return;
    const CSpriteTexels texels = SpriteTexels(t, sprite);
    if (!texels.AnyDown() && !texels.AnyUp()) return;
    const float texelScale = sprite.variant == ESpriteVariant::kLarge ? 200.0f : 100.0f;
    CSpriteColumns columns(t, sprite, texels, texture.width, texelScale);
    const size_t count = columns.Count();
    if (count == 0) return;

    const bool varying = p.hueShiftOn != 0;
    CSpriteRowLight row(count, varying), mirror(columns.LeftCount(), varying);
    // Colours of lanes no light reaches are read, never written: they start at 0.
    if (varying)
        for (size_t k = 0; k < count + kColumnPadding; ++k) row.red[k] = row.green[k] = row.blue[k] = 0;
    const TCLaneBlender<T> blender(t, p);
    CLaneHlsCache hls;
    const float scale = TCDepth<T>::kMax * sprite.opacity;

    // The pieces of one side into a pixel row, from the side's light whose column `at` is its first.
    auto write = [&](int32_t pixelRow, const std::vector<CSpritePiece>& pieces, CSpriteRowLight& light, size_t at) {
        for (const CSpritePiece& piece : pieces) {
            const size_t first = at + piece.first;
            CSpanColors colors{};
            if (varying) colors = light.ColorsFrom(first);
            blender.Blend(pixelRow, piece.column, static_cast<int32_t>(piece.count), light.light.Data() + first,
                          varying ? &colors : nullptr);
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
        const int32_t textureRow =
            TexelAt(static_cast<float>(y) * texelScale / static_cast<float>(sprite.n), texture.height);
        // A row the sample reads nothing of is dark.
        if (textureRow < 0) continue;
        const float* texelRow = texture.pixels + static_cast<size_t>(textureRow) * static_cast<size_t>(texture.width);
        if (!LightTexelRow(p, texelRow, columns.TexelColumns(), count, scale, hls, row)) continue;
        MirrorTexelRow(row, columns.LeftEnd(), columns.LeftCount(), varying, mirror);
        auto writeRow = [&](int32_t pixelRow) {
            write(pixelRow, columns.RightPieces(), row, columns.RightAt());
            write(pixelRow, columns.LeftPieces(), mirror, 0);
        };
        if (down) writeRow(SpriteRowDown(sprite, y));
        if (up) writeRow(SpriteRowUp(sprite, y));
    }
}

}  // namespace
