// What the plain fill of a ray polygon (reference_polygon.cpp) and its lane and one-pixel kernels
// share: the scanline walk and the shading rules' formulas; the drawing sets up its shading lines
// with the line through two points.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/numeric.h"
#include "render/kernels/hls.h"
#include "render/kernels/paint.h"
#include "render/kernels/pixel_plot.h"
#include "render/kernels/raster_math.h"
#include "render/kernels/render_target.h"
#include "render/kernels/shapes.h"

// The line a x + b y + c = 0 through (x1, y1) and (x2, y2), a and b not normalised.
inline void LineThroughPoints(float x1, float y1, float x2, float y2, float& a, float& b, float& c) {
    a = y2 - y1;
    b = x1 - x2;
    c = -a * x1 - b * y1;
}

// One side of a scanline: the edge's line, its length terms and its corners.
struct CSideEdge {
    CEdgeLine line;  // n unused; q and w2 below
    float q, w2;
    CPolygonPoint from, to;
};

// The pixel columns x >= first with x <= last (a float bound) that lie in the frame.
struct CColumnSpan {
    int32_t begin, end;  // [begin, end)
};
inline CColumnSpan ClipColumns(int32_t width, int32_t first, float last) {
    CColumnSpan span{std::max(first, 0), 0};
    if (!(last >= 0.0f)) return span;
    span.end = last >= static_cast<float>(width) ? width : TruncToInt(last) + 1;
    return span;
}

inline bool Empty(CColumnSpan span) { return span.begin >= span.end; }

// What a row of a polygon lights: the soft band of the left edge, the inner span at full
// intensity and the soft band of the right edge, any of them empty, in rising order and apart, so
// that one pass over the columns lights each pixel once, as the three in turn would.
struct CPolygonRow {
    int32_t y;
    CColumnSpan left, inner, right;
    const CSideEdge* leftEdge;
    const CSideEdge* rightEdge;
};

// A shader that lights a polygon's row in one pass: Row(row).
template <typename S>
concept CRowShader = requires(S s, const CPolygonRow& row) { s.Row(row); };

// The scan of one polygon into the rows of a target, at one channel depth: the rows from its top
// corner down, each with its soft left edge, its inner span and its soft right edge. The shader
// lights the pixels: Pixel(x, y, intensity) one pixel, Span(y, begin, end) the inner columns
// [begin, end) of row y at full intensity, in rising order; or, a row shader, a row at a time.
template <typename T, typename Shader>
class TCPolygonScan {
public:
    TCPolygonScan(const CRenderTarget& target, const CPaint& paint, const CPolygonShape& polygon, Shader& shader)
        : t_(target), p_(paint), g_(polygon), shader_(shader) {}
    void ScanFill();

private:
    const CRenderTarget& t_;
    const CPaint& p_;
    const CPolygonShape& g_;
    Shader& shader_;

    const CPolygonPoint& From(int k) const { return g_.vertices[g_.edgeOrder[k].from]; }
    const CPolygonPoint& To(int k) const { return g_.vertices[g_.edgeOrder[k].to]; }
    void SideEdge(int k, CSideEdge& edge) const;
    float FindRightEdge(int start, int32_t y, CSideEdge& edge, float& softWidth) const;

    float SoftEdgeCoverage(const CSideEdge& edge, float px, float py) const;
    void PlotSoftBand(const CSideEdge& edge, CColumnSpan band, int32_t row);
    void PlotRow(const CPolygonRow& row);
};

// x of an edge at row y; a flat edge gives its larger x.
inline float RightEdgeX(const CPolygonPoint& f, const CPolygonPoint& t, float y) {
    if (std::fabs(t.y - f.y) >= 1.0f) return (y - f.y) * (t.x - f.x) / (t.y - f.y) + f.x;
    return std::max(f.x, t.x);
}

template <typename T, typename Shader>
void TCPolygonScan<T, Shader>::SideEdge(int k, CSideEdge& edge) const {
    edge.from = From(k);
    edge.to = To(k);
    LineThroughPoints(edge.from.x, edge.from.y, edge.to.x, edge.to.y, edge.line.a, edge.line.b, edge.line.c);
    edge.q = edge.line.a * edge.line.a + edge.line.b * edge.line.b;
    edge.w2 = 2.0f * std::sqrt(edge.q);
}

