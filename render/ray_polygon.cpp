#include "render/ray_polygon.h"

#include <algorithm>
#include <cmath>

#include "framework/numeric.h"
#include "framework/random.h"
#include "render/pixel_writer.h"
#include "render/render_math.h"
#include "render/pixel_plot.h"
#include "render/renderer.h"

void LineThroughPoints(float x1, float y1, float x2, float y2, float& a, float& b, float& c) {
    a = y2 - y1;
    b = x1 - x2;
    c = -a * x1 - b * y1;
}

void CRayPolygon::PlaceCorner(int index, float x, float y) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    vertices[index] = {x * c - y * s + centerX, x * s + y * c + centerY};
}

void CRayPolygon::SetLine(int index, float x1, float y1, float x2, float y2) {
    CEdgeLine& line = edgeLines[index];
    LineThroughPoints(x1, y1, x2, y2, line.a, line.b, line.c);
    line.n = std::sqrt(line.a * line.a + line.b * line.b);
    if (!(line.n > 0.0f)) line.n = 1.0f;
}

void CRayPolygon::SetQuad(const CGlintRenderState& state, float newLength, float newHalfWidthBase,
                          float newHalfWidthTip, float angleDeg, float newCenterX, float newCenterY) {
    length = newLength;
    halfWidthBase = std::max(newHalfWidthBase, 0.0001f);
    halfWidthTip = std::max(newHalfWidthTip, 0.0001f);
    angle = angleDeg * kRenderPi / 180.0f;
    centerX = newCenterX;
    centerY = newCenterY;
    vertexCount = 4;
    BuildQuadEdges(state);
    // The corners keep the base half width; the shading divides by the larger one.
    halfWidthBase = std::max(halfWidthBase, halfWidthTip);
    RotateEdgeOrder(FindTopEdge());
    CheckDrawable();
}

void CRayPolygon::SetTriangle(const CGlintRenderState& state, float newLength, float halfWidth, float angleDeg,
                              float newCenterX, float newCenterY) {
    length = newLength;
    halfWidthBase = std::max(halfWidth, 0.0001f);
    angle = angleDeg * kRenderPi / 180.0f;
    centerX = newCenterX;
    centerY = newCenterY;
    vertexCount = 3;
    BuildTriangleEdges(state);
    RotateEdgeOrder(FindTopEdge());
    CheckDrawable();
}

void CRayPolygon::BuildQuadEdges(const CGlintRenderState& st) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    PlaceCorner(0, halfWidthBase, 0.0f);
    PlaceCorner(1, halfWidthTip, length);
    PlaceCorner(2, -halfWidthTip, length);
    PlaceCorner(3, -halfWidthBase, 0.0f);
    SetLine(0, vertices[0].x, vertices[0].y, centerX, centerY);
    const float tipX = centerX - length * s;
    const float tipY = centerY + length * c;
    switch (st.shadeType) {
        case EShadeRule::kAxis:
        case EShadeRule::kAxisRoot:
            SetLine(1, centerX, centerY, tipX, tipY);
            break;
        case EShadeRule::kSideRoot:
            SetLine(1, centerX, centerY, tipX, tipY);
            if (alternateSide == 0)
                SetLine(2, vertices[2].x, vertices[2].y, vertices[3].x, vertices[3].y);
            else
                SetLine(2, vertices[0].x, vertices[0].y, vertices[1].x, vertices[1].y);
            break;
        case EShadeRule::kAxisFromCenter:
            SetLine(1, centerX, centerY, tipX, tipY);
            SetLine(2, st.shadeCenterX, st.shadeCenterY, st.shadeCenterX + length * c, st.shadeCenterY + length * s);
            break;
        case EShadeRule::kSideEdge: {
            bool firstSide = false;
            switch (st.renderer.shadeEdge) {
                case ShadeEdge::kByPhase:
                    firstSide = st.shadePhase > 0.5f;
                    break;
                case ShadeEdge::kFixed:
                    break;
                case ShadeEdge::kRandom:
                    firstSide = Random() % 2 != 0;
                    break;
            }
            if (firstSide)
                SetLine(1, vertices[0].x, vertices[0].y, vertices[1].x, vertices[1].y);
            else
                SetLine(1, vertices[2].x, vertices[2].y, vertices[3].x, vertices[3].y);
            break;
        }
        default:
            break;
    }
    edgeOrder[0] = {0, 1};
    edgeOrder[1] = {1, 2};
    edgeOrder[2] = {2, 3};
    edgeOrder[3] = {3, 0};
}

