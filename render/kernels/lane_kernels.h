// The row of the kernel table at the width of the file that includes this (lanes.h): every
// lane kernel, each depth chosen once per call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/kernels/lanes.h"
#include "render/kernels/mix_lanes.h"
#include "render/kernels/polygon_lanes.h"
#include "render/kernels/radial_lanes.h"
#include "render/kernels/raster_lanes.h"
#include "render/kernels/span_lanes.h"
#include "render/kernels/sprite_lanes.h"

namespace {

// Each shape kernel runs the 16-bit loop when the target is deep and the 8-bit loop otherwise, so
// the depth is tested once per primitive rather than once per pixel.
template <typename Shape, void (*Loop8)(const CRenderTarget&, CPaint&, const Shape&),
          void (*Loop16)(const CRenderTarget&, CPaint&, const Shape&)>
void AtDepth(const CRenderTarget& t, CPaint& p, const Shape& shape) {
    t.deep ? Loop16(t, p, shape) : Loop8(t, p, shape);
}

// The same depth choice as AtDepth, for the span blender, whose arguments do not fit AtDepth's
// shape signature.
void BlendSpanAtDepth(const CRenderTarget& t, EBlend code, bool maskBySource, int32_t y, int32_t x0, int32_t n,
                      const float* light, const CSpanColors* colors, const int32_t rgb[3]) {
    t.deep ? BlendSpanLanes<uint16_t>(t, code, maskBySource, y, x0, n, light, colors, rgb)
           : BlendSpanLanes<uint8_t>(t, code, maskBySource, y, x0, n, light, colors, rgb);
}

// A lane conversion over n triples, the last group padded.
template <void (*Convert)(CLaneI, CLaneI, CLaneI, CLaneI&, CLaneI&, CLaneI&)>
void ConvertTriples(const int32_t* a, const int32_t* b, const int32_t* c, int32_t* x, int32_t* y, int32_t* z,
                    size_t n) {
    for (size_t k = 0; k < n; k += kLanes) {
        // m is the count of real triples in this group. For example, with n = 10 and kLanes = 4,
        // the groups hold 4, 4 and 2.
        const size_t m = n - k < static_cast<size_t>(kLanes) ? n - k : static_cast<size_t>(kLanes);
        // The inputs are zeroed so that the padded lanes of a short last group convert zeros
        // instead of uninitialized values. The outputs need no zeroing because only m of them are
        // copied back.
        int32_t in[3][kLanes] = {}, out[3][kLanes];
        std::memcpy(in[0], a + k, m * sizeof(int32_t));
        std::memcpy(in[1], b + k, m * sizeof(int32_t));
        std::memcpy(in[2], c + k, m * sizeof(int32_t));
        CLaneI o[3];
        Convert(Load(in[0]), Load(in[1]), Load(in[2]), o[0], o[1], o[2]);
        for (int t = 0; t < 3; ++t) Store(out[t], o[t]);
        // Only the m real results are copied, so the padded lanes never write past the end of x, y
        // or z.
        std::memcpy(x + k, out[0], m * sizeof(int32_t));
        std::memcpy(y + k, out[1], m * sizeof(int32_t));
        std::memcpy(z + k, out[2], m * sizeof(int32_t));
    }
}

// The mix entries take one pointer per depth and do no depth check of their own. The other shape
// entries choose their depth from target.deep.
constexpr CLaneKernels kLaneKernels = {
    .glowDisk = AtDepth<CGlowDiskShape, GlowDiskLoopLanes<uint8_t>, GlowDiskLoopLanes<uint16_t>>,
    .star = AtDepth<CStarShape, StarLoopLanes<uint8_t>, StarLoopLanes<uint16_t>>,
    .ring = AtDepth<CRingShape, RingLoopLanes<uint8_t>, RingLoopLanes<uint16_t>>,
    .polygon = AtDepth<CPolygonShape, PolygonLoopLanes<uint8_t>, PolygonLoopLanes<uint16_t>>,
    .sprite = AtDepth<CSpriteShape, SpriteLoopLanes<uint8_t>, SpriteLoopLanes<uint16_t>>,
    .mixRow8 = MixRowLanes<uint8_t>,
    .mixRow16 = MixRowLanes<uint16_t>,
    .blendSpan = BlendSpanAtDepth,
    .hlsToColor = ConvertTriples<HlsToColorKept>,
    .colorToHls = ConvertTriples<ColorToHlsLanes>,
};

}  // namespace