template <typename T, typename Shader>
float TCPolygonScan<T, Shader>::FindRightEdge(int start, int32_t y, CSideEdge& edge, float& softWidth) const {
    const int32_t vertexCount = g_.vertexCount;
    const float fy = static_cast<float>(y);
    int k = start;
    for (; k < vertexCount - 1; ++k) {
        const CPolygonPoint& f = From(k);
        const CPolygonPoint& t = To(k);
        if ((f.y <= fy && fy <= t.y) || (t.y <= fy && fy < f.y)) break;
    }
    const CPolygonPoint& f = From(k);
    const CPolygonPoint& t = To(k);
    const float xR = RightEdgeX(f, t, fy);
    if (!p_.antiAlias) return xR;

    SideEdge(k, edge);
    const CPolygonPoint& up = f.y > t.y ? f : t;
    const CPolygonPoint& down = f.y > t.y ? t : f;
    const float yNext = static_cast<float>(down.x > up.x ? y - 1 : y + 1);
    int n = start;
    for (; n < vertexCount - 1; ++n) {
        const CPolygonPoint& nf = From(n);
        const CPolygonPoint& nt = To(n);
        if (nf.y <= yNext && yNext <= nt.y) break;
    }
    const float xNext = RightEdgeX(From(n), To(n), yNext);
    softWidth = std::max(2.0f * std::fabs(xNext - xR), 7.0f);
    return xR;
}

template <typename T, typename Shader>
void TCPolygonScan<T, Shader>::ScanFill() {
    const bool soft = p_.antiAlias != 0;
    CSideEdge left{};
    CSideEdge right{};
    int32_t y = 0;
    for (int i = 0; i < g_.vertexCount - 1; ++i) {
        const CPolygonPoint f = From(i);
        const CPolygonPoint t = To(i);
        y = TruncToInt(f.y);
        const float slope = std::fabs(t.y - f.y) >= 1.0f ? (t.x - f.x) / (t.y - f.y) : 0.0f;
        if (soft) SideEdge(i, left);

        // Rows y, y - 1, ... while t.y <= y; only those inside the target's rows are drawn,
        // and y ends where the full walk would.
        const int32_t lastRow = static_cast<int32_t>(std::ceil(t.y));
        const int32_t endY = y >= lastRow ? lastRow - 1 : y;
        for (int32_t row = std::min(y, t_.rowEnd - 1); row > endY && row >= t_.rowBegin; --row) {
            const float fy = static_cast<float>(row);
            const float xL = slope != 0.0f ? (fy - f.y) * slope + f.x : std::min(f.x, t.x);
            float softWidth = 0.0f;
            const float xR = FindRightEdge(i + 1, row, right, softWidth);
            CColumnSpan leftBand{0, 0}, rightBand{0, 0};
            if (soft) {
                const float wL = std::max(2.0f * std::fabs(xL - ((fy - 1.0f - f.y) * slope + f.x)), 7.0f);
                leftBand = ClipColumns(t_.width, TruncToInt(xL - wL), xL);
                rightBand = ClipColumns(t_.width, TruncToInt(xR + 1.0f), xR + softWidth);
            }
            const CColumnSpan inner = ClipColumns(t_.width, TruncToInt(xL + static_cast<float>(p_.antiAlias)), xR);
            if constexpr (CRowShader<Shader>) {
                PlotRow({row, leftBand, inner, rightBand, &left, &right});
            } else {
                if (soft) PlotSoftBand(left, leftBand, row);
                if (!Empty(inner)) shader_.Span(row, inner.begin, inner.end);
                if (soft) PlotSoftBand(right, rightBand, row);
            }
        }
        y = endY;
        if (!(static_cast<float>(y) > g_.minY)) break;
    }
}

// The soft edge's coverage of pixel (px, py): by the distance from the edge's line where the foot
// of the perpendicular lies on the edge, else by the distance from the nearer corner; 0 for none.
template <typename T, typename Shader>
float TCPolygonScan<T, Shader>::SoftEdgeCoverage(const CSideEdge& edge, float px, float py) const {
    const CEdgeLine& l = edge.line;
    const float u = (l.a * px + l.b * py + l.c) / edge.q;
    const float fx = px - l.a * u;
    const float fy = py - l.b * u;
    const CPolygonPoint& f = edge.from;
    const CPolygonPoint& t = edge.to;
    if (fx >= std::min(f.x, t.x) && fx <= std::max(f.x, t.x) && fy >= std::min(f.y, t.y) &&
        fy <= std::max(f.y, t.y))
        return ClampUnit(1.0f - std::fabs(l.a * px + l.b * py + l.c) / edge.w2);
    const bool nearFrom = std::fabs(fx - t.x) + std::fabs(fy - t.y) > std::fabs(fx - f.x) + std::fabs(fy - f.y);
    const CPolygonPoint& end = nearFrom ? f : t;
    const float dx = px - end.x;
    const float dy = py - end.y;
    return ClampUnit(1.0f - std::sqrt(dx * dx + dy * dy));
}