void CRayPolygon::BuildTriangleEdges(const CGlintRenderState& st) {
    PlaceCorner(0, -halfWidthBase, 0.0f);
    PlaceCorner(1, 0.0f, length);
    PlaceCorner(2, halfWidthBase, 0.0f);
    SetLine(0, vertices[0].x, vertices[0].y, centerX, centerY);
    SetLine(1, centerX, centerY, vertices[1].x, vertices[1].y);
    if (st.shadeType == EShadeRule::kBar) {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        SetLine(2, st.shadeCenterX, st.shadeCenterY, st.shadeCenterX + halfWidthBase * c,
                st.shadeCenterY + halfWidthBase * s);
    }
    edgeOrder[0] = {0, 2};
    edgeOrder[1] = {2, 1};
    edgeOrder[2] = {1, 0};
}

int CRayPolygon::FindTopEdge() {
    int top = 0;
    float topY = vertices[edgeOrder[0].from].y;
    minY = topY;
    for (int k = 1; k < vertexCount; ++k) {
        const float y = vertices[edgeOrder[k].from].y;
        if (y >= topY) {
            topY = y;
            top = k;
        }
        minY = std::min(minY, y);
    }
    return top;
}

void CRayPolygon::RotateEdgeOrder(int start) {
    CPolygonEdge old[4] = {};
    std::copy(edgeOrder, edgeOrder + 4, old);
    for (int k = 0; k < vertexCount; ++k) edgeOrder[k] = old[(start + k) % vertexCount];
}

void CRayPolygon::CheckDrawable() {
    drawable_ = true;
    for (int k = 0; k < vertexCount; ++k)
        if (!IsDrawable(vertices[k].x) || !IsDrawable(vertices[k].y)) drawable_ = false;
}


void CRayPolygon::Fill(CGlintRenderer& renderer, int32_t r, int32_t g, int32_t b) {
    CGlintRenderState& st = renderer.state;
    st.colorR = r;
    st.colorG = g;
    st.colorB = b;
    if (st.hueShiftOn) TakeBaseHls(st);
    if (!drawable_) return;
    CPolygonShape shape{};
    float maxY = vertices[0].y;
    for (int k = 0; k < 4; ++k) {
        shape.vertices[k] = vertices[k];
        shape.edgeOrder[k] = edgeOrder[k];
    }
    for (int k = 0; k < vertexCount; ++k) maxY = std::max(maxY, vertices[k].y);
    for (int k = 0; k < 3; ++k) shape.edgeLines[k] = edgeLines[k];
    shape.length = length;
    shape.halfWidthBase = halfWidthBase;
    shape.minY = minY;
    shape.vertexCount = vertexCount;
    // Every row the scan visits lies between the lowest and the highest corner.
    const CRowSpan rows =
        FrameRows(static_cast<int64_t>(std::floor(minY)), static_cast<int64_t>(std::ceil(maxY)), st.height);
    renderer.Record(PaintOf(st), shape, rows.begin, rows.end);
}

