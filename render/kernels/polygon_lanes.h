// The fill of a ray polygon at the width of the file that includes this (lanes.h): each
// row's soft-edge bands (their coverage too) and inner span shaded a group of lanes at a time and
// written through the span blender of the same width. Every value comes from the same operations
// in the same order as in the plain fill of reference_polygon.cpp.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/kernels/hls_lanes.h"
#include "render/kernels/lanes.h"
#include "render/kernels/polygon_parts.h"
#include "render/kernels/radial_lanes.h"
#include "render/kernels/span_lanes.h"

namespace {

typedef double CLaneD __attribute__((vector_size(kLanes * 8)));

// RuleLight lane by lane; distance(k) gives the lanes' distances from line k.
template <EShadeRule R, typename Distance>
FX_LANE_INLINE CLaneF RuleLightLanes(const CPaint& p, const CPolygonShape& g, CLaneF l, Distance&& distance) {
    const CLaneF W = Splat(g.halfWidthBase);
    const CLaneF F = Splat(p.shadeFading);
    const CLaneF one = Splat(1.0f);
    const bool sliderFading = p.fadingFromSlider != 0;
    if constexpr (R == EShadeRule::kSpike) {
        const CLaneF v = distance(1) / W * (one + Splat(0.9f) * l);
        const CLaneF a = one - Min(one, v * v);
        const CLaneF m = one - F * l;
        return a * a * (m * m);
    } else if constexpr (R == EShadeRule::kBar) {
        const CLaneF v = distance(1) / W;
        const CLaneF d = sliderFading ? F * l : l;
        return one - Splat(2.0f) * (v * v + d * d);
    } else if constexpr (R == EShadeRule::kAxis || R == EShadeRule::kAxisFromCenter) {
        const CLaneF f = one - F * l;
        const CLaneF m = f * f;
        const CLaneF v = distance(1) / W;
        return m * Sqrt(v / Splat(2.0f) + Splat(1.25f) * m);
    } else if constexpr (R == EShadeRule::kSideEdge) {
        const CLaneF f = one - (sliderFading ? F * l : l);
        const CLaneF m = f * f;
        const CLaneF v = distance(1) / W;
        return ClampUnit((v * v + Max(Splat(0.0f), m * m - Splat(0.1f))) * m);
    } else {
        static_assert(R == EShadeRule::kAxisRoot || R == EShadeRule::kSideRoot);
        const CLaneF f = one - F * l;
        const CLaneF m = f * f;
        const CLaneF v = distance(1) / W;
        // The product is taken in double precision.
        const CLaneD root = __builtin_convertvector(Sqrt(Max(Splat(0.0f), one - v)), CLaneD);
        const CLaneD sum = CLaneD{} + 0.75 + __builtin_convertvector(m, CLaneD);
        return __builtin_convertvector(root * sum, CLaneF);
    }
}

// RuleShift lane by lane, with the limits ApplyRuleShift puts on lightness and saturation.
template <EShadeRule R, typename Distance>
FX_LANE_INLINE CLaneHls RuleShiftLanes(const CRayHueBase& b, const CPolygonShape& g, CLaneF l, Distance&& distance) {
    const CLaneF hs = Splat(b.hs), S = Splat(b.S), bh = Splat(b.bh), bl = Splat(b.bl), bs = Splat(b.bs);
    CLaneHls h;
    if constexpr (R == EShadeRule::kSpike) {
        const CLaneF t = Max(Splat(0.0f), l - Splat(0.5f - b.s));
        h = {bh + t * t * hs, bl - Splat(4.0f) * t * t * S, bs + Splat(2.0f) * t * S};
    } else if constexpr (R == EShadeRule::kBar || R == EShadeRule::kAxisFromCenter) {
        const CLaneF t = distance(2) / Splat(g.length);
        h = {bh + t * hs, bl - Splat(0.5f) * t * S, bs + Splat(5.0f) * t * S};
    } else if constexpr (R == EShadeRule::kAxis) {
        const CLaneF t = Max(Splat(0.0f), l - Splat(0.5f - b.s));
        h = {bh + t * t * hs, bl - Splat(0.5f) * t * t * S, bs + Splat(5.0f) * t * S};
    } else if constexpr (R == EShadeRule::kSideEdge) {
        const CLaneF t = Max(Splat(0.0f), l - Splat(0.5f - b.s));
        h = {bh + t * hs, bl - Splat(4.0f) * t * S, bs + Splat(2.0f) * t * S};
    } else {
        const CLaneF e = (R == EShadeRule::kAxisRoot ? distance(1) : distance(2)) / Splat(g.halfWidthBase);
        const CLaneF t = Max(Splat(0.0f), Sqrt(e) - Splat(0.75f - b.s));
        h = {bh + Splat(0.5f) * t * t * hs, bl - Splat(2.5f) * t * t * S, bs + Splat(0.5f) * t * S};
    }
    h.lightness = Max(h.lightness, Splat(120.0f));
    h.saturation = Min(h.saturation, Splat(240.0f));
    return h;
}

// SoftEdgeCoverage lane by lane, at columns px of row py.
FX_LANE_INLINE CLaneF SoftEdgeCoverageLanes(const CSideEdge& edge, CLaneF px, float py) {
    const CEdgeLine& l = edge.line;
    const CPolygonPoint& f = edge.from;
    const CPolygonPoint& t = edge.to;
    const CLaneF a = Splat(l.a), b = Splat(l.b);
    const CLaneF side = a * px + Splat(l.b * py) + Splat(l.c);
    const CLaneF u = side / Splat(edge.q);
    const CLaneF fx = px - a * u;
    const CLaneF fy = Splat(py) - b * u;
    const CLaneI onEdge = (fx >= Splat(std::min(f.x, t.x))) & (fx <= Splat(std::max(f.x, t.x))) &
                          (fy >= Splat(std::min(f.y, t.y))) & (fy <= Splat(std::max(f.y, t.y)));
    const CLaneF one = Splat(1.0f);
    const CLaneF alongLine = ClampUnit(one - Abs(side) / Splat(edge.w2));
    // Most groups lie wholly beside the edge: the corners' distances only for the others.
    if (All(onEdge)) return alongLine;
    const CLaneI nearFrom =
        Abs(fx - Splat(t.x)) + Abs(fy - Splat(t.y)) > Abs(fx - Splat(f.x)) + Abs(fy - Splat(f.y));
    const CLaneF dx = px - Select(nearFrom, Splat(f.x), Splat(t.x));
    const CLaneF dy = Splat(py) - Select(nearFrom, Splat(f.y), Splat(t.y));
    const CLaneF nearCorner = ClampUnit(one - Sqrt(dx * dx + dy * dy));
    return Select(onEdge, alongLine, nearCorner);
}

// The lanes of columns x that lie in a span.
FX_LANE_INLINE CLaneI Within(CLaneI x, CColumnSpan span) {
    return (x >= SplatI(span.begin)) & (x < SplatI(span.end));
}

// True when a group of lanes from column x reaches into a span.
FX_LANE_INLINE bool Reaches(int32_t x, CColumnSpan span) {
    return !Empty(span) && x < span.end && x + kLanes > span.begin;
}

// The shader of the fill at this width: a row's soft bands and inner span shaded in lanes,
// one pass over its columns.
template <typename T, EShadeRule R>
class TCLaneShader {
public:
    TCLaneShader(const CRenderTarget& target, CPaint& paint, const CPolygonShape& polygon)
        : p_(paint), g_(polygon), hue_(RayHueBase(paint)), blender_(target, paint) {}