// The soft-edge pixels of one band of a row, in rising order.
template <typename T, typename Shader>
void TCPolygonScan<T, Shader>::PlotSoftBand(const CSideEdge& edge, CColumnSpan band, int32_t row) {
    const float fy = static_cast<float>(row);
    for (int32_t x = band.begin; x < band.end; ++x) {
        const float coverage = SoftEdgeCoverage(edge, static_cast<float>(x), fy);
        if (coverage != 0.0f) shader_.Pixel(x, row, coverage * TCDepth<T>::kMax);
    }
}

// A row to a row shader: in one pass where its spans lie apart, else span by span in their order
// (a narrow row's soft bands may reach over each other and light a pixel twice).
template <typename T, typename Shader>
void TCPolygonScan<T, Shader>::PlotRow(const CPolygonRow& row) {
    int32_t end = INT32_MIN;
    bool apart = true;
    for (const CColumnSpan span : {row.left, row.inner, row.right}) {
        if (Empty(span)) continue;
        apart = apart && span.begin >= end;
        end = span.end;
    }
    if (apart) return shader_.Row(row);
    const CColumnSpan none{0, 0};
    shader_.Row({row.y, row.left, none, none, row.leftEdge, row.rightEdge});
    shader_.Row({row.y, none, row.inner, none, row.leftEdge, row.rightEdge});
    shader_.Row({row.y, none, none, row.right, row.leftEdge, row.rightEdge});
}

// ---- shading rules -----------------------------------------------------------------------------

// The hue-shift terms of a paint that every pixel of a polygon shares.
struct CRayHueBase {
    float hs, S, s, bh, bl, bs;
};
inline CRayHueBase RayHueBase(const CPaint& p) {
    const float hs = p.hueShift;
    const float S = std::fabs(hs);
    return {hs, S, std::min(0.5f, S / 5000.0f), static_cast<float>(p.baseHue), static_cast<float>(p.baseLightness),
            static_cast<float>(p.baseSaturation)};
}

// The light of rule R at a pixel before the opacity: l is its distance from the base line over
// the length, distance(k) its distance from line k. Values no rule names give no light.
template <EShadeRule R, typename Distance>
inline float RuleLight(const CPaint& p, const CPolygonShape& g, float l, Distance&& distance) {
    const float W = g.halfWidthBase;
    const float F = p.shadeFading;
    const bool sliderFading = p.fadingFromSlider != 0;
    if constexpr (R == EShadeRule::kSpike) {
        const float v = distance(1) / W * (1.0f + 0.9f * l);
        const float a = 1.0f - std::min(1.0f, v * v);
        const float m = 1.0f - F * l;
        return a * a * (m * m);
    } else if constexpr (R == EShadeRule::kBar) {
        const float v = distance(1) / W;
        const float d = sliderFading ? F * l : l;
        return 1.0f - 2.0f * (v * v + d * d);
    } else if constexpr (R == EShadeRule::kAxis || R == EShadeRule::kAxisFromCenter) {
        const float f = 1.0f - F * l;
        const float m = f * f;
        const float v = distance(1) / W;
        return m * std::sqrt(v / 2.0f + 1.25f * m);
    } else if constexpr (R == EShadeRule::kSideEdge) {
        const float f = 1.0f - (sliderFading ? F * l : l);
        const float m = f * f;
        const float v = distance(1) / W;
        return ClampUnit((v * v + std::max(0.0f, m * m - 0.1f)) * m);
    } else if constexpr (R == EShadeRule::kAxisRoot || R == EShadeRule::kSideRoot) {
        const float f = 1.0f - F * l;
        const float m = f * f;
        const float v = distance(1) / W;
        // The sum is taken in double precision.
        return static_cast<float>(std::sqrt(std::max(0.0f, 1.0f - v)) * (0.75 + static_cast<double>(m)));
    } else {
        return 0.0f;
    }
}