namespace {

// One side of a scanline: the edge's line, its length terms and its corners.
struct CSideEdge {
    CEdgeLine line;  // n unused; q and w2 below
    float q, w2;
    CPolygonPoint from, to;
};

// The fill of one polygon into the rows of a target, at one channel depth.
template <typename T>
class TCPolygonFill {
public:
    TCPolygonFill(const CRenderTarget& target, CPaint& paint, const CPolygonShape& polygon)
        : t_(target), p_(paint), g_(polygon) {}
    void ScanFill();

private:
    const CRenderTarget& t_;
    CPaint& p_;
    const CPolygonShape& g_;

    const CPolygonPoint& From(int k) const { return g_.vertices[g_.edgeOrder[k].from]; }
    const CPolygonPoint& To(int k) const { return g_.vertices[g_.edgeOrder[k].to]; }
    void SideEdge(int k, CSideEdge& edge) const;
    float FindRightEdge(int start, int32_t y, CSideEdge& edge, float& softWidth) const;
    void PlotSoftEdgePixel(const CSideEdge& edge, float px, float py);
    void PlotEdgeCoverage(const CSideEdge& edge, float px, float py);
    void ShadeRayPixel(int32_t x, int32_t y, float intensity);
};

// x of an edge at row y; a flat edge gives its larger x.
float RightEdgeX(const CPolygonPoint& f, const CPolygonPoint& t, float y) {
    if (std::fabs(t.y - f.y) >= 1.0f) return (y - f.y) * (t.x - f.x) / (t.y - f.y) + f.x;
    return std::max(f.x, t.x);
}

// The pixel columns x >= first with x <= last (a float bound) that lie in the frame.
struct CColumnSpan {
    int32_t begin, end;  // [begin, end)
};
CColumnSpan ClipColumns(int32_t width, int32_t first, float last) {
    CColumnSpan span{std::max(first, 0), 0};
    if (!(last >= 0.0f)) return span;
    span.end = last >= static_cast<float>(width) ? width : TruncToInt(last) + 1;
    return span;
}

template <typename T>
void TCPolygonFill<T>::SideEdge(int k, CSideEdge& edge) const {
    edge.from = From(k);
    edge.to = To(k);
    LineThroughPoints(edge.from.x, edge.from.y, edge.to.x, edge.to.y, edge.line.a, edge.line.b, edge.line.c);
    edge.q = edge.line.a * edge.line.a + edge.line.b * edge.line.b;
    edge.w2 = 2.0f * std::sqrt(edge.q);
}

template <typename T>
float TCPolygonFill<T>::FindRightEdge(int start, int32_t y, CSideEdge& edge, float& softWidth) const {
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

template <typename T>
void TCPolygonFill<T>::ScanFill() {
    constexpr float M = TCDepth<T>::kMax;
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
            if (soft) {
                const float wL = std::max(2.0f * std::fabs(xL - ((fy - 1.0f - f.y) * slope + f.x)), 7.0f);
                const CColumnSpan band = ClipColumns(t_.width, TruncToInt(xL - wL), xL);
                for (int32_t x = band.begin; x < band.end; ++x) PlotSoftEdgePixel(left, static_cast<float>(x), fy);
            }
            const CColumnSpan inner = ClipColumns(t_.width, TruncToInt(xL + static_cast<float>(p_.antiAlias)), xR);
            for (int32_t x = inner.begin; x < inner.end; ++x) ShadeRayPixel(x, row, M);
            if (soft) {
                const CColumnSpan band = ClipColumns(t_.width, TruncToInt(xR + 1.0f), xR + softWidth);
                for (int32_t x = band.begin; x < band.end; ++x) PlotSoftEdgePixel(right, static_cast<float>(x), fy);
            }
        }
        y = endY;
        if (!(static_cast<float>(y) > g_.minY)) break;
    }
}