    void Row(const CPolygonRow& row) {
        int32_t begin = INT32_MAX, end = INT32_MIN;
        for (const CColumnSpan span : {row.left, row.inner, row.right})
            if (!Empty(span)) {
                begin = std::min(begin, span.begin);
                end = std::max(end, span.end);
            }
        if (begin < end) Run(row, begin, end);
    }

private:
    CPaint& p_;
    const CPolygonShape& g_;
    const CRayHueBase hue_;
    TCLaneBlender<T> blender_;
    CLaneHlsCache hls_;
    std::vector<float> light_;
    std::vector<int32_t> r_, gr_, b_;

    // The intensity of lanes from column x: the edge's coverage in a soft band, full in the inner
    // span, none between.
    FX_LANE_INLINE CLaneF Level(const CPolygonRow& row, int32_t x, float fy) const {
        const CLaneI column = SplatI(x) + LaneIndex();
        const CLaneF full = Splat(TCDepth<T>::kMax);
        CLaneF level = Splat(0.0f);
        if (Reaches(x, row.left))
            level = Select(Within(column, row.left),
                           SoftEdgeCoverageLanes(*row.leftEdge, ToFloat(column), fy) * full, level);
        if (Reaches(x, row.inner)) level = Select(Within(column, row.inner), full, level);
        if (Reaches(x, row.right))
            level = Select(Within(column, row.right),
                           SoftEdgeCoverageLanes(*row.rightEdge, ToFloat(column), fy) * full, level);
        return level;
    }