// The hue, lightness and saturation rule R shifts a lit pixel's colour to, before the limits of
// lightness and saturation.
template <EShadeRule R, typename Distance>
inline CShiftedHls RuleShift(const CRayHueBase& b, const CPolygonShape& g, float l, Distance&& distance) {
    if constexpr (R == EShadeRule::kSpike) {
        const float t = std::max(0.0f, l - (0.5f - b.s));
        return {b.bh + t * t * b.hs, b.bl - 4.0f * t * t * b.S, b.bs + 2.0f * t * b.S};
    } else if constexpr (R == EShadeRule::kBar || R == EShadeRule::kAxisFromCenter) {
        const float t = distance(2) / g.length;
        return {b.bh + t * b.hs, b.bl - 0.5f * t * b.S, b.bs + 5.0f * t * b.S};
    } else if constexpr (R == EShadeRule::kAxis) {
        const float t = std::max(0.0f, l - (0.5f - b.s));
        return {b.bh + t * t * b.hs, b.bl - 0.5f * t * t * b.S, b.bs + 5.0f * t * b.S};
    } else if constexpr (R == EShadeRule::kSideEdge) {
        const float t = std::max(0.0f, l - (0.5f - b.s));
        return {b.bh + t * b.hs, b.bl - 4.0f * t * b.S, b.bs + 2.0f * t * b.S};
    } else {  // the two root rules
        const float e = (R == EShadeRule::kAxisRoot ? distance(1) : distance(2)) / g.halfWidthBase;
        const float t = std::max(0.0f, std::sqrt(e) - (0.75f - b.s));
        return {b.bh + 0.5f * t * t * b.hs, b.bl - 2.5f * t * t * b.S, b.bs + 0.5f * t * b.S};
    }
}

// Sets the colour of a shifted pixel; rule 1 then weakens the light of colours far from white.
template <EShadeRule R, typename SetColor>
inline void ApplyRuleShift(CPaint& p, const CShiftedHls& h, float& light, SetColor&& setColor) {
    setColor(p, h.hue, std::max(h.lightness, 120.0f), std::min(h.saturation, 240.0f));
    if constexpr (R == EShadeRule::kBar) {
        const float strongest = static_cast<float>(std::max(std::abs(p.colorR - p.colorB), p.colorG));
        light = light * std::min(1.0f, 0.5f * (1.0f + strongest / 255.0f));
    }
}

// Runs shade.template operator()<R>() with R the paint's shading rule as a constant; a value no
// rule names runs it with that value.
template <typename F>
void AtShadeRule(EShadeRule rule, F&& shade) {
    switch (rule) {
        case EShadeRule::kSpike: return shade.template operator()<EShadeRule::kSpike>();
        case EShadeRule::kBar: return shade.template operator()<EShadeRule::kBar>();
        case EShadeRule::kAxis: return shade.template operator()<EShadeRule::kAxis>();
        case EShadeRule::kSideEdge: return shade.template operator()<EShadeRule::kSideEdge>();
        case EShadeRule::kAxisFromCenter: return shade.template operator()<EShadeRule::kAxisFromCenter>();
        case EShadeRule::kAxisRoot: return shade.template operator()<EShadeRule::kAxisRoot>();
        case EShadeRule::kSideRoot: return shade.template operator()<EShadeRule::kSideRoot>();
        default: return shade.template operator()<static_cast<EShadeRule>(255)>();
    }
}

// Fills `polygon` scanned row by row, each pixel lit by TCShader<T, R> with R the paint's shading
// rule as a constant. A rule no value names lights nothing.
template <typename T, template <typename, EShadeRule> class TCShader>
void FillPolygonAtShadeRule(const CRenderTarget& target, CPaint& paint, const CPolygonShape& polygon) {
    if (target.Out<T>() == nullptr) return;
    AtShadeRule(paint.shadeRule, [&]<EShadeRule R>() {
        if constexpr (R == EShadeRule::kSpike || R == EShadeRule::kBar || R == EShadeRule::kAxis ||
                      R == EShadeRule::kSideEdge || R == EShadeRule::kAxisFromCenter ||
                      R == EShadeRule::kAxisRoot || R == EShadeRule::kSideRoot) {
            TCShader<T, R> shader(target, paint, polygon);
            TCPolygonScan<T, TCShader<T, R>>(target, paint, polygon, shader).ScanFill();
        }
    });
}