template <typename T>
void TCPolygonFill<T>::PlotSoftEdgePixel(const CSideEdge& edge, float px, float py) {
    const CEdgeLine& l = edge.line;
    const float u = (l.a * px + l.b * py + l.c) / edge.q;
    const float fx = px - l.a * u;
    const float fy = py - l.b * u;
    const CPolygonPoint& f = edge.from;
    const CPolygonPoint& t = edge.to;
    if (fx >= std::min(f.x, t.x) && fx <= std::max(f.x, t.x) && fy >= std::min(f.y, t.y) &&
        fy <= std::max(f.y, t.y)) {
        PlotEdgeCoverage(edge, px, py);
        return;
    }
    const bool nearFrom = std::fabs(fx - t.x) + std::fabs(fy - t.y) > std::fabs(fx - f.x) + std::fabs(fy - f.y);
    const CPolygonPoint& end = nearFrom ? f : t;
    const float dx = px - end.x;
    const float dy = py - end.y;
    const float coverage = ClampUnit(1.0f - std::sqrt(dx * dx + dy * dy));
    if (coverage != 0.0f) ShadeRayPixel(TruncToInt(px), TruncToInt(py), coverage * TCDepth<T>::kMax);
}

template <typename T>
void TCPolygonFill<T>::PlotEdgeCoverage(const CSideEdge& edge, float px, float py) {
    const CEdgeLine& l = edge.line;
    const float coverage = ClampUnit(1.0f - std::fabs(l.a * px + l.b * py + l.c) / edge.w2);
    if (coverage != 0.0f) ShadeRayPixel(TruncToInt(px), TruncToInt(py), coverage * TCDepth<T>::kMax);
}

template <typename T>
void TCPolygonFill<T>::ShadeRayPixel(int32_t x, int32_t y, float intensity) {
    CPaint& st = p_;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    auto distance = [&](int k) {
        const CEdgeLine& line = g_.edgeLines[k];
        return std::fabs(line.a * fx + line.b * fy + line.c) / line.n;
    };
    const float L = g_.length;
    const float W = g_.halfWidthBase;
    const float l = distance(0) / L;
    const float F = st.shadeFading;
    const bool sliderFading = st.fadingFromSlider != 0;
    const EShadeRule rule = st.shadeRule;

    float g = 0.0f;
    switch (rule) {
        case EShadeRule::kSpike: {
            const float v = distance(1) / W * (1.0f + 0.9f * l);
            const float a = 1.0f - std::min(1.0f, v * v);
            const float m = 1.0f - F * l;
            g = a * a * (m * m);
            break;
        }
        case EShadeRule::kBar: {
            const float v = distance(1) / W;
            const float d = sliderFading ? F * l : l;
            g = 1.0f - 2.0f * (v * v + d * d);
            break;
        }
        case EShadeRule::kAxis:
        case EShadeRule::kAxisFromCenter: {
            const float f = 1.0f - F * l;
            const float m = f * f;
            const float v = distance(1) / W;
            g = m * std::sqrt(v / 2.0f + 1.25f * m);
            break;
        }
        case EShadeRule::kSideEdge: {
            const float f = 1.0f - (sliderFading ? F * l : l);
            const float m = f * f;
            const float v = distance(1) / W;
            g = ClampUnit((v * v + std::max(0.0f, m * m - 0.1f)) * m);
            break;
        }
        case EShadeRule::kAxisRoot:
        case EShadeRule::kSideRoot: {
            const float f = 1.0f - F * l;
            const float m = f * f;
            const float v = distance(1) / W;
            // The sum is taken in double precision.
            g = static_cast<float>(std::sqrt(std::max(0.0f, 1.0f - v)) * (0.75 + static_cast<double>(m)));
            break;
        }
        default:
            break;
    }

    if (st.hueShiftOn && g != 0.0f) {
        const float hs = st.hueShift;
        const float S = std::fabs(hs);
        const float s = std::min(0.5f, S / 5000.0f);
        const float bh = static_cast<float>(st.baseHue);
        const float bl = static_cast<float>(st.baseLightness);
        const float bs = static_cast<float>(st.baseSaturation);
        float hue = bh, light = bl, sat = bs;
        switch (rule) {
            case EShadeRule::kSpike: {
                const float t = std::max(0.0f, l - (0.5f - s));
                hue = bh + t * t * hs;
                light = bl - 4.0f * t * t * S;
                sat = bs + 2.0f * t * S;
                break;
            }
            case EShadeRule::kBar:
            case EShadeRule::kAxisFromCenter: {
                const float t = distance(2) / L;
                hue = bh + t * hs;
                light = bl - 0.5f * t * S;
                sat = bs + 5.0f * t * S;
                break;
            }
            case EShadeRule::kAxis: {
                const float t = std::max(0.0f, l - (0.5f - s));
                hue = bh + t * t * hs;
                light = bl - 0.5f * t * t * S;
                sat = bs + 5.0f * t * S;
                break;
            }
            case EShadeRule::kSideEdge: {
                const float t = std::max(0.0f, l - (0.5f - s));
                hue = bh + t * hs;
                light = bl - 4.0f * t * S;
                sat = bs + 2.0f * t * S;
                break;
            }
            default: {  // the two root rules
                const float e = (rule == EShadeRule::kAxisRoot ? distance(1) : distance(2)) / W;
                const float t = std::max(0.0f, std::sqrt(e) - (0.75f - s));
                hue = bh + 0.5f * t * t * hs;
                light = bl - 2.5f * t * t * S;
                sat = bs + 0.5f * t * S;
                break;
            }
        }
        SetShiftedColor(st, hue, std::max(light, 120.0f), std::min(sat, 240.0f));
        if (rule == EShadeRule::kBar) {
            const float strongest = static_cast<float>(std::max(std::abs(st.colorR - st.colorB), st.colorG));
            g = g * std::min(1.0f, 0.5f * (1.0f + strongest / 255.0f));
        }
    }

    g = ClampUnit(g * st.opacity);
    PlotPixel<T>(t_, st, x, y, intensity * g);
}

}  // namespace