    // Columns [begin, end) of the row.
    void Run(const CPolygonRow& row, int32_t begin, int32_t end) {
        const int32_t y = row.y;
        const size_t n = static_cast<size_t>(end - begin);
        const size_t room = n + kLanes;
        const bool shift = p_.hueShiftOn != 0;
        light_.resize(room);
        if (shift) {
            r_.resize(room);
            gr_.resize(room);
            b_.resize(room);
        }
        const float fy = static_cast<float>(y);
        CLaneF a[3], bfyc[3], norm[3];
        for (int k = 0; k < 3; ++k) {
            const CEdgeLine& line = g_.edgeLines[k];
            a[k] = Splat(line.a);
            bfyc[k] = Splat(line.b * fy);
            norm[k] = Splat(line.n);
        }
        const CLaneF opacity = Splat(p_.opacity);
        for (size_t k = 0; k < n; k += kLanes) {
            const int32_t x = begin + static_cast<int32_t>(k);
            // A pixel no band or span covers is left as it is, as one without light.
            const CLaneF level = Level(row, x, fy);
            const CLaneI covered = LanesBefore(k, n) & (level != Splat(0.0f));
            if (!Any(covered)) {
                Store(light_.data() + k, Splat(0.0f));
                continue;
            }
            const CLaneF fx = ToFloat(SplatI(x) + LaneIndex());
            auto distance = [&](int line) {
                return Abs(a[line] * fx + bfyc[line] + Splat(g_.edgeLines[line].c)) / norm[line];
            };
            const CLaneF l = distance(0) / Splat(g_.length);
            CLaneF g = RuleLightLanes<R>(p_, g_, l, distance);
            // Without light the pixel is left as it is: rule 1's colour weight lies in 0.5 .. 1, so
            // it cannot bring light where the opacity alone gives none.
            CLaneF light = ClampUnit(g * opacity);
            const CLaneI lit = covered & (light != Splat(0.0f));
            if (!Any(lit)) {
                Store(light_.data() + k, Splat(0.0f));
                continue;
            }
            if (shift) {
                const CLaneHls h = RuleShiftLanes<R>(hue_, g_, l, distance);
                CLaneI red, green, blue;
                hls_.Convert(Trunc(h.hue), Trunc(h.lightness), Trunc(h.saturation), red, green, blue);
                Store(r_.data() + k, red);
                Store(gr_.data() + k, green);
                Store(b_.data() + k, blue);
                if constexpr (R == EShadeRule::kBar) {
                    const CLaneI difference = red - blue;
                    const CLaneI strongest = Max(Select(difference < SplatI(0), -difference, difference), green);
                    const CLaneF one = Splat(1.0f);
                    g = g * Min(one, Splat(0.5f) * (one + ToFloat(strongest) / Splat(255.0f)));
                    light = ClampUnit(g * opacity);
                }
            }
            Store(light_.data() + k, Select(lit, level * light, Splat(0.0f)));
        }
        const CSpanColors colors{r_.data(), gr_.data(), b_.data()};
        blender_.Blend(y, begin, end - begin, light_.data(), shift ? &colors : nullptr);
    }
};

template <typename T>
void PolygonLoopLanes(const CRenderTarget& target, CPaint& paint, const CPolygonShape& polygon) {
    FillPolygonAtShadeRule<T, TCLaneShader>(target, paint, polygon);
}

}  // namespace
