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

template <typename T>
void SpriteLoopLanes(const CRenderTarget& t, CPaint& p, const CSpriteShape& sprite) {
    const bool large = sprite.variant == ESpriteVariant::kLarge;
    const CGlintTexture& texture = SpriteTexture(sprite.variant);
    const int32_t n = sprite.n;
    const float centerX = sprite.centerX;
    constexpr float M = TCDepth<T>::kMax;
    const float texelScale = large ? 200.0f : 100.0f;
    const float contrast = std::fabs(p.spriteContrast + 0.75f);
    // A texture with no texels samples 0 everywhere: nothing is lit.
    if (t.Out<T>() == nullptr || texture.pixels == nullptr || texture.width <= 0 || texture.height <= 0) return;
    const CSpriteTexels texels = SpriteTexels(t, sprite);
    if (!texels.AnyDown() && !texels.AnyUp()) return;

    // The texels drawn to the right of the centre (all of the large sprite's) and their mirrors
    // to the left, each narrowed to the columns whose pixels lie in the frame.
    const float half = static_cast<float>(n / 2);
    auto right = [&](int32_t x) {
        const float fx = static_cast<float>(x);
        return large ? TruncToInt(centerX + fx - half) : TruncToInt(centerX + fx);
    };
    auto left = [&](int32_t x) { return TruncToInt(centerX - static_cast<float>(x)); };
    int32_t rightFirst = texels.firstX, rightLast = texels.lastX;
    SpriteFrameColumns(t.width, true, rightFirst, rightLast, right);
    int32_t leftFirst = std::max(texels.firstX, 1), leftLast = large ? 0 : texels.lastX;
    SpriteFrameColumns(t.width, false, leftFirst, leftLast, left);
    const bool anyRight = rightFirst <= rightLast, anyLeft = leftFirst <= leftLast;
    if (!anyRight && !anyLeft) return;
    const int32_t from = anyRight && anyLeft ? std::min(rightFirst, leftFirst) : anyRight ? rightFirst : leftFirst;
    const int32_t to = anyRight && anyLeft ? std::max(rightLast, leftLast) : anyRight ? rightLast : leftLast;
    const size_t count = static_cast<size_t>(to - from) + 1;
    const std::vector<CSpritePiece> rightPieces = SpritePieces(rightFirst, rightLast, true, right);
    const std::vector<CSpritePiece> leftPieces = SpritePieces(leftFirst, leftLast, false, left);
    const size_t leftCount = anyLeft ? static_cast<size_t>(leftLast - leftFirst) + 1 : 0;

    // The texture column of each texel column, -1 where the sample reads none; the padding too.
    TCColumnBuffer<int32_t> texelColumns(count + kColumnPadding);
    for (size_t k = 0; k < count + kColumnPadding; ++k)
        texelColumns[k] = k < count ? TexelAt(static_cast<float>(from + static_cast<int32_t>(k)) * texelScale /
                                                  static_cast<float>(n),
                                              texture.width)
                                    : -1;

    const bool varying = p.hueShiftOn != 0;
    TCColumnBuffer<float> light(count + kColumnPadding), leftLight(leftCount + kColumnPadding);
    TCColumnBuffer<int32_t> red(varying ? count + kColumnPadding : 0), green(varying ? count + kColumnPadding : 0),
        blue(varying ? count + kColumnPadding : 0);
    TCColumnBuffer<int32_t> leftRed(varying ? leftCount : 0), leftGreen(varying ? leftCount : 0),
        leftBlue(varying ? leftCount : 0);
    // Colours of lanes no light reaches are read, never written: they start at 0.
    if (varying)
        for (size_t k = 0; k < count + kColumnPadding; ++k) red[k] = green[k] = blue[k] = 0;
    const TCLaneBlender<T> blender(t, p);
    CLaneHlsCache hls;
    const float scale = M * sprite.opacity;

    // The pieces of one run into a pixel row, from buffers whose first entry is the run's first.
    auto write = [&](int32_t row, const std::vector<CSpritePiece>& pieces, const float* l, const CSpanColors& c) {
        for (const CSpritePiece& piece : pieces) {
            const CSpanColors colors = varying ? CSpanColors{c.r + piece.first, c.g + piece.first, c.b + piece.first}
                                               : CSpanColors{};
            blender.Blend(row, piece.column, static_cast<int32_t>(piece.count), l + piece.first,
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
        const int32_t textureRow = TexelAt(static_cast<float>(y) * texelScale / static_cast<float>(n), texture.height);
        // A row the sample reads nothing of is dark.
        if (textureRow < 0) continue;
        const float* texelRow = texture.pixels + static_cast<size_t>(textureRow) * static_cast<size_t>(texture.width);

        bool anyLit = false;
        for (size_t k = 0; k < count; k += kLanes) {
            const CLaneI index = Load(texelColumns.Data() + k);
            const CLaneI sampled = index >= SplatI(0);
            const CLaneF v = Select(sampled, GatherTexels(texelRow, Max(index, SplatI(0))), Splat(0.0f)) /
                             Splat(255.0f);
            const CLaneI lit = v != Splat(0.0f);
            if (!Any(lit)) {
                Store(light.Data() + k, Splat(0.0f));
                continue;
            }
            const CLaneF c = Abs((v - Splat(0.5f)) * Splat(contrast) + Splat(0.5f));
            const CLaneF intensity = Select(lit, Splat(scale) * v * c, Splat(0.0f));
            Store(light.Data() + k, intensity);
            if (!Any(intensity > Splat(0.0f))) continue;
            anyLit = true;
            if (varying) {
                const CLaneHls shifted =
                    RingShiftLanes(p, Splat(p.hueShift), (Splat(1.0f) - v * c) * Splat(1.5f));
                CLaneI r, g, b;
                hls.Convert(Trunc(shifted.hue), Trunc(shifted.lightness), Trunc(shifted.saturation), r, g, b);
                Store(red.Data() + k, r);
                Store(green.Data() + k, g);
                Store(blue.Data() + k, b);
            }
        }
        if (!anyLit) continue;

        // The mirrored texels from the last on, so that their pixel columns rise: whole groups
        // reversed, then the rest one by one.
        const size_t leftEnd = static_cast<size_t>(leftLast - from) + 1;
        size_t k = 0;
        for (; k + kLanes <= leftCount; k += kLanes) {
            const size_t at = leftEnd - k - kLanes;
            Store(leftLight.Data() + k, Reversed(Load(light.Data() + at)));
            if (varying) {
                Store(leftRed.Data() + k, Reversed(Load(red.Data() + at)));
                Store(leftGreen.Data() + k, Reversed(Load(green.Data() + at)));
                Store(leftBlue.Data() + k, Reversed(Load(blue.Data() + at)));
            }
        }
        for (; k < leftCount; ++k) {
            const size_t at = leftEnd - 1 - k;
            leftLight[k] = light[at];
            if (varying) {
                leftRed[k] = red[at];
                leftGreen[k] = green[at];
                leftBlue[k] = blue[at];
            }
        }
        const size_t rightAt = anyRight ? static_cast<size_t>(rightFirst - from) : 0;
        const CSpanColors rightColors = varying ? CSpanColors{red.Data() + rightAt, green.Data() + rightAt,
                                                              blue.Data() + rightAt}
                                                : CSpanColors{};
        const CSpanColors leftColors = varying ? CSpanColors{leftRed.Data(), leftGreen.Data(), leftBlue.Data()}
                                               : CSpanColors{};
        auto writeRow = [&](int32_t row) {
            write(row, rightPieces, light.Data() + rightAt, rightColors);
            write(row, leftPieces, leftLight.Data(), leftColors);
        };
        if (down) writeRow(SpriteRowDown(sprite, y));
        if (up) writeRow(SpriteRowUp(sprite, y));
    }
}

}  // namespace