void RasterPolygonPlain(const CRenderTarget& target, CPaint paint, const CPolygonShape& polygon) {
    AtTargetDepth(target, [&]<typename T>() { TCPolygonFill<T>(target, paint, polygon).ScanFill(); });
}

void DrawRayGlint(CGlintRenderer& renderer, uint8_t type, float centerX, float centerY, float length, float width,
                  float angleDeg, float rays, int32_t r, int32_t g, int32_t b, float opacity) {
    // More rays than this cannot be told apart; an endless count would never finish.
    constexpr float kMaxRays = 65536.0f;
    if (!(rays > 0.0f) || !(length > 0.0f) || rays > kMaxRays) return;
    CGlintRenderState& st = renderer.state;
    CRayPolygon polygon;
    st.opacity = opacity;
    const float step = 360.0f / rays;
    float a = angleDeg;
    for (int k = 0; static_cast<float>(k) < rays; ++k, a += step) {
        switch (type) {
            case 1:
                st.shadeType = EShadeRule::kSpike;
                polygon.SetTriangle(st, length, width, a, centerX, centerY);
                break;
            case 2:
                st.shadeType = EShadeRule::kAxis;
                polygon.SetQuad(st, length, width / 2.0f, width / 2.0f, a, centerX, centerY);
                break;
            case 3:
                st.shadeType = EShadeRule::kAxis;
                polygon.SetQuad(st, length, width / 2.0f, width / 20.0f, a, centerX, centerY);
                break;
            case 4:
                st.shadeType = EShadeRule::kAxis;
                polygon.SetQuad(st, length, width / 5.0f, width * 1.5f, a, centerX, centerY);
                break;
            case 5:
                st.shadeType = EShadeRule::kSideEdge;
                polygon.SetQuad(st, length, width, width, a, centerX, centerY);
                break;
            default:
                continue;
        }
        polygon.Fill(renderer, r, g, b);
    }
}
